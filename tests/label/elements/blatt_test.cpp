/*
 * Checks the label sheet without a window: conversion between millimetres and pixels, grid, cross
 * hair, scrolling, zoom, stacking order, default styles, symbols and guide lines. The fixture
 * supplies the sheet as blatt, neu adds an element whose edges are given in millimetres, and
 * geaendert rises when the sheet reports a change. Unless a test replaces the resolution, 10
 * pixels stand for 1 mm at zoom 100, and screen positions also carry the outline's origin kOX and
 * kOY. Elements keep their millimetres, while their pixels follow from zoom and scroll position.
 */
#include "label/elements/BlattTest.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSymbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace blatt_test {

using namespace qdlabel;

class BlattTest : public qdtest::BlattTest
{
protected:
    // Copies the element pointers in list order, index 0 being the rearmost. The result is a
    // snapshot, so it has to be taken again after each move.
    std::vector<TQvShape *> reihe() const
    {
        std::vector<TQvShape *> v;
        for (int32_t i = 0; i < blatt.Elemente.Count(); ++i)
            v.push_back(blatt.Elemente.At(i));
        return v;
    }
};

TEST_F(BlattTest, ScreenConvertersFollowZoomResolutionAndOrigin)
{
    // With 96 pixels per inch the expected values can be worked out by hand, since 25.4 mm is
    // exactly 96 pixels at zoom 100.
    auto ppi96 = BlattBildschirmAufloesung().scoped([](const QObject *) { return 96; });
    struct Fall
    {
        double zoom, mm;
        bool absolut;
        int32_t pix;
    };
    // At zoom 200 an inch has 192 pixels, so 10 mm gives 10 * 192 / 25.4 = 75.6, rounded to 76.
    // With absolut false the value is a position and the origin is added, which is why 0 mm lands
    // on kOX.
    const Fall faelle[] = {
        {100, 25.4, true, 96}, {100, 25.4, false, 96 + kOX}, {200, 10, true, 76},
        {50, 25.4, true, 48},  {100, 0, false, kOX},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.zoom);
        blatt.aktzoomprozent = f.zoom;
        EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(f.mm), true, true, f.absolut), f.pix);
    }
    blatt.aktzoomprozent = 100;
    EXPECT_DOUBLE_EQ(blatt.ikonvPix2mm(96, true, true, true).mm(), 25.4);
    // On the way back the origin is taken off before scaling: 96 + kOX leaves 96 pixels, one inch.
    // The vertical direction uses kOY instead.
    EXPECT_DOUBLE_EQ(blatt.ikonvPix2mm(96 + kOX, true, true, false).mm(), 25.4);
    EXPECT_DOUBLE_EQ(blatt.ikonvPix2mm(96 + kOY, false, true, false).mm(), 25.4);
    // No outline: no origin.
    blatt.HatLabelBlatt = false;
    EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(25.4), true, true, false), 96);
}

