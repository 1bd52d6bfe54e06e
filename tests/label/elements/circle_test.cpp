/*
 * Checks circles, ellipses, arcs and waves from input with the mouse through mirroring and storage
 * to the printed image. The angles are in radians and grow clockwise on the page; a figure runs
 * counter-clockwise from the first angle to the second, and angles adding up to 0 mean a full
 * ellipse. Storage tests build the expected bytes by hand, load them and compare what is saved
 * again. Printing tests paint at 300 dots per inch and sample single pixels or compare with a
 * stored image.
 */
#include "label/elements/FormenTest.h"
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvCircle.h"
#include "label/elements/TestContainer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace circle_test {

using namespace qdlabel;
using qdtest::RecordSchreiber;
using qdtest::TestContainer;

namespace {

constexpr double kGrad = M_PI / 180;

// The circle record of the stream: letter, arc flag, two angles, version, circle flag, base.
RecordSchreiber kreisRecord(char typ, bool bogen, double w1, double w2, bool kreis,
                            const RecordSchreiber::Basis &basis, int32_t version = 18,
                            int32_t basisVersion = 18)
{
    // The order of the calls is the byte layout, so it must not be changed. The base part has its
    // own version, independent of the circle's.
    RecordSchreiber w;
    w.byte(uint8_t(typ)).boolean(bogen).dbl(w1).dbl(w2).i32(version);
    // Records up to version 8 have no circle flag; writing it there would shift the base part by
    // one byte.
    if (version > 8)
        w.boolean(kreis);
    w.basis(basis, basisVersion);
    return w;
}

QImage drucke(TQvShape &el, TQvBildContainer &c, int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    el.Druck(p);
    // The painter is finished before the image is returned, so the caller gets the completed page.
    p.end();
    return bild;
}

} // namespace

TEST(Kreis, CircleToolDragsASquareToTheLowerRightOnly)
{
    const struct
    {
        // The mouse position and the expected size, both in millimetres.
        double x1, y1;
        double w, h;
    } faelle[] = {
        {40, 25, 15, 15},
        {25, 40, 15, 15},
        {40, 5, TqvCircle::kMinAusdehnung, TqvCircle::kMinAusdehnung}, // upwards
        {5, 40, TqvCircle::kMinAusdehnung, TqvCircle::kMinAusdehnung}, // to the left
    };
    TestContainer blatt;
    blatt.untergrundLeft = 30;
    blatt.untergrundTop = 20;
    for (const auto &f : faelle) {
        // The start point is already free of the underlay's offset, so 130 and 120 pixels become
        // 13 and 12 mm.
        TqvCircle k(&blatt, 100 + 30, 100 + 20);
        k.istkreis = true;
        // Here the offset is added: x = 40 + 3 - 13 = 27 + 3 = 30 mm and y = 25 + 2 - 12 = 15 mm.
        // The circle takes the smaller one, 15, for both sides. With y1 = 5 the height would be
        // -5, so the minimum size applies.
        k.MouseMoveBeiEingabe(int32_t(f.x1 * 10), int32_t(f.y1 * 10));
        EXPECT_NEAR(k.qvLeft.mm(), 13, 1e-9);
        EXPECT_NEAR(k.qvTop.mm(), 12, 1e-9);
        EXPECT_NEAR(k.qvWidth.mm(), f.w, 1e-9) << f.x1 << "," << f.y1;
        EXPECT_NEAR(k.qvHeight.mm(), f.h, 1e-9) << f.x1 << "," << f.y1;
    }
    // An ellipse follows the mouse freely.
    TqvCircle e(&blatt, 100, 100);
    // Taking the offset off beforehand puts the mouse at 40 and 25 mm on the sheet, so from 10, 10
    // the ellipse measures 30 by 15.
    e.MouseMoveBeiEingabe(400 - 30, 250 - 20);
    EXPECT_NEAR(e.qvWidth.mm(), 30, 1e-9);
    EXPECT_NEAR(e.qvHeight.mm(), 15, 1e-9);
}

TEST(Kreis, MirroringTurnsEveryAngleButKeepsFullEllipses)
{
    const struct
    {
        double w1, w2;
        bool horizontal;
        double e1, e2;
    } faelle[] = {
        {0, 90, true, 90, 180},  // three quarters stay three quarters
        {0, 180, true, 0, 180},  // the upper half disc stays the upper half
        {0, 180, false, 180, 0}, // and becomes the lower one top to bottom
        {30, 120, false, 240, 330}, {30, 120, true, 60, 150}, {0, 0, true, 0, 0}, // full ellipse
        {0, 0, false, 0, 0},        {90, -90, true, 90, -90}, // angles adding up to 0: full ellipse
                                                              // as well
        {-90, 45, true, 135, 270},
    };
    TestContainer blatt;
    for (const auto &f : faelle) {
        TqvCircle k(&blatt, -1000, -1000);
        k.qvcWinkel1 = f.w1 * kGrad;
        k.qvcWinkel2 = f.w2 * kGrad;
        // Full ellipses have to be left alone: 90 and -90 would become 270 and 90, which no longer
        // add up to 0 and would paint a half.
        k.Spiegeln(f.horizontal);
        EXPECT_NEAR(k.qvcWinkel1, f.e1 * kGrad, 1e-9) << f.w1 << "," << f.w2 << " " << f.horizontal;
        EXPECT_NEAR(k.qvcWinkel2, f.e2 * kGrad, 1e-9) << f.w1 << "," << f.w2 << " " << f.horizontal;
    }
}

