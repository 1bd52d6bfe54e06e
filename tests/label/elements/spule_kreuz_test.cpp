/*
 * Checks two label shapes, a coil and a cross, by painting them into an in-memory image at 300 dpi
 * and by passing them through their byte record. The paint tests place a shape by its edges in
 * millimetres, print it through a shared helper, then probe single pixels, count black ones or
 * compare with a stored image. The record tests build the bytes by hand, load them into a shape
 * and compare what it saves with a full record.
 */
#include "label/elements/FormenTest.h"
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvKKreuz.h"
#include "label/elements/QvSpule.h"
#include "label/elements/TestContainer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace spule_kreuz_test {

using namespace qdlabel;
using qdtest::RecordSchreiber;
using qdtest::TestContainer;

namespace {

// Paints the shapes in list order on a white page of wmm by hmm millimetres. The page size uses
// the same 300 dpi as the containers in these tests, so a millimetre position maps directly to an
// image pixel.
QImage drucke(std::initializer_list<TQvShape *> elemente, TQvBildContainer &c, double wmm,
              double hmm)
{
    QImage bild(Length::fromMm(wmm).toDevicePixels(300), Length::fromMm(hmm).toDevicePixels(300),
                QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    for (TQvShape *el : elemente)
        el->Druck(p);
    // The painter must let go of the image before it is returned.
    p.end();
    return bild;
}

// Counts pixels that are exactly black in rows y0 up to but not including y1; a negative y1 means
// down to the bottom edge. Grey or coloured pixels do not count.
int zaehleSchwarz(const QImage &bild, int y0 = 0, int y1 = -1)
{
    if (y1 < 0)
        y1 = bild.height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < bild.width(); ++x)
            n += bild.pixelColor(x, y) == QColor(Qt::black);
    return n;
}

} // namespace