TEST_F(BlattTest, PrinterConvertersApplyMarginsAlignmentAndNeverDivideByZero)
{
    TDruckerDaten d;
    d.LogpixelsX = d.LogpixelsY = 600;
    // The lambda holds d by reference, so a later change to d reaches the sheet without a new
    // override. The zero resolution at the end of the test relies on this.
    auto drucker = DruckerDaten().scoped([&d] { return d; });
    TQvEtik &o = blatt.LabelBlatt;
    o.LeftMargin = Length::fromMm(4.23);
    o.TopMargin = Length::fromMm(0);
    o.PaperWidth = Length::fromMm(215.9);
    o.ablattbreite = Length::fromMm(210);
    o.PaperHeight = Length::fromMm(297);
    o.ablatthoehe = Length::fromMm(290);
    // For a position the margin is subtracted: -4.23 * 600 / 25.4 = -99.9, rounded to -100. The
    // absolute length in the next check leaves the margin out.
    EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(0), true, false, false), -100);
    EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(25.4), true, false, true), 600);
    // Centring adds half the difference between paper and sheet width, (215.9 - 210) / 2. Position
    // 4.23 mm cancels the margin, which leaves 2.95 * 600 / 25.4 = 69.7, rounded to 70.
    blatt.AusrHZentriert = true; // 2.95 mm
    EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(4.23), true, false, false), 70);
    EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(0), false, false, false), 0);
    // Half of 297 - 290 mm is added, and 3.5 * 600 / 25.4 = 82.7 gives 83. The check before it
    // shows that horizontal centring alone leaves the vertical position at 0.
    blatt.AusrVZentriert = true; // 3.5 mm, whatever the horizontal flag
    EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(0), false, false, false), 83);
    blatt.AusrHZentriert = false;
    // Right alignment adds the whole difference, and 5.9 * 600 / 25.4 = 139.4 gives 139. Centring
    // is switched off first so that a single horizontal flag is in force.
    blatt.AusrRechts = true; // 5.9 mm
    EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(4.23), true, false, false), 139);
    // Back to mm: no margins, alignment or offsets.
    EXPECT_DOUBLE_EQ(blatt.ikonvPix2mm(600, true, false, false).mm(), 25.4);

    // A resolution of 0 has to give 0 mm rather than infinity or NaN. The screen converter is held
    // to the same rule below.
    d.LogpixelsX = 0;
    EXPECT_EQ(blatt.ikonvPix2mm(600, true, false, false).mm(), 0);
    auto null = BlattBildschirmAufloesung().scoped([](const QObject *) { return 0; });
    EXPECT_EQ(blatt.ikonvPix2mm(600, true, true, true).mm(), 0);
}

// The length-typed converters give the pixels and millimetres of the former double formulas.
TEST_F(BlattTest, ConvertersMatchTheFormerFormulas)
{
    // Different resolutions for the two directions make a mix-up of X and Y show in the results.
    TDruckerDaten d;
    d.LogpixelsX = 600;
    d.LogpixelsY = 300;
    auto drucker = DruckerDaten().scoped([&d] { return d; });
    auto ppi = BlattBildschirmAufloesung().scoped([](const QObject *) { return 96; });
    TQvEtik &o = blatt.LabelBlatt;
    o.LeftMargin = Length::fromMm(4.23);
    o.TopMargin = Length::fromMm(3.1);
    o.PaperWidth = Length::fromMm(215.9);
    o.ablattbreite = Length::fromMm(210);
    o.PaperHeight = Length::fromMm(297);
    o.ablatthoehe = Length::fromMm(290);
    blatt.AusrHZentriert = true;
    blatt.AusrUnten = true;
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937 zufall(4711);
    std::uniform_real_distribution<double> mm(-50, 400);
    std::uniform_int_distribution<int32_t> pix(-2000, 20000);
    const double zooms[] = {25, 75, 100, 133, 400};
    for (int n = 0; n < 2000; ++n) {
        const double e = mm(zufall);
        const int32_t i = pix(zufall);
        // The remainders by 2, 3 and 5 are independent of each other, so within 30 rounds each
        // zoom meets each combination of direction and absolut.
        const bool horiz = n % 2 == 0, absolut = n % 3 == 0;
        blatt.aktzoomprozent = zooms[n % 5];
        SCOPED_TRACE(testing::Message() << e << " " << i << " " << horiz << absolut);
        // Screen: pixels per inch at the zoom, the outline's origin for positions.
        const double b = 96 * blatt.aktzoomprozent / 100;
        const int32_t a = absolut ? 0 : (horiz ? kOX : kOY);
        EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(e), horiz, true, absolut),
                  roundHalfEven(e * b / 25.4) + a);
        // EXPECT_EQ compares the doubles exactly, so the expected formula must keep its order of
        // operations. Regrouping the factors could change the last bit and fail the test.
        EXPECT_EQ(blatt.ikonvPix2mm(i, horiz, true, absolut).mm(), (i - a) * 25.4 / b);
        // Printer: margins and alignment for positions.
        const double p = horiz ? 600 : 300;
        const double M = (horiz ? o.LeftMargin : o.TopMargin).mm();
        // Horizontally the sheet is centred and gets half the spare width, 2.95 mm. Vertically
        // AusrUnten is set and the sheet gets the whole spare height, 7 mm.
        const double c =
            (horiz ? (o.PaperWidth - o.ablattbreite) / 2 : o.PaperHeight - o.ablatthoehe).mm();
        EXPECT_EQ(blatt.ikonvmm2Pix(Length::fromMm(e), horiz, false, absolut),
                  roundHalfEven((absolut ? e : e + c - M) * p / 25.4));
        // The expected value does not depend on absolut, because the way back from printer pixels
        // applies neither margin nor alignment.
        EXPECT_EQ(blatt.ikonvPix2mm(i, horiz, false, absolut).mm(), i * 25.4 / p);
    }
}

