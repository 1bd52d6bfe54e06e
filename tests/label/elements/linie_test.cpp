/*
 * Exercises TQvLinie from mouse input to pixels: dragging, the record round trip, pixel bounds,
 * copying, mirroring, hit testing, and painting on screen, in print and in the design picture. A
 * line is its bounding box plus startp, which picks the diagonal: 0 falls from the top left
 * corner, 1 rises from the bottom left. TestContainer works at 10 pixels per mm, TQvBildContainer
 * here at 96 dpi for the design picture and 300 dpi for print. zieheLinie builds a line by mouse
 * and ladeZurueck by way of a record; elsewhere the box is set directly with setLORU.
 */
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvLinie.h"
#include "label/elements/TestContainer.h"

#include "support/scratch.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace linie_test {

using namespace qdlabel;
using qdtest::TestContainer;

namespace {

std::unique_ptr<TLabelBlock> leererBlock()
{
    auto b = std::make_unique<TLabelBlock>();
    b->fill(0);
    return b;
}

// A line drawn on the sheet from (x0, y0) to (x1, y1), in mm (10 pixels per mm), with the
// underlay shifted as the sheet shifts it.
std::unique_ptr<TQvLinie> zieheLinie(TestContainer &blatt, double x0, double y0, double x1,
                                     double y1)
{
    auto px = [](double mm) { return int32_t(mm * 10); };
    auto l = std::make_unique<TQvLinie>(&blatt, px(x0), px(y0));
    // The constructor takes sheet pixels but the mouse call underlay pixels, so the offset is
    // taken off here: with an underlay at 30, 30 mm becomes 300 - 30 = 270.
    l->MouseMoveBeiEingabe(px(x1) - blatt.untergrundLeft, px(y1) - blatt.untergrundTop);
    return l;
}

// Saves l and loads the bytes into a new line. Positions count from 1: Save leaves idx one past
// the last byte, Load starts at 2 because byte 1 is the type, and its end is idx - 1. Ending at
// lese == idx shows that Load consumed exactly what Save wrote.
std::unique_ptr<TQvLinie> ladeZurueck(TQvLinie &l, TQvContainer &c)
{
    auto block = leererBlock();
    int32_t idx = 1;
    l.Save(*block, idx, false);
    auto neu = std::make_unique<TQvLinie>(&c, -1000, -1000);
    int32_t lese = 2;
    EXPECT_TRUE(neu->Load(*block, lese, idx - 1, nullptr, nullptr));
    EXPECT_EQ(lese, idx);
    return neu;
}

} // namespace

TEST(Linie, StartPointFollowsTheDragDirection)
{
    // x0 to y1 give the drag, L to U the sorted box it must yield. Since y grows downwards, a drag
    // and its reverse share both box and startp.
    const struct
    {
        double x0, y0, x1, y1;
        double L, O, R, U;
        uint8_t startp;
    } faelle[] = {
        {10, 10, 30, 5, 10, 5, 30, 10, 1}, // up and right: rising diagonal
        {30, 5, 10, 10, 10, 5, 30, 10, 1}, // down and left: rising
        {30, 10, 10, 5, 10, 5, 30, 10, 0}, // up and left: falling
        {10, 5, 30, 10, 10, 5, 30, 10, 0}, // down and right: falling
    };
    TestContainer blatt;
    blatt.untergrundLeft = 30;
    blatt.untergrundTop = 20;
    for (const auto &f : faelle) {
        auto l = zieheLinie(blatt, f.x0, f.y0, f.x1, f.y1);
        EXPECT_NEAR(l->Links().mm(), f.L, 1e-9);
        EXPECT_NEAR(l->Oben().mm(), f.O, 1e-9);
        EXPECT_NEAR(l->Rechts().mm(), f.R, 1e-9);
        EXPECT_NEAR(l->Unten().mm(), f.U, 1e-9);
        EXPECT_EQ(l->startp, f.startp) << f.x0 << "," << f.y0 << " -> " << f.x1 << "," << f.y1;
        EXPECT_FALSE(l->beimladen);
    }
    // Off the sheet the mouse does not shape the line.
    TestContainer anzeige(TQvContainerArt::Anzeige);
    // In an Anzeige container the drag is ignored, so the line keeps the minimum extent from its
    // construction instead of growing to 20 mm.
    TQvLinie l(&anzeige, 100, 100);
    l.MouseMoveBeiEingabe(300, 50);
    EXPECT_NEAR(l.Rechts().mm() - l.Links().mm(), TQvLinie::kMinAusdehnung, 1e-12);
}

