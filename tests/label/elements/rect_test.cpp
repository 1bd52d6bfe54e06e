/*
 * Checks the rectangle element on four sides: editing its corners, working out gradient bands and
 * colours, storing it as a record, and drawing it. Most tests place the element in a
 * TestContainer, where ten pixels make a millimetre, change it through its edge, turn or mirror
 * calls, and then read back corners, pixel bounds or saved bytes. The drawing tests paint into an
 * image and probe single pixels, so they also pin the colour order and which parts of the shape
 * are covered. Corners P1 to P4 run clockwise from the top left, and the edge, turn and mirror
 * checks rely on that order.
 */
#include "label/elements/BlattTest.h"
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvVerlauf.h"
#include "label/elements/FormenTest.h"
#include "label/elements/TestContainer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace rect_test {

using namespace qdlabel;
using qdtest::RecordSchreiber;
using qdtest::TestContainer;

namespace {

// The refresh comes after the edges, because the pixel bounds are derived from the mm values and
// are not read from them on demand.
void setzeKasten(TqvRect &r, double l, double o, double rr, double u)
{
    r.SetzeKasten(Length::fromMm(l), Length::fromMm(o), Length::fromMm(rr), Length::fromMm(u));
    r.SetTopHeightLeftWidth();
}

// A rectangle drawn with the tool from (x0, y0) to (x1, y1) mm on the sheet (10 px per mm).
std::unique_ptr<TqvRect> zieheRechteck(TestContainer &blatt, bool rund, double x0, double y0,
                                       double x1, double y1)
{
    // The tool works in pixels, so 60 mm becomes 600. istrund has to be set before the mouse move,
    // since the move derives the corner radius and the constructor leaves it at 0.
    auto r = std::make_unique<TqvRect>(&blatt, int32_t(x0 * 10), int32_t(y0 * 10));
    r->istrund = rund;
    r->MouseMoveBeiEingabe(int32_t(x1 * 10), int32_t(y1 * 10));
    return r;
}

} // namespace

// The shared edge move of the corner elements gives the corners of the former per-element
// formula: corners stretched toward the opposite edge, a pass over it stopped just before it.
TEST(Rechteck, EdgeMovesMatchTheFormerFormula)
{
    TestContainer blatt;
    // The fixed seed gives the same 500 cases on each run with a given standard library, so the n
    // in a failure message can be reproduced.
    std::mt19937 zufall(99);
    std::uniform_real_distribution<double> wert(-20, 120);
    for (int n = 0; n < 500; ++n) {
        TqvRect r(&blatt, kLadePos, kLadePos);
        std::array<QPointF, 4> e;
        for (QPointF &p : e)
            p = QPointF(wert(zufall), wert(zufall));
        r.SetzeEckenMm(e);
        const double v = wert(zufall);
        // Four rounds cover the four edges: n = 0 moves the left one, 1 the top, 2 the right and 3
        // the bottom, then it repeats.
        const bool horiz = n % 2 == 0, vorn = n % 4 < 2;
        // From here on only the coordinates along the moved axis matter; the same formula serves x
        // and y.
        std::array<double, 4> k;
        for (size_t i = 0; i < 4; ++i)
            k[i] = horiz ? e[i].x() : e[i].y();
        const double L = *std::min_element(k.begin(), k.end());
        const double R = *std::max_element(k.begin(), k.end()), w = R - L;
        // d is the shift of the moved edge. With corners between 10 and 20 and a left edge sent to
        // 25, d is 15 and not below the width of 10, so it is cut to 10 less kMinAusdehnung and
        // the edge halts just before 20.
        double d = v - (vorn ? L : R);
        if (vorn && d > 0 && d >= w)
            d = w - TqvRect::kMinAusdehnung;
        // The same stop for the right or bottom edge, with the sign turned round: sent from 20 to
        // 5 over a left edge at 10, it halts at 10 plus kMinAusdehnung.
        if (!vorn && d < 0 && w <= -d)
            d = -(w - TqvRect::kMinAusdehnung);
        // Each corner moves in proportion to its distance from the edge that stays. If the left
        // edge goes from 10 to 14 while the right stays at 30, a corner at 20 moves by 4 * 10 / 20
        // = 2.
        for (double &p : k)
            p += vorn ? d * (R - p) / w : d * (p - L) / w;
        if (horiz)
            vorn ? r.SetLinks(Length::fromMm(v)) : r.SetRechts(Length::fromMm(v));
        else
            vorn ? r.SetOben(Length::fromMm(v)) : r.SetUnten(Length::fromMm(v));
        // The comparison has no tolerance, so SetLinks and its siblings must do the arithmetic in
        // an order that rounds the same way. An algebraically equal rewrite of the formula can
        // fail here.
        const auto ist = horiz ? r.Xs() : r.Ys();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(ist[i]->mm(), k[i]) << n << " " << i;
    }
}