TEST(Kreis, AnglesAddingUpToZeroPaintAFullEllipse)
{
    TQvBildContainer c(96, 300);
    const struct
    {
        double w1, w2;
        bool links, rechts;
    } faelle[] = {
        {90, 270, false, true}, // right half: from the bottom counter-clockwise to the top
        {90, -90, true, true},  // full ellipse
        {0, 0, true, true},
        {270, 90, true, false},
    };
    for (const auto &f : faelle) {
        TqvCircle k(&c, -1000, -1000);
        // The box from 1 to 21 mm has its centre at 11 mm, so the two sample points lie 5 mm to
        // either side of it.
        k.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(21), Length::fromMm(21));
        k.qvcWinkel1 = f.w1 * kGrad;
        k.qvcWinkel2 = f.w2 * kGrad;
        k.SetBrushColor(0x0000FF);
        const QImage bild = drucke(k, c, 280, 280);
        // 6 mm and 16 mm across at the middle height of 11 mm.
        EXPECT_EQ(bild.pixelColor(71, 130) == QColor(255, 0, 0), f.links) << f.w1 << "," << f.w2;
        EXPECT_EQ(bild.pixelColor(189, 130) == QColor(255, 0, 0), f.rechts) << f.w1 << "," << f.w2;
    }
}

TEST(Kreis, EmptyWaveIsDroppedAndAWaveNeedsItsCount)
{
    TestContainer blatt;
    TqvWelle w(&blatt, -1000, -1000);
    EXPECT_EQ(w.AnzWellen, 5);
    EXPECT_DOUBLE_EQ(w.qvcWinkel1, 0.63);
    EXPECT_DOUBLE_EQ(w.qvcWinkel2, 5.495);
    EXPECT_TRUE(w.Kreisbogen);
    w.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(21), Length::fromMm(21));

    // A wave without arcs has nothing to store, so saving writes no bytes at all.
    w.AnzWellen = 0;
    EXPECT_TRUE(qdtest::gespeichert(w).isEmpty());

    w.AnzWellen = 3;
    const QByteArray bytes = qdtest::gespeichert(w);
    ASSERT_EQ(bytes[0], 'W');
    TqvWelle neu(&blatt, -1000, -1000);
    ASSERT_TRUE(qdtest::ladeRecord(neu, bytes));
    EXPECT_EQ(neu.AnzWellen, 3);
    // Without the trailing version the wave is not loaded.
    TqvWelle kurz(&blatt, -1000, -1000);
    auto block = qdtest::blockMit(bytes);
    // Positions count from 1 and the type letter stands at 1, so loading begins at 2. The end is
    // moved forward by 4 bytes, the length of the version number that closes the record.
    int32_t idx = 2;
    EXPECT_FALSE(kurz.Load(*block, idx, int32_t(bytes.size()) - 4, nullptr, nullptr));
}

TEST(Kreis, VersionEighteenRecordsRoundTripByteForByte)
{
    RecordSchreiber::Basis basis;
    // The corner values are exact in binary, so the width 24.5 - 4.5 can be compared with 20
    // without a tolerance.
    basis.L = 4.5, basis.O = 3.25, basis.R = 24.5, basis.U = 13.25;
    basis.bc2 = 0x00FF00, basis.ct1 = 100, basis.verlauf = true, basis.penStyle = 1;
    TestContainer blatt;
    {
        const RecordSchreiber w = kreisRecord('C', true, 0.5, 2.25, true, basis);
        TqvCircle k(&blatt, -1000, -1000);
        ASSERT_TRUE(qdtest::ladeRecord(k, w.b));
        EXPECT_TRUE(k.Kreisbogen && k.istkreis);
        EXPECT_EQ(k.qvWidth.mm(), 20);
        EXPECT_EQ(qdtest::gespeichert(k), w.b);
    }
    {
        RecordSchreiber w = kreisRecord('W', false, 0.63, 5.495, false, basis);
        // A wave is a circle record with the number of waves and a version number appended after
        // the base part.
        w.i32(7).i32(18);
        TqvWelle k(&blatt, -1000, -1000);
        ASSERT_TRUE(qdtest::ladeRecord(k, w.b));
        EXPECT_EQ(k.AnzWellen, 7);
        EXPECT_FALSE(k.Kreisbogen);
        EXPECT_EQ(qdtest::gespeichert(k), w.b);
    }
}

