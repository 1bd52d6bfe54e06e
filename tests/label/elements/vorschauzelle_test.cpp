/*
 * Checks how a preview cell converts between millimetres and pixels for the screen, the printer
 * and picture e-mail, and how the cell and its box keep cached values and pictures. The fixture
 * swaps in a fixed printer, so results do not depend on the machine, and places cells on a box
 * with known margins and spacing. Conversions are compared with a table of fixed numbers and then,
 * for many random settings, with the separate calculation in AlteLage. Cells belong to the box and
 * point to the project, so the box is cleared before the project goes.
 */
#include "label/elements/QvDEtik.h"
#include "label/elements/QvLabel.h"

#include "qso/QSOLogFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace vorschauzelle_test {

using namespace qdlabel;

namespace {

// A 600-dpi printer with a physical offset of 50 and 30 pixels, A4 paper of 4800 by 6600
// printable pixels.
TDruckerDaten drucker600()
{
    // The margins of 4 and 3 mm deliberately do not match the pixel offsets, which are about 2.1
    // and 1.3 mm at 600 dpi. A calculation that used the wrong one of the two would therefore give
    // a different result.
    TDruckerDaten d;
    d.LogpixelsX = d.LogpixelsY = 600;
    d.LeftMarginpix = 50;
    d.TopMarginpix = 30;
    d.PageWidthPix = 4800;
    d.PageHeightPix = 6600;
    d.HochQuer = true;
    d.PaperWidthmm = Length::fromMm(210);
    d.PaperHeightmm = Length::fromMm(297);
    d.PrintableWidthmm = Length::fromMm(4800 * 25.4 / 600);
    d.PrintableHeightmm = Length::fromMm(6600 * 25.4 / 600);
    d.LeftMarginmm = Length::fromMm(4);
    d.TopMarginmm = Length::fromMm(3);
    return d;
}

class VorschauZelleTest : public qdtest::QSOLogTest
{
protected:
    void SetUp() override
    {
        QSOLogTest::SetUp();
        label = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        label->Clear();
        box.PixelsPerInchx = box.PixelsPerInchY = 96;
        box.aktzoomprozent = 100;
        // Column n starts at 5 + (n - 1) * 70 mm and row n at 10 + (n - 1) * 40 mm, so column 3
        // starts at 145 mm and row 2 at 50 mm.
        box.aLinkerRand = Length::fromCm(0.5);
        box.aHorizAbstand = Length::fromCm(7);
        box.aObererRand = Length::fromCm(1);
        box.aVertAbstand = Length::fromCm(4);
    }
    void TearDown() override
    {
        // The cells hold a plain pointer to the project, so they are removed before it is
        // destroyed, and the base class is torn down last.
        box.Clear();
        label.reset();
        QSOLogTest::TearDown();
    }

    // A page cell of width by height mm on the box, label position (zeile, spalte).
    TQvDEtik *seite(double breite, double hoehe, int32_t zeile, int32_t spalte)
    {
        // The millimetre sizes come first because the pixel sizes passed to SetBounds are derived
        // from them. The box takes ownership, so the returned pointer is valid until box.Clear().
        auto z = std::make_unique<TQvDEtik>(&box, label.get());
        z->Widthmm = Length::fromMm(breite);
        z->Heightmm = Length::fromMm(hoehe);
        z->SetBounds(0, 10, z->GetWidthPix(), z->GetHeightPix());
        z->SetzeLabelPosition(zeile, spalte);
        return box.NeueSeite(std::move(z));
    }

