// The two previews of a label stock, rendered into images and probed pixel by pixel.
#include "data/oSetups.h"
#include "label/formats/LabelEtikettenEingFkt.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

namespace vorschau_test {

namespace {

const QColor kBlatt(170, 170, 170);
const QColor kUntergrund(0, 0, 160);
const QColor kLeer(10, 200, 10); // the area before anything is drawn

TLabelEtikettenMasseRec masse(double b, double h, uint8_t spalten, uint8_t zeilen, double hA,
                              double vA, double lR, double oR, int format = kBlattA4)
{
    TLabelEtikettenMasseRec m;
    m.eFormatBlatt_itemindex = format;
    m.eBreite_d = b;
    m.eHoeheADM_d = h;
    m.eAnzZeile_b = spalten;
    m.eAnzSpalte_b = zeilen;
    m.eHorizAbstand_d = hA;
    m.eVertAbstand_d = vA;
    m.eLinkerRand_d = lR;
    m.eObererRand_d = oR;
    return m;
}

QImage leer(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kLeer);
    return img;
}

QImage blatt(const TLabelEtikettenMasseRec &m, int w, int h)
{
    QImage img = leer(w, h);
    QPainter p(&img);
    TLabelEtikettenEingFkt().BlattBoxPaint(m, w, h, p, kBlatt, kUntergrund, false);
    return img;
}

QImage detail(const TLabelEtikettenMasseRec &m, int w, int h)
{
    QImage img = leer(w, h);
    QPainter p(&img);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    p.setFont(f);
    TLabelEtikettenEingFkt().EtikBoxPaint(m, w, h, p, kBlatt, false);
    return img;
}

QColor farbe(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y);
}

// Dark pixels (text, lines) inside a rectangle.
int dunkel(const QImage &img, const QRect &r)
{
    int n = 0;
    const QRect b = r.intersected(img.rect());
    for (int y = b.top(); y <= b.bottom(); ++y)
        for (int x = b.left(); x <= b.right(); ++x)
            if (img.pixelColor(x, y).lightness() < 90)
                ++n;
    return n;
}

class NachtSchema : public ::testing::Test
{
protected:
    void SetUp() override { qddata::startSetups(); }
    void TearDown() override { qddata::stopSetups(); }
};

} // namespace

TEST(StockPreviews, NoSizeOrNoSheetFormatDrawsNothing)
{
    struct Fall
    {
        const char *was;
        TLabelEtikettenMasseRec m;
    } faelle[] = {
        {"height 0", masse(7, 0, 3, 8, 7, 3.7, 0, 0.5)},
        {"width 0", masse(0, 3.7, 3, 8, 7, 3.7, 0, 0.5)},
        {"no sheet format", masse(7, 3.7, 3, 8, 7, 3.7, 0, 0.5, -1)},
        {"negative height", masse(7, -3, 3, 8, 7, 3.7, 0, 0.5)},
    };
    const QImage unberuehrt = leer(210, 297);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(blatt(f.m, 210, 297), unberuehrt);
    }
    // The detail view needs a label size, not a sheet format.
    for (const Fall &f : {faelle[0], faelle[1], faelle[3]}) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(detail(f.m, 400, 300), leer(400, 300));
    }
}

TEST(StockPreviews, ThumbnailPlacesEveryLabelOfTheSheet)
{
    // A4 at 10 pixels per centimetre: 3 x 8 labels of 7 x 3 cm, rows 3.6 cm apart.
    const QImage img = blatt(masse(7, 3, 3, 8, 7, 3.6, 0, 0.5), 210, 297);
    // Inside the first and the last label.
    EXPECT_EQ(farbe(img, 35, 20), QColor(Qt::white));
    EXPECT_EQ(farbe(img, 140 + 35, 5 + 7 * 36 + 15), QColor(Qt::white));
    // Grey outline at the first label's left edge; the gap between two rows untouched.
    EXPECT_EQ(farbe(img, 0, 20), QColor(128, 128, 128));
    EXPECT_EQ(farbe(img, 35, 38), kLeer);
    // Below the last row nothing.
    EXPECT_EQ(farbe(img, 35, 292), kLeer);
}

TEST(StockPreviews, ThumbnailTakesTheHeightAsPitchWhenThePitchIsZero)
{
    const QImage img = blatt(masse(7, 3, 1, 2, 7, 0, 1, 1), 210, 297);
    // Second row directly below the first, from 4 cm to 7 cm.
    EXPECT_EQ(farbe(img, 40, 55), QColor(Qt::white));
    EXPECT_EQ(farbe(img, 40, 75), kLeer);
}

