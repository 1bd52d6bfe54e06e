/*
 * Checks how label sheets and label previews are drawn, mostly by painting into an image and
 * reading single pixels back. The images are first filled with a marker colour, so a pixel that
 * still has it was not painted. For sheets, stock writes a catalogue entry and returns its key,
 * the drawing looks the measurements up by that key, and the tests work out the same positions
 * from centimetres and the scale. Further cases check the size and place of the preview panel, the
 * drawing of a stored design, and the preview in the text dialog. The last one tests the placing
 * of a sheet on its underlay by numbers alone.
 */
#include "entwurf_fixture.h"

#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/LabelVorschau.h"
#include "label/elements/QvDEtik.h"
#include "print/LabelDialogTextAbfrage.h"
#include "ui/qvPanel.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace labelvorschau_test {

using namespace qdlabel;

namespace {

// Adds catalogue entries and a rounding helper to the design fixture.
class LabelVorschauTest : public qdtest::EntwurfTest
{
protected:
    // A catalogue stock; measurements in cm.
    static QString stock(const QString &n, double b, double h, uint8_t spalten, uint8_t zeilen,
                         double hAbst, double vAbst, uint8_t format, double lRand, double oRand)
    {
        TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(QStringLiteral("Test"));
        t.SetName(n);
        t.SetBreite(b);
        t.SetHoehe(h);
        t.SetAnzHoriz(spalten);
        t.SetAnzVert(zeilen);
        t.SethAbstand(hAbst);
        t.SetvAbstand(vAbst);
        t.SetFormatBlatt(format);
        t.SetlRand(lRand);
        t.SetoRand(oRand);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a string.
        EXPECT_TRUE(t.Add());
        // The key is the group filled up to ten characters, here "Test" and six blanks, followed
        // by the name.
        return QStringLiteral("Test      ") + n;
    }
    // Rounds halves to the even neighbour in the default rounding mode, so 21.5 gives 22 but 20.5
    // gives 20.
    static int rnd(double v) { return int(std::nearbyint(v)); }
};

// Marker for unpainted ground; the drawing uses grey for outlines and the fold, and white for the
// label face.
const QRgb kHinten = qRgb(0, 0, 200);
const QRgb kGrau = qRgb(128, 128, 128);
const QRgb kWeiss = qRgb(255, 255, 255);

TEST_F(LabelVorschauTest, A4SheetOfThreeByEightShowsEveryFaceAtItsPitch)
{
    // 6.6 and 3.6 are distances from one face's start to the next, not gaps: with faces of 6.3 x
    // 3.5 the gaps are 0.3 and 0.1 cm, that is 6 and 2 pixels at this scale.
    const QString key =
        stock(QStringLiteral("A4 3x8"), 6.3, 3.5, 3, 8, 6.6, 3.6, kBlattA4, 0.75, 0.9);
    // 21 x 29.7 cm at 20 pixels per cm.
    QImage bild(420, 594, QImage::Format_RGB32);
    bild.fill(kHinten);
    {
        // The block ends the painter before the pixels are read.
        QPainter p(&bild);
        ASSERT_TRUE(ZeichneEtikettenblattOderEMailAufPaintbox(p, bild.size(), key, 0, {}));
    }
    const double s = 420 / 21.0; // 20 pixels per cm
    int flaechen = 0;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 8; ++r) {
            // The first face runs from x 15 to 141 and from y 18 to 88. The far edges are
            // exclusive, so the outline is at x2 - 1 and y2 - 1. The next row starts at y 90,
            // which makes y2 + 1 = 89 the last free pixel between the two.
            const int x1 = rnd(s * (0.75 + (c - 1) * 6.6)), y1 = rnd(s * (0.9 + (r - 1) * 3.6));
            const int x2 = rnd(s * (0.75 + (c - 1) * 6.6 + 6.3));
            const int y2 = rnd(s * (0.9 + (r - 1) * 3.6 + 3.5));
            const int ym = (y1 + y2) / 2, xm = (x1 + x2) / 2;
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(c).arg(r).toStdString());
            EXPECT_EQ(bild.pixel(xm, ym), kWeiss);
            EXPECT_EQ(bild.pixel(x1, ym), kGrau);
            EXPECT_EQ(bild.pixel(x2 - 1, ym), kGrau);
            EXPECT_EQ(bild.pixel(xm, y1), kGrau);
            EXPECT_EQ(bild.pixel(xm, y2 - 1), kGrau);
            EXPECT_EQ(bild.pixel(x2 + 1, ym), kHinten);
            EXPECT_EQ(bild.pixel(xm, y2 + 1), kHinten);
            flaechen += bild.pixel(xm, ym) == kWeiss;
        }
    EXPECT_EQ(flaechen, 24);
    // Nothing is drawn left of the first column.
    EXPECT_EQ(bild.pixel(10, 100), kHinten);

    QImage nacht(420, 594, QImage::Format_RGB32);
    nacht.fill(kHinten);
    QPainter p(&nacht);
    TBlattZeichnung z;
    z.nacht = true;
    ZeichneEtikettenblattOderEMailAufPaintbox(p, nacht.size(), key, 0, z);
    // (78, 53) is the middle of the first face, from x 15 to 141 and y 18 to 88; at night it is
    // light grey instead of white.
    EXPECT_EQ(nacht.pixel(78, 53), qRgb(221, 221, 221));
}