TEST(Linie, NearlyHorizontalOrVerticalLinesAreStraightenedOnLoad)
{
    // The shorter side shrinks to kMinAusdehnung once the longer is more than ten times as long:
    // 40 / 3 = 13.3 is straightened, 40 / 4.1 = 9.8 is not.
    const struct
    {
        double w, h;
        double wNachher, hNachher;
    } faelle[] = {
        {40, 3, 40, TQvLinie::kMinAusdehnung},
        {40, 4.1, 40, 4.1},
        {3, 40, TQvLinie::kMinAusdehnung, 40},
        {4.1, 40, 4.1, 40},
        {40, 4, 40, 4}, // exactly ten times keeps the slope
    };
    TestContainer blatt;
    for (const auto &f : faelle) {
        TQvLinie l(&blatt, -1000, -1000);
        l.startp = 1;
        l.setLORU(Length::fromMm(5), Length::fromMm(7), Length::fromMm(5 + f.w),
                  Length::fromMm(7 + f.h));
        auto neu = ladeZurueck(l, blatt);
        EXPECT_NEAR(neu->Links().mm(), 5, 1e-9);
        EXPECT_NEAR(neu->Oben().mm(), 7, 1e-9);
        EXPECT_NEAR(neu->qvWidth.mm(), f.wNachher, 1e-9) << f.w << "x" << f.h;
        EXPECT_NEAR(neu->qvHeight.mm(), f.hNachher, 1e-9) << f.w << "x" << f.h;
        EXPECT_EQ(neu->startp, 1);
    }
}

TEST(Linie, EdgesNeverCollapseAndThickLinesWidenTheirBounds)
{
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.Linienstaerke = 0.5; // 5 screen pixels
    l.setLORU(Length::fromMm(10), Length::fromMm(20), Length::fromMm(40), Length::fromMm(20));
    EXPECT_NEAR(l.qvHeight.mm(), TQvLinie::kMinAusdehnung, 1e-12);
    // Half the pen in whole pixels, 5 / 2 = 2, lies above row 200, hence 198. The long axis is not
    // widened: 100 and 300 are the plain 10 mm and 30 mm.
    EXPECT_EQ(l.Top(), 198);
    EXPECT_EQ(l.Height(), 6);
    EXPECT_EQ(l.Left(), 100);
    EXPECT_EQ(l.Width(), 300);

    l.setLORU(Length::fromMm(10), Length::fromMm(20), Length::fromMm(10),
              Length::fromMm(50)); // vertical
    l.SetTopHeightLeftWidth();
    EXPECT_NEAR(l.qvWidth.mm(), TQvLinie::kMinAusdehnung, 1e-12);
    EXPECT_EQ(l.Left(), 98);
    EXPECT_EQ(l.Width(), 6);
    EXPECT_EQ(l.Height(), 300);

    l.SetLinks(Length::fromMm(12)); // past the right edge
    EXPECT_NEAR(l.qvWidth.mm(), TQvLinie::kMinAusdehnung, 1e-12);
    // The edge being set wins: the right edge, at about 10 mm before, is pushed beyond 12.
    EXPECT_DOUBLE_EQ(l.Links().mm(), 12);
}

TEST(Linie, CopyLandsTenPixelsFurtherSnappedWithRecordNumberZero)
{
    TestContainer blatt;
    blatt.gitter = 0.5;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length::fromMm(10.12), Length::fromMm(20.37), Length::fromMm(30.12),
              Length::fromMm(25.37));
    l.startp = 1;
    // The record number, predecessor and KarteKennz must be reset in the copy, while startp and
    // NurWennListe are carried over.
    l.lblDSNummer = 2;
    l.Vorgaenger = 5;
    l.KarteKennz = "A";
    l.NurWennListe.resize(1);

    auto kopie = TQvLinie::CreateDup(l, false, 0, 0, nullptr);
    EXPECT_EQ(kopie->Owner(), &blatt);
    // 10 pixels are 1 mm: (11.12, 21.37) snaps to (11, 21.5); the size stays.
    EXPECT_NEAR(kopie->Links().mm(), 11.0, 1e-9);
    EXPECT_NEAR(kopie->Oben().mm(), 21.5, 1e-9);
    EXPECT_NEAR(kopie->Rechts().mm(), 31.0, 1e-9);
    EXPECT_NEAR(kopie->Unten().mm(), 26.5, 1e-9);
    EXPECT_EQ(kopie->startp, 1);
    EXPECT_EQ(kopie->lblDSNummer, 0);
    EXPECT_EQ(kopie->Vorgaenger, 0);
    EXPECT_TRUE(kopie->KarteKennz.isEmpty());
    EXPECT_EQ(kopie->NurWennListe.size(), 1u);
    EXPECT_EQ(l.Links().mm(), 10.12); // the source stays

    TestContainer anderes;
    // With true the given pixels set the place instead of the ten pixel shift, and the size of 20
    // mm is kept.
    auto hin = TQvLinie::CreateDup(l, true, 300, 400, &anderes);
    EXPECT_EQ(hin->Owner(), &anderes);
    EXPECT_EQ(hin->Left(), 300);
    EXPECT_EQ(hin->Top(), 400);
    EXPECT_NEAR(hin->Rechts().mm() - hin->Links().mm(), 20, 1e-9);
}

