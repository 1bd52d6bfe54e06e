// Readings of QSO tables fetch only the row id, the record and the key columns: a write after
// such a reading stores what a reading of whole rows would have stored, and the key order,
// windows and key texts stay as they were.
#include "qso/dbqso_fixture.h"
#include "data/dbBase_SqLite.h"
#include "data/dbbase.h"
#include "data/sqlitedb.h"

namespace dbQSOSchlank_test {

using namespace qdtest;
using namespace qdqso;

// Every column of every row (the record blob in hex), keyed by row id, through the C API.
QMap<qint64, QStringList> alleZeilen(const QString &datei, const QString &tabelle,
                                     QStringList *spalten = nullptr)
{
    QMap<qint64, QStringList> r;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    const QByteArray s = ("SELECT * FROM " + tabelle + " ORDER BY hrowID").toUtf8();
    if (sqlite3_prepare_v2(db, s.constData(), -1, &st, nullptr) == SQLITE_OK) {
        if (spalten)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                *spalten << QString::fromUtf8(sqlite3_column_name(st, c));
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList z;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const int typ = sqlite3_column_type(st, c);
                const QByteArray b(static_cast<const char *>(sqlite3_column_blob(st, c)),
                                   sqlite3_column_bytes(st, c));
                z << (typ == SQLITE_NULL   ? QStringLiteral("<null>")
                      : typ == SQLITE_BLOB ? QString::fromLatin1(b.toHex())
                                           : QString::fromUtf8(b));
            }
            r.insert(sqlite3_column_int64(st, 0), z);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

class SchlankTest : public QSOTabelleTest
{
protected:
    static constexpr int kAnzahl = 130; // more than two windows of 50 rows

    // QSOs with calls out of order, dates and times rising, names and comments of their own.
    void fuelle(TdbQSO &q)
    {
        for (int i = 0; i < kAnzahl; ++i) {
            q.Clear();
            q.LbSet(2, QStringLiteral("DL%1X").arg((i * 37) % kAnzahl, 3, 10, QLatin1Char('0')));
            q.LbSet(1, QDate(2020, 1, 1).addDays(i / 3).toString(QStringLiteral("dd.MM.yyyy")));
            q.LbSet(44, QStringLiteral("%1:%2")
                            .arg(i % 24, 2, 10, QLatin1Char('0'))
                            .arg(i % 60, 2, 10, QLatin1Char('0')));
            q.LbSet(19, QStringLiteral("Name %1").arg(i));
            q.LbSet(29, QStringLiteral("Bemerkung %1").arg(i));
            q.LbSet(16, i % 2 ? QStringLiteral("CW") : QStringLiteral("SSB"));
            ASSERT_TRUE(q.Add(eDBAddStd, false)) << i;
        }
    }
};

TEST_F(SchlankTest, ChangesDuringALeanWalkKeepEveryOtherColumn)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    fuelle(q);
    TSqLiteDriver *d = treiber(q);
    ASSERT_TRUE(d);
    const QString datei = d->getConnection()->database();
    const QString tabelle = d->getTabelleName();
    QStringList spalten;
    const auto vorher = alleZeilen(datei, tabelle, &spalten);
    ASSERT_EQ(vorher.size(), kAnzahl);
    const QString bemerkung = sqlName(*projekt, 29);
    ASSERT_TRUE(spalten.contains(bemerkung)) << spalten.join(',').toStdString();

    // Every fifth QSO gets a new comment during the walk; a change of the fields by row id
    // keeps the walk's reading open.
    QMap<qint64, QString> geaendert;
    int n = 0;
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true), ++n) {
        ASSERT_LT(d->query()->fieldCount(), spalten.size()) << "reading is not lean";
        if (n % 5 != 0)
            continue;
        const QString neu = QStringLiteral("geändert %1").arg(n);
        q.LbSet(29, neu);
        ASSERT_TRUE(q.Change(eDBChangeStd)) << n;
        geaendert.insert(d->GetWorkRefNr(), neu);
    }
    EXPECT_EQ(n, kAnzahl) << meldungen.join('\n').toStdString();
    ASSERT_EQ(geaendert.size(), (kAnzahl + 4) / 5);
    // A fast change writes through the reading's own statement: the row is found anew each time.
    for (int k = 2; k < kAnzahl; k += 25) {
        ASSERT_TRUE(q.Erste(1, eDBLimitAll));
        for (int i = 0; i < k; ++i)
            ASSERT_TRUE(q.Naechste(true, true));
        ASSERT_LT(d->query()->fieldCount(), spalten.size());
        const QString neu = QStringLiteral("schnell %1").arg(k);
        q.LbSet(29, neu);
        ASSERT_TRUE(q.Change(eDBChangeFastChecked)) << k;
        geaendert.insert(d->GetWorkRefNr(), neu);
    }

    const auto nachher = alleZeilen(datei, tabelle);
    ASSERT_EQ(nachher.size(), kAnzahl);
    const int bem = int(spalten.indexOf(bemerkung));
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
        const QStringList &a = it.value();
        const QStringList &b = nachher.value(it.key());
        ASSERT_EQ(a.size(), b.size());
        for (int c = 0; c < a.size(); ++c) {
            const QString &name = spalten[c];
            // The changed record: its comment, length and the number a write gives it.
            if (geaendert.contains(it.key()) &&
                (c == bem || QStringList{"Rec", "RecSize", "Nummer"}.contains(name)))
                continue;
            EXPECT_EQ(a[c], b[c]) << "row " << it.key() << " column " << name.toStdString();
        }
        if (geaendert.contains(it.key())) {
            EXPECT_EQ(b[bem], geaendert.value(it.key()));
        }
    }
}