// Each face shows the print list line of its page, row by row: on page 1 of a sheet of two
// columns and five rows the first face shows line 10 (the eleventh).
TEST_F(LabelVorschauTest, FacesShowThePrintListLinesOfTheirPageRowByRow)
{
    const QString key =
        stock(QStringLiteral("A4 2x5"), 9.5, 5.5, 2, 5, 10, 5.7, kBlattA4, 0.5, 0.5);
    QImage bild(420, 594, QImage::Format_RGB32);
    bild.fill(kHinten);
    QPainter p(&bild);
    TBlattZeichnung z;
    // Pages count from 0, so page 1 starts after the ten faces of the first page.
    z.seite = 1;
    std::vector<int32_t> gefragt;
    // Stands in for the label images: the red part of the colour is the line number, so a pixel of
    // the sheet tells which line was drawn there.
    z.vorschau = [&gefragt](int32_t n, QSize groesse) {
        gefragt.push_back(n);
        QImage b(groesse, QImage::Format_RGB32);
        b.fill(qRgb(n, 0, 0));
        return b;
    };
    ASSERT_TRUE(ZeichneEtikettenblattOderEMailAufPaintbox(p, bild.size(), key, 0, z));
    p.end();
    // One request for each face, 2 x 5.
    ASSERT_EQ(gefragt.size(), 10u);
    const double s = 420 / 21.0;
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 5; ++r) {
            // The middle of a face: margin, pitch times index, then half of 9.5 or 5.5.
            const int xm = rnd(s * (0.5 + c * 10 + 4.75)), ym = rnd(s * (0.5 + r * 5.7 + 2.75));
            // For the third row and second column, r = 2 and c = 1, the line is 10 + 4 + 1 = 15.
            EXPECT_EQ(bild.pixel(xm, ym), qRgb(10 + r * 2 + c, 0, 0)) << c << "/" << r;
        }
}

