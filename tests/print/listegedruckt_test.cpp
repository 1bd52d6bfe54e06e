// The print result list: lines and their ticks, QSL-sent marks, printed-log rows and the
// print list after confirming.
#include "print/LabelListeGedruckt.h"
#include "print/dbGedruckt.h"

#include "data/oSetups.h"
#include "qso/dbqso_fixture.h"

#include <gtest/gtest.h>

namespace listegedruckt_test {

using namespace qdtest;

namespace {

class ListeGedrucktTest : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        qdprint::startDatGedruckt();
        QSOTabelleTest::SetUp();
        TLLogbuch LL;
        projekt->getLL_(LL);
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX5"));
        projekt->setLL(LL);
        ASSERT_TRUE(projekt->Change(eDBChangeStd));
        ToSetupQSL q = *oSetups->getQSL();
        q.LastQSLsentDruck = QLatin1Char('S');
        q.sQSLversendenDruck = QStringLiteral("J");
        oSetups->setQSL(q);
    }
    void TearDown() override
    {
        QSOTabelleTest::TearDown();
        qdprint::stopDatGedruckt();
    }

    // n QSOs in the logbook, all moved into the print list; answers their keys.
    QStringList druckliste(int n)
    {
        TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (int i = 0; i < n; ++i) {
            log.Clear();
            log.LbSet(2, QStringLiteral("DL%1AB").arg(i + 1));
            log.LbSet(1, QStringLiteral("0%1.03.2024").arg(i + 1));
            log.LbSet(44, QStringLiteral("1200"));
            log.LbSet(13, QStringLiteral("J"));
            log.LbSet(14, QStringLiteral("c"));
            log.LbSet(15, QStringLiteral("f"));
            log.LbSet(16, QStringLiteral("CW"));
            EXPECT_TRUE(log.Add(eDBAddStd, false));
        }
        TdbQSO liste(projekt.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        liste.VorbereitungCopyAddSQL(&log);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
            EXPECT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false));
        liste.NachbereitungCopyAddSQL(&log);
        QStringList keys;
        for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
            keys << liste.getHauptKeyStr();
        return keys;
    }

    QStringList drucklisteCalls()
    {
        QStringList r;
        TdbQSO liste(projekt.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
            r << liste.LbGet(2);
        return r;
    }

    QString qslSent(const QString &key)
    {
        TdbQSO log(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        return log.FindWithHauptKeyStr(key) ? log.LbGet(13) : QStringLiteral("<fehlt>");
    }

    static int gedrucktZeilen()
    {
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        return t.Zaehle(QString(), QStringLiteral("*"));
    }

    TLabelListeGedrucktFkt fkt;
};

QStringList ohneMarke(const QStringList &ts, const QList<int> &nur)
{
    QStringList r;
    for (int i : nur)
        r << ts[i].mid(1);
    return r;
}

} // namespace

TEST_F(ListeGedrucktTest, UntickingTwoOfFiveMarksThreeAndKeepsTwo)
{
    const QStringList keys = druckliste(5);
    QStringList ts;
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true);
    ASSERT_EQ(ts.size(), 5);
    for (const QString &z : ts)
        EXPECT_TRUE(z.startsWith(QLatin1Char('+'))) << z.toStdString();
    EXPECT_TRUE(ts[0].startsWith(QStringLiteral("+1)")));
    EXPECT_EQ(TLabelListeGedrucktFkt::KeyAusZeile(ts[0]), keys[0]);

    const TLabelListeGedrucktErgebnis e = fkt.SetQSLs(
        ohneMarke(ts, {0, 2, 4}), projekt.get(), false, QLatin1Char('S'), QStringLiteral("J,A"));
    EXPECT_EQ(e.Markiert, 3);
    EXPECT_EQ(e.Protokolliert, 3);
    EXPECT_EQ(e.Entfernt, 3);
    EXPECT_TRUE(e.Fehler.isEmpty());
    EXPECT_EQ(gedrucktZeilen(), 3);
    EXPECT_EQ(drucklisteCalls(), (QStringList{QStringLiteral("DL2AB"), QStringLiteral("DL4AB")}));
    EXPECT_EQ(qslSent(keys[0]), QStringLiteral("S"));
    EXPECT_EQ(qslSent(keys[1]), QStringLiteral("J"));
    // The characters are kept as the next proposal.
    EXPECT_EQ(oSetups->getQSL()->sQSLversendenDruck, QStringLiteral("J,A"));
}

TEST_F(ListeGedrucktTest, AlreadyPrintedQsoGetsNoSecondRowAndMissingQsoStays)
{
    const QStringList keys = druckliste(2);
    // The first QSO was printed before; the second is deleted from the logbook between
    // selection and confirmation.
    {
        TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(log.FindWithHauptKeyStr(keys[0]));
        oPrintedFkt->AddGedruckt(projekt.get(), &log);
        ASSERT_EQ(gedrucktZeilen(), 1);
        ASSERT_TRUE(log.FindWithHauptKeyStr(keys[1]));
        ASSERT_TRUE(log.Loesche());
    }
    QStringList ts;
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true);
    const TLabelListeGedrucktErgebnis e = fkt.SetQSLs(ohneMarke(ts, {0, 1}), projekt.get(), false,
                                                      QLatin1Char('S'), QStringLiteral("J"));
    EXPECT_EQ(e.Markiert, 1);
    EXPECT_EQ(e.Protokolliert, 0);
    EXPECT_EQ(gedrucktZeilen(), 1);
    EXPECT_EQ(qslSent(keys[0]), QStringLiteral("S"));
    ASSERT_EQ(e.Fehler.size(), 1);
    EXPECT_TRUE(e.Fehler[0].startsWith(QStringLiteral("DL2AB: nicht mehr im Logbuch")));
    EXPECT_EQ(drucklisteCalls(), QStringList{QStringLiteral("DL2AB")});
}

TEST_F(ListeGedrucktTest, OnlyLaidOutQsosStartTickedAndStoppedRunTicksNone)
{
    const QStringList keys = druckliste(4);
    QStringList ts;
    const QSet<QString> ausgelegt{keys[1], keys[2]};
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, true, &ausgelegt);
    QString marken;
    for (const QString &z : ts)
        marken += z[0];
    EXPECT_EQ(marken, QStringLiteral("-++-"));
    fkt.ErstelleListe(projekt.get(), ts, eKDatum, nullptr, false);
    marken.clear();
    for (const QString &z : ts)
        marken += z[0];
    EXPECT_EQ(marken, QStringLiteral("----"));
}

} // namespace listegedruckt_test
