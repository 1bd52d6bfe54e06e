// The record buffers of a QSO table copy only the used length of a record read: no byte of an
// earlier, longer record stays behind a shorter one, whatever a caller wrote into the buffers.
#include "qso/dbqso_fixture.h"
#include "data/dbBase_SqLite.h"
#include "data/dbbase.h"
#include "data/sqlitedb.h"

#include <cstring>

namespace dbQSOPuffer_test {

using namespace qdtest;
using namespace qdqso;

class PufferTest : public QSOTabelleTest
{
protected:
    static constexpr int kAnzahl = 60;

    // Comments of lengths that rise and fall, so that a short record follows a long one.
    static QString bemerkung(int i)
    {
        return QString((i * 53) % 240 + (i % 2 ? 0 : 1), QLatin1Char('a' + i % 26));
    }

    void fuelle(TdbQSO &q)
    {
        for (int i = 0; i < kAnzahl; ++i) {
            q.Clear();
            q.LbSet(2, QStringLiteral("DL%1AB").arg(i));
            q.LbSet(1, QStringLiteral("01.02.2021"));
            if (i % 3 != 1)
                q.LbSet(29, bemerkung(i));
            if (i % 4 == 0)
                q.LbSet(19, QString(200, QLatin1Char('n')));
            ASSERT_TRUE(q.Add(eDBAddStd, false)) << i;
        }
    }

    // The record the stored blob of row id gives, zero past its length; autore (which the
    // reading takes from its column) as given.
    static QByteArray erwartet(const QString &datei, const QString &tabelle, int id, int32_t autore)
    {
        const QStringList hex = sqlListe(
            datei, QStringLiteral("SELECT hex(Rec) FROM %1 WHERE hrowID=%2").arg(tabelle).arg(id));
        QByteArray r = hex.isEmpty() ? QByteArray() : QByteArray::fromHex(hex[0].toLatin1());
        r.resize(kLogbuchQdGroesse, '\0');
        std::memcpy(r.data() + offsetof(TLogbuchQd, autore), &autore, 4);
        return r;
    }

    static QByteArray bytes(const void *p, int n)
    {
        return QByteArray(static_cast<const char *>(p), n);
    }

    // The record of the object and the driver's buffer hold the stored record and zeros.
    static void pruefe(TdbQSO &q, TSqLiteDriver &d, const QString &datei, const QString &tabelle,
                       const char *wo)
    {
        const TLogbuchQd r = q.getRecVx3();
        const QByteArray soll = erwartet(datei, tabelle, d.GetWorkRefNr(), r.autore);
        EXPECT_EQ(bytes(&r, kLogbuchQdGroesse).toHex(), soll.toHex())
            << wo << " row " << d.GetWorkRefNr();
        TLogbuchQd g;
        ASSERT_TRUE(q.GetDBRec(g));
        EXPECT_EQ(std::memcmp(&g, soll.constData(), kLogbuchQdGroesse), 0) << wo;
        int n = 0;
        const uint8_t *p = d.leseRec(false, n);
        ASSERT_TRUE(p);
        EXPECT_EQ(bytes(p, d.getSizeRec()).toHex(), soll.toHex()) << wo;
    }
};

TEST_F(PufferTest, AShortRecordAfterALongOneKeepsNothingOfIt)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    fuelle(q);
    TSqLiteDriver *d = treiber(q);
    ASSERT_TRUE(d);
    const QString datei = d->getConnection()->database();
    const QString tabelle = d->getTabelleName();

    int n = 0;
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true), ++n)
        pruefe(q, *d, datei, tabelle, "forward");
    EXPECT_EQ(n, kAnzahl);
    n = 0;
    for (bool ok = q.Letzte(1, eDBLimitAll); ok; ok = q.Vorige(), ++n)
        pruefe(q, *d, datei, tabelle, "backward");
    EXPECT_EQ(n, kAnzahl);
}

TEST_F(PufferTest, BytesWrittenThroughTheBuffersAreClearedByTheNextRead)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    fuelle(q);
    TSqLiteDriver *d = treiber(q);
    ASSERT_TRUE(d);
    const QString datei = d->getConnection()->database();
    const QString tabelle = d->getTabelleName();

    // Each way a caller writes into a buffer, followed by the read of a shorter record.
    const std::function<void()> schreiber[] = {
        [&] { std::memset(d->getPRec(false) + 40, 0x55, size_t(d->getSizeRec() - 40)); },
        [&] {
            TLogbuchQd r = q.getRecVx3();
            std::memset(r.LB + r.LBLaenge, 'x', size_t(kLBGroesse - r.LBLaenge));
            q.setRec(r);
        },
        [&] {
            TdbTreiber *t = q.getDB();
            std::memset(t->trGetPRec(false) + 30, 0x33, size_t(kLogbuchQdGroesse - 30));
        },
    };
    for (size_t w = 0; w < std::size(schreiber); ++w) {
        int n = 0;
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true), ++n) {
            if (n % 7 == 3)
                schreiber[w]();
            else
                pruefe(q, *d, datei, tabelle, "after a write");
        }
        EXPECT_EQ(n, kAnzahl) << w;
    }
}

TEST_F(PufferTest, AChangeAfterALongRecordStoresOnlyTheShortOne)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    fuelle(q);
    TSqLiteDriver *d = treiber(q);
    ASSERT_TRUE(d);
    const QString datei = d->getConnection()->database();
    const QString tabelle = d->getTabelleName();

    QMap<int, QByteArray> vorher;
    for (int id = 1; id <= kAnzahl; ++id)
        vorher.insert(id, erwartet(datei, tabelle, id, 0));
    int n = 0;
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true), ++n) {
        if (n % 2 == 0)
            continue;
        // A change of the head only: the record's bytes go back as they were read.
        q.setAbgleich('K');
        ASSERT_TRUE(q.Change(eDBChangeStd)) << n;
        QByteArray soll = vorher.value(d->GetWorkRefNr());
        soll[offsetof(TLogbuchQd, abgleich)] = 'K';
        const QByteArray ist = erwartet(datei, tabelle, d->GetWorkRefNr(), 0);
        EXPECT_EQ(ist.toHex(), soll.toHex()) << "row " << d->GetWorkRefNr();
        TLogbuchQd r;
        std::memcpy(&r, soll.constData(), sizeof r);
        const QStringList laenge =
            sqlListe(datei, QStringLiteral("SELECT RecSize FROM %1 WHERE hrowID=%2")
                                .arg(tabelle)
                                .arg(d->GetWorkRefNr()));
        ASSERT_EQ(laenge.size(), 1);
        EXPECT_EQ(laenge[0].toInt(), r.LBLaenge + kQSOKopf);
    }
    EXPECT_EQ(n, kAnzahl);
}

} // namespace dbQSOPuffer_test