TEST_F(BlattTest, GridSnapHalvesToEvenAndOnlyWhenSwitchedOn)
{
    blatt.LabelBlatt.FGitter = true;
    blatt.LabelBlatt.Gitterabstand = 2.5;
    double gx = 0, gy = 0;
    blatt.FindeGitterPunkt(7.4, 6.25, gx, gy);
    EXPECT_DOUBLE_EQ(gx, 7.4) << "off without Gitterausrichtung";
    blatt.Gitterausrichtung = true;
    // 7.4 / 2.5 = 2.96 rounds to 3 steps, or 7.5. 6.25 / 2.5 is exactly 2.5 steps and goes to the
    // even 2, or 5.0, where rounding halves up would give 7.5.
    blatt.FindeGitterPunkt(7.4, 6.25, gx, gy);
    EXPECT_DOUBLE_EQ(gx, 7.5);
    EXPECT_DOUBLE_EQ(gy, 5.0);
    // A spacing of 25 has to act like 2.5 mm. Taken as 25 mm it would pull 7.4 to 0.
    blatt.LabelBlatt.Gitterabstand = 25; // tenths
    EXPECT_DOUBLE_EQ(blatt.FindeGitterPunkt(7.4), 7.5);
    int32_t px = 0, py = 0;
    // The pixel overload snaps in millimetres and converts back: 6.3 / 2.5 = 2.52 rounds to 3
    // steps, which is 7.5 mm or 75 pixels.
    blatt.FindeGitterPunkt(74, 63, px, py); // 7.4 and 6.3 mm
    EXPECT_EQ(px, 75);
    EXPECT_EQ(py, 75);
    blatt.LabelBlatt.FGitter = false;
    EXPECT_DOUBLE_EQ(blatt.FindeGitterPunkt(7.4), 7.4);
    blatt.LabelBlatt.FGitter = true;
    // A spacing of 0 leaves the value as it is, even with the grid switched on, so there is no
    // division by zero.
    blatt.LabelBlatt.Gitterabstand = 0;
    EXPECT_DOUBLE_EQ(blatt.FindeGitterPunkt(7.4), 7.4);
}

TEST_F(BlattTest, CrossHairShowsMillimetresInSevenCharacters)
{
    int rufe = 0;
    blatt.OnFadenkreuz = [&rufe](int32_t, int32_t) { ++rufe; };
    blatt.Blattuntergrund.Left = -20;
    // The underlay's Left of -20 is added and the origin removed: 125 + kOX + 20 - 20 - kOX = 125
    // pixels, or 12.5 mm. The text is padded with blanks on the left and has a decimal comma.
    blatt.UpdateFadenkreuz(125 + kOX + 20, kOY);
    EXPECT_EQ(blatt.Labelx, QStringLiteral("  12,50"));
    EXPECT_EQ(blatt.Labely, QStringLiteral("   0,00"));
    EXPECT_EQ(rufe, 0);
    // The texts were already updated without this flag; it decides whether OnFadenkreuz is called.
    blatt.LabelBlatt.FFadenkreuz = true;
    blatt.UpdateFadenkreuz(kOX + 20 - 35, kOY + 1234);
    EXPECT_EQ(blatt.Labelx, QStringLiteral("  -3,50"));
    EXPECT_EQ(blatt.Labely, QStringLiteral(" 123,40"));
    EXPECT_EQ(rufe, 1);
    // With the status line hidden the call changes nothing, so the text of the previous position
    // stays.
    blatt.StatusZeileSichtbar = [] { return false; };
    blatt.UpdateFadenkreuz(0, 0);
    EXPECT_EQ(blatt.Labelx, QStringLiteral("  -3,50"));
}