TEST_F(LabelVorschauTest, EMailPicturesContinuousPaperAndUnknownStocks)
{
    // Two pictures side by side are 280 mm wide, so one pixel is one millimetre here.
    QImage bild(280, 200, QImage::Format_RGB32);
    bild.fill(kHinten);
    {
        QPainter p(&bild);
        ASSERT_TRUE(ZeichneEtikettenblattOderEMailAufPaintbox(p, bild.size(), QString(),
                                                              kEMailZweiBilder, {}));
    }
    // Rectangles (0, 0, 139, 90) and (141, 0, 280, 90): a gap of two pixels at 139 and 140.
    EXPECT_EQ(bild.pixel(0, 40), kGrau);
    // 138 and 141 are the outline pixels on either side of the gap; 139 and 140 must keep the
    // marker colour.
    EXPECT_EQ(bild.pixel(138, 40), kGrau);
    EXPECT_EQ(bild.pixel(139, 40), kHinten);
    EXPECT_EQ(bild.pixel(140, 40), kHinten);
    EXPECT_EQ(bild.pixel(141, 40), kGrau);
    EXPECT_EQ(bild.pixel(279, 40), kGrau);
    EXPECT_EQ(bild.pixel(70, 40), kWeiss);

    // Continuous paper at 20 pixels per cm: holes of 8 pixels 10 from both edges, from y 17
    // every 25 pixels.
    const QString endlos =
        stock(QStringLiteral("Endlos"), 8, 3.5, 2, 1, 9, 4, kBlattEndlos, 0.5, 0);
    TEtikKarteInfo info{};
    ASSERT_EQ(oLabelFkt->GetEtikKarteInfo(nullptr, info, endlos, QString(), 0), kEtikKarteGefunden);
    // The paper width comes from the catalogue lookup, so the image has exactly the 20 pixels per
    // cm on which the hole positions rest.
    const int w = rnd(info.BlattBreite * 20);
    QImage e(w, 100, QImage::Format_RGB32);
    e.fill(kHinten);
    {
        QPainter p(&e);
        TBlattZeichnung z;
        // The holes show the colour of the underlay. Red occurs nowhere else in this image, so a
        // red pixel is a hole.
        z.untergrund = QColor(Qt::red);
        ASSERT_TRUE(ZeichneEtikettenblattOderEMailAufPaintbox(p, e.size(), endlos, 0, z));
    }
    for (int y : {17, 42, 67, 92}) {
        // 14 is the middle of a hole: 10 from the edge plus half of 8. Two pixels above its top
        // there must be paper again.
        EXPECT_EQ(e.pixel(14, y + 4), qRgb(255, 0, 0)) << y;
        EXPECT_EQ(e.pixel(w - 14, y + 4), qRgb(255, 0, 0)) << y;
        EXPECT_NE(e.pixel(14, y - 2), qRgb(255, 0, 0)) << y;
    }

    QImage leer(100, 100, QImage::Format_RGB32);
    leer.fill(kHinten);
    QPainter p(&leer);
    // The key has the right form but no entry. The call must report that and leave the image
    // unpainted.
    EXPECT_FALSE(ZeichneEtikettenblattOderEMailAufPaintbox(
        p, leer.size(), QStringLiteral("Test      Fehlt"), 0, {}));
    EXPECT_EQ(leer.pixel(0, 0), kHinten);
}

TEST_F(LabelVorschauTest, PreviewPanelFitsAndNeverExceedsTheRealSize)
{
    TVorschauGroesse g;
    // 140 x 90 mm at 96 dpi are 140 / 25.4 * 96 = 529 and 340 pixels. The space of 800 x 800 would
    // allow more, but the real size is the limit.
    ASSERT_TRUE(ResizeUndZeichne_LabelvorschaupanelUndUntergrund(
        nullptr, QString(), QString(), kEMailRueckseite, 0, 0, 800, 800, 96, QSize(), g));
    EXPECT_EQ(g.untergrund, QSize(529, 340));
    EXPECT_EQ(g.panel.size(), QSize(529, 340));
    EXPECT_TRUE(g.falz.isEmpty());

    // A small space: the width limits; the panel is centred; a two-picture label gets a fold.
    ASSERT_TRUE(ResizeUndZeichne_LabelvorschaupanelUndUntergrund(
        nullptr, QString(), QString(), kEMailZweiBilder, 0, 0, 280, 200, 96, QSize(), g));
    EXPECT_EQ(g.untergrund, QSize(280, 90));
    EXPECT_EQ(g.panel, QRect(0, 0, 280, 90));
    EXPECT_DOUBLE_EQ(g.dpix, 1.0);
    // Three pixels wide, from 139 to 141, around the middle at 140.
    EXPECT_EQ(g.falz, QRect(139, 0, 3, 90));

    // Without a format the given size; kept underlay, panel centred in it.
    ASSERT_TRUE(ResizeUndZeichne_LabelvorschaupanelUndUntergrund(
        nullptr, QString(), QString(), 0, 5, 10, 0, 0, 96, QSize(300, 300), g));
    EXPECT_EQ(g.panel, QRect(0, 75, 300, 150));
    // Kept to show that a failed call does not overwrite the panel found before.
    TVorschauGroesse vorher = g;
    EXPECT_FALSE(ResizeUndZeichne_LabelvorschaupanelUndUntergrund(
        nullptr, QStringLiteral("Test      Fehlt"), QString(), 0, 5, 10, 0, 0, 96, QSize(300, 300),
        g));
    EXPECT_EQ(g.panel, vorher.panel);
}

