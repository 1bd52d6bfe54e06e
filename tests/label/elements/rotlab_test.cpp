/*
 * Checks a text element that writes its caption along an ellipse: its record, the reduction of its
 * angles, its edge moves and where its ink lands. The drawing tests build an element with
 * ellipse(), print it at 300 dpi with druckeBild() and count dark pixels in areas given in
 * millimetres, which leaves them largely independent of exact letter shapes. One test also
 * compares with a stored picture, within a tolerance. Angles are in radians, with 3/2 pi at the
 * bottom of the ellipse and 1/2 pi at the top.
 */
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvRotLab.h"
#include "label/elements/TestContainer.h"

#include "base/BaseHooks.h"
#include "support/scratch.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace rotlab_test {

using namespace qdlabel;
using qdtest::TestContainer;

namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<TLabelBlock> leererBlock()
{
    auto b = std::make_unique<TLabelBlock>();
    b->fill(0);
    return b;
}

// Splits at middle grey, so the faint rim of a smoothed edge does not count as ink.
bool dunkel(const QImage &b, int x, int y)
{
    return qGray(b.pixel(x, y)) < 128;
}

// The page starts white, so whatever is dark was drawn by the element. The painter ends before the
// return, because it must not still be active on an image that is being handed out.
QImage druckeBild(TQvBildContainer &c, TQvRotLab &r, double breiteMm, double hoeheMm)
{
    QImage bild(Length::fromMm(breiteMm).toDevicePixels(300),
                Length::fromMm(hoeheMm).toDevicePixels(300), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    r.Druck(p);
    p.end();
    return bild;
}

// Dark pixels in the rectangle (mm at 300 dpi).
int dunkleIn(const QImage &b, double l, double o, double r, double u)
{
    // The area is clamped to the image, since reading a pixel outside is not valid. The right and
    // lower bounds are exclusive, so adjoining areas count no pixel twice.
    int n = 0;
    for (int y = std::max(0, Length::fromMm(o).toDevicePixels(300));
         y < std::min(b.height(), Length::fromMm(u).toDevicePixels(300)); ++y)
        for (int x = std::max(0, Length::fromMm(l).toDevicePixels(300));
             x < std::min(b.width(), Length::fromMm(r).toDevicePixels(300)); ++x)
            n += dunkel(b, x, y);
    return n;
}

// The box of 60 x 40 mm puts the centre at (35, 25). The brush is clear and the pen is clear by
// default, so the text is the sole ink until a test sets a line style.
std::unique_ptr<TQvRotLab> ellipse(TQvContainer &c, const QString &text, bool kopf)
{
    auto r = std::make_unique<TQvRotLab>(&c, -1000, -1000);
    r->setLORU(Length::fromMm(5), Length::fromMm(5), Length::fromMm(65), Length::fromMm(45));
    r->Caption = text;
    r->Fontname = QStringLiteral("Arial");
    r->Fontheight = 5;
    r->TextKopf = kopf;
    r->SetBrushStyle(bsClear);
    return r;
}

} // namespace

