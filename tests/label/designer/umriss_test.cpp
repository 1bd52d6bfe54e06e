// The label outline on the designer sheet: millimetres and sheet pixels at the zoom, the grid
// step and the print-margin bands, all through the one length type.
#include "label/designer/QvEtik.h"
#include "label/druck/Length.h"
#include "label/elements/QvBlatt.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace umriss_test {

using namespace qdlabel;

TEST(ZoomLaenge, GanzePixelRundenHalbeZurGeradenZahl)
{
    // 254 ppi at 100 % and 127 ppi at 200 % are both 10 px per mm.
    struct Fall
    {
        double mm, ppi, zoom;
        int32_t px;
    };
    const Fall faelle[] = {{1, 254, 100, 10},   {1, 127, 200, 10},     {0.25, 254, 100, 2},
                           {0.75, 254, 100, 8}, {-0.25, 254, 100, -2}, {25.4, 96, 50, 48},
                           {3, 0, 100, 0}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.mm << " mm " << f.ppi << " ppi " << f.zoom << " %");
        EXPECT_EQ(Length::fromMm(f.mm).toZoomedPixels(f.ppi, f.zoom), f.px);
    }
    EXPECT_DOUBLE_EQ(Length::fromMm(2.5).toZoomedPixelsExact(96, 150), 14.173228346456693);
}

TEST(ZoomLaenge, PixelZuMillimeternUndZurueck)
{
    EXPECT_DOUBLE_EQ(Length::fromZoomedPixels(48, 96, 50).mm(), 25.4);
    EXPECT_DOUBLE_EQ(Length::fromZoomedPixels(10, 254, 100).mm(), 1.0);
    for (const double zoom : {25.0, 75.0, 100.0, 133.0, 400.0})
        for (int32_t px = -50; px <= 3000; px += 37)
            EXPECT_EQ(Length::fromZoomedPixels(px, 96, zoom).toZoomedPixels(96, zoom), px)
                << px << " px at " << zoom << " %";
    // No resolution or no zoom: no length rather than a division by zero.
    EXPECT_EQ(Length::fromZoomedPixels(100, 0, 100).mm(), 0.0);
    EXPECT_EQ(Length::fromZoomedPixels(100, 96, 0).mm(), 0.0);
}

TEST(ZoomLaenge, MetadateiEinheitenInHundertstelMillimeter)
{
    EXPECT_DOUBLE_EQ(Length::hundredthMmFromUnits(1440, 1440), 2540.0);
    EXPECT_DOUBLE_EQ(Length::hundredthMmFromUnits(576, 576 * 2), 1270.0);
    EXPECT_EQ(Length::hundredthMmFromUnits(1440, 0), 0.0);
}

TEST(Umriss, MillimeterUndPixelAmBlatt)
{
    auto ppi = BlattBildschirmAufloesung().scoped([](const QObject *) { return 96; });
    TQvBlatt b;
    b.Blattuntergrund.Left = 30;
    b.Blattuntergrund.Top = 20;
    b.aktzoomprozent = 50;
    b.LabelBlatt.Left = 30 + 48;
    b.LabelBlatt.Top = 20 + 96;
    SetLeftmm(b);
    SetTopmm(b);
    EXPECT_DOUBLE_EQ(b.LabelBlatt.Leftmm.mm(), 25.4);
    EXPECT_DOUBLE_EQ(b.LabelBlatt.Topmm.mm(), 50.8);
    EXPECT_EQ(GetLeftPix(b), 78);
    EXPECT_EQ(GetTopPix(b), 116);

    b.LabelBlatt.Widthmm = Length::fromMm(140);
    b.LabelBlatt.Heightmm = Length::fromMm(90);
    b.aktzoomprozent = 100;
    EXPECT_EQ(GetWidthPix(b), 529);  // 529.13
    EXPECT_EQ(GetHeightPix(b), 340); // 340.16

    // At a zoom of 0 the millimetres stay as they were.
    b.aktzoomprozent = 0;
    b.LabelBlatt.Left = 500;
    SetLeftmm(b);
    EXPECT_DOUBLE_EQ(b.LabelBlatt.Leftmm.mm(), 25.4);
}