TEST_F(BlattTest, ScrollingMovesUnderlayOutlineAndElementsTogether)
{
    blatt.Blattuntergrund.Height = 1000;
    blatt.LabelBlatt.Height = 300;
    auto *r = neu<TqvRect>(10, 10, 20, 20);
    const int32_t top0 = r->Top();
    struct Schritt
    {
        TScrollCode code;
        int32_t pos, untergrundTop;
    };
    // The steps build on each other: a line moves the sheet by 20 pixels and a page by 100, while
    // scTrack sets the position directly. scEndScroll moves nothing.
    const Schritt schritte[] = {
        {TScrollCode::scLineDown, 0, -20}, {TScrollCode::scPageDown, 0, -120},
        {TScrollCode::scLineUp, 0, -100},  {TScrollCode::scPageUp, 0, 0},
        {TScrollCode::scTrack, 250, -250}, {TScrollCode::scEndScroll, 0, -250},
    };
    for (const Schritt &s : schritte) {
        int32_t pos = s.pos;
        // pos is also an output: the handler writes back the new scroll position, the negated Top
        // of the underlay. For scEndScroll the loop leaves this check out.
        blatt.VertScrollOnScroll(s.code, pos);
        EXPECT_EQ(blatt.Blattuntergrund.Top, s.untergrundTop);
        EXPECT_EQ(blatt.LabelBlatt.Top, kOY + s.untergrundTop);
        if (s.code != TScrollCode::scEndScroll) {
            EXPECT_EQ(pos, -blatt.Blattuntergrund.Top);
        }
        EXPECT_EQ(r->Top(), top0 + s.untergrundTop);
    }
    // Scrolling shifts pixels only; the position in millimetres is unchanged.
    EXPECT_DOUBLE_EQ(r->Oben().mm(), 10);
    int32_t pos = 0;
    blatt.HorzScrollOnScroll(TScrollCode::scLineDown, pos);
    EXPECT_EQ(blatt.Blattuntergrund.Left, -24); // min(1200 / 50, 1000 / 10)
}

TEST_F(BlattTest, ZoomStaysWithinItsLimitsAndElementsKeepTheirMillimetres)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    r->SetMarkiert(true);
    // The usable 400 comes last because the checks after the loop need its exact value. A NaN kept
    // as zoom would fail both limit checks, since comparisons with NaN are false.
    for (double z : {0.0, -5.0, 1e12, std::numeric_limits<double>::quiet_NaN(), 400.0}) {
        SCOPED_TRACE(z);
        blatt.SetZoom(z);
        EXPECT_GE(blatt.aktzoomprozent, TQvBlatt::kZoomMin);
        EXPECT_LE(blatt.aktzoomprozent, TQvBlatt::kZoomMax);
        EXPECT_DOUBLE_EQ(r->Links().mm(), 10);
        EXPECT_DOUBLE_EQ(r->Unten().mm(), 30);
        EXPECT_TRUE(std::isfinite(blatt.ikonvPix2mm(r->Left(), true, true, false).mm()));
    }
    EXPECT_EQ(blatt.aktzoomprozent, 400);
    // At zoom 400 a millimetre is 40 pixels, so the left edge at 10 mm lies 400 pixels from the
    // origin and the right edge at 50 mm lies 2000.
    EXPECT_EQ(r->Left(), kOX + 400);
    EXPECT_EQ(griff(*r, 3)->Left(), kOX + 2000 + 3); // the handles follow
}

