/*
 * Checks how GetEtikKarteInfo turns a label stock, a card or an e-mail picture into one geometry
 * record in centimetres. The fixture fills the stock and card tables with awkward rows before each
 * test. The first test passes no label row, so the keys and the e-mail kind in the arguments
 * decide, with a stock going before a card and a card before an e-mail picture. The second test
 * passes a row whose own fields take the place of those arguments. Both also look at what
 * oLabelFkt remembers of the last call.
 */
#include "etikkarte_fixture.h"

#include "projects/dbProjectTabelle.h"

namespace EtikKarteInfo_test {

using namespace qdtest;

namespace {

// Cases fill this by position. A result of 0 means nothing was asked for, 1 found and 2 not found.
// The origin is 1 for a catalogue stock, 2 for an own stock, 3 for a catalogue card, 4 for an own
// card, 5 for an e-mail picture and 0 when there is no geometry.
struct Erwartet
{
    uint8_t result, herkunft;
    double breite, hoehe;
    uint8_t spalten, zeilen;
    double hAbst, vAbst, blattBreite, blattHoehe;
};

// Empty keys and an e-mail kind of 0 mean that this medium is not asked for.
struct Fall
{
    const char *was;
    QString etikette, karte;
    uint8_t email;
    Erwartet e;
};

class EtikKarteInfoTest : public EtikKarteTest
{
protected:
    void SetUp() override
    {
        EtikKarteTest::SetUp();
        // Pitches below the label size.
        stock(eLabelEtiketten, "Marke", "Eng", 7, 3.5, 3, 8, 6, 3, kBlattA4, 0.5, 1);
        // Continuous paper: two columns, no sheet width stored.
        stock(eLabelEtiketten, "Marke", "Endlos 2", 8, 3, 2, 5, 9, 2.5, kBlattEndlos, 0.5);
        // Continuous paper without any width or columns.
        stock(eLabelEtiketten, "Marke", "Endlos 0", 0, 3, 0, 0, 0, 4, kBlattEndlos);
        // After the label size come columns, rows, horizontal pitch and vertical pitch. The
        // pitches of 0 here must come back as the label size, 10.2 and 5.1.
        stock(eLabelEtiketten, "Marke", "Drucker", 10.2, 5.1, 1, 1, 0, 0, kBlattEtikettendrucker);
        stock(eLabelEtiketten, "Marke", "Letter", 6.6675, 2.54, 3, 10, 6.985, 2.54, kBlattUSLetter,
              0.47625, 1.27);
        // The same name in the catalogue and among the own stocks.
        stock(eLabelEtiketten, "Eigene", "Doppelt", 1, 1);
        stock(eLabelEtikettenEig, "Eigene", "Doppelt", 9, 4, 2, 6, 10, 4.5);
        stock(eLabelEtiketten, "Marke", "Nur Katalog", 5, 5);
        karte(eLabelKarten, "QSL", "QSL 1", 14, 9);
        karte(eLabelKartenEig, "Eigene", "Gross", 20, 10);
    }

