// The sub-entity choice of a look-up made for a stored QSO: call, name, QTH and DXCC come
// from the QSO.
#include "base/oDates.h"
#include "base/oStrings.h"
#include "ui/PrefixAuswahl.h"
#include "prefix/Locator.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOPrefix.h"
#include "qso/dbqso_fixture.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QLabel>
#include <cmath>

namespace prefixqso_test {

using namespace qdtest;

namespace {

// Adds the running analyser and three rows for VP8 to the QSO table fixture. The rows differ in
// Menue, so a look-up of a VP8 call has to choose between the Falkland Islands and South Georgia.
class PrefixQSOTest : public QSOTabelleTest
{
protected:
    void SetUp() override
    {
        QSOTabelleTest::SetUp();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        TdbPrefix db(ePrefix, eTreiberSQLite);
        for (const char *m : {"-", "1", "2"}) {
            db.Clear();
            db.SetPrefix(QStringLiteral("VP8"));
            db.SetMenue(QString::fromLatin1(m));
            db.SetDXCC(*m == '2' ? QStringLiteral("VP8G") : QStringLiteral("VP8"));
            db.SetCountry(*m == '2' ? QStringLiteral("South Georgia Island")
                                    : QStringLiteral("Falkland Islands"));
            ASSERT_TRUE(db.Add(eDBAddFast));
        }
    }

    void TearDown() override
    {
        // Stops in the reverse order of SetUp, the analyser before the prefix data it was started
        // on.
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        QSOTabelleTest::TearDown();
    }
};

TEST_F(PrefixQSOTest, TheQsoTablesUseTheAnalyserOnlyWhileItLives)
{
    // Held by reference, so the stop and restart below show in d without fetching it again.
    const qdqso::TPrefixDienst &d = qdqso::prefixDienst();
    ASSERT_TRUE(d.callAusCall && d.adifNr2DXCC);
    for (const char *call : {"DL/W1ABC", "VP8ABC/P", "W1ABC"})
        EXPECT_EQ(d.callAusCall(QString::fromLatin1(call)),
                  oPrefix->CallAusCall(QString::fromLatin1(call), false, nullptr));
    EXPECT_EQ(d.adifNr2DXCC(QStringLiteral("230")), oPrefix->ADIFNr2DXCC(QStringLiteral("230")));
    // The comparison above would also pass with two empty texts.
    EXPECT_FALSE(d.adifNr2DXCC(QStringLiteral("230")).isEmpty());
    qdprefix::stopPrefix();
    EXPECT_FALSE(d.callAusCall);
    EXPECT_FALSE(d.adifNr2DXCC);
    // Shows that the functions are entered again, and leaves the analyser running as TearDown
    // expects to find it.
    qdprefix::startPrefix();
    EXPECT_TRUE(d.callAusCall);
}

// While the analyser lives, a QSO's bureau placeholder, its "QRB" format and the distance that
// a stored locator computes come from the prefix data and the locators.
TEST_F(PrefixQSOTest, BureauAndDistancesOfAQsoWhileTheAnalyserLives)
{
    {
        TdbPrefix db(ePrefix, eTreiberSQLite);
        db.Clear();
        db.SetPrefix(QStringLiteral("G"));
        db.SetMenue(QStringLiteral("-"));
        db.SetDXCC(QStringLiteral("G"));
        db.SetCountry(QStringLiteral("England"));
        db.SetQSLBureau(QStringLiteral("RSGB"));
        ASSERT_TRUE(db.Add(eDBAddFast));
    }
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    q.Clear();
    // Fields are addressed by number: 2 takes the call, 3 the DXCC, 42 and 6 the two locators
    // whose distance is checked.
    q.LbSet(2, QStringLiteral("G4ABC"));
    q.LbSet(3, QStringLiteral("G"));
    q.LbSet(42, QStringLiteral("JO31AB"));
    q.LbSet(6, QStringLiteral("IO91WM"));

    double km = 0, beam = 0;
    // The expected distance comes from the locator class itself, so the test checks that the QSO
    // uses it, not the formula.
    ASSERT_TRUE(oLocator().LocLoc2Entf(QStringLiteral("JO31AB"), QStringLiteral("IO91WM"), km, beam,
                                       QString()));
    // Keeps a distance of zero on both sides from passing as a match.
    ASSERT_GT(km, 100);
    // The stored field is rounded to whole kilometres and padded to six places, while the QRB
    // format below uses five.
    EXPECT_EQ(q.LbGet(68), oStrings().Str(int32_t(std::nearbyint(km)), 6));
    bool istDatum = false;
    int32_t wert = 0;
    EXPECT_EQ(q.Logbuch_GetQSOStr(6, QStringLiteral("QRBJO31AB"), istDatum, wert),
              oStrings().Str(km, 5, 0, QLatin1Char(',')));

    TdbPrefix p(ePrefix, eTreiberSQLite);
    const QString bureau =
        p.GetQSLBureau(QStringLiteral("G4ABC"), QString(), QStringLiteral("G"), false);
    // An empty bureau would make the next comparison pass without proving anything.
    ASSERT_FALSE(bureau.trimmed().isEmpty());
    EXPECT_EQ(q.Logbuch_GetQSOStr(2, QStringLiteral("__Bureau__"), istDatum, wert), bureau);

    qdprefix::stopPrefix();
    EXPECT_FALSE(qsoDienste().QSLBureau);
    EXPECT_FALSE(qsoDienste().LocLoc2Entf);
    // Without the analyser the placeholder must give an empty text, not call the function that is
    // now unset.
    EXPECT_TRUE(q.Logbuch_GetQSOStr(2, QStringLiteral("__Bureau__"), istDatum, wert).isEmpty());
    qdprefix::startPrefix();
}

TEST_F(PrefixQSOTest, ChoiceTakesItsTextsAndDxccFromTheQso)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    q.Clear();
    q.LbSet(2, QStringLiteral("VP8ABC"));
    q.LbSet(19, QStringLiteral("Hans"));
    q.LbSet(20, QStringLiteral("Stanley"));
    const int32_t tag = oDates().DateStringToDate("15.06.2024", "dd.mm.yyyy");