// A click without a drag gives a rectangle of kMinAusdehnung on both sides instead of a true zero.
// The edge moves divide by the extent, so an extent of exactly 0 would leave no usable corners.
TEST(Rechteck, ClickPlacesAZeroSizedRectangle)
{
    TestContainer blatt;
    TqvRect r(&blatt, 120, 80);
    EXPECT_DOUBLE_EQ(r.qvrP1x.mm(), 12);
    EXPECT_DOUBLE_EQ(r.qvrP1y.mm(), 8);
    EXPECT_DOUBLE_EQ(r.qvrP4x.mm(), 12);
    EXPECT_DOUBLE_EQ(r.qvrP2y.mm(), 8);
    EXPECT_NEAR(r.qvrP2x.mm() - 12, TqvRect::kMinAusdehnung, 1e-12);
    EXPECT_NEAR(r.qvrP3x.mm() - 12, TqvRect::kMinAusdehnung, 1e-12);
    EXPECT_NEAR(r.qvrP3y.mm() - 8, TqvRect::kMinAusdehnung, 1e-12);
    EXPECT_NEAR(r.qvrP4y.mm() - 8, TqvRect::kMinAusdehnung, 1e-12);
    // The pixel bounds are in place straight after construction, without a separate refresh: 12 mm
    // and 8 mm give back the clicked 120 and 80.
    EXPECT_EQ(r.Left(), 120);
    EXPECT_EQ(r.Top(), 80);
    EXPECT_FALSE(r.beimladen);
    EXPECT_FALSE(r.istrund);
    EXPECT_EQ(r.qvrR, 0);
}

// The drawn radius depends on both sides. 50 x 30 gives 10, a fifth of the width; 50 x 12 is held
// to 6, half the height; 50 x 8 and 8 x 50 both give 1.6, a fifth of the short side.
TEST(Rechteck, RoundedToolRadiusObeysTheSameLimitAsLoading)
{
    const struct
    {
        double w, h, radius;
    } faelle[] = {
        {50, 30, 10},
        {50, 8, 1.6},
        {50, 12, 6}, // a fifth of the width is 10, more than half the height
        {8, 50, 1.6},
    };
    TestContainer blatt;
    for (const auto &f : faelle) {
        auto r = zieheRechteck(blatt, true, 10, 10, 10 + f.w, 10 + f.h);
        EXPECT_NEAR(r->qvrR, f.radius, 1e-9) << f.w << "x" << f.h;
        // What the tool made comes back unchanged from the design.
        const QByteArray bytes = qdtest::gespeichert(*r);
        // The target starts far off the sheet and with radius 0, so values the load fails to set
        // cannot pass for the drawn ones.
        TqvRect neu(&blatt, -1000, -1000);
        ASSERT_TRUE(qdtest::ladeRecord(neu, bytes));
        // Compared exactly, as the radius is stored as a double. A limit on loading that is even
        // slightly stricter than the one in the tool would alter the radius and then the bytes.
        EXPECT_EQ(neu.qvrR, r->qvrR) << f.w << "x" << f.h;
        EXPECT_EQ(qdtest::gespeichert(neu), bytes);
    }
    // A sharp rectangle keeps radius 0.
    EXPECT_EQ(zieheRechteck(blatt, false, 10, 10, 60, 40)->qvrR, 0);
}

