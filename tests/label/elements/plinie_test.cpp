/*
 * Checks polylines and polygons from mouse input through the saved record to the printed image.
 * The vertices in PANeu, held in millimetres, are the real shape; the edges of the box follow from
 * them, and moving, mirroring and turning rewrite them. One helper builds an element from
 * millimetre points, the other writes a record byte by byte, so loading is tested against data
 * that Save did not produce.
 */
#include "label/elements/FormenTest.h"
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/TestContainer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace plinie_test {

using namespace qdlabel;
using qdtest::RecordSchreiber;
using qdtest::TestContainer;

namespace {

// Built at -1000, -1000 the element starts without vertices, so PANeu holds exactly the points
// passed in, in millimetres.
std::unique_ptr<TQvPolyLinie> linieAus(TQvContainer &c, std::initializer_list<TDPoint> punkte,
                                       bool polygon = false)
{
    auto l = std::make_unique<TQvPolyLinie>(&c, -1000, -1000);
    l->IstPolygon = polygon;
    for (const auto &p : punkte)
        l->AddPointe(p.x, p.y, false);
    return l;
}

// The count is passed separately from the points, so that a record can claim more vertices than it
// contains. basisVersion changes only the base part; the version written before it stays 18.
RecordSchreiber polyRecord(bool polygon, int32_t anzahl, const std::vector<TDPoint> &punkte,
                           const RecordSchreiber::Basis &basis, int32_t basisVersion = 18)
{
    RecordSchreiber w;
    w.byte('P').boolean(polygon).i32(anzahl);
    for (const auto &p : punkte)
        w.dbl(p.x.mm()).dbl(p.y.mm());
    w.i32(18).basis(basis, basisVersion);
    return w;
}

} // namespace

// The first click sets two vertices, the fixed start and one that follows the mouse. Each AddPoint
// adds another, giving 4, and DeleteLastPoint removes the follower, leaving (100, 100), (300, 100)
// and (200, 250).
TEST(PolyLinie, ClickingThreePointsLeavesThatTriangle)
{
    TestContainer blatt;
    blatt.untergrundLeft = 30;
    blatt.untergrundTop = 20;
    // The sheet passes sheet pixels for the click and underlay pixels for the moves.
    TQvPolyLinie p(&blatt, 100, 100);
    p.IstPolygon = true;
    EXPECT_EQ(p.PANeu.size(), 2u);
    EXPECT_FALSE(p.beimladen);
    p.MouseMoveBeiEingabe(300 - 30, 100 - 20);
    p.AddPoint(300, 100, true);
    p.MouseMoveBeiEingabe(200 - 30, 250 - 20);
    p.AddPoint(200, 250, true);
    p.MouseMoveBeiEingabe(400 - 30, 400 - 20); // the vertex that follows the mouse
    p.DeleteLastPoint();
    ASSERT_EQ(p.PANeu.size(), 3u);
    // TestContainer has 10 pixels per millimetre here, so pixel 100 is 10 mm and pixel 250 is 25
    // mm.
    EXPECT_DOUBLE_EQ(p.PANeu[0].x.mm(), 10);
    EXPECT_DOUBLE_EQ(p.PANeu[1].x.mm(), 30);
    EXPECT_DOUBLE_EQ(p.PANeu[2].y.mm(), 25);
    EXPECT_EQ(p.Left(), 100);
    EXPECT_EQ(p.Width(), 200);
    // 250 - 100 = 150: the discarded vertex at 400 must no longer stretch the box.
    EXPECT_EQ(p.Height(), 150);
}

TEST(PolyLinie, FewerThanTwoVerticesAreNotSaved)
{
    TestContainer blatt;
    for (const size_t n : {0u, 1u}) {
        TQvPolyLinie p(&blatt, -1000, -1000);
        for (size_t i = 0; i < n; ++i)
            p.AddPointe(Length::fromMm(1), Length::fromMm(2), false);
        EXPECT_TRUE(qdtest::gespeichert(p).isEmpty()) << n;
    }
}

TEST(PolyLinie, CountLargerThanTheDataFailsToLoad)
{
    RecordSchreiber::Basis basis;
    const std::vector<TDPoint> punkte = {{1, 2}, {3, 4}, {5, 1}};
    TestContainer blatt;
    // With 4 the reader takes the 16 bytes after the third point, version and base part, for a
    // vertex and has to fail afterwards. With 0x7FFFFFFF a size of count times 16 does not fit
    // into 32 bits.
    for (const int32_t anzahl : {4, 1000, 0x7FFFFFFF}) {
        const RecordSchreiber w = polyRecord(false, anzahl, punkte, basis);
        TQvPolyLinie p(&blatt, -1000, -1000);
        EXPECT_FALSE(qdtest::ladeRecord(p, w.b)) << anzahl;
        // The flag must be reset on the failure path as well.
        EXPECT_FALSE(p.dontupdate);
    }
}

TEST(PolyLinie, VersionEighteenRecordRoundTripsAndOldBaseSavesAsEighteen)
{
    RecordSchreiber::Basis basis;
    // These edges are the smallest and largest coordinates of the points below. Save has to write
    // the same box for the byte comparison to hold.
    basis.L = 1.5, basis.O = 2.25, basis.R = 40.5, basis.U = 30;
    basis.verlauf = true, basis.ct1 = 40, basis.bc2 = 0xFF;
    const std::vector<TDPoint> punkte = {{1.5, 30}, {20, 2.25}, {40.5, 30}, {10, 12}};
    TestContainer blatt;
    const RecordSchreiber w = polyRecord(true, 4, punkte, basis);
    TQvPolyLinie p(&blatt, -1000, -1000);
    ASSERT_TRUE(qdtest::ladeRecord(p, w.b));
    EXPECT_TRUE(p.IstPolygon);
    ASSERT_EQ(p.PANeu.size(), 4u);
    EXPECT_EQ(qdtest::gespeichert(p), w.b);

    // A base part of version 10 loads without gradient and is saved as version 18.
    RecordSchreiber::Basis ohne = basis;
    // The old version carries no gradient, so the expected record needs these values at zero.
    ohne.verlauf = false, ohne.ct1 = 0, ohne.bc2 = 0;
    const RecordSchreiber alt = polyRecord(false, 4, punkte, ohne, 10);
    TQvPolyLinie q(&blatt, -1000, -1000);
    ASSERT_TRUE(qdtest::ladeRecord(q, alt.b));
    EXPECT_EQ(qdtest::gespeichert(q), polyRecord(false, 4, punkte, ohne).b);
}

TEST(PolyLinie, EdgeMovesTurnsAndMirrorsKeepTheShape)
{
    TestContainer blatt;
    // All vertices on one vertical: moved 5 mm right it keeps its shape.
    auto senkrecht = linieAus(blatt, {{10, 0}, {10, 10}, {10, 20}});
    // 50 pixels are 5 mm. The box has no width, so scaling the vertices by the ratio of new to old
    // width would divide by zero.
    senkrecht->Verschiebe(50, 0, false, true);
    for (const auto &p : senkrecht->PANeu)
        EXPECT_NEAR(p.x.mm(), 15, 1e-9);
    EXPECT_NEAR(senkrecht->PANeu[2].y.mm(), 20, 1e-9);

    // setLORU leaves the vertices where they are.
    auto l = linieAus(blatt, {{0, 0}, {10, 5}, {4, 8}});
    l->setLORU(Length::fromMm(100), Length::fromMm(100), Length::fromMm(200), Length::fromMm(200));
    EXPECT_DOUBLE_EQ(l->PANeu[1].x.mm(), 10);
    // The right edge is still the largest x of the vertices, not the 200 passed in.
    EXPECT_DOUBLE_EQ(l->Rechts().mm(), 10);

    // Mirroring twice gives the first polyline back.
    l->Spiegeln(true);
    EXPECT_DOUBLE_EQ(l->PANeu[0].x.mm(), 10);
    l->Spiegeln(true);
    EXPECT_DOUBLE_EQ(l->PANeu[0].x.mm(), 0);
    EXPECT_DOUBLE_EQ(l->PANeu[2].x.mm(), 4);

    // A half turn about the box centre; a vertex on the centre stays.
    auto t = linieAus(blatt, {{0, 0}, {10, 10}, {5, 5}});
    t->SetWinkel(M_PI);
    // The turn goes into the vertices and no angle remains: about the centre (5, 5), (0, 0)
    // becomes (10, 10).
    EXPECT_EQ(t->Winkel(), 0);
    EXPECT_NEAR(t->PANeu[0].x.mm(), 10, 1e-9);
    EXPECT_NEAR(t->PANeu[1].y.mm(), 0, 1e-9);
    EXPECT_NEAR(t->PANeu[2].x.mm(), 5, 1e-9);
    EXPECT_NEAR(t->PANeu[2].y.mm(), 5, 1e-9);
}

TEST(PolyLinie, PrintedAt300DpiMatchesTheGoldenImage)
{
    TQvBildContainer c(96, 300);
    QImage bild(Length::fromMm(60).toDevicePixels(300), Length::fromMm(30).toDevicePixels(300),
                QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);

    auto offen = linieAus(c, {{2, 26}, {8, 4}, {14, 26}, {20, 4}});
    offen->Linienstaerke = 0.5;
    offen->SetPenColor(0x0000C0);
    auto zwei = linieAus(c, {{2, 28}, {20, 28}});
    auto dreieck = linieAus(c, {{24, 26}, {34, 4}, {44, 26}}, true);
    dreieck->SetBrushColor(0x99CCFF);
    dreieck->Linienstaerke = 0.3;
    // The vertex (52, 15) pulls the left side inwards, so the gradient has to follow a concave
    // outline.
    auto verlauf = linieAus(c, {{46, 4}, {58, 4}, {58, 26}, {46, 26}, {52, 15}}, true);
    verlauf->Farbverlauf = true;
    verlauf->colorTrenner1 = 100;
    verlauf->SetBrushColor(0xFF0000);
    verlauf->Brushcolor2 = 0xFFFFFF;
    auto gestrichelt = linieAus(c, {{24, 28}, {58, 28}});
    gestrichelt->SetLinieStyle(psDash);
    gestrichelt->Linienstaerke = 0.5;

    for (auto *el : {offen.get(), zwei.get(), dreieck.get(), verlauf.get(), gestrichelt.get()})
        el->Druck(p);
    p.end();

    qdtest::vergleicheGolden(bild, QStringLiteral("polylinien_300dpi.png"));
    // 401 and 236 pixels at 300 dpi are about 34 and 20 mm, inside the triangle. The brush colour
    // 0x99CCFF has blue in its high byte, hence red 0xFF and blue 0x99 here.
    EXPECT_EQ(bild.pixelColor(401, 236), QColor(0xFF, 0xCC, 0x99)); // triangle filled
    EXPECT_EQ(bild.pixelColor(94, 177), QColor(Qt::white));         // open line: no fill
    // A dashed outline is one pixel wide whatever its line width.
    int schwarz = 0;
    // Column 300 lies at 25.4 mm and the rows surround the dashed line at 28 mm. Its 0.5 mm would
    // be about 6 pixels if applied; a count of 0 also passes, as the column may meet a gap.
    for (int y = 320; y < 340; ++y)
        schwarz += bild.pixelColor(300, y) == QColor(Qt::black);
    EXPECT_LE(schwarz, 1);
}

} // namespace plinie_test