TEST(Kreis, OlderVersionsLoadWithDefaultsAndSaveAsEighteen)
{
    RecordSchreiber::Basis basis;
    basis.L = 1, basis.O = 2, basis.R = 11, basis.U = 7;
    TestContainer blatt;
    // Versions 5 and 8 lie below the point where the circle flag was added, and 9 just above it.
    for (const int32_t version : {5, 8, 9}) {
        const RecordSchreiber alt = kreisRecord('C', false, 1.0, 2.0, true, basis, version, 10);
        TqvCircle k(&blatt, -1000, -1000);
        ASSERT_TRUE(qdtest::ladeRecord(k, alt.b)) << version;
        EXPECT_EQ(k.istkreis, version > 8);
        EXPECT_FALSE(k.Farbverlauf);
        // Expected is a record at version 18 in both parts, with the circle flag false where the
        // old record had none.
        const RecordSchreiber neu = kreisRecord('C', false, 1.0, 2.0, version > 8, basis);
        EXPECT_EQ(qdtest::gespeichert(k), neu.b) << version;
    }
}

TEST(Kreis, PrintedAt300DpiMatchesTheGoldenImage)
{
    TQvBildContainer c(96, 300);
    // 80 by 50 mm at 300 dots per inch come to about 945 by 591 pixels.
    QImage bild(Length::fromMm(80).toDevicePixels(300), Length::fromMm(50).toDevicePixels(300),
                QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);

    TqvCircle voll(&c, -1000, -1000);
    voll.setLORU(Length::fromMm(2), Length::fromMm(2), Length::fromMm(22), Length::fromMm(22));
    voll.Linienstaerke = 0.4;
    voll.SetBrushColor(0xFFCC99);

    TqvCircle bogen(&c, -1000, -1000);
    bogen.setLORU(Length::fromMm(28), Length::fromMm(2), Length::fromMm(58), Length::fromMm(22));
    bogen.Kreisbogen = true;
    bogen.qvcWinkel1 = 0;
    // From the right counter-clockwise to 270 degrees, which is the top, so this is the upper
    // right quarter.
    bogen.qvcWinkel2 = 3 * M_PI / 2;
    bogen.Linienstaerke = 0.5;
    bogen.SetPenColor(0x0000C0);

    TqvCircle sektor(&c, -1000, -1000);
    sektor.setLORU(Length::fromMm(2), Length::fromMm(26), Length::fromMm(26), Length::fromMm(48));
    // From 30 degrees below the right counter-clockwise to 60 degrees above it, a sector of 90
    // degrees.
    sektor.qvcWinkel1 = 30 * kGrad;
    sektor.qvcWinkel2 = 300 * kGrad;
    sektor.Farbverlauf = true;
    sektor.colorTrenner1 = 100;
    sektor.SetBrushColor(0x0000FF);
    sektor.Brushcolor2 = 0xFFFF00;

    TqvWelle welle(&c, -1000, -1000);
    welle.setLORU(Length::fromMm(34), Length::fromMm(26), Length::fromMm(54), Length::fromMm(46));
    welle.Linienstaerke = 0.3;
    welle.SetPenColor(0x008000);

    TqvWelle ringe(&c, -1000, -1000);
    ringe.setLORU(Length::fromMm(60), Length::fromMm(26), Length::fromMm(78), Length::fromMm(44));
    // Equal angles of 0 make full ellipses, so the wave prints as closed rings.
    ringe.qvcWinkel1 = ringe.qvcWinkel2 = 0;
    ringe.AnzWellen = 3;
    ringe.SetBrushStyle(bsClear);

    for (TQvShape *el : std::initializer_list<TQvShape *>{&voll, &bogen, &sektor, &welle, &ringe})
        el->Druck(p);
    p.end();

    qdtest::vergleicheGolden(bild, QStringLiteral("kreise_300dpi.png"));
    // Pixel 142 is 12 mm, the centre of the first circle. The colour reads reversed because
    // 0xFFCC99 holds blue in its highest byte.
    EXPECT_EQ(bild.pixelColor(142, 142), QColor(0x99, 0xCC, 0xFF)); // full circle filled
    EXPECT_EQ(bild.pixelColor(500, 118), QColor(Qt::white));        // arc: no fill
    // The wave's arcs open to the right: the outer one crosses the middle line at 54 mm.
    EXPECT_EQ(bild.pixelColor(400, 425), QColor(Qt::white));
}

} // namespace circle_test