TEST(StockPreviews, ContinuousThumbnailHasFeedHolesOnBothSides)
{
    // One label per row of 10 cm, 0.5 cm margin: an 11 cm wide sheet at 40 px per cm.
    const TLabelEtikettenMasseRec m = masse(10, 3, 1, 1, 10, 3, 0.5, 0, kBlattEndlos);
    const QImage img = blatt(m, 440, 1188);
    // First holes: 0.4 cm across, their top 0.85 cm down, 0.5 cm from either edge.
    EXPECT_EQ(farbe(img, 28, 42), kUntergrund);
    EXPECT_EQ(farbe(img, 412, 42), kUntergrund);
    // The next ones 1.25 cm further down; none between.
    EXPECT_EQ(farbe(img, 28, 92), kUntergrund);
    EXPECT_NE(farbe(img, 28, 67), kUntergrund);
}

TEST(StockPreviews, DetailViewStacksTheRowsByTheirPitch)
{
    // 400 x 300 pixels, label 4 x 2 cm with 1 cm margins: 40 pixels per centimetre; the first
    // label spans x 120..280 and y 140..220.
    struct Fall
    {
        const char *was;
        double vAbstand;
        int zweiteOben; // top of the second row
    } faelle[] = {
        {"pitch larger than the label", 3, 260},
        {"pitch below the height counts as the height", 1, 220},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        const QImage img = detail(masse(4, 2, 1, 2, 4, f.vAbstand, 1, 1), 400, 300);
        EXPECT_EQ(farbe(img, 130, 150), QColor(Qt::white)) << "first label";
        EXPECT_EQ(farbe(img, 130, f.zweiteOben + 10), QColor(Qt::white)) << "second row";
        EXPECT_EQ(farbe(img, 130, f.zweiteOben), QColor(Qt::black)) << "its top edge";
        if (f.zweiteOben > 221) {
            EXPECT_EQ(farbe(img, 130, 240), kBlatt) << "the sheet between the rows";
        }
        // The sheet begins at the margins, left of and above the label.
        EXPECT_EQ(farbe(img, 90, 135), kBlatt);
        EXPECT_EQ(farbe(img, 70, 160), kLeer);
        // Only one column.
        EXPECT_EQ(farbe(img, 300, 150), kBlatt);
    }
}

TEST(StockPreviews, NarrowLabelGetsItsCaptionsBesideIt)
{
    // 0.5 x 4 cm in 400 x 300: about 17 pixels wide, far too narrow for " Breite ".
    const QImage schmal = detail(masse(0.5, 4, 1, 1, 0.5, 4, 0.5, 0.5), 400, 300);
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        schmal.save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                    QStringLiteral("/etikettenvorschau_schmal.png"));
    const int cx = 200, cy = 180;
    const int rechts = cx + 8; // right edge of the label
    // Both captions right of the label: the width caption from cy down, the height caption
    // above it.
    EXPECT_GT(dunkel(schmal, QRect(rechts + 3, cy + 2, 60, 12)), 20);
    EXPECT_GT(dunkel(schmal, QRect(rechts + 3, cy - 14, 60, 12)), 20);

    // A wide label keeps both captions inside: nothing dark right of it at those heights.
    const QImage breit = detail(masse(6, 4, 1, 1, 6, 4, 0.5, 0.5), 400, 300);
    const int rechtsBreit = cx + 92; // 6 cm at 30.77 pixels per cm, half of it
    EXPECT_EQ(dunkel(breit, QRect(rechtsBreit + 3, cy - 14, 60, 28)), 0);
    EXPECT_GT(dunkel(breit, QRect(cx - 30, cy - 7, 60, 14)), 20);
}

TEST(StockPreviews, ContinuousDetailShowsFeedHolesAndRowsDownToTheBottom)
{
    // Label 10 x 3 cm, 0.5 cm margins, in 400 x 300: s = min(300*50/350, 400*50/1050) = 19.05.
    const TLabelEtikettenMasseRec m = masse(10, 3, 1, 1, 10, 3, 0.5, 0.5, kBlattEndlos);
    const QImage img = detail(m, 400, 300);
    // The rows go on to the bottom edge of the area.
    EXPECT_EQ(farbe(img, 200, 298), QColor(Qt::white));
    // Feed holes left of the labels in the button-face grey.
    const double s = std::min(300 * 50 / 350.0, 400 * 50 / 1050.0);
    const int links = 200 - qRound(s * 5) - qRound(s * 0.5);
    const int oben = 180 - qRound(s * 1.5);
    const int x = links + qRound(s * 0.5) + 3, y = oben + qRound(s * 0.85) + 3;
    EXPECT_EQ(farbe(img, x, y), QColor(240, 240, 240));
}

TEST_F(NachtSchema, LabelsOfTheDetailViewAreLightGreyAtNight)
{
    const TLabelEtikettenMasseRec m = masse(4, 2, 1, 1, 4, 2, 1, 1);
    EXPECT_EQ(farbe(detail(m, 400, 300), 130, 150), QColor(Qt::white));
    oSetups->getLayout()->FarbschemaIntern = eFarbschemaNachtVX7;
    EXPECT_EQ(farbe(detail(m, 400, 300), 130, 150), QColor(221, 221, 221));
}

} // namespace vorschau_test