    // Without a DXCC the user is asked; the form shows the QSO.
    QString zeile1, zeile2;
    {
        // Answers the dialog in the user's place: it copies the two labels while the form still
        // exists, then cancels. The inner block ends this handler before the next one is set up.
        ModalAnswer antwort([&](TqvForm &f) {
            auto &a = dynamic_cast<TPrefAuswahl &>(f);
            zeile1 = a.lQSO1->text();
            zeile2 = a.lQSO2->text();
            a.btnabbruchvx4->click();
        });
        TdbPrefix p(ePrefix, eTreiberSQLite);
        // Starts with the opposite of the expected value, so the check proves that FindePrefix
        // wrote it; the second look-up does the same with false.
        bool mm = true;
        EXPECT_EQ(p.FindePrefix(QStringLiteral("VP8ABC"), tag, &q, mm), 0);
        EXPECT_FALSE(mm);
        // After cancelling, the look-up still answers 0 and stays on a Falkland Islands row.
        EXPECT_EQ(p.DXCC(), QStringLiteral("VP8"));
        EXPECT_EQ(antwort.calls, 1);
    }
    EXPECT_EQ(zeile1, QStringLiteral("VP8ABC  15.06.2024"));
    EXPECT_EQ(zeile2, QStringLiteral("Hans  Stanley"));

    // With the QSO's DXCC the entry is chosen without asking.
    q.LbSet(3, QStringLiteral("VP8G"));
    // Any dialog from here on fails the test.
    ModalAnswer keine([](TqvForm &) { ADD_FAILURE() << "dialog shown"; });
    TdbPrefix p(ePrefix, eTreiberSQLite);
    bool mm = false;
    EXPECT_EQ(p.FindePrefix(QStringLiteral("VP8ABC"), tag, &q, mm), 0);
    EXPECT_TRUE(mm);
    EXPECT_EQ(p.Country(), QStringLiteral("South Georgia Island"));
}

} // namespace

} // namespace prefixqso_test