TEST_F(LabelVorschauTest, DrawLabelDrawsTheDesignAndLeavesThePanelEmpty)
{
    label->setEMailTyp(kEMailZweiBilder);
    auto *r = neu<TqvRect>(panel, 10, 10, 50, 40);
    r->Brush.Style = bsSolid;
    // The colour value has red in its lowest byte, the reverse of the usual RGB notation.
    r->Brush.Color = 0x0000FF; // red
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *label));
    panel.Elemente.Clear();

    TQvLabelPanel daumen;
    // Values that fit no label, so that a size left behind by DrawLabel would show up below.
    daumen.Width = 7;
    daumen.Height = 8;
    daumen.dpix = 3;
    QImage bild;
    QRect ort;
    // The 280 x 90 image is centred in the 300 x 300 area: (300 - 280) / 2 = 10 and (300 - 90) / 2
    // = 105.
    ASSERT_TRUE(LabelBlattFkt().DrawLabel(daumen, QSize(280, 200), bild, ort, QRect(0, 0, 300, 300),
                                          nullptr, *label, 96));
    EXPECT_EQ(bild.size(), QSize(280, 90));
    EXPECT_EQ(ort, QRect(10, 105, 280, 90));
    // The middle of the rectangle that runs from 10 to 50 and from 10 to 40 mm.
    EXPECT_EQ(bild.pixel(30, 25), qRgb(255, 0, 0)); // 1 pixel per mm
    EXPECT_EQ(bild.pixel(140, 45), kGrau);          // the fold
    EXPECT_EQ(bild.pixel(200, 45), kWeiss);
    EXPECT_EQ(daumen.Elemente.Count(), 0);
    EXPECT_EQ(daumen.Width, 7);
    EXPECT_EQ(daumen.Height, 8);

    label->setEMailTyp(kEMailRueckseite);
    // Stores the new type in the label's row before it is drawn again.
    ASSERT_TRUE(label->Change(eDBChangeStd));
    ASSERT_TRUE(LabelBlattFkt().DrawLabel(daumen, QSize(140, 200), bild, ort, QRect(), nullptr,
                                          *label, 96));
    // The middle of a single picture is white, as it has no fold.
    EXPECT_EQ(bild.pixel(70, 45), kWeiss);

    label->setEMailTyp(0);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    // A QImage copy shares its data until one side is written to, so alt keeps the old picture
    // even if bild were painted over.
    QImage alt = bild;
    EXPECT_FALSE(LabelBlattFkt().DrawLabel(daumen, QSize(140, 200), bild, ort, QRect(), nullptr,
                                           *label, 96));
    EXPECT_EQ(bild, alt);
}

} // namespace

} // namespace labelvorschau_test

namespace labelvorschau_test {

using namespace qdlabel;

namespace {

// Adds nothing to the base; it only gives the dialog tests a suite name of their own.
class TextAbfrageVorschauTest : public LabelVorschauTest
{
};

TEST_F(TextAbfrageVorschauTest, CellTakesTheLabelFormatAndShowsTheDesign)
{
    // With the stock removed, the e-mail type alone sets the label's size.
    label->set_Karte(QString());
    label->setEMailTyp(kEMailRueckseite); // 14 x 9 cm
    ASSERT_TRUE(label->Change(eDBChangeStd));
    neu<TqvRect>(panel, 10, 10, 50, 40);
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *label));

    // The loader is a replaceable hook, so the test makes sure it is set before calling it.
    ASSERT_TRUE(LabelVorschauLader());
    QWidget untergrund;
    untergrund.resize(353, 217);
    TQvDEtik zelle(nullptr, label.get());
    LabelVorschauLader()(zelle, &untergrund, label.get());
    EXPECT_DOUBLE_EQ(zelle.Widthmm.mm(), 140);
    EXPECT_DOUBLE_EQ(zelle.Heightmm.mm(), 90);
    EXPECT_GT(zelle.DPix, 0);
    // The cell has to fit the underlay in both directions; the exact scale is left open.
    EXPECT_LE(zelle.PixWidth(), 353);
    EXPECT_LE(zelle.PixHeight(), 217);
    EXPECT_EQ(zelle.Elemente.Count(), 1);
    zelle.Elemente.Clear();
}

