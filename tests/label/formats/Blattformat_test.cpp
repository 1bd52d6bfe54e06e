/*
 * Checks what TLabelEtikettenEingFkt knows about sheets: the format names it offers, the sheet
 * size that follows from a format index, and how CheckUndKorrektur changes pitches and counts in a
 * TLabelEtikettenMasseRec. Those three tests work on plain lists and records without a fixture.
 * The template test stores rows in the project tables, which its fixture opens and closes around
 * it, and ErstelleListeVorlagen turns them into display lines. A format index is the position in
 * the list of the first test, such as 9 for endless paper.
 */
#include "etikkarte_fixture.h"

#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"

namespace Blattformat_test {

using namespace qdtest;

namespace {

TEST(Blattformat, ListOfSheetFormats)
{
    TLabelEtikettenEingFkt f;
    QStringList l;
    f.ErstelleListeBlattformat(l, false);
    ASSERT_EQ(l.size(), 11);
    EXPECT_EQ(l[0], QStringLiteral("USLetter (8,5 x 11 in)"));
    EXPECT_EQ(l[2], QStringLiteral("A4 (210 x 297 mm)"));
    EXPECT_EQ(l[8], QStringLiteral("Mini (4,25 x 5 in)"));
    EXPECT_EQ(l[9], QStringLiteral("endlos"));
    EXPECT_EQ(l[10], QStringLiteral("Etikettendrucker"));
    // The old entry must be gone afterwards: the call replaces the contents of the list instead of
    // adding to them.
    l = QStringList{"alt"};
    f.ErstelleListeBlattformat(l, true);
    EXPECT_EQ(
        l, (QStringList{"Standard-CD", "Mini-CD", "rechteckige Karten-CD", "halbrunde Karten-CD"}));
}

TEST(Blattformat, SheetSizeOfEachFormat)
{
    struct Fall
    {
        int index;
        uint8_t proZeile;
        double breite, hAbst, lRand;
        double sollBreite, sollHoehe;
        uint8_t sollProZeile;
    };
    // Sizes are in centimetres, so index 8 gives 4.25 x 2.54 = 10.795. Endless paper derives its
    // width: 3 pitches of 7 plus the margin of 0.5 twice is 22. A single label counts with its own
    // width, 10 + 1 = 11, not with the pitch of 12, and a count of 0 is raised to 1.
    const Fall faelle[] = {
        {0, 3, 6, 6, 0, 21.59, 27.94, 3},  {3, 3, 6, 6, 0, 29.7, 21, 3},
        {8, 3, 6, 6, 0, 10.795, 12.7, 3},  {9, 3, 6, 7, 0.5, 22, 29.7, 3},
        {9, 1, 10, 12, 0.5, 11, 29.7, 1},  {9, 0, 10, 12, 0.5, 11, 29.7, 1},
        {10, 2, 6.2, 7, 0.5, 6.2, 4.1, 2}, {11, 3, 6, 6, 0, -1, -1, 3},
        {-1, 3, 6, 6, 0, -1, -1, 3},
    };
    TLabelEtikettenEingFkt f;
    for (const Fall &c : faelle) {
        SCOPED_TRACE(c.index);
        TLabelEtikettenMasseRec R;
        R.eFormatBlatt_itemindex = c.index;
        R.eAnzZeile_b = c.proZeile;
        R.eBreite_d = c.breite;
        R.eHoeheADM_d = 4.1;
        R.eHorizAbstand_d = c.hAbst;
        R.eLinkerRand_d = c.lRand;
        // Indices 11 and -1 expect this preset back, so storing a size for an unknown format fails
        // the case.
        double b = -1, h = -1;
        f.BerechneBlattBreiteHoehe(R, b, h);
        EXPECT_DOUBLE_EQ(b, c.sollBreite);
        EXPECT_DOUBLE_EQ(h, c.sollHoehe);
        EXPECT_EQ(R.eAnzZeile_b, c.sollProZeile);
    }
}

TEST(Blattformat, CorrectionLiftsPitchesToTheLabel)
{
    TLabelEtikettenEingFkt f;
    TLabelEtikettenMasseRec R;
    R.eFormatBlatt_itemindex = kBlattA4;
    R.eHoeheADM_d = 5;
    R.eVertAbstand_d = 4;
    R.eAnzSpalte_b = 3;
    R.eAnzZeile_b = 2;
    R.eBreite_d = 6;
    R.eHorizAbstand_d = 8;
    f.CheckUndKorrektur(R, true, false);
    EXPECT_DOUBLE_EQ(R.eVertAbstand_d, 5);
    EXPECT_DOUBLE_EQ(R.eHorizAbstand_d, 8);

    // One label per column or row: the pitch is the label even when it was larger.
    R.eVertAbstand_d = 9;
    R.eAnzSpalte_b = 1;
    R.eAnzZeile_b = 1;
    f.CheckUndKorrektur(R, false, false);
    EXPECT_DOUBLE_EQ(R.eVertAbstand_d, 5);
    EXPECT_DOUBLE_EQ(R.eHorizAbstand_d, 6);

    R.eFormatBlatt_itemindex = kBlattEndlos;
    R.eAnzZeile_b = 0;
    f.CheckUndKorrektur(R, false, false);
    EXPECT_EQ(R.eAnzZeile_b, 1);
}

class VorlagenListeTest : public EtikKarteTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the project tables open and
        // close inside its lifetime.
        EtikKarteTest::SetUp();
        qdprojects::startDatProject();
    }
    void TearDown() override
    {
        qdprojects::stopDatProject();
        EtikKarteTest::TearDown();
    }
    static void vorlage(const QString &g, const QString &n, int32_t lfd, double b, double h)
    {
        TdbProject t(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
        t.Clear();
        t.setGruppe(g);
        t.setName(n);
        t.setlfdNummer(lfd);
        t.setvbreite(b);
        t.setvhoehe(h);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(t.Add()) << qPrintable(n);
    }
};

TEST_F(VorlagenListeTest, TemplatesAreListedOncePerDesignWithTheirSize)
{
    // These two rows differ just in the running number and must share one line of the list.
    vorlage("Karte", "Standard", 0, 90, 140);
    vorlage("Karte", "Standard", 1, 90, 140);
    vorlage("Karte", "Zweite", 0, 148, 105.5);
    vorlage("Etikette", "Adresse", 0, 70, 36);

    TLabelEtikettenEingFkt f;
    QStringList l;
    f.ErstelleListeVorlagen(l, false);
    EXPECT_EQ(l, (QStringList{"G;Etikette", "N;Adresse              BxH (mm):  70,0 x 36,0",
                              "G;Karte", "N;Standard             BxH (mm):  90,0 x 140,0",
                              "N;Zweite               BxH (mm): 148,0 x 105,5"}));
    l.clear();
    f.ErstelleListeVorlagen(l, true);
    EXPECT_EQ(l, (QStringList{"Etikette", "Karte"}));
}

} // namespace

} // namespace Blattformat_test