    TqvDruckVorschau box;
    std::unique_ptr<TdbProject> label;
    // Replaces the printer query for the lifetime of the fixture. Tests that need other data put a
    // further replacement on top within their own scope.
    qdbase::Seam<TDruckerDaten()>::Scoped druckerSeam{DruckerDaten(), drucker600};
};

// With absolut set the result is a plain length; without it the label position, the alignment and
// the printer offset are added. The printer position of 10 mm in column 1 is 15 mm, or 354 pixels,
// less the 50 pixels of offset, giving 304.
TEST_F(VorschauZelleTest, ConverterTable)
{
    struct Fall
    {
        const char *was;
        uint8_t ausricht;
        bool alt;
        uint8_t email, bildgroesse;
        bool hochkant;
        int32_t versatz; // mm across
        int32_t spalte;
        double e;
        bool horiz, forpaint, absolut;
        int32_t pixel;
    };
    const Fall faelle[] = {
        // Screen, zoom 100 at 96 ppi: 25.4 mm are 96 pixels plus the label position.
        {"screen length", 0, false, 0, 0, true, 0, 3, 25.4, true, true, true, 96},
        {"screen column 3 origin", 0, false, 0, 0, true, 0, 3, 0, true, true, false, 548},
        {"screen column 3 at 25.4", 0, false, 0, 0, true, 0, 3, 25.4, true, true, false, 644},
        {"screen row 2", 0, false, 0, 0, true, 0, 1, 0, false, true, false, 189},
        // Printer: the same column term (column 1 starts at 5 mm), minus the physical offset.
        {"printer length", 0, false, 0, 0, true, 0, 1, 10, true, false, true, 236},
        {"printer position", 0, false, 0, 0, true, 0, 1, 10, true, false, false, 304},
        {"printer column 3", 0, false, 0, 0, true, 0, 3, 0, true, false, false, 3375},
        {"printer calibration", 0, false, 0, 0, true, 2, 1, 10, true, false, false, 352},
        {"printer length no calibration", 0, false, 0, 0, true, 2, 1, 10, true, false, true, 236},
        {"printer centred", 0x01, false, 0, 0, true, 0, 1, 10, true, false, false, 1581},
        {"printer right", 0x02, false, 0, 0, true, 0, 1, 10, true, false, false, 2837},
        {"landscape: low nibble not across", 0x01, false, 0, 0, false, 0, 1, 10, true, false, false,
         304},
        // Old layout: paper width minus card width halved, less the margin in mm.
        {"old layout centred", 0x01, true, 0, 0, true, 0, 1, 0, true, false, false, 850},
        {"old layout length", 0x01, true, 0, 0, true, 2, 1, 10, true, false, true, 236},
        {"old layout calibration", 0x00, true, 0, 0, true, 2, 1, 10, true, false, false, 307},
        // Picture e-mail: 72, 150, 300 dpi, no printer offset.
        {"e-mail 72", 0, false, 2, 0, true, 0, 1, 25.4, true, false, false, 86},
        {"e-mail 150", 0, false, 3, 1, true, 0, 1, 25.4, true, false, true, 150},
        {"e-mail 300", 0, false, 2, 2, true, 0, 1, 25.4, false, false, false, 891},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        // Starts without cells, so the first one added below is again the 100 mm sheet that
        // alignment is measured on.
        box.Clear();
        label->setausricht(f.ausricht);
        label->setEMailTyp(f.email);
        label->setEMailBildgroesse(f.bildgroesse);
        label->SetVersatzH(f.versatz);
        auto daten = drucker600();
        daten.HochQuer = f.hochkant;
        // Set before the cells are created, because a cell reads its paper geometry while it is
        // constructed. The data is captured by value.
        auto s = DruckerDaten().scoped([daten] { return daten; });
        seite(100, 50, 1, 1);
        // Vertical cases use row 2, so their row term is 50 mm: at 300 dpi, 25.4 + 50 mm gives 891
        // pixels.
        TQvDEtik *z = seite(100, 50, f.horiz ? 1 : 2, f.spalte);
        z->nqd3kompatibel = f.alt;
        z->qvebreite = Length::fromMm(140);
        z->qvehoehe = Length::fromMm(90);
        EXPECT_EQ(z->ikonvmm2Pix(Length::fromMm(f.e), f.horiz, f.forpaint, f.absolut), f.pixel);
    }
}

// The reverse conversion depends on the same flags for its resolution: 96 for the screen, 600 for
// the printer, 150 for the medium e-mail picture. With absolut false the answer is 0 mm, whatever
// the pixel value.
TEST_F(VorschauZelleTest, PixelsBackToMillimetresAreLengthsOnly)
{
    TQvDEtik *z = seite(100, 50, 2, 3);
    EXPECT_DOUBLE_EQ(z->ikonvPix2mm(96, true, true, true).mm(), 25.4);
    EXPECT_DOUBLE_EQ(z->ikonvPix2mm(600, false, false, true).mm(), 25.4);
    for (int32_t i : {0, 96, -7})
        EXPECT_EQ(z->ikonvPix2mm(i, true, true, false).mm(), 0.0) << i;
    label->setEMailTyp(2);
    label->setEMailBildgroesse(1);
    EXPECT_DOUBLE_EQ(z->ikonvPix2mm(150, true, false, true).mm(), 25.4);

    // No resolution gives 0 mm.
    auto ohne = DruckerDaten().scoped([] { return TDruckerDaten{}; });
    label->setEMailTyp(0);
    EXPECT_EQ(z->ikonvPix2mm(600, true, false, true).mm(), 0.0);
}

TEST_F(VorschauZelleTest, PlainPanelConvertsByItsScale)
{
    // Without a box the scale is DPix, in pixels per millimetre: 10 mm times 2.5 are 25 pixels,
    // and the three flags make no difference.
    TQvDEtik z(nullptr, nullptr);
    z.DPix = 2.5;
    for (bool horiz : {true, false})
        for (bool forpaint : {true, false})
            for (bool absolut : {true, false})
                EXPECT_EQ(z.ikonvmm2Pix(Length::fromMm(10), horiz, forpaint, absolut), 25);
    EXPECT_DOUBLE_EQ(z.ikonvPix2mm(25, true, true, true).mm(), 10.0);
    z.DPix = 0;
    EXPECT_EQ(z.ikonvPix2mm(25, true, true, true).mm(), 0.0);
    // Off a box the pixel getters answer 0 and the setters keep their field.
    z.Widthmm = Length::fromMm(50);
    z.SetBounds(0, 0, 400, 200);
    z.SetWidthmm();
    EXPECT_EQ(z.Widthmm.mm(), 50);
    EXPECT_EQ(z.GetWidthPix(), 0);
}

TEST_F(VorschauZelleTest, MillimetreFieldsAndPixelsOnTheBox)
{
    // Background offset and zoom are changed together. At 50 percent, 96 ppi become 48, and the
    // offset must be subtracted when reading positions from the control and added again on the way
    // back.
    box.UntergrundLeft = 20;
    box.UntergrundTop = 5;
    box.aktzoomprozent = 50;
    TQvDEtik *z = seite(210, 297, 1, 1);
    EXPECT_EQ(z->GetWidthPix(), 397);  // 210 mm at 48 ppi
    EXPECT_EQ(z->GetHeightPix(), 561); // 297 mm at 48 ppi
    // Placed 48 and 96 pixels beyond the offset, which at 48 ppi is exactly one and two inches.
    z->SetBounds(20 + 48, 5 + 96, 397, 561);
    z->SetLeftmm();
    z->SetTopmm();
    EXPECT_DOUBLE_EQ(z->Leftmm.mm(), 25.4);
    EXPECT_DOUBLE_EQ(z->Topmm.mm(), 50.8);
    EXPECT_EQ(z->GetleftPix(), 68);
    EXPECT_EQ(z->GetTopPix(), 101);
}

// The index is (field - 1) * 10 + (record - 1), so 100 fields of 10 records fill 0 to 999. Filling
// a record calls the reader once per field, 100 times in all.
TEST_F(VorschauZelleTest, ValueCacheIndexAndFilling)
{
    TQvDEtik *z = seite(100, 50, 1, 1);
    EXPECT_EQ(TQvDEtik::ErsetzungIndex(1, 1), 0);
    EXPECT_EQ(TQvDEtik::ErsetzungIndex(1, 10), 9);
    EXPECT_EQ(TQvDEtik::ErsetzungIndex(2, 1), 10);
    EXPECT_EQ(TQvDEtik::ErsetzungIndex(100, 10), 999);
    EXPECT_EQ(z->HoechsterSatz(), 0);

    int gelesen = 0;
    z->FuelleErsetzungen(3, [&](int32_t f) {
        ++gelesen;
        return QByteArray::number(f);
    });
    EXPECT_EQ(gelesen, 100);
    EXPECT_EQ(z->Textersetzungen[size_t(TQvDEtik::ErsetzungIndex(7, 3))], "7");
    EXPECT_EQ(z->HoechsterSatz(), 3);

    // A filled record is taken once: the filling stops at the first filled entry.
    gelesen = 0;
    z->FuelleErsetzungen(3, [&](int32_t) {
        ++gelesen;
        return QByteArray("neu");
    });
    EXPECT_EQ(gelesen, 0);
    EXPECT_EQ(z->Textersetzung(1, 3), "1");
    // Record 11 is beyond the ten the cache holds, so the reader must not be called at all.
    z->FuelleErsetzungen(11, [&](int32_t) {
        ++gelesen;
        return QByteArray("x");
    });
    EXPECT_EQ(gelesen, 0);
}

// The cache has ten places. A known name returns the stored picture without loading, and an
// eleventh name gets a null pointer without calling the loader, as the final count of 11 confirms.
TEST_F(VorschauZelleTest, ClearEmptiesPagesAndPictureCache)
{
    int geladen = 0;
    const auto lade = [&](const QByteArray &) {
        ++geladen;
        return QImage(2, 2, QImage::Format_RGB32);
    };
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(box.CacheBild("bild" + QByteArray::number(i), lade), nullptr);
    EXPECT_EQ(box.CacheBild("bild3", lade), box.dvimagescache[3].Picture.get());
    EXPECT_EQ(geladen, 10);
    EXPECT_EQ(box.CacheBild("elftes", lade), nullptr);

    TQvDEtik *z = seite(100, 50, 1, 1);
    z->Elemente.Add(std::make_unique<TQvLabel>(z, 0, 0));
    seite(100, 50, 1, 1);
    box.AktSeite = 2;
    // Deletes the cells together with their elements, so z must not be used from here on. Page
    // number and picture cache are reset too, which is why "bild3" has to be loaded again.
    box.Clear();
    EXPECT_EQ(box.AnzahlZellen(), 0);
    EXPECT_TRUE(box.BlattList.empty());
    EXPECT_EQ(box.AktSeite, 0);
    for (const auto &b : box.dvimagescache) {
        EXPECT_TRUE(b.Name.isEmpty());
        EXPECT_EQ(b.Picture, nullptr);
    }
    EXPECT_NE(box.CacheBild("bild3", lade), nullptr);
    EXPECT_EQ(geladen, 11);
}

} // namespace