    static QString key(const char *g, const char *n) { return EtikKarteSchluessel(g, n); }
};

TEST_F(EtikKarteInfoTest, GeometryOfStocksCardsAndEmailPictures)
{
    // The first stock has pitches of 6 and 3 under a label of 7 x 3.5 and expects 7 and 3.5.
    // Endless paper has one row whatever is stored, and its sheet height is the corrected vertical
    // pitch: 2.5 is lifted to 3 for "Endlos 2", while 4 stays for "Endlos 0", whose sheet width
    // falls back to 21. An e-mail of kind 3 places two pictures of 14 side by side, which gives
    // 28.
    const Fall faelle[] = {
        {"pitch lifted to label size",
         key("Marke", "Eng"),
         {},
         0,
         {1, 1, 7, 3.5, 3, 8, 7, 3.5, 21, 29.7}},
        {"continuous paper, two columns",
         key("Marke", "Endlos 2"),
         {},
         0,
         {1, 1, 8, 3, 2, 1, 9, 3, 18, 3}},
        {"continuous paper without widths",
         key("Marke", "Endlos 0"),
         {},
         0,
         {1, 1, 0, 3, 1, 1, 0, 4, 21, 4}},
        {"label printer",
         key("Marke", "Drucker"),
         {},
         0,
         {1, 1, 10.2, 5.1, 1, 1, 10.2, 5.1, 10.2, 5.1}},
        {"US Letter sheet",
         key("Marke", "Letter"),
         {},
         0,
         {1, 1, 6.6675, 2.54, 3, 10, 6.985, 2.54, 21.59, 27.94}},
        {"own stock before the catalogue",
         key("Eigene", "Doppelt"),
         {},
         0,
         {1, 2, 9, 4, 2, 6, 10, 4.5, 21, 29.7}},
        {"own group never reads the catalogue",
         key("Eigene", "Nur Katalog"),
         {},
         0,
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"missing stock", key("Marke", "Fehlt"), {}, 0, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"stock wins over card and e-mail",
         key("Marke", "Eng"),
         key("QSL", "QSL 1"),
         3,
         {1, 1, 7, 3.5, 3, 8, 7, 3.5, 21, 29.7}},
        {"catalogue card", {}, key("QSL", "QSL 1"), 3, {1, 3, 14, 9, 1, 1, 0, 0, 14, 9}},
        {"own card", {}, key("Eigene", "Gross"), 0, {1, 4, 20, 10, 1, 1, 0, 0, 20, 10}},
        {"missing card", {}, key("QSL", "QSL 9"), 0, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"e-mail two pictures", {}, {}, 3, {1, 5, 28, 9, 1, 1, 0, 0, 28, 9}},
        {"e-mail back side", {}, {}, 2, {1, 5, 14, 9, 1, 1, 0, 0, 14, 9}},
        {"e-mail unknown kind as text", {}, {}, 9, {1, 5, 14, 9, 1, 1, 0, 0, 14, 9}},
        {"nothing", {}, {}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        TEtikKarteInfo i;
        // The record starts full of junk, so a field the call forgets to write shows up, above all
        // the zeros expected when nothing is found.
        std::memset(&i, 0x7F, sizeof i);
        EXPECT_EQ(oLabelFkt->GetEtikKarteInfo(nullptr, i, f.etikette, f.karte, f.email),
                  f.e.result);
        EXPECT_EQ(i.Herkunft, f.e.herkunft);
        EXPECT_DOUBLE_EQ(i.Breite, f.e.breite);
        EXPECT_DOUBLE_EQ(i.Hoehe, f.e.hoehe);
        EXPECT_EQ(i.AnzSpalten, f.e.spalten);
        EXPECT_EQ(i.AnzZeilen, f.e.zeilen);
        EXPECT_DOUBLE_EQ(i.HAbstand, f.e.hAbst);
        EXPECT_DOUBLE_EQ(i.VAbstand, f.e.vAbst);
        EXPECT_DOUBLE_EQ(i.BlattBreite, f.e.blattBreite);
        EXPECT_DOUBLE_EQ(i.BlattHoehe, f.e.blattHoehe);
        // The remembered result has to follow the returned one, for failed lookups too.
        EXPECT_EQ(oLabelFkt->altinforesult, f.e.result);
    }
}

TEST_F(EtikKarteInfoTest, LabelRowNamesItsMediumAndItsEmailSize)
{
    // This row is filled in memory and never added to a table.
    TdbProject label(eProjectLabel, 0, eTreiberSQLite);
    label.Clear();
    label.setEMailTyp(3);
    label.setEMailGroesse(1);
    TEtikKarteInfo i{};
    // The row's own fields count, not the arguments.
    ASSERT_EQ(oLabelFkt->GetEtikKarteInfo(&label, i, key("Marke", "Eng"), QString(), 0), 1);
    EXPECT_EQ(i.Herkunft, kHerkunftEMail);
    EXPECT_DOUBLE_EQ(i.Breite, 27.2);
    EXPECT_DOUBLE_EQ(i.Hoehe, 10.2);
    EXPECT_DOUBLE_EQ(i.BlattBreite, 27.2);
    EXPECT_DOUBLE_EQ(i.BlattHoehe, 10.2);

    // One picture is half of the former pair: 27.2 / 2 = 13.6.
    label.setEMailTyp(1);
    ASSERT_EQ(oLabelFkt->GetEtikKarteInfo(&label, i, {}, {}, 0), 1);
    EXPECT_DOUBLE_EQ(i.BlattBreite, 13.6);

    // The e-mail kind is still 1 here, so the stock must win over it within a row as well.
    label.set_Etikette(key("Marke", "Endlos 2"));
    ASSERT_EQ(oLabelFkt->GetEtikKarteInfo(&label, i, {}, {}, 0), 1);
    EXPECT_EQ(i.Herkunft, kHerkunftEtikette);
    EXPECT_DOUBLE_EQ(i.BlattBreite, 18);
    EXPECT_EQ(oLabelFkt->altInfoEtikette, key("Marke", "Endlos 2"));
    EXPECT_TRUE(oLabelFkt->altInfoKarte.isEmpty());
}

} // namespace

} // namespace EtikKarteInfo_test