// An edge dragged past its opposite stops kMinAusdehnung before it, and the opposite edge stays
// put. Moving the right or bottom edge also cuts the radius to half the new extent, here
// kMinAusdehnung / 2.
TEST(Rechteck, EdgeMovesStopShortAndRightOrBottomLimitTheRadius)
{
    TestContainer blatt;
    TqvRect r(&blatt, -1000, -1000);
    setzeKasten(r, 10, 10, 20, 30);
    r.qvrR = 4;
    r.SetRechts(Length::fromMm(5)); // 15 mm to the left on a 10 mm wide rectangle
    EXPECT_NEAR(r.Rechts().mm() - r.Links().mm(), TqvRect::kMinAusdehnung, 1e-9);
    EXPECT_DOUBLE_EQ(r.Links().mm(), 10);
    EXPECT_NEAR(r.qvrR, TqvRect::kMinAusdehnung / 2, 1e-9);

    // Box and radius are both set again, since the move before has collapsed the width and cut the
    // radius.
    setzeKasten(r, 10, 10, 20, 30);
    r.qvrR = 4;
    r.SetOben(Length::fromMm(40)); // past the bottom edge
    EXPECT_NEAR(r.Unten().mm() - r.Oben().mm(), TqvRect::kMinAusdehnung, 1e-9);
    EXPECT_DOUBLE_EQ(r.Unten().mm(), 30);
    EXPECT_EQ(r.qvrR, 4); // the top edge does not limit the radius
    // The top edge had stopped kMinAusdehnung above 30, so the height is now a hair over 1 mm and
    // half of it a hair over 0.5. That rest is why the tolerance is wider here.
    r.SetUnten(Length::fromMm(31));
    EXPECT_NEAR(r.qvrR, 0.5, 1e-6);
}

// A turn is worked into the corners, so Winkel() goes back to 0 and gedreht records that it
// happened. About the centre (20, 10), a quarter turn clockwise takes P1 from (0, 0) to (30, -10),
// and the pixel size changes from 400 x 200 to 200 x 400.
TEST(Rechteck, TurningMovesTheCornersAboutTheDiagonalsCrossing)
{
    TestContainer blatt;
    TqvRect r(&blatt, -1000, -1000);
    setzeKasten(r, 0, 0, 40, 20);
    r.SetWinkel(M_PI / 2); // clockwise on the page
    EXPECT_EQ(r.Winkel(), 0);
    EXPECT_TRUE(r.gedreht);
    EXPECT_NEAR(r.qvrP1x.mm(), 30, 1e-9);
    EXPECT_NEAR(r.qvrP1y.mm(), -10, 1e-9);
    EXPECT_NEAR(r.qvrP2x.mm(), 30, 1e-9);
    EXPECT_NEAR(r.qvrP2y.mm(), 30, 1e-9);
    EXPECT_NEAR(r.qvrP3x.mm(), 10, 1e-9);
    EXPECT_NEAR(r.qvrP3y.mm(), 30, 1e-9);
    EXPECT_NEAR(r.Links().mm(), 10, 1e-9);
    EXPECT_NEAR(r.Rechts().mm(), 30, 1e-9);
    EXPECT_EQ(r.Width(), 200);
    EXPECT_EQ(r.Height(), 400);

    // A diamond has a vertical diagonal; it still turns about its centre.
    r.SetzeEckenMm({QPointF(5, 0), QPointF(10, 5), QPointF(5, 10), QPointF(0, 5)});
    r.SetWinkel(M_PI / 4);
    // The corners lie 5 mm from the centre (5, 5), so an eighth of a turn shifts P1 by 5 /
    // sqrt(2), about 3.54, in each direction: from (5, 0) to roughly (8.54, 1.46).
    const double h = 5 / std::sqrt(2.0);
    EXPECT_NEAR(r.qvrP1x.mm(), 5 + h, 1e-9);
    EXPECT_NEAR(r.qvrP1y.mm(), 5 - h, 1e-9);
    EXPECT_NEAR(r.qvrP3x.mm(), 5 - h, 1e-9);
    EXPECT_NEAR(r.qvrP3y.mm(), 5 + h, 1e-9);
    // A crossing point computed from the slopes of the diagonals divides by zero for a vertical
    // one; infinite or NaN corners would show up here.
    EXPECT_TRUE(std::isfinite(r.qvrP2x.mm()) && std::isfinite(r.qvrP4y.mm()));
}