TEST_F(SchlankTest, ColumnsLeftOutAreReadBeforeAWriteUsesThem)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    fuelle(q);
    TSqLiteDriver *d = treiber(q);
    ASSERT_TRUE(d);
    const QString datei = d->getConnection()->database();
    const QString tabelle = d->getTabelleName();
    QStringList spalten;
    const auto vorher = alleZeilen(datei, tabelle, &spalten);
    const QString name = sqlName(*projekt, 19);

    // The record of the tenth QSO in key order, then a move on without reading the next
    // record: the fields still hold the tenth, as after a reading of whole rows.
    ASSERT_TRUE(q.Erste(1, eDBLimitAll));
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(q.Naechste(true, true));
    const qint64 zehnte = d->GetWorkRefNr();
    q.getPRec(false);
    ASSERT_TRUE(d->query()->fieldIndex(name) < 0);
    EXPECT_EQ(d->getFelder().getWert(name), vorher.value(zehnte)[spalten.indexOf(name)]);

    // A copy added from it keeps every column but the row id, autore and the QSO number that
    // the add gives it.
    ASSERT_TRUE(q.Erste(1, eDBLimitAll));
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(q.Naechste(true, true));
    q.getPRec(false);
    ASSERT_TRUE(q.Add(eDBAddStd, false));
    const auto nachher = alleZeilen(datei, tabelle);
    ASSERT_EQ(nachher.size(), kAnzahl + 1);
    const QStringList &kopie = nachher.last();
    const QStringList &quelle = vorher.value(zehnte);
    for (int c = 0; c < spalten.size(); ++c)
        if (spalten[c] != QLatin1String("hrowID") && spalten[c] != QLatin1String("autore") &&
            spalten[c] != QLatin1String("Rec") && spalten[c] != QLatin1String("Nummer")) {
            EXPECT_EQ(kopie[c], quelle[c]) << spalten[c].toStdString();
        }
}

TEST_F(SchlankTest, LeanReadingsPositionAndBuildKeysAsWholeRowsDo)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    fuelle(q);
    TSqLiteDriver *d = treiber(q);
    ASSERT_TRUE(d);
    const int keys = d->getSortKeys().size();
    ASSERT_GE(keys, 2);

    // Per key: the row ids forward and backward and every key text of each row.
    struct Lauf
    {
        QList<int> vor, zurueck;
        QStringList keyTexte;
        qint64 gestuft = 0;
    };
    auto laufe = [&](int key) {
        Lauf l;
        for (bool ok = q.Erste(key, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
            l.vor << d->GetWorkRefNr();
            for (int k = 1; k <= keys; ++k)
                l.keyTexte << d->BuildKeyWithNumber(k);
            // The row id's field holds this row's id, however long the one before.
            const TSqliteFelder &f = d->getFelder();
            EXPECT_EQ(f.getWert(f.FeldIndexrowID), QString::number(l.vor.last())) << key;
        }
        // Windows go on by key, never by passing over the rows before them.
        QList<int> fenster;
        for (bool ok = q.Erste(key, eDBLimitCache); ok; ok = q.Naechste(true, true)) {
            fenster << d->GetWorkRefNr();
            l.gestuft = qMax(l.gestuft, d->query()->rowsStepped());
        }
        EXPECT_EQ(fenster, l.vor) << key;
        for (bool ok = q.Letzte(key, eDBLimitAll); ok; ok = q.Vorige())
            l.zurueck << d->GetWorkRefNr();
        return l;
    };
    // A search from the key text of a row in the middle, then the steps from the row found.
    auto suche = [&](int key, const QString &text) {
        QList<int> r;
        for (bool ok = q.SearchPrim(text, key, eDBLimitAll, eDBSearchAlle); ok && r.size() < 60;
             ok = q.Naechste(true, true))
            r << d->GetWorkRefNr();
        return r;
    };
    int mitTreffern = 0;
    for (int key = 1; key <= keys; ++key) {
        d->setSchlankLesen({QStringLiteral("autore")});
        const Lauf schlank = laufe(key);
        d->setSchlankLesen({});
        const Lauf ganz = laufe(key);
        ASSERT_EQ(ganz.vor.size(), kAnzahl) << key;
        EXPECT_EQ(schlank.vor, ganz.vor) << key;
        EXPECT_EQ(schlank.zurueck, ganz.zurueck) << key;
        EXPECT_EQ(schlank.keyTexte, ganz.keyTexte) << key;
        EXPECT_LE(schlank.gestuft, d->getCacheLimit()) << key;

        const QString text = ganz.keyTexte[60 * keys + key - 1];
        d->setSchlankLesen({QStringLiteral("autore")});
        const QList<int> gefundenSchlank = suche(key, text);
        EXPECT_LT(d->query()->fieldCount(), d->getFelder().getLen() - 1);
        d->setSchlankLesen({});
        const QList<int> gefunden = suche(key, text);
        mitTreffern += gefunden.isEmpty() ? 0 : 1;
        EXPECT_EQ(gefundenSchlank, gefunden) << key;
    }
    // Key texts with empty leading parts find nothing either way; the others do.
    EXPECT_GT(mitTreffern, keys / 2);
}