TEST(RotLab, RecordOfAnyVersionLoadsAllFields)
{
    TestContainer blatt;
    TQvRotLab r(&blatt, -1000, -1000);
    EXPECT_EQ(r.Caption, "Text");
    EXPECT_EQ(r.Pen.Style, psClear);
    r.setLORU(Length::fromMm(3), Length::fromMm(4), Length::fromMm(43), Length::fromMm(24));
    r.FontColor = 0x00AA00;
    r.Fontheight = 3.5;
    r.Fontname = QStringLiteral("Courier New");
    r.Fontstyle = fsItalic | fsStrikeOut;
    r.Caption = QStringLiteral("CQ CQ");
    r.Schriftwinkel = 4;
    r.Zwischenwinkel = 0.05;
    r.EndWinkel = 5.5;
    r.TextKopf = true;
    // The loop writes the same fields and then overwrites the version number alone: the element's
    // own part has to load in the same way for the oldest and the current number.
    for (const int32_t version : {1, 18}) {
        auto block = leererBlock();
        // Indexes count from 1, so position 1 is block->at(0). The first pass measures and the
        // second writes; both must end at the same index, or space reserved from the measurement
        // would not match the record.
        int32_t gemessen = 1;
        r.Save(*block, gemessen, true);
        int32_t idx = 1;
        r.Save(*block, idx, false);
        EXPECT_EQ(idx, gemessen);
        EXPECT_EQ(block->at(0), uint8_t('O'));
        // The version sits right before the base part.
        int32_t v = 2 + 4 + 8 + 13 + 1 + 7 + 8 + 8 + 8 + 1;
        SaveInteger(version, *block, v, false);
        TQvRotLab neu(&blatt, -1000, -1000);
        int32_t lese = 2;
        ASSERT_TRUE(neu.Load(*block, lese, idx - 1, nullptr, nullptr)) << version;
        // Ending at idx means that the load consumed the whole record, where a following element
        // would begin.
        EXPECT_EQ(lese, idx);
        EXPECT_EQ(neu.Caption, "CQ CQ");
        EXPECT_EQ(neu.FontColor, 0x00AA00u);
        EXPECT_EQ(neu.Fontname, "Courier New");
        EXPECT_EQ(neu.Fontstyle, fsItalic | fsStrikeOut);
        EXPECT_DOUBLE_EQ(neu.Schriftwinkel, 4);
        EXPECT_DOUBLE_EQ(neu.Zwischenwinkel, 0.05);
        EXPECT_DOUBLE_EQ(neu.EndWinkel, 5.5);
        EXPECT_TRUE(neu.TextKopf);
        EXPECT_EQ(neu.Lastpaintbreite, 100000);
        EXPECT_DOUBLE_EQ(neu.Links().mm(), 3);
        EXPECT_DOUBLE_EQ(neu.Unten().mm(), 24);
        TQvRotLab kurz(&blatt, -1000, -1000);
        lese = 2;
        // By the widths added up above, position 30 lies inside the caption, which takes 28 to 34,
        // so the load has to give up in the middle of a string.
        EXPECT_FALSE(kurz.Load(*block, lese, 30, nullptr, nullptr));
    }
}

// Loading brings start and end angle to a non-negative remainder, so -3 becomes 2 pi - 3, about
// 3.28. The spacing angle keeps its sign, and 7 becomes about 0.72. NaN and the infinities turn
// into 0. Values such as 7.5 and 12 exceed one turn and are still kept.
TEST(RotLab, StoredAnglesOfAnySizeLoadWithinATurnAndPaintAsTheirRemainder)
{
    TQvBildContainer c(96, 300);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double start, zwischen, ende;
        double startGeladen, zwischenGeladen, endeGeladen;
    } faelle[] = {
        // What the element makes itself stays as it is.
        {7.5, -0.05, 12, 7.5, -0.05, 12},
        {1e12, 1e9, 1e15, std::fmod(1e12, 2 * kPi), std::fmod(1e9, 2 * kPi),
         std::fmod(1e15, 2 * kPi)},
        {-1e12, -1e9, -3, std::fmod(-1e12, 2 * kPi) + 2 * kPi, std::fmod(-1e9, 2 * kPi),
         2 * kPi - 3},
        {-kPi / 2, 7, -1e300, 3 * kPi / 2, 7 - 2 * kPi, std::fmod(-1e300, 2 * kPi) + 2 * kPi},
        {nan, inf, -inf, 0, 0, 0},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.start << " " << f.zwischen << " " << f.ende);
        auto r = ellipse(c, QStringLiteral("QSL 73"), false);
        // Set directly on the fields, so the reduction done on loading does not touch r; its later
        // printing has to cope with the huge values itself.
        r->Schriftwinkel = f.start;
        r->Zwischenwinkel = f.zwischen;
        r->EndWinkel = f.ende;
        auto block = leererBlock();
        int32_t idx = 1;
        r->Save(*block, idx, false);
        TQvRotLab geladen(&c, -1000, -1000);
        int32_t lese = 2;
        ASSERT_TRUE(geladen.Load(*block, lese, idx - 1, nullptr, nullptr));
        EXPECT_NEAR(geladen.Schriftwinkel, f.startGeladen, 1e-9);
        EXPECT_NEAR(geladen.Zwischenwinkel, f.zwischenGeladen, 1e-9);
        EXPECT_NEAR(geladen.EndWinkel, f.endeGeladen, 1e-9);
        // Painted from the field as it stands, the angle draws as its remainder does.
        auto rest = ellipse(c, QStringLiteral("QSL 73"), false);
        // EndWinkel is left at its default here while r has the one from the table. Equal pictures
        // therefore also show that the end angle has no part in the drawing.
        rest->Schriftwinkel = f.startGeladen;
        rest->Zwischenwinkel = f.zwischenGeladen;
        const QImage erwartet = druckeBild(c, *rest, 70, 50);
        // Without a minimum of ink, two blank pages would count as equal.
        EXPECT_GT(dunkleIn(erwartet, 0, 0, 70, 50), 100);
        EXPECT_EQ(druckeBild(c, *r, 70, 50), erwartet);
        // Upright text is placed by a different rule, so the comparison is repeated with the flag
        // set on both.
        r->TextKopf = rest->TextKopf = true;
        EXPECT_EQ(druckeBild(c, *r, 70, 50), druckeBild(c, *rest, 70, 50));
    }
}

