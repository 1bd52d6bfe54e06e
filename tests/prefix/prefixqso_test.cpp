// The sub-entity choice of a look-up made for a stored QSO: call, name, QTH and DXCC come
// from the QSO.
#include "base/oDates.h"
#include "ui/PrefixAuswahl.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/QSOPrefix.h"
#include "qso/dbqso_fixture.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QLabel>

namespace prefixqso_test {

using namespace qdtest;

namespace {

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
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        QSOTabelleTest::TearDown();
    }
};

TEST_F(PrefixQSOTest, TheQsoTablesUseTheAnalyserOnlyWhileItLives)
{
    const qdqso::TPrefixDienst &d = qdqso::prefixDienst();
    ASSERT_TRUE(d.callAusCall && d.adifNr2DXCC);
    for (const char *call : {"DL/W1ABC", "VP8ABC/P", "W1ABC"})
        EXPECT_EQ(d.callAusCall(QString::fromLatin1(call)),
                  oPrefix->CallAusCall(QString::fromLatin1(call), false, nullptr));
    EXPECT_EQ(d.adifNr2DXCC(QStringLiteral("230")), oPrefix->ADIFNr2DXCC(QStringLiteral("230")));
    EXPECT_FALSE(d.adifNr2DXCC(QStringLiteral("230")).isEmpty());
    qdprefix::stopPrefix();
    EXPECT_FALSE(d.callAusCall);
    EXPECT_FALSE(d.adifNr2DXCC);
    qdprefix::startPrefix();
    EXPECT_TRUE(d.callAusCall);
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
        ModalAnswer antwort([&](TqvForm &f) {
            auto &a = dynamic_cast<TPrefAuswahl &>(f);
            zeile1 = a.lQSO1->text();
            zeile2 = a.lQSO2->text();
            a.btnabbruchvx4->click();
        });
        TdbPrefix p(ePrefix, eTreiberSQLite);
        bool mm = true;
        EXPECT_EQ(p.FindePrefix(QStringLiteral("VP8ABC"), tag, &q, mm), 0);
        EXPECT_FALSE(mm);
        EXPECT_EQ(p.DXCC(), QStringLiteral("VP8"));
        EXPECT_EQ(antwort.calls, 1);
    }
    EXPECT_EQ(zeile1, QStringLiteral("VP8ABC  15.06.2024"));
    EXPECT_EQ(zeile2, QStringLiteral("Hans  Stanley"));

    // With the QSO's DXCC the entry is chosen without asking.
    q.LbSet(3, QStringLiteral("VP8G"));
    ModalAnswer keine([](TqvForm &) { ADD_FAILURE() << "dialog shown"; });
    TdbPrefix p(ePrefix, eTreiberSQLite);
    bool mm = false;
    EXPECT_EQ(p.FindePrefix(QStringLiteral("VP8ABC"), tag, &q, mm), 0);
    EXPECT_TRUE(mm);
    EXPECT_EQ(p.Country(), QStringLiteral("South Georgia Island"));
}

} // namespace

} // namespace prefixqso_test