// A foreign log whose record does not give its columns: the columns a write stores are the ones
// read with the record.
TEST_F(SchlankTest, ForeignColumnsSurviveChangesAfterALeanReading)
{
    auto p = fremdesProjekt(QStringLiteral("Fremd"), kDateiTypOvadexAlt);
    TdbQSO q(p.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
    TSqLiteDriver *d = treiber(q);
    ASSERT_TRUE(d);
    auto r = std::make_unique<TLogbuchQd>();
    for (int i = 0; i < 60; ++i) {
        const QByteArray zeile =
            QStringLiteral("dl%1abc;2024%2;SSB;20m").arg(i).arg(1000 + i).toLatin1();
        std::memset(static_cast<void *>(r.get()), 0, sizeof(TLogbuchQd));
        std::memcpy(r->LB, zeile.constData(), size_t(zeile.size()));
        r->LBLaenge = int32_t(zeile.size());
        q.setRec(*r);
        ASSERT_TRUE(q.Add(eDBAddStd, false)) << i;
    }
    const QString datei = d->getConnection()->database();
    const QString tabelle = d->getTabelleName();
    QStringList spalten;
    alleZeilen(datei, tabelle, &spalten);
    // Each stored column gets a value of its row.
    {
        qdsql::Connection c;
        c.open(datei);
        for (const QString &s : spalten)
            if (!QStringList{"hrowID", "autore", "Rec", "RecSize"}.contains(s))
                c.exec("UPDATE " + tabelle + " SET " + s + "='" + s + "'||hrowID;");
    }
    const auto vorher = alleZeilen(datei, tabelle);
    ASSERT_EQ(vorher.size(), 60);
    int n = 0;
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true), ++n) {
        ASSERT_LT(d->query()->fieldCount(), spalten.size());
        if (n % 3 == 0) {
            ASSERT_TRUE(q.Change(eDBChangeStd)) << n;
        }
    }
    EXPECT_EQ(n, 60);
    const auto nachher = alleZeilen(datei, tabelle);
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
        for (int c = 0; c < spalten.size(); ++c)
            if (!QStringList{"Rec", "RecSize", "Nummer"}.contains(spalten[c])) {
                EXPECT_EQ(nachher.value(it.key())[c], it.value()[c])
                    << it.key() << spalten[c].toStdString();
            }
}

TEST_F(SchlankTest, RowCopiesFromALeanWalkCarryEveryColumn)
{
    TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    fuelle(log);
    TdbQSO liste(projekt.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
    ASSERT_TRUE(liste.mitOpenDB() || liste.getDB());
    TSqLiteDriver *quelle = treiber(log), *ziel = treiber(liste);
    ASSERT_TRUE(quelle && ziel);
    liste.VorbereitungCopyAddSQL(&log);
    int n = 0;
    for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true), ++n) {
        ASSERT_LT(quelle->query()->fieldCount(), quelle->getFelder().getLen() - 1);
        ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false)) << n;
    }
    liste.NachbereitungCopyAddSQL(&log);
    EXPECT_EQ(n, kAnzahl);

    // Rows by their QSO number: every column the list shares with the log holds the log's value.
    QStringList sLog, sListe;
    const auto a = alleZeilen(quelle->getConnection()->database(), quelle->getTabelleName(), &sLog);
    const auto b = alleZeilen(ziel->getConnection()->database(), ziel->getTabelleName(), &sListe);
    ASSERT_EQ(b.size(), kAnzahl);
    const int nrLog = int(sLog.indexOf("autore")), nrListe = int(sListe.indexOf("autore"));
    ASSERT_GE(nrListe, 0);
    QMap<QString, QStringList> nachNummer;
    for (const QStringList &z : b)
        nachNummer.insert(z[nrListe], z);
    int verglichen = 0;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QString nr = nrLog >= 0 ? it.value()[nrLog] : QString::number(it.key());
        ASSERT_TRUE(nachNummer.contains(nr)) << nr.toStdString();
        const QStringList &z = nachNummer.value(nr);
        for (int c = 0; c < sLog.size(); ++c) {
            const int k = int(sListe.indexOf(sLog[c]));
            if (k < 0 || sLog[c] == QLatin1String("hrowID"))
                continue;
            EXPECT_EQ(z[k], it.value()[c]) << nr.toStdString() << ' ' << sLog[c].toStdString();
            ++verglichen;
        }
    }
    EXPECT_GT(verglichen, kAnzahl * 5);
}

} // namespace dbQSOSchlank_test