TEST(Rechteck, MirroringReflectsTheCornersInTheMiddle)
{
    TestContainer blatt;
    TqvRect r(&blatt, -1000, -1000);
    setzeKasten(r, 0, 0, 40, 20);
    // Turned first, so that P1 is not on the left edge of the bounds. It sits near x = 3.85, and
    // mirroring about the middle m = 20 takes it to about 36.15 with y unchanged.
    r.SetWinkel(0.3);
    const double p1x = r.qvrP1x.mm(), p1y = r.qvrP1y.mm(),
                 m = r.Links().mm() + (r.Rechts().mm() - r.Links().mm()) / 2;
    r.Spiegeln(true);
    EXPECT_NEAR(r.qvrP1x.mm(), 2 * m - p1x, 1e-9);
    EXPECT_DOUBLE_EQ(r.qvrP1y.mm(), p1y);
    r.Spiegeln(true);
    EXPECT_NEAR(r.qvrP1x.mm(), p1x, 1e-9);
}

TEST(Rechteck, GradientBandsAreAtLeastOnePixel)
{
    const struct
    {
        double D;
        bool screen;
        int n;
    } faelle[] = {
        {5, false, 100},                   // 0.05 mm are 0.59 printer pixels: rounds to one
        {3.33, true, 66},                  // 0.497 screen pixels round to none
        {1.01, true, 20}, {0.05, true, 1}, // even one band is below a pixel
        {0, true, 1},
    };
    TestContainer blatt;
    TqvRect r(&blatt, -1000, -1000);
    for (const auto &f : faelle) {
        // The aim is bands of about 0.05 mm, with fewer bands if one would round to no pixel. On
        // the screen 67 bands over 3.33 mm are 0.497 pixels each and vanish, while 66 are about
        // 0.5045 and round to one.
        const TQvVerlaufSchritte s = VerlaufSchritte(r, f.D, f.screen);
        EXPECT_EQ(s.n, f.n) << f.D;
        EXPECT_DOUBLE_EQ(s.c, f.D / f.n);
        // A single band is exempt, as there is nothing left to merge. The count stays at 1 even
        // for a length of 0, which keeps the division for s.c defined.
        if (s.n > 1) {
            EXPECT_GE(r.Konvmm2Pix(Length::fromMm(s.c), false, f.screen, true), 1);
        }
    }
}