TEST(Linie, MirroringTwiceGivesTheFirstLine)
{
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length::fromMm(1), Length::fromMm(2), Length::fromMm(3), Length::fromMm(4));
    // A value other than 0 or 1: the first flip turns 7 into 0, the next gives 1. Mirroring swaps
    // the diagonal with either argument and leaves the box alone.
    l.startp = 7;
    l.Spiegeln(true);
    EXPECT_EQ(l.startp, 0);
    l.Spiegeln(false);
    EXPECT_EQ(l.startp, 1);
    l.Spiegeln(true);
    EXPECT_EQ(l.startp, 0);
    EXPECT_DOUBLE_EQ(l.Links().mm(), 1);
    EXPECT_DOUBLE_EQ(l.Unten().mm(), 4);
}

TEST(Linie, HitTestIsThePaintedPixels)
{
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.SetPenColor(0x0000FF);
    l.SetBrushStyle(bsClear);
    l.setLORU(Length(), Length(), Length::fromMm(10),
              Length::fromMm(10)); // falling diagonal, 100 x 100 pixels, pen 1 pixel
    EXPECT_TRUE(l.PointInShape(0, 0));
    EXPECT_TRUE(l.PointInShape(50, 50));
    EXPECT_FALSE(l.PointInShape(50, 52));
    EXPECT_FALSE(l.PointInShape(99, 99)); // the end point is left out
    l.startp = 1;
    EXPECT_FALSE(l.PointInShape(50, 40));
    // Exactly the pixels that painting the element covers.
    QImage bild(100, 100, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        // The painter must end before the pixels are read, hence the inner scope.
        QPainter p(&bild);
        l.Paint(p);
    }
    // Counting hits keeps the comparison from passing on a blank picture, where both sides would
    // be false throughout. Taking every third column gives 34 samples along the diagonal.
    int treffer = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; x += 3) {
            const bool gemalt = bild.pixelColor(x, y) == QColor(255, 0, 0);
            ASSERT_EQ(l.PointInShape(x, y), gemalt) << x << "," << y;
            treffer += gemalt;
        }
    EXPECT_GE(treffer, 30); // one pixel in nearly every sampled column
    // A white line on the sheet is hit as well.
    l.SetPenColor(0xFFFFFF);
    l.startp = 0;
    EXPECT_TRUE(l.PointInShape(50, 50));

    TestContainer zelle(TQvContainerArt::VorschauZelle);
    TQvLinie v(&zelle, -1000, -1000);
    v.setLORU(Length(), Length(), Length::fromMm(10), Length::fromMm(10));
    EXPECT_FALSE(v.PointInShape(0, 0));
}

TEST(Linie, PaintsOnTheSheetEvenWhenHiddenButNotInAPreview)
{
    for (const auto art : {TQvContainerArt::Blatt, TQvContainerArt::VorschauPanel}) {
        TestContainer c(art);
        TQvLinie l(&c, -1000, -1000);
        l.setLORU(Length::fromMm(1), Length::fromMm(2), Length::fromMm(9),
                  Length::fromMm(2)); // horizontal, pixels 10..89 in row 20
        // The flag suppresses painting in VorschauPanel, while Blatt ignores it.
        l.nichtdrucken = true;
        QImage bild(120, 60, QImage::Format_RGB32);
        bild.fill(Qt::white);
        {
            QPainter p(&bild);
            l.Paint(p);
        }
        const bool erwartet = art == TQvContainerArt::Blatt;
        EXPECT_EQ(bild.pixelColor(50, 20) == QColor(Qt::black), erwartet) << int(art);
        EXPECT_EQ(bild.pixelColor(9, 20), QColor(Qt::white));
    }
}