TEST(RotLab, EdgesKeepTheOppositeEdgeAndTurningTurnsOnlyTheText)
{
    TestContainer blatt;
    TQvRotLab r(&blatt, 100, 200);
    // The constructor takes pixels, ten to the millimetre here, and starts with the smallest
    // extent rather than 0.
    EXPECT_DOUBLE_EQ(r.Links().mm(), 10);
    EXPECT_DOUBLE_EQ(r.Oben().mm(), 20);
    EXPECT_DOUBLE_EQ(r.qvWidth.mm(), TQvRotLab::kMinAusdehnung);
    r.setLORU(Length::fromMm(10), Length::fromMm(20), Length::fromMm(50), Length::fromMm(40));
    r.SetLinks(Length::fromMm(5));
    EXPECT_DOUBLE_EQ(r.Rechts().mm(), 50);
    r.SetOben(Length::fromMm(25));
    EXPECT_DOUBLE_EQ(r.Unten().mm(), 40);
    // The left edge is at 5 by now, so a right edge at 1 would pass it; the width stops at
    // kMinAusdehnung instead of going negative.
    r.SetRechts(Length::fromMm(1));
    EXPECT_DOUBLE_EQ(r.qvWidth.mm(), TQvRotLab::kMinAusdehnung);

    r.setLORU(Length::fromMm(10), Length::fromMm(20), Length::fromMm(50), Length::fromMm(40));
    r.Schriftwinkel = 3 * kPi / 2;
    // Eight quarter turns make two full ones, so the start angle must come back to 3/2 pi. Each
    // step has to keep it between 1/2 pi and 5/2 pi, and the box and FWinkel stay as they are.
    for (int i = 0; i < 8; ++i) {
        r.SetWinkel(kPi / 2);
        EXPECT_GE(r.Schriftwinkel, kPi / 2 - 1e-12);
        EXPECT_LE(r.Schriftwinkel, 5 * kPi / 2 + 1e-12);
        EXPECT_EQ(r.FWinkel, 0);
    }
    EXPECT_NEAR(std::fmod(r.Schriftwinkel, 2 * kPi), 3 * kPi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(r.Links().mm(), 10);
    EXPECT_DOUBLE_EQ(r.Rechts().mm(), 50);

    QStringList spur;
    qdbase::setSQLMonitorSink([&spur](const QString &s) { spur << s; });
    r.Fontheight = 4;
    r.AendereFontSize(1.5);
    // The sink refers to the local list, so it must be removed before the list goes out of scope;
    // a later trace line would otherwise write into a dead object.
    qdbase::setSQLMonitorSink({});
    EXPECT_DOUBLE_EQ(r.Fontheight, 6);
    EXPECT_TRUE(spur.contains(QStringLiteral("TqvRotLab.AendereFontSize FS/f:  4,00/ 1,50")));
}

TEST(RotLab, OnlyTheEllipseWithoutRoomTextOrWhileResized)
{
    TQvBildContainer c(96, 300);
    auto mitText = ellipse(c, QStringLiteral("WWWWWW"), false);
    // Starting half a radian before the bottom spreads the wide letters across it, into the area
    // counted below.
    mitText->Schriftwinkel = 3 * kPi / 2 - 0.5;
    auto ohne = ellipse(c, QString(), false);
    ohne->SetLinieStyle(psSolid);
    const QImage a = druckeBild(c, *mitText, 70, 50);
    const QImage b = druckeBild(c, *ohne, 70, 50);
    EXPECT_GT(dunkleIn(b, 0, 0, 70, 50), 500); // the outline
    // Inside the ring of the outline there is text only with one.
    EXPECT_GT(dunkleIn(a, 25, 30, 45, 42), 200);
    EXPECT_EQ(dunkleIn(b, 25, 30, 45, 42), 0);
    mitText->qvSizing = true;
    const QImage s = druckeBild(c, *mitText, 70, 50);
    EXPECT_EQ(dunkleIn(s, 25, 30, 45, 42), 0);
    mitText->qvSizing = false;
    // Left and right edge coincide, so there is no width to write along. Counting starts at 6 mm,
    // beside the collapsed box at 5.
    mitText->setLORU(Length::fromMm(5), Length::fromMm(5), Length::fromMm(5), Length::fromMm(45));
    EXPECT_EQ(dunkleIn(druckeBild(c, *mitText, 70, 50), 6, 5, 60, 45), 0);
}

TEST(RotLab, FirstCharacterSitsWhereTheStartAngleAndUprightFlagPutIt)
{
    TQvBildContainer c(96, 300);
    // Along the lower arc the first character starts at the start angle: at 3/2 pi - 0.6
    // it lies left of the bottom; a single character marks its place.
    auto unten = ellipse(c, QStringLiteral("H"), false);
    unten->Schriftwinkel = 3 * kPi / 2 - 0.6;
    const QImage u = druckeBild(c, *unten, 70, 50);
    EXPECT_GT(dunkleIn(u, 15, 30, 35, 45), 50);
    EXPECT_EQ(dunkleIn(u, 36, 25, 65, 45), 0);
    // Upright along the upper arc the text reads left to right: the wide first letter lies in
    // the left part of the written band, the wide last letter in the right one.
    auto tinte = [&c](const QString &text) {
        auto oben = ellipse(c, text, true);
        oben->Schriftwinkel = kPi / 2 - 0.4;
        const QImage o = druckeBild(c, *oben, 70, 50);
        std::vector<int> spalten(size_t(o.width()), 0);
        int l = o.width(), r = -1;
        for (int x = 0; x < o.width(); ++x)
            for (int y = 0; y < Length::fromMm(25).toDevicePixels(300); ++y)
                if (dunkel(o, x, y)) {
                    ++spalten[size_t(x)];
                    l = std::min(l, x);
                    r = std::max(r, x);
                }
        int links = 0, rechts = 0;
        const int drittel = (r - l) / 3;
        for (int x = l; x <= r; ++x) {
            if (x < l + drittel)
                links += spalten[size_t(x)];
            else if (x > r - drittel)
                rechts += spalten[size_t(x)];
        }
        return std::pair{links, rechts};
    };
    const auto [wl, wr] = tinte(QStringLiteral("WWIIIIII"));
    EXPECT_GT(wl, wr);
    // The reversed string must tip the balance the other way. Passing both rules out a layout that
    // simply puts more ink on one side.
    const auto [il, ir] = tinte(QStringLiteral("IIIIIIWW"));
    EXPECT_LT(il, ir);

    const QString pfad = qdtest::fixture("label/rotlab_300dpi.png");
    auto gold = ellipse(c, QStringLiteral("QSL via Büro - 73"), false);
    gold->Schriftwinkel = 3 * kPi / 2 - 1.2;
    gold->FontColor = 0x800000;
    auto kopf = ellipse(c, QStringLiteral("DL0ABC"), true);
    // The second element uses the same ellipse but starts near the top, so both texts share one
    // picture without meeting.
    kopf->Schriftwinkel = kPi / 2 - 0.6;
    kopf->Zwischenwinkel = 0.05;
    QImage bild(Length::fromMm(70).toDevicePixels(300), Length::fromMm(50).toDevicePixels(300),
                QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        gold->Druck(p);
        kopf->Druck(p);
    }
    // With the variable set, the fresh picture replaces the stored one before the comparison, so
    // such a run compares the result with itself. The written picture needs a look before it is
    // kept.
    if (qEnvironmentVariableIsSet("QD_GOLDEN_SCHREIBEN")) {
        QDir().mkpath(QFileInfo(pfad).path());
        ASSERT_TRUE(bild.save(pfad));
    }
    QImage golden(pfad);
    ASSERT_FALSE(golden.isNull()) << pfad.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), bild.size());
    // Font rendering varies a little between systems, so a pixel counts as different above 96 grey
    // levels, and a 500th of the page may differ: about 977 pixels for 70 x 50 mm.
    int abweichend = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (std::abs(qGray(bild.pixel(x, y)) - qGray(golden.pixel(x, y))) > 96)
                ++abweichend;
    EXPECT_LE(abweichend, bild.width() * bild.height() / 500);
}