namespace {

TEST_F(VorschauZelleTest, PaperGeometryIsTakenAtConstructionExceptForPictureMail)
{
    TQvDEtik papier(&box, label.get());
    EXPECT_DOUBLE_EQ(papier.PaperWidth.mm(), 210);
    EXPECT_DOUBLE_EQ(papier.PaperHeight.mm(), 297);
    EXPECT_DOUBLE_EQ(papier.LeftMargin.mm(), 4);
    EXPECT_DOUBLE_EQ(papier.TopMargin.mm(), 3);
    // What is left of the paper after the printable area and the left or top margin: 210 - 203.2 -
    // 4 = 2.8 mm and 297 - 279.4 - 3 = 14.6 mm.
    EXPECT_NEAR(papier.RightMargin.mm(), 210 - 203.2 - 4, 1e-9);
    EXPECT_NEAR(papier.BottomMargin.mm(), 297 - 279.4 - 3, 1e-9);
    // Without a known format the label size stays 0.
    EXPECT_EQ(papier.qvebreite.mm(), 0);

    label->setEMailTyp(3);
    TQvDEtik bild(&box, label.get());
    EXPECT_EQ(bild.PaperWidth.mm(), 0);
    EXPECT_EQ(bild.LeftMargin.mm(), 0);
}


// The printer position as it was reckoned in plain millimetre and centimetre doubles.
struct AlteLage
{
    double e;
    bool horiz, alt;
    uint8_t ausricht;
    TDruckerDaten dr;
    double lRand, hAbstand, oRand, vAbstand; // cm
    int32_t zeile, spalte;
    double qvebreite, qvehoehe, paperW, paperH, leftM, topM; // mm
    int32_t blattPix; // the first cell's pixels across or down at 96 ppi
    double versatz;   // mm
    // Works in double millimetres along one axis: ee is the position plus calibration, f the start
    // of the column or row, g the shift from alignment, h the old layout's margin in millimetres
    // and c the printer offset in pixels.
    int32_t pixel() const
    {
        double ee = e, g = 0, c = 0, h = 0;
        const double d = horiz ? dr.LogpixelsX : dr.LogpixelsY;
        if (alt) {
            const double P = horiz ? paperW : paperH;
            h = horiz ? leftM : topM;
            const double q = horiz ? qvebreite : qvehoehe;
            // In the old layout the low four bits always align across and the high four bits down,
            // whatever the paper orientation.
            const uint8_t w = horiz ? (ausricht & 0x0F) : (ausricht & 0xF0);
            if (w == (horiz ? 0x01 : 0x10))
                g = (P - q) / 2;
            else if (w == (horiz ? 0x02 : 0x20))
                g = P - q;
            ee += versatz;
        } else {
            c = horiz ? dr.LeftMarginpix : dr.TopMarginpix;
            // Here the low four bits belong to the short side of the paper: across in portrait,
            // down in landscape. Comparing horiz with HochQuer covers both cases.
            const bool niedrig = horiz == dr.HochQuer;
            const uint8_t wert = niedrig ? (ausricht & 0x0F) : (ausricht & 0xF0);
            const bool mitte = niedrig ? wert == 0x01 : wert == 0x10;
            const bool ende = niedrig ? wert == 0x02 : wert == 0x20;
            if ((mitte || ende) && d > 0) {
                const double Q = horiz ? dr.PageWidthPix : dr.PageHeightPix;
                // The sheet size goes through whole pixels at 96 ppi, so 100 mm become 378 pixels
                // and then 100.0125 mm. This rounding can move the truncated shift below by a
                // millimetre and must be kept.
                const double blatt = double(blattPix) / 96 * 25.4;
                if (mitte) {
                    // The shift is cut to whole millimetres and half the offset is taken off. For
                    // a 100 mm sheet: (207.43 - 100.01) / 2 gives 53, then 10 + 5 + 53 = 68 mm are
                    // 1606 pixels, less 25 is 1581.
                    g = std::trunc(((2 * c + Q) / d * 25.4 - blatt) / 2);
                    c = std::trunc(c / 2);
                } else {
                    // Right or bottom alignment cuts 203.2 - 100.01 to 103 mm and reverses the
                    // sign of the offset, so it is added: 118 mm are 2787 pixels, plus 50 is 2837.
                    g = std::trunc(Q / d * 25.4 - blatt);
                    c = -c;
                }
            }
            ee += versatz;
        }
        const double f = horiz ? (lRand + (spalte - 1) * hAbstand) * 10
                               : (oRand + (zeile - 1) * vAbstand) * 10;
        if (alt)
            return Length::fromMm(ee + f + g - h).toDevicePixels(d);
        // The offset is subtracted after the millimetres have been rounded to pixels. Converting
        // it to millimetres first could round differently by one pixel.
        return Length::fromMm(ee + f + g).toDevicePixels(d) - int32_t(c);
    }
};

TEST_F(VorschauZelleTest, PrinterPositionsMatchTheMillimetreFormula)
{
    // The fixed seed repeats the same cases on every run with the same standard library, and
    // SCOPED_TRACE names the number of a failing one.
    std::mt19937 zufall(124);
    const auto zahl = [&](int32_t von, int32_t bis) {
        return std::uniform_int_distribution<int32_t>(von, bis)(zufall);
    };
    // Rounds to a raster, so the inputs look like values with one or two decimals.
    const auto mm = [&](double von, double bis, double raster) {
        return std::round(std::uniform_real_distribution<double>(von, bis)(zufall) / raster) *
               raster;
    };
    const uint8_t ausrichtungen[] = {0x00, 0x01, 0x02, 0x10, 0x20, 0x11, 0x22, 0x12, 0x21};
    const int32_t aufloesungen[] = {300, 360, 600, 720, 1200};
    for (int32_t n = 0; n < 400; ++n) {
        AlteLage a{};
        a.e = mm(-20, 300, 0.01);
        a.horiz = zahl(0, 1) == 1;
        a.alt = zahl(0, 3) == 0;
        a.ausricht = ausrichtungen[zahl(0, 8)];
        a.dr = drucker600();
        a.dr.LogpixelsX = a.dr.LogpixelsY = aufloesungen[zahl(0, 4)];
        a.dr.LeftMarginpix = zahl(0, 300);
        a.dr.TopMarginpix = zahl(0, 300);
        a.dr.PageWidthPix = zahl(1000, 12000);
        a.dr.PageHeightPix = zahl(1000, 16000);
        a.dr.HochQuer = zahl(0, 1) == 1;
        a.paperW = mm(100, 420, 0.1);
        a.paperH = mm(100, 594, 0.1);
        a.leftM = mm(0, 10, 0.01);
        a.topM = mm(0, 10, 0.01);
        a.dr.PaperWidthmm = Length::fromMm(a.paperW);
        a.dr.PaperHeightmm = Length::fromMm(a.paperH);
        a.dr.LeftMarginmm = Length::fromMm(a.leftM);
        a.dr.TopMarginmm = Length::fromMm(a.topM);
        a.lRand = mm(0, 3, 0.01);
        a.hAbstand = mm(1, 15, 0.01);
        a.oRand = mm(0, 3, 0.01);
        a.vAbstand = mm(1, 10, 0.01);
        a.zeile = zahl(1, 8);
        a.spalte = zahl(1, 4);
        a.qvebreite = mm(20, 210, 0.1);
        a.qvehoehe = mm(10, 297, 0.1);
        // A whole number, since the project stores the calibration in whole millimetres. It is set
        // for the tested axis alone, with 0 on the other, so a mix-up of the axes would show.
        const int32_t versatz = zahl(-5, 5);
        a.versatz = versatz;
        SCOPED_TRACE(n);

        box.Clear();
        box.aLinkerRand = Length::fromCm(a.lRand);
        box.aHorizAbstand = Length::fromCm(a.hAbstand);
        box.aObererRand = Length::fromCm(a.oRand);
        box.aVertAbstand = Length::fromCm(a.vAbstand);
        label->setausricht(a.ausricht);
        label->SetVersatzH(a.horiz ? versatz : 0);
        label->SetVersatzV(a.horiz ? 0 : versatz);
        auto s = DruckerDaten().scoped([d = a.dr] { return d; });
        // The first cell gets a random size and the tested cell a fixed one, so alignment must
        // follow the first cell. Its pixel size is read back, which gives the formula the same
        // rounded value.
        TQvDEtik *erste = seite(mm(20, 300, 0.1), mm(20, 300, 0.1), 1, 1);
        a.blattPix = a.horiz ? erste->GetWidthPix() : erste->GetHeightPix();
        TQvDEtik *z = seite(100, 50, a.zeile, a.spalte);
        z->nqd3kompatibel = a.alt;
        z->qvebreite = Length::fromMm(a.qvebreite);
        z->qvehoehe = Length::fromMm(a.qvehoehe);
        EXPECT_EQ(z->ikonvmm2Pix(Length::fromMm(a.e), a.horiz, false, false), a.pixel());
    }
}

} // namespace

} // namespace vorschauzelle_test