TEST(Linie, PenOfZeroPixelsPaintsOnePixelWide)
{
    TQvBildContainer c(96, 300);
    QImage bild(200, 100, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    TQvLinie l(&c, -1000, -1000);
    l.Linienstaerke = 0.01; // 0.12 printer pixels
    l.setLORU(Length::fromMm(1), Length::fromMm(5), Length::fromMm(10), Length::fromMm(5));
    l.Druck(p);
    p.end();
    int schwarz = 0;
    // Column 60 lies between the ends, 1 mm = 12 and 10 mm = 118 pixels, so the black pixels in it
    // are the thickness of the line.
    for (int y = 0; y < bild.height(); ++y)
        if (bild.pixelColor(60, y) == QColor(Qt::black))
            ++schwarz;
    EXPECT_EQ(schwarz, 1);
    EXPECT_EQ(bild.pixelColor(12, 59), QColor(Qt::black)); // 1 mm, 5 mm at 300 dpi
}

TEST(Linie, DesignPrintedAt300DpiMatchesTheGoldenImage)
{
    TQvBildContainer c(96, 300);
    QImage bild(Length::fromMm(50).toDevicePixels(300), Length::fromMm(30).toDevicePixels(300),
                QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);

    const struct
    {
        double l, o, r, u;
        uint8_t startp;
        double staerke;
        // Red sits in the lowest byte: 0x800000 is navy, 0x0000FF red.
        uint32_t farbe;
        TPenStyle stil;
    } linien[] = {
        {2, 2, 48, 2, 0, 0.8, 0x000000, psSolid},   // thick top rule
        {2, 28, 48, 28, 0, 0.2, 0x800000, psSolid}, // thin navy bottom rule
        {3, 4, 3, 26, 0, 0.5, 0x0000FF, psSolid},   // red vertical
        {6, 5, 46, 25, 0, 0.3, 0x008000, psSolid},  // green falling diagonal
        {6, 5, 46, 25, 1, 0.3, 0xFF0000, psSolid},  // blue rising diagonal
        {10, 15, 40, 15, 0, 0.0, 0x000000, psDash}, // thin dashed middle line
    };
    std::vector<std::unique_ptr<TQvLinie>> design;
    for (const auto &d : linien) {
        auto l = std::make_unique<TQvLinie>(&c, -1000, -1000);
        l->setLORU(Length::fromMm(d.l), Length::fromMm(d.o), Length::fromMm(d.r),
                   Length::fromMm(d.u));
        l->startp = d.startp;
        l->Linienstaerke = d.staerke;
        l->SetPenColor(d.farbe);
        l->SetLinieStyle(d.stil);
        design.push_back(std::move(l));
    }
    for (auto &l : design)
        l->Druck(p);
    p.end();

    const QString pfad = qdtest::fixture("label/linien_300dpi.png");
    // With the variable set, the fresh picture overwrites the golden file first and is then
    // compared with itself. Such a run can fail only on saving or reading the file and on the
    // fixed pixels at the end.
    if (qEnvironmentVariableIsSet("QD_GOLDEN_SCHREIBEN")) {
        QDir().mkpath(QFileInfo(pfad).path());
        ASSERT_TRUE(bild.save(pfad));
    }
    QImage golden(pfad);
    ASSERT_FALSE(golden.isNull()) << pfad.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    // The loop reads both pictures at bild's coordinates, so differing sizes must stop the test
    // here.
    ASSERT_EQ(golden.size(), bild.size());
    // Allow for edge pixels that a different rasteriser may anti-alias or place one off.
    int abweichend = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            // Channel differences are summed, from 0 to 765; up to 96 counts as equal, so light
            // changes in shade pass.
            const QColor a = bild.pixelColor(x, y), b = golden.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) >
                96)
                ++abweichend;
        }
    // At about 590 by 354 pixels roughly 418 may differ, one in 500.
    EXPECT_LE(abweichend, bild.width() * bild.height() / 500) << abweichend;
    // Each line is where it belongs.
    EXPECT_EQ(bild.pixelColor(300, 24), QColor(Qt::black));  // 2 mm
    // These positions follow from 300 dpi rather than from the golden file: 3 mm is 35.4 pixels,
    // so column 35, and 28 mm is 330.7, so row 331.
    EXPECT_EQ(bild.pixelColor(35, 150), QColor(255, 0, 0));  // red vertical at 3 mm
    EXPECT_EQ(bild.pixelColor(300, 331), QColor(0, 0, 128)); // navy at 28 mm
}

TEST(Linie, DesignPictureUsesScreenPixelsAtAbsolutePositions)
{
    TQvBildContainer c(96, 300);
    TQvLinie l(&c, -1000, -1000);
    // ZeichneBild uses the 96 dpi of the container: 10 mm is 37.8 pixels, so 38 in both axes,
    // where 300 dpi would give 118.
    l.setLORU(Length::fromMm(10), Length::fromMm(10), Length::fromMm(30), Length::fromMm(10));
    QImage bild(200, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        l.ZeichneBild(p);
    }
    // 10 mm and 30 mm at 96 dpi: pixels 38 and 113 (end left out).
    EXPECT_EQ(bild.pixelColor(38, 38), QColor(Qt::black));
    EXPECT_EQ(bild.pixelColor(113, 38), QColor(Qt::black));
    EXPECT_EQ(bild.pixelColor(114, 38), QColor(Qt::white));
    EXPECT_EQ(bild.pixelColor(37, 38), QColor(Qt::white));
    EXPECT_EQ(bild.pixelColor(60, 37), QColor(Qt::white));
}

} // namespace linie_test
