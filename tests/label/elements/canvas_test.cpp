/*
 * Checks the drawing canvas laid over a QPainter, mostly by painting into a small image and
 * reading pixels back. Covered are the extent of shapes, pen and brush styles, the pen mode, the
 * direction of arcs, and font sizes with their cached measurements. Tests that read pixels keep
 * the painter in an inner block, because it has to be finished before the image is examined.
 */
#include "label/elements/QvCanvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace canvas_test {

using namespace qdlabel;

namespace {

// A new QImage has undefined content, so it is filled before use. The format has no alpha channel,
// which keeps the colour comparisons exact.
QImage weiss(int w, int h)
{
    QImage b(w, h, QImage::Format_RGB32);
    b.fill(Qt::white);
    return b;
}

bool schwarz(const QImage &b, int x, int y)
{
    return b.pixelColor(x, y) == QColor(Qt::black);
}

} // namespace

TEST(Canvas, ShapesLeaveOutTheirRightAndBottomEdge)
{
    QImage b = weiss(20, 20);
    {
        QPainter p(&b);
        TQvCanvas c(p);
        c.Brush.Style = bsClear;
        // The rectangle covers pixels 2 to 9 in both directions, so 10 is already outside. The
        // line below ends the same way: 12 to 17 are drawn and 18 is not.
        c.Rectangle(2, 2, 10, 10);
        c.MoveTo(12, 15);
        c.LineTo(18, 15);
    }
    EXPECT_TRUE(schwarz(b, 2, 2));
    EXPECT_TRUE(schwarz(b, 9, 9));
    EXPECT_FALSE(schwarz(b, 10, 10));
    EXPECT_FALSE(schwarz(b, 10, 5));
    EXPECT_FALSE(schwarz(b, 5, 5)); // clear brush
    EXPECT_TRUE(schwarz(b, 12, 15));
    EXPECT_TRUE(schwarz(b, 17, 15));
    EXPECT_FALSE(schwarz(b, 18, 15));
}

TEST(Canvas, ThinBrokenPensFollowTheirPatternAndWidePensDrawSolid)
{
    QImage b = weiss(60, 10);
    {
        QPainter p(&b);
        TQvCanvas c(p);
        c.Pen.Style = psDash;
        c.MoveTo(0, 2);
        c.LineTo(60, 2);
        // At more than one pixel wide the pen is expected to ignore psDash and draw through.
        c.Pen.Width = 3;
        c.MoveTo(0, 7);
        c.LineTo(59, 7);
    }
    // One dash is 18 pixels and one gap 6, so the pattern repeats every 24 pixels. The loop covers
    // two periods.
    for (int x = 0; x < 48; ++x)
        EXPECT_EQ(schwarz(b, x, 2), x % 24 < 18) << x;
    // The first and last pixels are left out, so the check does not depend on how the ends of the
    // wide line are shaped.
    for (int x = 2; x < 57; ++x)
        EXPECT_TRUE(schwarz(b, x, 7)) << x;
}

TEST(Canvas, StoredStylesMapToQtPatternsAndUnknownCodesDrawSolid)
{
    // The last two codes, 8 and 200, belong to no listed style. Stored data may carry such values,
    // and they must give a solid fill instead of an undefined one.
    const struct
    {
        uint8_t code;
        Qt::BrushStyle muster;
    } flaechen[] = {
        {bsSolid, Qt::SolidPattern},     {bsClear, Qt::NoBrush},
        {bsHorizontal, Qt::HorPattern},  {bsVertical, Qt::VerPattern},
        {bsFDiagonal, Qt::FDiagPattern}, {bsBDiagonal, Qt::BDiagPattern},
        {bsCross, Qt::CrossPattern},     {bsDiagCross, Qt::DiagCrossPattern},
        {8, Qt::SolidPattern},           {200, Qt::SolidPattern},
    };
    // Width matters as well as style: psDot is dotted at width 1 but solid at width 2.
    const struct
    {
        uint8_t code;
        int32_t breite;
        Qt::PenStyle linie;
    } stifte[] = {
        {psSolid, 1, Qt::SolidLine},
        {psDash, 1, Qt::DashLine},
        {psDot, 1, Qt::DotLine},
        {psDashDot, 1, Qt::DashDotLine},
        {psDashDotDot, 1, Qt::DashDotDotLine},
        {psClear, 1, Qt::NoPen},
        {psInsideFrame, 1, Qt::SolidLine},
        {200, 1, Qt::SolidLine},
        {psDot, 2, Qt::SolidLine},
    };
    QImage b = weiss(20, 20);
    QPainter p(&b);
    TQvCanvas c(p);
    for (const auto &f : flaechen) {
        c.Brush.Style = TBrushStyle(f.code);
        // The drawing call is what hands the canvas's brush to the painter, so the style can be
        // read from p only afterwards. The pen loop works the same way.
        c.Rectangle(2, 2, 10, 10);
        EXPECT_EQ(p.brush().style(), f.muster) << int(f.code);
    }
    for (const auto &s : stifte) {
        c.Pen.Style = TPenStyle(s.code);
        c.Pen.Width = s.breite;
        c.Rectangle(2, 2, 10, 10);
        EXPECT_EQ(p.pen().style(), s.linie) << int(s.code) << " " << s.breite;
    }
}

