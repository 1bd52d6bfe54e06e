/*
 * Pins the results of the drawing helpers in ToGrafik to fixed numbers: colour arithmetic, text
 * contrast, blur, gradients and canvas calls. Pure colour functions are checked through tables of
 * Fall, while the painting functions draw into small QImages whose pixels are then read back.
 * Colours are 32-bit values with red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
 * Test images are mostly filled first with a colour the result must not contain, so a pixel left
 * unpainted fails. The colour scheme is global state, and Schema changes it for the length of a
 * block.
 */
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvPanel.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace grafikfarben_test {

namespace {

// The function under test runs while the table is being initialised, so ist already holds its
// result when the loop compares it with soll.
struct Fall
{
    // Printed when the comparison fails, since the loop reports the same source line for all rows.
    const char *was;
    uint32_t ist;
    uint32_t soll;
};

TEST(GrafikFarben, ColourFunctionsGiveTheTableValues)
{
    // Percentages move a channel towards white or black and cut the change to a whole number: 128
    // at 50 rises by 63.5, cut to 63, giving 191 = 0xBF, and 255 at -10 falls by 25 to 230 = 0xE6.
    // Mixing rounds instead, with ties going to the even number: 0.5 becomes 0, 1.5 becomes 2. At
    // a quarter, red 255 falls to 191 (0xBF) and blue rises to 64 (0x40). GetSchatten_tc answers
    // certain colours at exactly 0.5 from fixed results; others are multiplied, so 0x0B gives 5.5
    // and then 6.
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

    // The low byte is red, so 0x010203 splits into red 3, green 2, blue 1. The top byte 0x02 must
    // not leak into a channel.
    const TRGBQUAD q = ToGrafik::Color2RGBQuad(0x02010203);
    EXPECT_EQ(q.rgbRed, 3);
    EXPECT_EQ(q.rgbGreen, 2);
    EXPECT_EQ(q.rgbBlue, 1);
}

// The text colour turns from white to black between channel sums 382 and 383, half of the largest
// sum 765. House colours 1 and 4 sum to 444 and 390 and still demand white, so the sum alone does
// not decide. The flag byte must stay out of the sum: 381 plus 2 would be 383 and give black.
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

// Builds a black n by n picture with one grey pixel, so that a blur spreads exactly its own
// weights around that point. The fill is needed because a new QImage has undefined contents. x and
// y must lie below n.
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
    // The two passes divide by 4 * 4 = 16, so 160 makes every expected value whole: 160 * 2 * 2 /
    // 16 = 40 in the centre and 160 / 16 = 10 at the corners.
    ToGrafik::BmpGBlur(b, 0);
    const int soll3[3][3] = {{10, 20, 10}, {20, 40, 20}, {10, 20, 10}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // Guards the index into the 3 x 3 table and at the same time demands 0 for pixels
            // beyond the kernel's reach.
            const bool innen = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            const int soll = innen ? soll3[y - 1][x - 1] : 0;
            EXPECT_EQ(b.pixelColor(x, y).green(), soll) << x << "," << y;
            EXPECT_EQ(b.pixelColor(x, y).red(), soll) << x << "," << y;
        }

    // Radius 1.5: R = 2.5, n = 2, weights .5 1.5 2.5 1.5 .5 over 6.5.
    QImage c = impuls(7, 3, 3, 169);
    ToGrafik::BmpGBlur(c, 1.5f);
    // These are the weights doubled, with sum 13. The impulse of 169 is 13 * 13, so each result is
    // simply the product of two weights, for instance 5 * 5 = 25 in the centre.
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
    // In the corner the repeated edge pixel adds the outer weight to the middle one, (1 + 2) / 4
    // per direction: 160 * 3/4 * 3/4 = 90. One pixel further only 1/4 arrives in that direction,
    // which gives 30 and then 10.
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
            // A QRect made from two points includes both, so (5, 5) belongs to the rectangle and
            // (6, 6) is the first pixel outside. Intensity acts as the opacity of the black: 128
            // of 255 leaves about 127 of white.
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
    // gdUpLeft runs the same table backwards, so the end colour now stands at index 0.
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
    // Red is never a grey, so a row the gradient missed fails the comparison of red with blue
    // below.
    v.fill(Qt::red);
    {
        QPainter p(&v);
        ToGrafik::ZeichneVerlauf(p, clBlack, clWhite, 0, 0, 7, 255, TGradStyle::gsVertical,
                                 gdDownRight, 1);
    }
    EXPECT_EQ(v.pixelColor(3, 0).red(), 0);
    // The last band of 256 colour steps over 255 rows ends one step short of white.
    EXPECT_EQ(v.pixelColor(3, 255).red(), 254);
    // Starts at 1 because each row is compared with the one above it.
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
    // gdUpLeft puts the end colour white at the left. The last column stops one step short again,
    // at 1 instead of 0.
    EXPECT_EQ(h.pixelColor(0, 2).red(), 255);
    EXPECT_EQ(h.pixelColor(255, 2).red(), 1);
}

// Sets the global colour scheme for one block. The old value is saved in the initialiser before
// the body overwrites it, and the destructor puts it back even when an ASSERT leaves the test
// early.
struct Schema
{
    explicit Schema(int32_t s) : alt_(qdui::layoutWerte().FarbschemaIntern)
    {
        qdui::layoutWerte().FarbschemaIntern = s;
    }
    ~Schema() { qdui::layoutWerte().FarbschemaIntern = alt_; }
    int32_t alt_;
};

// The panel's own colour decides in scheme 0: channel sums of 96 and 720 give white and black
// text. Schemes 6 and 7 give the light panel a fixed grey text, unless it fills its own
// background.
TEST(GrafikFarben, PanelContrastByColourStyleAndScheme)
{
    TqvPanel dunkel, hell;
    dunkel.setFarbe(QColor(0x20, 0x20, 0x20));
    hell.setFarbe(QColor(0xF0, 0xF0, 0xF0));
    QWidget ohneFarbe;
    // A plain QWidget has no setFarbe, so its colour is supplied through the palette entry of its
    // background role. The sum 16 + 16 + 128 = 160 calls for white text.
    QPalette pal = ohneFarbe.palette();
    pal.setColor(ohneFarbe.backgroundRole(), QColor(0x10, 0x10, 0x80));
    ohneFarbe.setPalette(pal);
    {
        Schema s(0);
        EXPECT_EQ(ToGrafik::GetColorSchwarzWeiss_gc(&dunkel), clWhite);
        EXPECT_EQ(ToGrafik::GetColorSchwarzWeiss_gc(&hell), clBlack);
        EXPECT_EQ(ToGrafik::GetColorSchwarzWeiss_gc(&ohneFarbe), clWhite);
    }
    for (int32_t kontrast : {6, 7}) {
        Schema s(kontrast);
        EXPECT_EQ(ToGrafik::GetColorSchwarzWeiss_gc(&hell), 0x777777u) << kontrast;
        // Without style elements the colour alone decides.
        hell.setAutoFillBackground(true);
        EXPECT_EQ(ToGrafik::GetColorSchwarzWeiss_gc(&hell), clBlack) << kontrast;
        // Undone for the next pass, which expects the grey text again and would get black with the
        // flag still set.
        hell.setAutoFillBackground(false);
    }
    Schema nacht(4);
    EXPECT_EQ(ToGrafik::GetColorSchwarzWeiss_gc(&hell), clBlack);
}

TEST(GrafikFarben, CanvasHelpers)
{
    QImage b(40, 30, QImage::Format_RGB32);
    b.fill(Qt::white);
    QPainter p(&b);
    // Pen and text get the same colour on purpose: a QPainter draws its text with the pen, so it
    // cannot hold two different ones.
    ToGrafik::SetColors_gc(p, 0x0000FF, 0x00FF00, 0x0000FF);
    uint32_t stift = 0, fuellung = 0, schrift = 0;
    ToGrafik::GetColors_gc(p, stift, fuellung, schrift);
    EXPECT_EQ(stift, 0x0000FFu);
    EXPECT_EQ(fuellung, 0x00FF00u);
    EXPECT_EQ(schrift, 0x0000FFu);
    EXPECT_EQ(p.brush().style(), Qt::SolidPattern);

    // A triangle filled without outline; neither flag draws nothing.
    const QPoint dreieck[] = {{0, 0}, {20, 0}, {0, 20}};
    // With both flags false the pixel must still be white, which has to be checked before the next
    // call fills the triangle.
    ToGrafik::Polygon_gc(p, dreieck, 3, 0x0000FF, 0x00FF00, false, false);
    EXPECT_EQ(ToGrafik::VonQColor(b.pixelColor(2, 2)), clWhite);
    ToGrafik::Polygon_gc(p, dreieck, 3, 0x0000FF, 0x00FF00, false, true);
    EXPECT_EQ(ToGrafik::VonQColor(b.pixelColor(2, 2)), 0x00FF00u);
    EXPECT_EQ(ToGrafik::VonQColor(b.pixelColor(0, 0)), 0x00FF00u);
    // The long side runs along x + y = 20, so (18, 18) lies well outside it.
    EXPECT_EQ(ToGrafik::VonQColor(b.pixelColor(18, 18)), clWhite);
    ToGrafik::Polygon_gc(p, dreieck, 3, 0x0000FF, 0x00FF00, true, false);
    EXPECT_EQ(ToGrafik::VonQColor(b.pixelColor(0, 10)), 0x0000FFu);
    EXPECT_EQ(ToGrafik::VonQColor(b.pixelColor(3, 3)), 0x00FF00u);

    // Stretched picture: left half red, right half blue.
    QImage zwei(2, 1, QImage::Format_RGB32);
    zwei.setPixelColor(0, 0, Qt::red);
    zwei.setPixelColor(1, 0, Qt::blue);
    // Each source pixel is stretched to 20 columns. The samples at 1 and 38 keep away from the
    // seam in the middle, where smoothing could mix the two.
    ToGrafik::gallStretchDraw(p, QRect(0, 20, 40, 10), zwei);
    EXPECT_EQ(b.pixelColor(1, 25), QColor(Qt::red));
    EXPECT_EQ(b.pixelColor(38, 25), QColor(Qt::blue));
    p.end();

    // Text clipped to its rectangle: ink inside, none outside.
    QImage t(120, 30, QImage::Format_RGB32);
    t.fill(Qt::white);
    {
        QPainter tp(&t);
        QFont f = tp.font();
        f.setPixelSize(20);
        tp.setFont(f);
        // Eight wide letters at 20 pixels need far more than the 30 columns allowed, so without
        // clipping some ink would land in column 30 or beyond.
        ToGrafik::TextRect_gc(tp, QRect(0, 0, 30, 30), 2, 2, QStringLiteral("WWWWWWWW"), clBlack);
    }
    bool innen = false, aussen = false;
    // Any pixel that is not pure white counts as ink, including the soft edges of letters. The
    // conditional picks which of the two flags is set.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (t.pixelColor(x, y) != QColor(Qt::white))
                (x < 30 ? innen : aussen) = true;
    EXPECT_TRUE(innen);
    EXPECT_FALSE(aussen);
}

// Reads one channel as the grey value, which is enough because the test checks separately that the
// channels agree.
int grau(const QImage &b, int x, int y)
{
    return b.pixelColor(x, y).red();
}

TEST(GrafikFarben, DiagonalAndPyramidGradients)
{
    const int n = 128;
    for (TGradStyle stil : {TGradStyle::gsDiagonalFalling, TGradStyle::gsDiagonalRising}) {
        // The rising style is the falling one mirrored top to bottom. The lambda y flips the row,
        // so the same checks serve both styles: y(0) is 0 when falling and 127 when rising.
        const bool steigend = stil == TGradStyle::gsDiagonalRising;
        QImage b(n, n, QImage::Format_RGB32);
        b.fill(Qt::red);
        {
            QPainter p(&b);
            ToGrafik::ZeichneVerlauf(p, clBlack, clWhite, 0, 0, n - 1, n - 1, stil, gdDownRight, 1);
        }
        // y of the row the gradient starts from at x = 0.
        auto y = [&](int v) { return steigend ? n - 1 - v : v; };
        EXPECT_LE(grau(b, 0, y(0)), 2) << steigend;
        EXPECT_GE(grau(b, n - 1, y(n - 1)), 253) << steigend;
        // Halfway along the diagonal lies the middle colour; along the other diagonal the
        // colour stays.
        EXPECT_NEAR(grau(b, n / 2, y(n / 2)), 128, 4) << steigend;
        EXPECT_NEAR(grau(b, n - 1, y(0)), grau(b, 0, y(n - 1)), 4) << steigend;
        // Along the main diagonal the colour may stay equal between neighbours but must not get
        // darker.
        for (int k = 1; k < n; ++k)
            ASSERT_GE(grau(b, k, y(k)), grau(b, k - 1, y(k - 1))) << steigend << " " << k;
        for (int yy = 0; yy < n; ++yy)
            for (int x = 0; x < n; ++x)
                ASSERT_EQ(b.pixelColor(x, yy).red(), b.pixelColor(x, yy).green()) << x << "," << yy;
    }

    // Pyramid, 100 x 100: the top and left quarters take table colour 255/200 * 50 = 63,
    // the bottom and right ones 255/200 * 150 = 191.
    QImage b(101, 101, QImage::Format_RGB32);
    b.fill(Qt::red);
    {
        QPainter p(&b);
        ToGrafik::ZeichneVerlauf(p, clBlack, clWhite, 0, 0, 100, 100, TGradStyle::gsPyramid,
                                 gdDownRight, 1);
    }
    // The samples sit 2 pixels from the middle of each side, inside the four triangles that meet
    // in the centre.
    EXPECT_NEAR(grau(b, 50, 2), 63, 2);
    EXPECT_NEAR(grau(b, 2, 50), 63, 2);
    EXPECT_NEAR(grau(b, 50, 98), 191, 2);
    EXPECT_NEAR(grau(b, 98, 50), 191, 2);
    EXPECT_LE(grau(b, 1, 0), 2);
    for (int y = 0; y <= 100; ++y)
        for (int x = 0; x <= 100; ++x)
            ASSERT_EQ(b.pixelColor(x, y).red(), b.pixelColor(x, y).blue()) << x << "," << y;
}

} // namespace

} // namespace grafikfarben_test