TEST(Spule, TurnsDecideWhatIsPainted)
{
    TQvBildContainer c(96, 300);
    const struct
    {
        double windungen;
        bool gemalt;
    } faelle[] = {
        {0, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
        {2.5, true},
        {4, true},
        {-1.5, true},
    };
    for (const auto &f : faelle) {
        TQvSpule s(&c, -1000, -1000);
        s.setLORU(Length::fromMm(2), Length::fromMm(2), Length::fromMm(12), Length::fromMm(42));
        s.windungen = f.windungen;
        const QImage bild = drucke({&s}, c, 14, 44);
        EXPECT_EQ(zaehleSchwarz(bild) > 0, f.gemalt) << f.windungen;
        // Nothing leaves the box.
        for (int y = 0; y < bild.height(); ++y) {
            // The box runs from 2 to 12 mm, about pixels 24 to 142, so columns 20 and 146 lie a
            // few pixels outside it on either side.
            EXPECT_EQ(bild.pixelColor(20, y), QColor(Qt::white)) << f.windungen;
            EXPECT_EQ(bild.pixelColor(146, y), QColor(Qt::white)) << f.windungen;
        }
    }
}

TEST(Spule, DefaultsClickSizeAndStreamRecord)
{
    TestContainer blatt;
    TQvSpule s(&blatt, 100, 200);
    EXPECT_EQ(s.xwinkel, 90);
    EXPECT_EQ(s.zwinkel, 45);
    EXPECT_EQ(s.windungen, 4);
    EXPECT_NEAR(s.qvWidth.mm(), 2, 1e-9); // 20 by 50 screen pixels
    EXPECT_NEAR(s.qvHeight.mm(), 5, 1e-9);
    EXPECT_FALSE(s.beimladen);

    RecordSchreiber::Basis basis;
    basis.L = 3, basis.O = 4.5, basis.R = 13, basis.U = 44.5, basis.penStyle = 1;
    RecordSchreiber w;
    // Record order is the type byte, three doubles of which the third is the number of turns, an
    // integer and then the base part.
    w.byte('S').dbl(60).dbl(30).dbl(2.5).i32(18).basis(basis);
    TQvSpule neu(&blatt, -1000, -1000);
    ASSERT_TRUE(qdtest::ladeRecord(neu, w.b));
    EXPECT_EQ(neu.windungen, 2.5);
    // 44.5 - 4.5 is exactly 40 in binary floating point, so no tolerance is needed.
    EXPECT_EQ(neu.qvHeight.mm(), 40);
    EXPECT_EQ(qdtest::gespeichert(neu), w.b);

    // A base part of version 3 gets the defaults and is saved as version 18.
    RecordSchreiber alt;
    alt.byte('S').dbl(60).dbl(30).dbl(2.5).i32(5).basis(basis, 3);
    TQvSpule alte(&blatt, -1000, -1000);
    ASSERT_TRUE(qdtest::ladeRecord(alte, alt.b));
    // The comparison with w.b holds only while the values in basis that the short base part lacks
    // equal the defaults the loader fills in.
    EXPECT_EQ(qdtest::gespeichert(alte), w.b);
}

TEST(Spule, PrintedAt300DpiMatchesTheGoldenImage)
{
    // Four coils stand side by side with gaps of 4 mm, each differing from the first in one
    // respect: turns and pen, zwinkel, or xwinkel.
    TQvBildContainer c(96, 300);
    TQvSpule normal(&c, -1000, -1000);
    normal.setLORU(Length::fromMm(2), Length::fromMm(2), Length::fromMm(12), Length::fromMm(42));
    TQvSpule halb(&c, -1000, -1000);
    halb.setLORU(Length::fromMm(16), Length::fromMm(2), Length::fromMm(26), Length::fromMm(42));
    halb.windungen = 2.5;
    halb.Linienstaerke = 0.3;
    halb.SetPenColor(0x0000C0);
    TQvSpule welle(&c, -1000, -1000);
    welle.setLORU(Length::fromMm(30), Length::fromMm(2), Length::fromMm(40), Length::fromMm(42));
    welle.zwinkel = 90;
    TQvSpule schief(&c, -1000, -1000);
    schief.setLORU(Length::fromMm(44), Length::fromMm(2), Length::fromMm(54), Length::fromMm(42));
    schief.xwinkel = 0;
    const QImage bild = drucke({&normal, &halb, &welle, &schief}, c, 56, 44);
    qdtest::vergleicheGolden(bild, QStringLiteral("spulen_300dpi.png"));
    // Four loops: the coil's middle column is crossed at least eight times.
    int wechsel = 0;
    bool vorher = false;
    for (int y = 0; y < bild.height(); ++y) {
        // Column 82 is the middle of the first box, (2 + 12) / 2 = 7 mm or 82.7 pixels. Only a
        // change from white to black counts, so a thick stroke counts once; four loops crossing
        // twice each give 8.
        const bool jetzt = bild.pixelColor(82, y) == QColor(Qt::black);
        wechsel += jetzt && !vorher;
        vorher = jetzt;
    }
    EXPECT_GE(wechsel, 8);
}

TEST(Kreuz, PaintsTheMiddleStrokesAndIgnoresItsAngles)
{
    TQvBildContainer c(96, 300);
    TqvKKreuz k(&c, -1000, -1000);
    k.setLORU(Length::fromMm(5), Length::fromMm(5), Length::fromMm(25), Length::fromMm(15));
    const QImage bild = drucke({&k}, c, 30, 20);
    // 5 to 25 mm at 10 mm, and 5 to 15 mm at 15 mm (printer pixels, middles rounded down).
    EXPECT_EQ(bild.pixelColor(59, 118), QColor(Qt::black));
    // 25 mm is pixel 295, and the right end is exclusive: the stroke covers columns 59 to 294. The
    // vertical one likewise stops at row 176, before 177.
    EXPECT_EQ(bild.pixelColor(294, 118), QColor(Qt::black));
    EXPECT_EQ(bild.pixelColor(295, 118), QColor(Qt::white));
    EXPECT_EQ(bild.pixelColor(177, 59), QColor(Qt::black));
    EXPECT_EQ(bild.pixelColor(177, 176), QColor(Qt::black));
    EXPECT_EQ(bild.pixelColor(177, 177), QColor(Qt::white));
    // 295 - 59 = 236 pixels across and 177 - 59 = 118 down; the crossing at (177, 118) belongs to
    // both strokes and is subtracted once.
    EXPECT_EQ(zaehleSchwarz(bild), 236 + 118 - 1);

    k.xwinkel = 30;
    k.zwinkel = 45;
    EXPECT_EQ(drucke({&k}, c, 30, 20), bild);
    qdtest::vergleicheGolden(bild, QStringLiteral("kreuz_300dpi.png"));
}

TEST(Kreuz, AnglesTravelInTheStreamButNotIntoACopy)
{
    TestContainer blatt;
    TqvKKreuz k(&blatt, 100, 100);
    EXPECT_NEAR(k.qvWidth.mm(), 2, 1e-9); // 20 by 20 screen pixels
    EXPECT_NEAR(k.qvHeight.mm(), 2, 1e-9);

    RecordSchreiber::Basis basis;
    basis.L = 3, basis.O = 4.5, basis.R = 13, basis.U = 9.5;
    RecordSchreiber w;
    w.byte('Z').dbl(12.5).dbl(-7).i32(18).basis(basis);
    TqvKKreuz neu(&blatt, -1000, -1000);
    ASSERT_TRUE(qdtest::ladeRecord(neu, w.b));
    EXPECT_EQ(neu.xwinkel, 12.5);
    EXPECT_EQ(neu.zwinkel, -7);
    EXPECT_EQ(qdtest::gespeichert(neu), w.b);

    auto kopie = TqvKKreuz::CreateDup(neu, false, 0, 0, nullptr);
    EXPECT_EQ(kopie->xwinkel, 0);
    EXPECT_EQ(kopie->zwinkel, 0);
    // The copy sits 1 mm to the right of the source, whose left edge is at 3 mm, and keeps its
    // width of 10 mm.
    EXPECT_NEAR(kopie->Links().mm(), 4, 1e-9);
    EXPECT_NEAR(kopie->Rechts().mm() - kopie->Links().mm(), 10, 1e-9);
}

} // namespace spule_kreuz_test