TEST_F(BlattTest, ZOrderMovesTheCurrentElementAndSkipsLockedOnes)
{
    auto *a = neu<TqvRect>(0, 0, 5, 5);
    auto *b = neu<TqvRect>(0, 0, 5, 5);
    auto *c = neu<TqvRect>(0, 0, 5, 5);
    auto *d = neu<TqvRect>(0, 0, 5, 5);
    // This link goes by pointer, not by index, and is compared again after the moves.
    d->TCVorgaenger = a;
    c->SetMarkiert(true);
    blatt.EinsNachHinten();
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{a, c, b, d}));
    b->gesperrt = true;
    blatt.EinsNachvorne(); // over the locked b, above d
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{a, b, d, c}));
    blatt.EinsNachvorne(); // already on top
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{a, b, d, c}));
    blatt.EinsNachHinten();
    blatt.EinsNachHinten(); // skips b, goes below a
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{c, a, b, d}));
    // Marking d makes it the current element although c was not unmarked first; the moves below
    // act on d.
    d->SetMarkiert(true);
    a->gesperrt = c->gesperrt = true;
    const int vorher = geaendert;
    blatt.EinsNachHinten(); // only locked ones below: nothing
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{c, a, b, d}));
    EXPECT_EQ(geaendert, vorher);
    // Moving to the very back or front passes locked elements, unlike the single step, which found
    // no unlocked neighbour to change places with.
    blatt.NachHinten();
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{d, c, a, b}));
    blatt.Nachvorne();
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{c, a, b, d}));
    EXPECT_EQ(d->TCVorgaenger, a); // links survive the moves
    EXPECT_GT(geaendert, vorher);
    // Nothing marked: nothing moves.
    d->SetMarkiert(false);
    blatt.NachHinten();
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{c, a, b, d}));
}

TEST_F(BlattTest, TextsGoInFrontOfEverythingElseKeepingTheirOrder)
{
    auto *t1 = neu<TQvLabel>(0, 0, 5, 5);
    auto *r1 = neu<TqvRect>(0, 0, 5, 5);
    auto *t2 = neu<TQvLabel>(0, 0, 5, 5);
    auto *r2 = neu<TqvRect>(0, 0, 5, 5);
    t1->SetMarkiert(true);
    blatt.HinterTexte(); // a text is current: nothing
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{t1, r1, t2, r2}));
    r1->SetMarkiert(true);
    // With a rectangle current the list splits into non-texts followed by texts, and each group
    // keeps its inner order: t1, r1, t2, r2 becomes r1, r2, t1, t2.
    blatt.HinterTexte();
    EXPECT_EQ(reihe(), (std::vector<TQvShape *>{r1, r2, t1, t2}));
}

TEST_F(BlattTest, NewElementsTakeTheDefaultsAndThePanelEditsThem)
{
    EXPECT_EQ(blatt.aktfont.name, QStringLiteral("Arial"));
    EXPECT_EQ(blatt.aktfont.style, fsBold);
    EXPECT_EQ(blatt.aktfont.height, 4.0);
    EXPECT_EQ(blatt.aktbrush.style, bsClear);
    EXPECT_EQ(blatt.aktpen.width, 0.1);
    auto *r = neu<TqvRect>(0, 0, 5, 5);
    EXPECT_EQ(r->Brush.Style, bsClear);
    EXPECT_EQ(r->Linienstaerke, 0.1);

    EditorPanelState panel;
    panel.Objekt = r;
    blatt.Panel = &panel;
    r->SetMarkiert(true);
    EXPECT_EQ(panel.Objekt, r);
    // With no element marked the panel shows the sheet's defaults: Objekt becomes null, position
    // fields and deleting are disabled, and inserting stays possible.
    r->SetMarkiert(false); // the sheet takes the panel
    EXPECT_EQ(panel.Objekt, nullptr);
    EXPECT_EQ(panel.Visu.GroupBoxFarben_Caption, QStringLiteral(" Vorgaben Linien und Farben "));
    EXPECT_FALSE(panel.Visu.eLinks_en);
    EXPECT_TRUE(panel.Menu.mmEinfgen_en);
    EXPECT_FALSE(panel.Menu.mmLschen_en);
    EXPECT_EQ(panel.Daten.eBreite, 100);
    EXPECT_EQ(panel.Daten.eMPy, 30);
    EXPECT_TRUE(panel.Daten.Transparent);
    // Without a fill the panel still shows the sheet's fill colour, for when the fill comes back.
    EXPECT_EQ(panel.Daten.FarbeVoll, blatt.aktbrush.color);

    panel.Daten.Transparent = false;
    panel.Daten.FarbeVoll = 0x0000FF;
    panel.Daten.eStyle = 1;
    panel.Daten.eLinie = 0.7;
    panel.Daten.Gradientstartcolor = 0x123456;
    panel.Daten.eSGroesse = 6;
    // The panel values set above do not include a pen mode, so assigning them must leave this one
    // alone.
    blatt.aktpen.mode = pmMergePenNot;
    blatt.EigenschaftenZuweisen(panel);
    EXPECT_EQ(blatt.aktbrush.style, bsSolid);
    EXPECT_EQ(blatt.aktbrush.color, 0x0000FFu);
    EXPECT_EQ(blatt.aktpen.style, psDash);
    EXPECT_EQ(blatt.aktpen.mode, pmMergePenNot);
    EXPECT_EQ(blatt.aktfont.height, 6);
    // The assigned defaults reach elements created afterwards. Colours hold red in the lowest
    // byte, so 0x0000FF is red.
    auto *n = neu<TqvRect>(0, 0, 5, 5);
    EXPECT_EQ(n->Brush.Color, 0x0000FFu);
    EXPECT_EQ(n->Linienstaerke, 0.7);
}