TEST(Canvas, MergePenNotModeKeepsWhiteAndInvertsThePen)
{
    QImage b = weiss(10, 4);
    // One black pixel on the line's path shows the effect of the mode, since white stays white
    // whatever is merged into it.
    b.setPixelColor(5, 1, QColor(Qt::black));
    {
        QPainter p(&b);
        TQvCanvas c(p);
        c.Pen.Color = 0x0000FF; // red: screen | ~red = screen | cyan
        c.Pen.Mode = pmMergePenNot;
        c.MoveTo(0, 1);
        c.LineTo(10, 1);
    }
    EXPECT_EQ(b.pixelColor(2, 1), QColor(Qt::white));
    // Black is 0, so 0 | cyan leaves the inverted pen colour itself.
    EXPECT_EQ(b.pixelColor(5, 1), QColor(0, 255, 255));
}

TEST(Canvas, ArcRunsCounterClockwiseFromStartToEnd)
{
    // From the right (3 o'clock) to the top (12 o'clock): the upper right quarter only.
    QImage b = weiss(41, 41);
    {
        QPainter p(&b);
        TQvCanvas c(p);
        // The box is 41 pixels wide with its centre at (20, 20); the start point is (40, 20) and
        // the end point (20, 0). Run the other way, the arc would fill the other three quarters.
        c.Arc(0, 0, 41, 41, 40, 20, 20, 0);
    }
    // Counts the pixels that are not white in a square of 18 by 18. The squares start at 0 and 22,
    // leaving out columns and rows 18 to 21, so the arc's ends near the axes do not count for a
    // neighbouring quarter.
    auto zaehle = [&](int x0, int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 18; ++y)
            for (int x = x0; x < x0 + 18; ++x)
                n += b.pixelColor(x, y) != QColor(Qt::white);
        return n;
    };
    EXPECT_GT(zaehle(22, 0), 10); // upper right
    EXPECT_EQ(zaehle(0, 0), 0);   // upper left
    EXPECT_EQ(zaehle(0, 22), 0);  // lower left
    EXPECT_EQ(zaehle(22, 22), 0); // lower right
}

TEST(Canvas, FontHeightIsCellOrCharacterHeight)
{
    QImage b = weiss(10, 10);
    QPainter p(&b);
    TQvCanvas c(p);
    // A negative height is the character size in pixels, taken without its sign.
    c.Font.Height = -20;
    EXPECT_EQ(c.qFont().pixelSize(), 20);
    c.Font.Height = 40;
    const QFontMetricsF fm(c.qFont());
    // A positive height is the whole cell, ascent plus descent, so the pixel size has to be
    // smaller than 40. The tolerance is there because pixel sizes are whole numbers.
    EXPECT_NEAR(fm.ascent() + fm.descent(), 40, 1.5);
    EXPECT_LT(c.qFont().pixelSize(), 40);
}

