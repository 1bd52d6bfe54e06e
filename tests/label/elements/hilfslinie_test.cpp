/*
 * Checks how a TQvHilfsLinie takes its span from the sheet's outline, its pixel bounds from the
 * underlay, and its direction from the constructor or a loaded record. Blatt supplies a fixed
 * sheet, male paints an element on a fresh image, and farbige turns that image into a pixel count.
 * The record test writes bytes by hand with RecordSchreiber, loads them and compares what is saved
 * again. On Blatt the scale is 10 pixels per mm, so 20 pixels read as 2 mm.
 */
#include "label/elements/FormenTest.h"
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/TestContainer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace hilfslinie_test {

using namespace qdlabel;
using qdtest::RecordSchreiber;

namespace {

// A sheet with an underlay of 900 by 600 pixels at (30, 20) and a 90 by 60 mm outline.
class Blatt : public qdtest::TestContainer
{
public:
    Blatt()
    {
        // Unequal offsets, so a swapped axis or a forgotten shift changes the expected numbers.
        untergrundLeft = 30;
        untergrundTop = 20;
    }
    int32_t UntergrundWidth() const override { return 900; }
    int32_t UntergrundHeight() const override { return 600; }
    QRectF UmrissMm() const override { return QRectF(0, 0, 90, 60); }
};

QImage male(TQvShape &el)
{
    // Larger than the underlay, which ends at (930, 620), so paint that spills past it is still
    // counted.
    QImage bild(1000, 700, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    el.Paint(p);
    return bild;
}

int farbige(const QImage &bild)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            n += bild.pixelColor(x, y) != QColor(Qt::white);
    return n;
}

} // namespace

TEST(HilfsLinie, SpansTheSheetAndIsDrawnOnlyThere)
{
    Blatt blatt;
    TQvHilfsLinie h(&blatt, 20, 20, TQvHilfsLinie::kHorizontal);
    EXPECT_EQ(h.Cursor, Qt::SizeVerCursor);
    EXPECT_EQ(h.Pen.Color, clBlue);
    EXPECT_DOUBLE_EQ(h.Links().mm(), 0);
    EXPECT_DOUBLE_EQ(h.Rechts().mm(), 90);
    EXPECT_DOUBLE_EQ(h.Oben().mm(), 2);
    // Whatever its stored ends, it covers the underlay: 6 pixels above its line, 10 high.
    h.setLORU(Length::fromMm(40), Length::fromMm(10), Length::fromMm(50), Length::fromMm(10));
    EXPECT_EQ(h.Left(), 30);
    EXPECT_EQ(h.Width(), 900);
    EXPECT_EQ(h.Top(), 94);
    EXPECT_EQ(h.Height(), 10);

    const QImage bild = male(h);
    EXPECT_EQ(bild.pixelColor(30, 99), QColor(0, 0, 255));
    EXPECT_EQ(bild.pixelColor(929, 99), QColor(0, 0, 255));
    // 900 is the underlay's width times one row, so the line is one pixel thick and nothing lies
    // outside columns 30 to 929.
    EXPECT_EQ(farbige(bild), 900);
    h.SetMarkiert(true);
    EXPECT_EQ(male(h).pixelColor(500, 99), QColor(255, 0, 0));
    EXPECT_FALSE(h.MarkierungErlaubt());

    TQvHilfsLinie v(&blatt, 20, 20, -1);
    EXPECT_EQ(v.horiz, TQvHilfsLinie::kVertikal);
    EXPECT_EQ(v.Cursor, Qt::SizeHorCursor);
    EXPECT_EQ(v.Top(), 20);
    EXPECT_EQ(v.Height(), 600);
    EXPECT_EQ(v.Left(), 20 - 6);
    EXPECT_EQ(v.Width(), 10);
    EXPECT_EQ(farbige(male(v)), 600);

    // Printing and pictures of the design show no guide line.
    TQvBildContainer c(96, 300);
    // At 300 dpi 5 mm is row 59 and 30 mm column 354, so a line would fall inside this picture if
    // it were drawn.
    QImage druck(400, 300, QImage::Format_RGB32);
    druck.fill(Qt::white);
    QPainter p(&druck);
    TQvHilfsLinie gedruckt(&c, -1000, -1000, TQvHilfsLinie::kHorizontal);
    gedruckt.setLORU(Length(), Length::fromMm(5), Length::fromMm(30), Length::fromMm(5));
    gedruckt.Druck(p);
    gedruckt.ZeichneBild(p);
    p.end();
    EXPECT_EQ(farbige(druck), 0);
}

TEST(HilfsLinie, DrawingFollowsTheMouseAcrossTheOutline)
{
    Blatt blatt;
    TQvHilfsLinie h(&blatt, 20, 20, TQvHilfsLinie::kHorizontal);
    h.MouseMoveBeiEingabe(500, 230); // underlay pixels
    EXPECT_DOUBLE_EQ(h.Links().mm(), 0);
    EXPECT_DOUBLE_EQ(h.Rechts().mm(), 90);
    // Adding the underlay's top gives the sheet position: (230 + 20) / 10 = 25 mm; the 500 has no
    // effect.
    EXPECT_DOUBLE_EQ(h.Oben().mm(), 25);
    EXPECT_NEAR(h.Unten().mm(), 25, 1e-5);

    TQvHilfsLinie v(&blatt, 20, 20, TQvHilfsLinie::kVertikal);
    // Here only x counts: (370 + 30) / 10 = 40 mm, while 999, below the underlay, leaves the ends
    // at 0 and 60.
    v.MouseMoveBeiEingabe(370, 999);
    EXPECT_DOUBLE_EQ(v.Links().mm(), 40);
    EXPECT_DOUBLE_EQ(v.Oben().mm(), 0);
    EXPECT_DOUBLE_EQ(v.Unten().mm(), 60);
}

TEST(HilfsLinie, StreamKeepsDirectionAndPositionAndAcceptsOddDirections)
{
    Blatt blatt;
    RecordSchreiber::Basis basis;
    basis.L = 0, basis.O = 12.5, basis.R = 90, basis.U = 13.5, basis.pen = 0xFF0000;
    RecordSchreiber w;
    w.byte('E').byte(1).i32(18).basis(basis);
    // The loader builds it at (0, 0) as a vertical line, then loads it.
    TQvHilfsLinie h(&blatt, 0, 0, -1);
    ASSERT_TRUE(qdtest::ladeRecord(h, w.b));
    EXPECT_EQ(h.horiz, TQvHilfsLinie::kHorizontal);
    EXPECT_EQ(h.Cursor, Qt::SizeVerCursor);
    EXPECT_DOUBLE_EQ(h.Oben().mm(), 12.5);
    EXPECT_EQ(qdtest::gespeichert(h), w.b);

    // An older base part loads with its defaults and is saved as version 18.
    RecordSchreiber alt;
    alt.byte('E').byte(1).i32(3).basis(basis, 10);
    TQvHilfsLinie a(&blatt, 0, 0, -1);
    ASSERT_TRUE(qdtest::ladeRecord(a, alt.b));
    EXPECT_EQ(qdtest::gespeichert(a), w.b);

    RecordSchreiber odd;
    odd.byte('E').byte(2).i32(18).basis(basis);
    TQvHilfsLinie z(&blatt, 0, 0, -1);
    ASSERT_TRUE(qdtest::ladeRecord(z, odd.b));
    EXPECT_EQ(z.Cursor, Qt::SizeHorCursor);
    // Direction 2 still loads, takes the cursor of a vertical line and paints nothing.
    EXPECT_EQ(farbige(male(z)), 0);

    // A cut record fails.
    TQvHilfsLinie kurz(&blatt, 0, 0, -1);
    auto block = qdtest::blockMit(w.b);
    int32_t idx = 2;
    // Byte 1 holds the type and byte 2 the direction, so an end at 4 falls inside the version
    // number.
    EXPECT_FALSE(kurz.Load(*block, idx, 4, nullptr, nullptr));
}

} // namespace hilfslinie_test