TEST_F(BlattTest, ADissolvedSymbolLeavesItsMembersInItsPlace)
{
    auto *vorn = neu<TqvRect>(0, 0, 5, 5);
    TqvRect a(&blatt, -1000, -1000), b(&blatt, -1000, -1000);
    a.setLORU(Length::fromMm(10), Length::fromMm(10), Length::fromMm(20), Length::fromMm(20));
    b.setLORU(Length::fromMm(30), Length::fromMm(10), Length::fromMm(40), Length::fromMm(20));
    TLabelBlock lbb{};
    // Stream positions count from 1. After both saves pos stands one past the last byte, which is
    // why pos - 1 is passed as the end when loading.
    int32_t pos = 1;
    a.Save(lbb, pos, false);
    b.Save(lbb, pos, false);
    auto sy = std::make_unique<TQvSymbol>(&blatt, -1000, -1000);
    int32_t cur = 1;
    sy->LoadGlob(100000, lbb, cur, pos - 1, nullptr, nullptr);
    ASSERT_EQ(sy->Anzahl(), 2);
    auto *symbol = static_cast<TQvSymbol *>(blatt.Add(std::move(sy)));
    auto *hinten = neu<TqvRect>(0, 0, 5, 5);
    symbol->SetMarkiert(true);
    // The symbol leaves the list and its two members take its slot, between vorn and hinten, so
    // the count goes from 3 to 4.
    blatt.SymbolAufloesen(symbol);
    ASSERT_EQ(blatt.Elemente.Count(), 4);
    EXPECT_EQ(blatt.Elemente.At(0), vorn);
    EXPECT_EQ(blatt.Elemente.At(3), hinten);
    TQvShape *m1 = blatt.Elemente.At(1);
    TQvShape *m2 = blatt.Elemente.At(2);
    EXPECT_DOUBLE_EQ(m1->Links().mm(), 10);
    EXPECT_DOUBLE_EQ(m2->Links().mm(), 30);
    EXPECT_EQ(m2->Left(), px(30, true));
    // The former members are independent again: unlocked, without a parent symbol, and none of
    // them current.
    EXPECT_FALSE(m1->gesperrt);
    EXPECT_EQ(m1->parentsymbol, nullptr);
    EXPECT_EQ(blatt.Aktelement(), nullptr);
}

TEST_F(BlattTest, GuideLinesFollowTheSwitch)
{
    auto h = std::make_unique<TQvHilfsLinie>(&blatt, 100, 100, 1);
    auto *hl = blatt.Add(std::move(h));
    // Each call toggles the visibility, and the line starts out visible, so the first call hides
    // it.
    blatt.SetHilfslinien();
    EXPECT_FALSE(hl->Visible);
    blatt.SetHilfslinien();
    EXPECT_TRUE(hl->Visible);
    auto *linie = static_cast<TQvHilfsLinie *>(hl);
    blatt.CursorHilfslinien(false);
    EXPECT_EQ(linie->Cursor, Qt::ArrowCursor);
    blatt.CursorHilfslinien(true);
    EXPECT_EQ(linie->Cursor, Qt::SizeVerCursor);
}

} // namespace blatt_test
