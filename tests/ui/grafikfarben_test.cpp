#include "ui/Grafik.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct Fall
{
    const char *was;
    uint32_t ist;
    uint32_t soll;
};

TEST(GrafikFarben, ColourFunctionsGiveTheTableValues)
{
    const Fall faelle[] = {
        {"Prozent white -10", ToGrafik::GetColorProzent_gc(clWhite, -10), 0xE6E6E6},
        {"Prozent grey 50", ToGrafik::GetColorProzent_gc(0x808080, 50), 0xBFBFBF},
        {"Prozent 0 unchanged", ToGrafik::GetColorProzent_gc(0x123456, 0), 0x123456},
        {"Prozent 100 white", ToGrafik::GetColorProzent_gc(0x123456, 100), clWhite},
        {"Prozent -100 black", ToGrafik::GetColorProzent_gc(0x123456, -100), clBlack},
        {"Prozent_tc same", ToGrafik::GetColorProzent_tc(0x808080, 50), 0xBFBFBF},
        {"2C half way", ToGrafik::GetColor2C(clBlack, clWhite, 50), 0x7F7F7F},
        {"2C negative scales", ToGrafik::GetColor2C(0x808080, clWhite, -50), 0x5F5F5F},
        {"Mix tie to even down", ToGrafik::Mixcolor_gc(0, 0x010101, 0.5f), 0},
        {"Mix tie to even up", ToGrafik::Mixcolor_gc(0, 0x030303, 0.5f), 0x020202},
        {"Mix quarter", ToGrafik::Mixcolor_gc(0x0000FF, 0xFF0000, 0.25f), 0x4000BF},
        {"MixHSL is linear", ToGrafik::MixColorHSL(0, 0x030303, 0.5f), 0x020202},
        {"Schatten fixed 1", ToGrafik::GetSchatten_tc(0x99D8ED, 0.5f), 0x02208CB4},
        {"Schatten fixed 2", ToGrafik::GetSchatten_tc(0xA2D002, 0.5f), 0x026C8A02},
        {"Schatten fixed 3", ToGrafik::GetSchatten_tc(0x99ED99, 0.5f), 0x021B971B},
        {"Schatten fixed 4", ToGrafik::GetSchatten_tc(0xB4B9FE, 0.5f), 0x025457CC},
        {"Schatten fixed 5", ToGrafik::GetSchatten_tc(0x99EDBD, 0.5f), 0x02188E52},
        {"Schatten fixed 6", ToGrafik::GetSchatten_tc(0xC9ABBD, 0.5f), 0x028A5A75},
        {"Schatten fixed 7", ToGrafik::GetSchatten_tc(0x99EDEC, 0.5f), 0x02178180},
        {"Schatten fixed 8", ToGrafik::GetSchatten_tc(0xE6CCB7, 0.5f), 0x02AD723D},
        {"Schatten fixed, flag byte ignored", ToGrafik::GetSchatten_tc(0x0299D8ED, 0.5f),
         0x02208CB4},
        {"Schatten fixed only at 0.5", ToGrafik::GetSchatten_tc(0x99D8ED, 1.0f), 0x99D8ED},
        {"Schatten halves, ties even, bits 24-27 kept", ToGrafik::GetSchatten_tc(0x130A0B0C, 0.5f),
         0x03050606},
        {"Schatten capped", ToGrafik::GetSchatten_tc(0x808080, 2.0f), 0xFFFFFF},
        {"Schatten32 darker keeps alpha", ToGrafik::GetSchatten32(0x80102030, 0.5f), 0x80081018},
        {"Schatten32 factor 1", ToGrafik::GetSchatten32(0x12345678, 1.0f), 0x12345678},
        {"Schatten32 lighter capped at white", ToGrafik::GetSchatten32(0xFF808080, 3.0f),
         0xFFFFFFFF},
        {"SchattenHSL half lightness", ToGrafik::GetSchattenHSL(0x808080, 0.5), 0x404040},
        {"Quad to colour", ToGrafik::RGBQuad2Color(TRGBQUAD{1, 2, 3, 0}), 0x010203},
        {"Alpha colour unchanged", ToGrafik::Color2AlphaColor(0x02ABCDEF), 0x02ABCDEF},
        {"Colour from alpha unchanged", ToGrafik::AlphaColor2Color(0x02ABCDEF), 0x02ABCDEF},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(f.ist, f.soll) << f.was;

    const TRGBQUAD q = ToGrafik::Color2RGBQuad(0x02010203);
    EXPECT_EQ(q.rgbRed, 3);
    EXPECT_EQ(q.rgbGreen, 2);
    EXPECT_EQ(q.rgbBlue, 1);
}

TEST(GrafikFarben, ContrastRuleAtItsBoundary)
{
    const Fall faelle[] = {
        {"0x7F7F7F sums 381", ToGrafik::GetColorSchwarzWeiss_gc(0x7F7F7F), clWhite},
        {"sum 382", ToGrafik::GetColorSchwarzWeiss_gc(0x7F7F80), clWhite},
        {"sum 383", ToGrafik::GetColorSchwarzWeiss_gc(0x7F8080), clBlack},
        {"0x808080 sums 384", ToGrafik::GetColorSchwarzWeiss_gc(0x808080), clBlack},
        {"house colour 1", ToGrafik::GetColorSchwarzWeiss_gc(0xFE7B43), clWhite},
        {"house colour 2", ToGrafik::GetColorSchwarzWeiss_gc(0xA97313), clWhite},
        {"house colour 3", ToGrafik::GetColorSchwarzWeiss_gc(0x40AE53), clWhite},
        {"house colour 4", ToGrafik::GetColorSchwarzWeiss_gc(0x0094F2), clWhite},
        {"flag byte, dark", ToGrafik::GetColorSchwarzWeiss_gc(0x027F7F7F), clWhite},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(f.ist, f.soll) << f.was;
}

QImage impuls(int n, int x, int y, int wert)
{
    QImage b(n, n, QImage::Format_RGB888);
    b.fill(Qt::black);
    b.setPixelColor(x, y, QColor(wert, wert, wert));
    return b;
}

TEST(GrafikFarben, BlurOfAnImpulseGivesTheKernel)
{
    // Radius 0 counts as 1: weights 1, 2, 1 over 4 in both directions.
    QImage b = impuls(5, 2, 2, 160);
    ToGrafik::BmpGBlur(b, 0);
    const int soll3[3][3] = {{10, 20, 10}, {20, 40, 20}, {10, 20, 10}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool innen = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            const int soll = innen ? soll3[y - 1][x - 1] : 0;
            EXPECT_EQ(b.pixelColor(x, y).green(), soll) << x << "," << y;
            EXPECT_EQ(b.pixelColor(x, y).red(), soll) << x << "," << y;
        }

    // Radius 1.5: R = 2.5, n = 2, weights .5 1.5 2.5 1.5 .5 over 6.5.
    QImage c = impuls(7, 3, 3, 169);
    ToGrafik::BmpGBlur(c, 1.5f);
    const int w[5] = {1, 3, 5, 3, 1};
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool innen = x >= 1 && x <= 5 && y >= 1 && y <= 5;
            const int soll = innen ? w[x - 1] * w[y - 1] : 0;
            EXPECT_EQ(c.pixelColor(x, y).blue(), soll) << x << "," << y;
        }

    // At the edge the outside takes the edge pixel.
    QImage d = impuls(4, 0, 0, 160);
    ToGrafik::BmpGBlur(d, 0);
    EXPECT_EQ(d.pixelColor(0, 0).red(), 90);
    EXPECT_EQ(d.pixelColor(1, 0).red(), 30);
    EXPECT_EQ(d.pixelColor(0, 1).red(), 30);
    EXPECT_EQ(d.pixelColor(1, 1).red(), 10);
    EXPECT_EQ(d.format(), QImage::Format_RGB888);
}

TEST(GrafikFarben, TransparentRectangleBlendsByIntensity)
{
    for (int intensitaet : {0, 128, 255}) {
        QImage b(10, 10, QImage::Format_RGB32);
        b.fill(Qt::white);
        {
            QPainter p(&b);
            ToGrafik::RectTransparent(p, QRect(QPoint(2, 2), QPoint(5, 5)), clBlack,
                                      uint8_t(intensitaet));
        }
        const int innen = b.pixelColor(3, 3).red();
        if (intensitaet == 0)
            EXPECT_EQ(innen, 255);
        else if (intensitaet == 255)
            EXPECT_EQ(innen, 0);
        else
            EXPECT_NEAR(innen, 127, 2);
        EXPECT_EQ(b.pixelColor(5, 5).red(), innen);
        EXPECT_EQ(b.pixelColor(6, 6).red(), 255);
        EXPECT_EQ(b.pixelColor(1, 1).red(), 255);
    }
}

TEST(GrafikFarben, GradientTableAndBands)
{
    uint32_t tab[256];
    ToGrafik::VerlaufTabelle(clBlack, 0x0000FF, gdDownRight, tab);
    EXPECT_EQ(tab[0], 0u);
    EXPECT_EQ(tab[128], 0x80u);
    EXPECT_EQ(tab[255], 0xFFu);
    ToGrafik::VerlaufTabelle(clBlack, 0x0000FF, gdUpLeft, tab);
    EXPECT_EQ(tab[0], 0xFFu);
    EXPECT_EQ(tab[255], 0u);

    // Equal colours paint one colour.
    QImage b(40, 30, QImage::Format_RGB32);
    b.fill(Qt::white);
    {
        QPainter p(&b);
        ToGrafik::ZeichneVerlauf(p, 0x336699, 0x336699, 0, 0, 39, 29, TGradStyle::gsVertical,
                                 gdDownRight, 1);
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(ToGrafik::VonQColor(b.pixelColor(x, y)), 0x336699u) << x << "," << y;

    // Black to white downwards: first row black, last row white, never darker going down.
    QImage v(8, 256, QImage::Format_RGB32);
    v.fill(Qt::red);
    {
        QPainter p(&v);
        ToGrafik::ZeichneVerlauf(p, clBlack, clWhite, 0, 0, 7, 255, TGradStyle::gsVertical,
                                 gdDownRight, 1);
    }
    EXPECT_EQ(v.pixelColor(3, 0).red(), 0);
    // The last band of 256 colour steps over 255 rows ends one step short of white.
    EXPECT_EQ(v.pixelColor(3, 255).red(), 254);
    for (int y = 1; y < 256; ++y) {
        ASSERT_GE(v.pixelColor(3, y).red(), v.pixelColor(3, y - 1).red()) << y;
        ASSERT_EQ(v.pixelColor(3, y).red(), v.pixelColor(3, y).blue()) << y;
    }

    QImage h(256, 4, QImage::Format_RGB32);
    {
        QPainter p(&h);
        ToGrafik::ZeichneVerlauf(p, clBlack, clWhite, 0, 0, 255, 3, TGradStyle::gsHorizontal,
                                 gdUpLeft, 1);
    }
    EXPECT_EQ(h.pixelColor(0, 2).red(), 255);
    EXPECT_EQ(h.pixelColor(255, 2).red(), 1);
}

} // namespace