TEST(RotLab, SpacingAngleSpreadsTheCharacters)
{
    TQvBildContainer c(96, 300);
    auto eng = ellipse(c, QStringLiteral("IIIIII"), false);
    eng->Schriftwinkel = 3 * kPi / 2 - 0.3;
    auto weit = ellipse(c, QStringLiteral("IIIIII"), false);
    weit->Schriftwinkel = 3 * kPi / 2 - 0.3;
    // Six letters have five gaps, so 0.15 each adds 0.75 radians to the arc. The check asks for
    // 100 pixels, about 8.5 mm, more width than without spacing.
    weit->Zwischenwinkel = 0.15;
    // Looks at the lower half, between 8 and 62 mm across and above 43 mm, and returns the
    // distance between the outermost inked columns.
    auto spanne = [](const QImage &b) {
        int l = b.width(), r = -1;
        for (int y = b.height() / 2; y < b.height(); ++y)
            for (int x = Length::fromMm(8).toDevicePixels(300);
                 x < Length::fromMm(62).toDevicePixels(300); ++x)
                if (dunkel(b, x, y) && y < Length::fromMm(43).toDevicePixels(300)) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                }
        return r - l;
    };
    EXPECT_GT(spanne(druckeBild(c, *weit, 70, 50)), spanne(druckeBild(c, *eng, 70, 50)) + 100);
}

TEST(RotLab, DesignPictureIsInScreenPixels)
{
    TQvBildContainer c(96, 300);
    auto r = ellipse(c, QString(), false);
    r->SetLinieStyle(psSolid);
    r->setLORU(Length::fromMm(10), Length::fromMm(10), Length::fromMm(30), Length::fromMm(20));
    QImage bild(200, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        r->ZeichneBild(p);
    }
    // 10 mm to 30 mm at 96 dpi: pixels 38 to 113.
    int links = -1, rechts = -1;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 200; ++y)
            if (dunkel(bild, x, y)) {
                if (links < 0)
                    links = x;
                rechts = x;
            }
    // 10 mm are 37.8 pixels and 30 mm 113.4; the last column inside the box is then 112. One pixel
    // of slack covers rounding and line width.
    EXPECT_NEAR(links, 38, 1);
    EXPECT_NEAR(rechts, 112, 1);
}

} // namespace rotlab_test
