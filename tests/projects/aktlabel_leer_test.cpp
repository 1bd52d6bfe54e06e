// The current label on a table without labels: asking and switching write nothing and show
// no database message.
#include "projects/projectfixture.h"
#include "data/dbMeldung.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"

namespace aktlabel_leer_test {

using namespace qdtest;
using namespace qdprojects;

namespace {

// Keeps the text of each database message that arrives between SetUp and TearDown, so a test
// proves silence by finding meldungen empty.
class AktLabelLeer : public ProjectTableTest
{
protected:
    void SetUp() override
    {
        ProjectTableTest::SetUp();
        startProjecte();
        // The lambda captures this, so the hook must not outlive the fixture; the previous one is
        // kept for TearDown to put back.
        alterHook = qddata::setDbMeldungHook(
            [this](qddata::DbMeldungArt, const QString &t) { meldungen << t; });
    }
    void TearDown() override
    {
        // Unhooking comes before stopProjecte, so nothing raised while stopping is appended to
        // meldungen.
        qddata::setDbMeldungHook(alterHook);
        stopProjecte();
        ProjectTableTest::TearDown();
    }
    static void neuesLabel(const QString &name)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
        l.setName(name);
        ASSERT_TRUE(l.Add());
    }
    // Counts by walking the table through its own TdbProject; if Erste finds no row the loop is
    // skipped and the result is 0.
    static int labelZeilen()
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        int n = 0;
        if (l.Erste(1, eDBLimitAll))
            do
                ++n;
            while (l.Naechste(false, true));
        return n;
    }

    QStringList meldungen;
    qddata::DbMeldungHook alterHook;
};

TEST_F(AktLabelLeer, WithoutLabelsNothingIsCurrentAndSwitchingIsSilent)
{
    EXPECT_FALSE(oProjecte->hatAktLabel());
    ASSERT_NE(oProjecte->getAktLabel(), nullptr);
    // What reading the settings does with the stored (blank) label name, twice.
    EXPECT_FALSE(oProjecte->setAktLabel(QString(10, ' '), QString(20, ' ')));
    EXPECT_FALSE(oProjecte->setAktLabel(QString(10, ' '), QString(20, ' ')));
    EXPECT_FALSE(oProjecte->hatAktLabel());
    // Closing while no label is current has to stay as silent as asking and switching.
    oProjecte->closeAktLabel();
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
    EXPECT_EQ(labelZeilen(), 0);
}

TEST_F(AktLabelLeer, ALabelThatWasNotFoundLeavesNothingToWriteOnTheNextSwitch)
{
    // A failed ASSERT inside neuesLabel leaves only the helper, so the test itself would still run
    // on.
    neuesLabel(QStringLiteral("QSL"));
    EXPECT_TRUE(oProjecte->hatAktLabel());
    // The group matches the stored row but the name does not; the label that was current a line
    // earlier is given up as well.
    EXPECT_FALSE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Fehlt")));
    EXPECT_FALSE(oProjecte->hatAktLabel());
    EXPECT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("QSL")));
    EXPECT_TRUE(oProjecte->hatAktLabel());
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
    EXPECT_EQ(labelZeilen(), 1);
}

} // namespace

} // namespace aktlabel_leer_test
