// List printing with a range tested on a QSO field of a logbook.
#include "tools/ToolsListeDrucken.h"
#include "base/oDates.h"
#include "browse/qvBrow.h"
#include "label/druck/PrintSS.h"
#include "qso/QSOLogFixture.h"

#include <QStringList>

namespace listedruck_qso_test {

using qdprint::oPrintSS;

// Six QSOs carry the tests: number i has the call "DLiABC" in field 2 and the date 0i.03.2024 in
// field 1. Call, date and automatic number rise together, so a range over any of the three picks
// neighbouring QSOs.
class QSOBereich : public qdtest::QSOLogTest
{
protected:
    void SetUp() override
    {
        QSOLogTest::SetUp();
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (int i = 1; i <= 6; ++i) {
            q.Clear();
            q.LbSet(2, QStringLiteral("DL%1ABC").arg(i));
            q.LbSet(1, QStringLiteral("0%1.03.2024").arg(i));
            ASSERT_TRUE(q.Add(eDBAddStd, false));
            // The list counts from 0 and the calls from 1, so autore[1] belongs to DL2ABC and
            // autore[4] to DL5ABC.
            autore << q.getAutore();
        }
        oPrintSS().resetPageParam(true);
        oPrintSS().drucker.setGeraet(&geraet);
        brow = new TqvBrow(&form);
    }
    void TearDown() override
    {
        // The shared print service holds a plain pointer to geraet, a member of this fixture, so
        // it is cleared before the fixture goes away.
        oPrintSS().drucker.setGeraet(nullptr);
        QSOLogTest::TearDown();
    }

    // The calls of the rows printed.
    QStringList druckeCalls(TZDVonBis &zd)
    {
        // The handler refers to the caller's zd, which lives only for one block of the test.
        // Setting it again on every call keeps it from reaching into an earlier zd that is gone.
        brow->OnBuildRow = [&zd](RowRec &RR) {
            RR.Row = QStringLiteral("%1;%2").arg(RR.Ref).arg(zd.dbQSO->LbGet(2));
        };
        QStringList calls;
        EXPECT_TRUE(oToolsListeDruckFkt().DruckeListe(
            zd,
            [&](enumListendruckFortschritt m, const QString &z, bool &) {
                // This mode reports a printed row. Its text begins with the Ref, and cutting at
                // the first semicolon leaves the call.
                if (m == eListendruckFProgress2)
                    calls << z.section(QLatin1Char(';'), 1);
            },
            false));
        return calls;
    }

    QList<int32_t> autore;
    qdprint::BildGeraet geraet{100, QSize(827, 1169), QPoint(), QSize(827, 1169)};
    TqvForm form;
    TqvBrow *brow = nullptr;
};

TEST_F(QSOBereich, CallDateAndNumberRangesOnTheLogbook)
{
    {
        TZDVonBis zd;
        zd.Init(brow, projekt.get(), nullptr, QStringLiteral("Logbuch"));
        zd.PVBConst = 2;
        zd.VBTyp = eVonBisString;
        zd.VStr = QStringLiteral("DL2ABC");
        // The blanks are part of the case: DL4ABC is expected in the result, so the bound has to
        // be compared trimmed.
        zd.BStr = QStringLiteral(" DL4ABC ");
        zd.BisAbbruch = true;
        EXPECT_EQ(druckeCalls(zd), QStringList({QStringLiteral("DL2ABC"), QStringLiteral("DL3ABC"),
                                                QStringLiteral("DL4ABC")}));
    }
    {
        TZDVonBis zd;
        zd.Init(brow, projekt.get(), nullptr, QStringLiteral("Logbuch"));
        zd.PVBConst = 1;
        zd.VBTyp = eVonBisDate;
        zd.VDate = oDates().DateStringToDate(QStringLiteral("03.03.2024"), qddates::DeutschesDatum);
        zd.BDate = oDates().DateStringToDate(QStringLiteral("05.03.2024"), qddates::DeutschesDatum);
        // Both ends belong to the range: 3 to 5 March gives three QSOs.
        EXPECT_EQ(druckeCalls(zd), QStringList({QStringLiteral("DL3ABC"), QStringLiteral("DL4ABC"),
                                                QStringLiteral("DL5ABC")}));
    }
    {
        // A number range tests the QSO's automatic number.
        TZDVonBis zd;
        zd.Init(brow, projekt.get(), nullptr, QStringLiteral("Logbuch"));
        zd.PVBConst = 2;
        zd.VBTyp = eVonBisLong;
        zd.Vlong = autore[1];
        zd.BLong = autore[4];
        EXPECT_EQ(druckeCalls(zd),
                  QStringList({QStringLiteral("DL2ABC"), QStringLiteral("DL3ABC"),
                               QStringLiteral("DL4ABC"), QStringLiteral("DL5ABC")}));
    }
}

} // namespace listedruck_qso_test