TEST(Umriss, GitterSchrittInPixeln)
{
    EXPECT_DOUBLE_EQ(GitterSchritt(10, 254, 100), 100.0);
    EXPECT_DOUBLE_EQ(GitterSchritt(5, 96, 100), 5 * 96 / 25.4);
    EXPECT_DOUBLE_EQ(GitterSchritt(10, 96, 200), 2 * GitterSchritt(10, 96, 100));
}

TEST(Umriss, DruckrandBaenderAmBlattUndOhneZoom)
{
    TQvEtik o;
    o.LeftMargin = Length::fromMm(25.4);
    o.TopMargin = Length::fromMm(12.7);
    o.RightMargin = Length::fromMm(0);
    o.BottomMargin = Length::fromMm(0);
    o.PaperWidth = Length::fromMm(254);
    o.PaperHeight = Length::fromMm(254);
    TDruckrandLage l;
    l.W = 960;
    l.H = 960;
    l.LX = l.LY = 96;
    // At 100 % the one-inch left margin is 96 px, the half-inch top margin 48 px.
    l.zoom = 100;
    TDruckrandBaender b = DruckrandBaender(o, l);
    EXPECT_EQ(b.links.x2, 96);
    EXPECT_EQ(b.oben.y2, 48);
    // Half the zoom, half the bands; shifted by a 2.54 mm calibration offset (4.8 px: 5).
    l.zoom = 50;
    l.versatzH = Length::fromMm(2.54);
    b = DruckrandBaender(o, l);
    EXPECT_EQ(b.links.x2, 48 + 5);
    EXPECT_EQ(b.oben.y2, 24);
    // Off the sheet the plain resolution counts: 2.54 mm at 96 ppi is 9.6 px.
    l.zoom = 0;
    b = DruckrandBaender(o, l);
    EXPECT_EQ(b.links.x2, 96 + 10);
}

// The painted grid of a 10 mm step at 96 pixels per inch: grey grid lines of width 2 with light
// lines at fifths at 100 %, width 3 with tenths at 200 %, blue dots at the crossings; a step of
// a pixel or less paints no grid at all.
TEST(Umriss, GitterImBild)
{
    auto ppi = BlattBildschirmAufloesung().scoped([](const QObject *) { return 96; });
    auto male = [](double zoom) {
        TQvBlatt b;
        b.aktzoomprozent = zoom;
        b.Blattuntergrund.Width = b.Blattuntergrund.Height = 500;
        b.LabelBlatt.Width = 400;
        b.LabelBlatt.Height = 300;
        b.LabelBlatt.FGitter = true;
        b.LabelBlatt.Gitterabstand = 10;
        QImage bild(500, 500, QImage::Format_RGB32);
        QPainter p(&bild);
        ZeichneLabelBlatt(p, b, nullptr, Qt::gray, Qt::white, 1);
        return bild;
    };
    const struct
    {
        double zoom;
        int teile, breite;
    } faelle[] = {{100, 5, 2}, {200, 10, 3}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.zoom);
        const QImage bild = male(f.zoom);
        auto farbe = [&](int x, int y) { return QColor(bild.pixel(x, y)).name(); };
        const double g = GitterSchritt(10, 96, f.zoom);
        const int x = int(std::lround(g));
        const int y = int(g * 0.55); // on no horizontal line
        int breite = 0;
        for (int i = x - 3; i <= x + 3; ++i)
            breite += farbe(i, y) == QStringLiteral("#c0c0c0");
        EXPECT_EQ(breite, f.breite);
        EXPECT_EQ(farbe(int(std::lround(g / f.teile)), y), QStringLiteral("#e5e5e5"));
        EXPECT_EQ(farbe(x, x), QStringLiteral("#0000ff"));
    }
    // 10 mm at 2 % is 0.76 px.
    const QImage leer = male(2);
    for (int x = 1; x < 399; ++x)
        ASSERT_EQ(QColor(leer.pixel(x, 150)), QColor(Qt::white)) << x;
}

} // namespace umriss_test