TEST_F(TextAbfrageVorschauTest, DialogShowsTheDesignOnItsUnderlay)
{
    label->set_Karte(QString());
    label->setEMailTyp(kEMailRueckseite); // 14 x 9 cm
    ASSERT_TRUE(label->Change(eDBChangeStd));
    // Placed off the label's centre, so that a shifted or wrongly scaled drawing misses the points
    // checked below.
    auto *r = neu<TqvRect>(panel, 70, 45, 130, 85);
    r->SetBrushColor(0x0000FF); // red
    r->SetBrushStyle(bsSolid);
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *label));

    TLabelDialogTextAbfrageCtrl ctrl;
    ctrl.Init(nullptr, "x", label.get());
    TLabelDialogTextAbfrageForm form(nullptr, ctrl);
    form.DatenInForm(TLabelDialogTextAbfrageCtrlRec{"x"});
    ASSERT_EQ(form.LabelBlatt->Elemente.Count(), 1);
    // Grabs the underlay together with its child widgets, so the image shows the label as it lies
    // on it, in the underlay's coordinates.
    const QImage bild = form.Labeluntergrund->grab().toImage();
    const TQvDEtik &z = *form.LabelBlatt;
    // The label is white, the rectangle red at its place on the label.
    const auto px = [&](double xmm, double ymm) {
        // Turns millimetres on the label into pixels of the underlay: the label's own offset plus
        // the distance times its scale.
        return bild.pixel(z.PixLeft() + int(xmm * z.DPix), z.PixTop() + int(ymm * z.DPix));
    };
    // (100, 65) is the middle of the rectangle, (20, 20) lies outside it.
    EXPECT_EQ(px(100, 65), qRgb(255, 0, 0));
    EXPECT_EQ(px(20, 20), kWeiss);
    form.LabelBlatt->Elemente.Clear();
}

} // namespace

} // namespace labelvorschau_test

namespace labelvorschau_test {

// A sheet or card takes at most 90 % of its underlay, centred across, 5 % from the top.
TEST(BlattImUntergrundTest, NinetyPercentCentredAcrossFivePercentFromTheTop)
{
    const struct
    {
        double bb, bh;
        QSize untergrund;
        // With a border the panel gets one pixel more on each side, so 255 x 360 becomes 257 x 362
        // and the sheet starts at (1, 1) inside it. Without one, panel and box have the same size.
        bool rand;
        QRect panel, box;
    } faelle[] = {
        // A4 in 300 x 400: g = 12.12 px/cm, the sheet 255 x 360 inside a panel one pixel wider.
        {21, 29.7, {300, 400}, true, {22, 20, 257, 362}, {1, 1, 255, 360}},
        // A card of 14 x 9 cm in 300 x 200: the width limits, g = 19.29 px/cm.
        {14, 9, {300, 200}, false, {15, 10, 270, 174}, {0, 0, 270, 174}},
    };
    for (const auto &f : faelle) {
        TEtikKarteInfo info{};
        info.BlattBreite = f.bb;
        info.BlattHoehe = f.bh;
        TBlattImUntergrund r;
        // For A4, 90 % of the underlay is 270 x 360. 270 / 21 = 12.86 and 360 / 29.7 = 12.12, and
        // the smaller scale is used so that both sides fit. The top is 5 % of 400 = 20.
        ASSERT_TRUE(BlattImUntergrund(info, f.untergrund, f.rand, r)) << f.bb;
        EXPECT_EQ(r.panel, f.panel) << f.bb;
        EXPECT_EQ(r.box, f.box) << f.bb;
    }
    // Sheet measurements of zero give no scale, so the call must fail.
    TEtikKarteInfo ohne{};
    TBlattImUntergrund r;
    EXPECT_FALSE(BlattImUntergrund(ohne, QSize(300, 400), true, r));
}

} // namespace labelvorschau_test