// Widths and heights come from a cache per text and font: they equal a direct measurement in
// the canvas's font for every font, style and turn, also when one canvas switches fonts, when
// two canvases share the cache, and after more fonts than the cache keeps.
TEST(Canvas, MeasuredWidthsEqualDirectMeasurement)
{
    struct Schrift
    {
        const char *name;
        int32_t hoehe;
        bool bold, italic;
        int32_t drehung;
    };
    // The entries differ in name, height sign, bold, italic or turn, so a cache key that ignored
    // something affecting the width would return another font's result. Heights 40 and 41 lie
    // close together on purpose of the comparison.
    const Schrift schriften[] = {
        {"Liberation Sans", -13, false, false, 0},   {"Liberation Sans", -13, true, false, 0},
        {"Liberation Sans", -13, false, true, 900},  {"Liberation Sans", 40, false, false, 0},
        {"Liberation Serif", 40, false, false, 450}, {"DejaVu Sans", -30, true, true, 2700},
        {"Liberation Mono", -8, false, false, 0},    {"Liberation Sans", 41, false, false, 0},
    };
    const QString texte[] = {QStringLiteral("DL1ABC"), QStringLiteral("Wij iii"),
                             QStringLiteral("Grüße, 73!"), QString(), QStringLiteral("W")};
    // The font as measured directly, built from the canvas font's parts.
    auto direkt = [](const TQvFont &f) {
        // The turn is left out, because the measured width is expected to be the same at each
        // angle.
        QFont q(f.Name);
        q.setBold(f.Bold);
        q.setItalic(f.Italic);
        q.setStyleStrategy(QFont::NoAntialias);
        if (f.Height < 0) {
            q.setPixelSize(-f.Height);
        } else {
            // The size for a cell height is scaled from a measurement at 100 pixels. If ascent
            // plus descent were 115 there, height 40 would give 100 * 40 / 115 = 34.8, so 35. The
            // lower bound of 1 is needed because Qt rejects a pixel size of 0.
            q.setPixelSize(100);
            const QFontMetricsF fm(q);
            q.setPixelSize(std::max(1, int(std::lround(100.0 * f.Height /
                                                       (fm.ascent() + fm.descent())))));
        }
        return q;
    };
    QImage b = weiss(10, 10);
    QPainter p(&b);
    TQvCanvas c(p), zweite(p);
    // The second round comes back to fonts that were measured before, after others were used in
    // between.
    for (int runde = 0; runde < 2; ++runde)
        for (const Schrift &s : schriften) {
            c.Font.Name = QString::fromLatin1(s.name);
            c.Font.Height = s.hoehe;
            c.Font.Bold = s.bold;
            c.Font.Italic = s.italic;
            c.Font.Escapement = s.drehung;
            // Both canvases now have equal fonts, so the second one asks for texts the first has
            // just measured.
            zweite.Font = c.Font;
            const QFontMetricsF fm(direkt(c.Font));
            for (const QString &t : texte) {
                const auto w = int32_t(std::lround(fm.horizontalAdvance(t)));
                EXPECT_EQ(c.TextWidth(t), w) << s.name << " " << s.hoehe << " " << t.toStdString();
                EXPECT_EQ(zweite.TextWidth(t), w) << s.name << " " << t.toStdString();
            }
            EXPECT_EQ(c.TextHeight(QString()), int32_t(std::lround(fm.ascent() + fm.descent())))
                << s.name << " " << s.hoehe;
        }

    // More fonts than the cache keeps: the first canvas's font is overwritten while the canvas
    // still points at it.
    const TQvFont erste = c.Font;
    // Forty heights from -5 to -44 pass through the second canvas while the font of the first
    // stays untouched.
    for (int h = 5; h < 45; ++h) {
        zweite.Font.Height = -h;
        EXPECT_EQ(zweite.TextWidth(QStringLiteral("DL1ABC")),
                  int32_t(std::lround(QFontMetricsF(direkt(zweite.Font))
                                          .horizontalAdvance(QStringLiteral("DL1ABC")))))
            << h;
    }
    // The first canvas must notice that its entry now belongs to another font and measure again,
    // or it would return a width for the wrong size.
    EXPECT_EQ(c.TextWidth(QStringLiteral("Wij iii")),
              int32_t(std::lround(
                  QFontMetricsF(direkt(erste)).horizontalAdvance(QStringLiteral("Wij iii")))));
}

} // namespace canvas_test