// The third argument is a percentage on the way from the first colour to the second, applied per
// channel and cut to whole numbers: half of 255 is 127.5 and gives 0x7F. At -100 the first colour
// comes back, since 0xFFFFFF & 0x808080 is 0x808080.
TEST(Rechteck, GradientColoursRunFromBrushToSecondColour)
{
    const struct
    {
        uint32_t c1, c2;
        float p;
        uint32_t erwartet;
    } faelle[] = {
        {0x000000, 0xFFFFFF, 0, 0x000000},  {0x000000, 0xFFFFFF, 100, 0xFFFFFF},
        {0x000000, 0xFFFFFF, 50, 0x7F7F7F}, {0x0000FF, 0xFF0000, 100, 0xFF0000},
        {0x102030, 0x102030, 37, 0x102030}, {0x808080, 0xFFFFFF, -100, 0xFFFFFF & 0x808080},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(GetColor2C(f.c1, f.c2, f.p), f.erwartet) << f.p;
}

TEST(Rechteck, VersionEighteenRecordRoundTripsByteForByte)
{
    RecordSchreiber::Basis basis;
    basis.L = 5.5, basis.O = 4.25, basis.R = 45.5, basis.U = 24.25;
    basis.brushStyle = 0, basis.penStyle = 2, basis.bc2 = 0x00FF00, basis.ct1 = 50;
    basis.verlauf = true, basis.schattiert = true, basis.dsnummer = 2, basis.vorgaenger = 3;
    RecordSchreiber w;
    // The two flags before the corners are gedreht and geaendert; the two behind the version are
    // istrund and isthalbtransparent. The corner list repeats the box of the base part, and the
    // last of the nine doubles is the radius.
    w.byte('R').boolean(true).boolean(true);
    for (double v : {5.5, 4.25, 45.5, 4.25, 45.5, 24.25, 5.5, 24.25, 3.0})
        w.dbl(v);
    w.i32(18).boolean(true).boolean(true).basis(basis);

    TestContainer blatt;
    TqvRect r(&blatt, -1000, -1000);
    ASSERT_TRUE(qdtest::ladeRecord(r, w.b));
    EXPECT_TRUE(r.gedreht && r.geaendert && r.istrund && r.isthalbtransparent);
    EXPECT_EQ(r.qvrR, 3);
    EXPECT_EQ(qdtest::gespeichert(r), w.b);

    // Every cut of the record fails the load.
    for (int n = 1; n < w.b.size(); n += 7) {
        // Steps of 7 put cuts inside fields as well as between them: length 8 ends in the middle
        // of the first coordinate, which takes bytes 4 to 11. A new element each time keeps a
        // partly filled one out of the next round.
        TqvRect kurz(&blatt, -1000, -1000);
        auto block = qdtest::blockMit(w.b);
        int32_t idx = 2;
        EXPECT_FALSE(kurz.Load(*block, idx, n, nullptr, nullptr)) << n;
    }
}

TEST(Rechteck, OlderVersionsLoadWithDefaultsAndSaveAsEighteen)
{
    RecordSchreiber::Basis basis;
    basis.L = 1, basis.O = 2, basis.R = 11, basis.U = 7;
    // Version 8 stands before the rounded flag, 9 is the first to carry it, and 17 is the last
    // without the half-transparent flag. A missing flag loads as false.
    for (const int32_t version : {8, 9, 17}) {
        RecordSchreiber alt;
        alt.byte('R').boolean(false).boolean(false);
        for (double v : {1.0, 2.0, 11.0, 2.0, 11.0, 7.0, 1.0, 7.0, 2.0})
            alt.dbl(v);
        alt.i32(version);
        if (version > 8)
            alt.boolean(true);
        alt.basis(basis, 3);

        TestContainer blatt;
        TqvRect r(&blatt, -1000, -1000);
        ASSERT_TRUE(qdtest::ladeRecord(r, alt.b)) << version;
        EXPECT_EQ(r.istrund, version > 8);
        EXPECT_FALSE(r.isthalbtransparent);

        RecordSchreiber neu;
        neu.byte('R').boolean(false).boolean(false);
        // The radius of 2 is under half the 5 mm height, so loading leaves it alone and the saved
        // bytes can match, even for version 8 where istrund stays false.
        for (double v : {1.0, 2.0, 11.0, 2.0, 11.0, 7.0, 1.0, 7.0, 2.0})
            neu.dbl(v);
        neu.i32(18).boolean(version > 8).boolean(false).basis(basis);
        EXPECT_EQ(qdtest::gespeichert(r), neu.b) << version;
    }
}

TEST(Rechteck, PrintedAt300DpiMatchesTheGoldenImage)
{
    TQvBildContainer c(96, 300);
    QImage bild(Length::fromMm(60).toDevicePixels(300), Length::fromMm(40).toDevicePixels(300),
                QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);

    TqvRect scharf(&c, -1000, -1000);
    setzeKasten(scharf, 2, 2, 22, 14);
    scharf.Linienstaerke = 0.4;
    // Colours hold blue in the high byte and red in the low one, so 0xFFCC99 is expected below as
    // red 0x99, green 0xCC, blue 0xFF.
    scharf.SetBrushColor(0xFFCC99);
    scharf.SetPenColor(0x800000);

    TqvRect rund(&c, -1000, -1000);
    setzeKasten(rund, 26, 2, 56, 16);
    rund.qvrR = 3;
    rund.Linienstaerke = 0.3;
    rund.SetBrushColor(0x99FFCC);

    TqvRect verlauf(&c, -1000, -1000);
    setzeKasten(verlauf, 2, 20, 26, 38);
    verlauf.Farbverlauf = true;
    verlauf.colorTrenner1 = 100;
    // In the same byte order the gradient runs from red (0x0000FF) to cyan (0xFFFF00), two colours
    // that differ fully in all three channels.
    verlauf.SetBrushColor(0x0000FF);
    verlauf.Brushcolor2 = 0xFFFF00;

    TqvRect gedreht(&c, -1000, -1000);
    // Turned by 30 degrees about (43, 28) this box spans about 32.2 to 53.8 mm and 18.3 to 37.7
    // mm, so it stays on the 60 x 40 mm page and clear of the other shapes.
    setzeKasten(gedreht, 34, 22, 52, 34);
    gedreht.SetWinkel(M_PI / 6);
    gedreht.SetBrushStyle(bsClear);
    gedreht.SetPenColor(0x008000);
    gedreht.Linienstaerke = 0.3;

    for (TqvRect *r : {&scharf, &rund, &verlauf, &gedreht})
        r->Druck(p);
    p.end();

    qdtest::vergleicheGolden(bild, QStringLiteral("rechtecke_300dpi.png"));
    // At 300 dpi a millimetre is about 11.81 pixels, so (142, 94) is the middle of the first box
    // at (12, 8) mm. The probe at (310, 30) lies about 3.7 mm from the centre of the 3 mm corner
    // arc, hence outside it.
    EXPECT_EQ(bild.pixelColor(142, 94), QColor(0x99, 0xCC, 0xFF));  // plain fill
    EXPECT_EQ(bild.pixelColor(310, 30), QColor(Qt::white));         // cut-off rounded corner
    EXPECT_EQ(bild.pixelColor(480, 100), QColor(0xCC, 0xFF, 0x99)); // rounded fill
    // The outer bands are nearly the brush colour, the innermost the second colour.
    const QColor aussen = bild.pixelColor(26, 340), innen = bild.pixelColor(165, 342);
    EXPECT_GT(aussen.red(), 240);
    EXPECT_LT(aussen.green(), 15);
    EXPECT_LT(innen.red(), 15);
    EXPECT_GT(innen.green(), 240);
    EXPECT_GT(innen.blue(), 240);
}

// A half-transparent rectangle over a picture shows the picture's part lightened with white,
// without fill or outline; otherwise, or with a gradient, or off the picture, it is filled.
class RechteckAufBild : public qdtest::BlattTest
{
};

TEST_F(RechteckAufBild, HalbtransparentZeigtDasBildAufgehellt)
{
    auto *bild = neu<TQvImage>(0, 0, 40, 30);
    // 400 x 300 pixels on 40 x 30 mm give one picture pixel per sheet pixel, so no scaling blurs
    // the probed colours.
    QImage rot(400, 300, QImage::Format_RGB32);
    rot.fill(Qt::red);
    bild->Bild = rot;
    const struct
    {
        bool halb, verlauf;
        double links; // mm; 45 lies beside the picture
        bool aufgehellt;
    } faelle[] = {
        {true, false, 5, true},
        {false, false, 5, false},
        {true, true, 5, false},
        {true, false, 45, false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.halb << f.verlauf << f.links);
        auto *r = neu<TqvRect>(f.links, 5, f.links + 15, 15);
        r->isthalbtransparent = f.halb;
        r->Farbverlauf = f.verlauf;
        // Both gradient colours are the same green, so the gradient case fills with plain green
        // too and shares the check with the solid one.
        r->Brushcolor2 = 0x00FF00;
        r->Brush.Color = 0x00FF00; // green
        r->Brush.Style = bsSolid;
        r->Pen.Color = 0x000000;
        r->Linienstaerke = 0.5;
        QImage z(r->Width(), r->Height(), QImage::Format_RGB32);
        // Blue appears in none of the expected results, so an element that paints nothing fails
        // all cases.
        z.fill(Qt::blue);
        {
            QPainter p(&z);
            // Paint draws in sheet pixels; the shift brings the element's top left corner to the
            // image origin.
            p.translate(-r->Left(), -r->Top());
            r->Paint(p);
        }
        // The middle shows the fill. (1, 1) lies within the outline, 5 pixels wide at 0.5 mm, and
        // so tells whether an outline was drawn at all.
        for (const QPoint pt : {QPoint(z.width() / 2, z.height() / 2), QPoint(1, 1)}) {
            const QColor c = z.pixelColor(pt);
            if (f.aufgehellt) {
                EXPECT_EQ(c.red(), 255) << pt.x();
                EXPECT_NEAR(c.green(), 100, 2) << pt.x();
                EXPECT_NEAR(c.blue(), 100, 2) << pt.x();
            } else if (pt.x() > 1) {
                EXPECT_EQ(c, QColor(Qt::green));
            } else {
                EXPECT_EQ(c, QColor(Qt::black)); // the outline
            }
        }
        // Taken off the sheet so that the next case again has just the picture beneath its
        // rectangle.
        blatt.Entferne(r);
    }
}

} // namespace rect_test
