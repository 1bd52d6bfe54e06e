/*
 * Checks text elements by building them on test containers, acting on them and comparing corners
 * in millimetres, record indexes or painted pixels with expected values. Measuring cases use a
 * MessCanvas font at 10 pixels per millimetre, so a measured width divided by 10 is the expected
 * box width. Painting cases go through druckeBild, which prints at 300 dpi into a white image
 * whose dark pixels are counted or compared. Record cases go through ladeZurueck, which saves and
 * loads one element. Elements hold a plain pointer to their container, so the tests declare the
 * container first.
 */
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvTextfeld.h"
#include "label/elements/TestContainer.h"

#include "support/scratch.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>

namespace textlabel_test {

using namespace qdlabel;
using qdtest::TestContainer;

namespace {

constexpr double kPi = std::numbers::pi;

// Zeroed before use, so bytes that a Save does not write read back as 0 and a test never depends
// on leftover memory.
std::unique_ptr<TLabelBlock> leererBlock()
{
    auto b = std::make_unique<TLabelBlock>();
    b->fill(0);
    return b;
}

// Takes the four edges in the order left, top, right, bottom, not a width and height: (10, 5, 30,
// 10) is a box 20 mm wide and 5 mm high. SetTopHeightLeftWidth runs last because the edges have to
// be in place before it.
void setzeKasten(TQvLabel &t, double l, double o, double r, double u)
{
    t.SetzeKasten(Length::fromMm(l), Length::fromMm(o), Length::fromMm(r), Length::fromMm(u));
    t.SetTopHeightLeftWidth();
}

// A sheet with the current font and pen of the designer.
class Blatt : public TestContainer
{
public:
    // Returns values that the caret test expects again on a new element: the font name, and 5 mm
    // as the font height.
    bool AktSchrift(QString &name, double &hoehe) const override
    {
        name = QStringLiteral("Courier New");
        hoehe = 5;
        return true;
    }
    // The pen colour is the value that a new text is expected to take as its FontColor.
    bool AktStift(TQvPen &pen, TQvBrush &brush, double &linie) const override
    {
        pen.Color = 0x0000C0;
        brush.Style = bsClear;
        linie = 0.1;
        return true;
    }
};

// Saves twice from index 1: the first pass, with the flag true, yields the end index, and the
// second writes the bytes, so both must agree. Loading starts at 2, behind the tag character at
// index 1, takes idx - 1 as the last valid index and must stop exactly at idx. The optional laenge
// receives the record length, which is idx - 1 because counting starts at 1. The returned element
// refers to c, so c must outlive it.
std::unique_ptr<TQvLabel> ladeZurueck(TQvLabel &t, TQvContainer &c, int32_t *laenge = nullptr)
{
    auto block = leererBlock();
    int32_t gemessen = 1;
    t.Save(*block, gemessen, true);
    int32_t idx = 1;
    t.Save(*block, idx, false);
    EXPECT_EQ(idx, gemessen);
    if (laenge)
        *laenge = idx - 1;
    auto neu = std::make_unique<TQvLabel>(&c, -1000, -1000);
    int32_t lese = 2;
    EXPECT_TRUE(neu->Load(*block, lese, idx - 1, nullptr, nullptr));
    EXPECT_EQ(lese, idx);
    return neu;
}

// Operator 0 with a field number is enough here, because the evaluation test replaces the
// condition check and looks at Feld() alone.
TMaskenOptionRec bedingung(uint8_t feld)
{
    TMaskenOptionRec r;
    r.setOperator(0);
    r.setFeld(feld);
    return r;
}

// Grey below 128 counts as dark, which leaves out the paler edge pixels of smoothed letters. The
// point must lie inside the image.
bool dunkel(const QImage &b, int x, int y)
{
    return qGray(b.pixel(x, y)) < 128;
}

int dunkleZahl(const QImage &b)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += dunkel(b, x, y);
    return n;
}

// Sizes the image from millimetres at 300 dpi, so 40 by 12 mm gives 472 by 142 pixels. Elements
// are painted in the order given, later ones over earlier ones, and stay owned by the caller.
QImage druckeBild(TQvBildContainer &c, std::vector<TQvShape *> elemente, double breiteMm,
                  double hoeheMm)
{
    QImage bild(Length::fromMm(breiteMm).toDevicePixels(300),
                Length::fromMm(hoeheMm).toDevicePixels(300), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    for (TQvShape *e : elemente)
        e->Druck(p);
    // Ended before the image is handed out, so no painter is still active on it when the caller
    // reads or compares pixels.
    p.end();
    return bild;
}

} // namespace

// The constructor takes pixels: at 10 pixels per millimetre the point (100, 50) becomes left 10 mm
// and top 5 mm. The box then has the measured size of "|" in the sheet font, whose 5 mm are 50
// pixels.
TEST(Text, NewTextIsACaretInTheSheetFont)
{
    Blatt blatt;
    TQvLabel t(&blatt, 100, 50);
    EXPECT_FALSE(t.beimladen);
    EXPECT_EQ(t.Caption, "|");
    EXPECT_EQ(t.Fontname, "Courier New");
    EXPECT_DOUBLE_EQ(t.Fontheight, 5);
    EXPECT_EQ(t.FontColor, 0x0000C0u);
    EXPECT_DOUBLE_EQ(t.Links().mm(), 10);
    EXPECT_DOUBLE_EQ(t.Oben().mm(), 5);
    MessCanvas m;
    m.c().Font = DrehFontHandle(SchriftVon("Courier New", 0, 0), 0, 50);
    EXPECT_NEAR(t.Rechts().mm() - t.Links().mm(), m.c().TextWidth("|") / 10.0, 1e-9);
    EXPECT_NEAR(t.Unten().mm() - t.Oben().mm(), m.c().TextHeight("|") / 10.0, 1e-9);
    EXPECT_EQ(t.Width(), roundHalfEven(m.c().TextWidth("|") * 1.1)); // 10 % wider control
    EXPECT_EQ(t.TextWinkel(), 0);
    EXPECT_FALSE(t.IstGedreht());
}

// QFont::family() returns the name that was asked for, while QFontInfo reports the face that was
// really found. The test needs both: the stored name has to survive, and the face has to be the
// Liberation one, which must therefore be available where the test runs.
TEST(Text, FontsAreAskedByStoredNameAndGetTheMetricCompatibleFaces)
{
    const struct
    {
        const char *name;
        const char *familie;
    } faelle[] = {
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
    };
    MessCanvas m;
    for (const auto &f : faelle) {
        m.c().Font = DrehFontHandle(SchriftVon(f.name, fsBold | fsStrikeOut, 0), 900, 40);
        const QFont q = m.c().qFont();
        EXPECT_EQ(q.family(), f.name);
        EXPECT_EQ(QFontInfo(q).family(), f.familie) << f.name;
        EXPECT_TRUE(q.bold());
        EXPECT_FALSE(q.strikeOut()); // turned fonts are never struck out
        EXPECT_EQ(m.c().Font.Escapement, 900);
        EXPECT_NEAR(m.c().TextHeight("X"), 40, 1);
    }
    m.c().Font = DrehFontHandle(SchriftVon("Courier New", 0, 0), 0, 40);
    // Four narrow and four wide letters measure the same only in a fixed-pitch face, so this fails
    // if Courier New falls back to a proportional font.
    EXPECT_EQ(m.c().TextWidth("iiii"), m.c().TextWidth("WWWW"));
}

// An edge pushed past its opposite stops 1e-6 mm before it, so width and height stay above zero
// and later scaling can still divide by them. Left moved to 35 with right at 30 ends at 29.999999.
TEST(Text, EdgeMovesScaleTheCornersAndStopShortOfTheOppositeEdge)
{
    TestContainer blatt;
    const struct
    {
        const char *fall;
        void (*bewege)(TQvLabel &);
        double L, O, R, U;
    } faelle[] = {
        {"left past right", [](TQvLabel &t) { t.SetLinks(Length::fromMm(35)); }, 30 - 1e-6, 5, 30,
         10},
        {"right past left", [](TQvLabel &t) { t.SetRechts(Length::fromMm(2)); }, 10, 5, 10 + 1e-6,
         10},
        {"top past bottom", [](TQvLabel &t) { t.SetOben(Length::fromMm(12)); }, 10, 10 - 1e-6, 30,
         10},
        {"bottom past top", [](TQvLabel &t) { t.SetUnten(Length::fromMm(1)); }, 10, 5, 30,
         5 + 1e-6},
        {"left outwards", [](TQvLabel &t) { t.SetLinks(Length::fromMm(4)); }, 4, 5, 30, 10},
        {"bottom outwards", [](TQvLabel &t) { t.SetUnten(Length::fromMm(15)); }, 10, 5, 30, 15},
    };
    // The tolerance of 1e-9 is a thousand times finer than the gap of 1e-6, so a box that
    // collapsed to zero width would be noticed.
    for (const auto &f : faelle) {
        TQvLabel t(&blatt, -1000, -1000);
        setzeKasten(t, 10, 5, 30, 10);
        f.bewege(t);
        EXPECT_NEAR(t.Links().mm(), f.L, 1e-9) << f.fall;
        EXPECT_NEAR(t.Oben().mm(), f.O, 1e-9) << f.fall;
        EXPECT_NEAR(t.Rechts().mm(), f.R, 1e-9) << f.fall;
        EXPECT_NEAR(t.Unten().mm(), f.U, 1e-9) << f.fall;
        EXPECT_GT(t.Rechts().mm(), t.Links().mm()) << f.fall;
        EXPECT_GT(t.Unten().mm(), t.Oben().mm()) << f.fall;
    }
    // A new element with all corners at 0 spans from the shift itself.
    TQvLabel neu(&blatt, -1000, -1000);
    // With no width there is nothing to scale, so the moved edge lands exactly on the target and
    // the opposite one is set 1e-6 mm away. P1 and P4 form the left side and P2 the right; after
    // SetUnten, P3 is on the bottom edge and P1 on the top.
    neu.SetLinks(Length::fromMm(7));
    EXPECT_EQ(neu.qvrP1x.mm(), 7);
    EXPECT_EQ(neu.qvrP4x.mm(), 7);
    EXPECT_EQ(neu.qvrP2x.mm(), 7 + 1e-6);
    neu.SetUnten(Length::fromMm(3));
    EXPECT_EQ(neu.qvrP3y.mm(), 3);
    EXPECT_EQ(neu.qvrP1y.mm(), 3 - 1e-6);
    // A turned box scales each corner between the edges.
    TQvLabel g(&blatt, -1000, -1000);
    setzeKasten(g, 10, 10, 30, 20);
    g.SetWinkel(kPi / 6);
    // A corner at x moves by the shift times (x - l) / (r - l): the left edge stays, the right
    // edge takes the whole shift, and a corner halfway between would take half. The old values
    // must be read before SetRechts changes them.
    const double x2 = g.qvrP2x.mm(), l = g.Links().mm(), r = g.Rechts().mm();
    g.SetRechts(Length::fromMm(r + 10));
    EXPECT_NEAR(g.qvrP2x.mm(), x2 + 10 * (x2 - l) / (r - l), 1e-9);
    EXPECT_NEAR(g.Links().mm(), l, 1e-9);
}

// Positive angles turn clockwise on the page, where y grows downwards, while Escapement counts
// tenths of a degree the other way round. A quarter turn therefore gives 3600 - 900 = 2700. P1
// starts at (-10, -5) from the centre (20, 15) and goes to (5, -10), which is the point (25, 5). A
// half turn does not count as turned, since width and height keep their axes.
TEST(Text, TurningMovesTheCornersAndTheEscapement)
{
    TestContainer blatt;
    const struct
    {
        double winkel;
        int32_t escapement;
        bool gedreht;
        double p1x, p1y; // P1 after the turn of the box (10,10)-(30,20)
    } faelle[] = {
        {0, 0, false, 10, 10},
        {kPi / 2, 2700, true, 25, 5},
        {-kPi / 2, 900, true, 15, 25},
        {kPi / 4, 3150, true, 20 - std::hypot(10, 5) * std::cos(std::atan(0.5) + kPi / 4),
         15 - std::hypot(10, 5) * std::sin(std::atan(0.5) + kPi / 4)},
        {kPi, 1800, false, 30, 20},
    };
    for (const auto &f : faelle) {
        TQvLabel t(&blatt, -1000, -1000);
        setzeKasten(t, 10, 10, 30, 20);
        t.SetWinkel(f.winkel);
        EXPECT_NEAR(t.qvrP1x.mm(), f.p1x, 1e-9) << f.winkel;
        EXPECT_NEAR(t.qvrP1y.mm(), f.p1y, 1e-9) << f.winkel;
        EXPECT_EQ(t.Escapement(), f.escapement) << f.winkel;
        EXPECT_EQ(t.IstGedreht(), f.gedreht) << f.winkel;
        EXPECT_DOUBLE_EQ(t.FWinkel, f.winkel);
        // The centre stays.
        EXPECT_NEAR((t.Links().mm() + t.Rechts().mm()) / 2, 20, 1e-9) << f.winkel;
        EXPECT_NEAR((t.Oben().mm() + t.Unten().mm()) / 2, 15, 1e-9) << f.winkel;
    }
}

// Tags of the grips a selected element of that kind gets after the turn.
template <class T>
std::set<int32_t> griffeNachDrehung(TestContainer &blatt, double winkel)
{
    // T must offer Caption, Ecken and the box calls, so the same steps serve both labels and text
    // fields. The element is turned before it is selected, because the grips of interest are those
    // made for an element that is already turned.
    T t(&blatt, -1000, -1000);
    t.Caption = QStringLiteral("ABC");
    setzeKasten(t, 10, 10, 30, 20);
    t.SetWinkel(winkel);
    t.SetMarkiert(true);
    // Held as a set, so the comparison ignores the order in which the grips were created.
    std::set<int32_t> tags;
    for (const auto &e : t.Ecken)
        tags.insert(e->Tag);
    return tags;
}

TEST(Text, ATurnedTextLosesItsSizeGripsButATextFieldKeepsThem)
{
    TestContainer blatt;
    // The full set holds twelve tags. After a quarter turn a label keeps 11 to 14 and loses 1 to
    // 8, while the text field still has all twelve.
    const std::set<int32_t> alle = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14};
    EXPECT_EQ(griffeNachDrehung<TQvLabel>(blatt, 0), alle);
    EXPECT_EQ(griffeNachDrehung<TQvLabel>(blatt, kPi / 2), (std::set<int32_t>{11, 12, 13, 14}));
    EXPECT_EQ(griffeNachDrehung<TqvTextfeld>(blatt, kPi / 2), alle);
}

// The box starts at 1 by 1 mm, so any matching size must come from the text and not from the old
// box.
TEST(Text, FittingFollowsTheTextAndItsTurn)
{
    TestContainer blatt;
    TQvLabel t(&blatt, -1000, -1000);
    setzeKasten(t, 10, 10, 11, 11);
    t.Fontname = QStringLiteral("Arial");
    t.Caption = QStringLiteral("DL1ABC");
    t.Fontheight = 4; // 40 screen pixels
    MessCanvas m;
    m.c().Font = DrehFontHandle(SchriftVon("Arial", 0, 0), 0, 40);
    const int32_t tw = m.c().TextWidth("DL1ABC"), th = m.c().TextHeight("DL1ABC");
    t.AnpassungCaption();
    EXPECT_NEAR(t.Rechts().mm() - t.Links().mm(), tw / 10.0, 1e-9);
    EXPECT_NEAR(t.Unten().mm() - t.Oben().mm(), th / 10.0, 1e-9);
    // Spacing is added for all six characters, the last one included: 6 times 1 mm is 60 pixels on
    // top of the text width. Assigning the field does not refit the box, hence the explicit call.
    t.Zeichenabstand = 1; // 10 pixels per character
    t.AnpassungCaption();
    EXPECT_NEAR(t.Rechts().mm() - t.Links().mm(), (tw + 60) / 10.0, 1e-9);
    t.Zeichenabstand = 0;
    t.SetWinkel(kPi / 2);
    t.AnpassungCaption();
    // After a quarter turn the box is as wide as the text is high and as high as the text is wide.
    // The looser 1e-6 leaves room for the sine and cosine of the turn.
    EXPECT_NEAR(t.Rechts().mm() - t.Links().mm(), th / 10.0, 1e-6);
    EXPECT_NEAR(t.Unten().mm() - t.Oben().mm(), tw / 10.0, 1e-6);
    // A font change fits again and clears the width.
    t.Fontwidth = 3;
    t.SetFontHeight(2);
    EXPECT_EQ(t.Fontwidth, 0);
    // The text is still turned, so the box width follows the letter height. The measuring font is
    // 40 pixels high and the new one 20, so its height is halved and then divided by 10. The 0.15
    // mm allow for one and a half pixels of rounding between the two sizes.
    EXPECT_NEAR(t.Rechts().mm() - t.Links().mm(), m.c().TextHeight("X") / 20.0, 0.15);
}

// The font height is taken from the box height, and the font width is the box width less one
// spacing per character, divided by the number of characters. Both the 20 mm box without spacing
// and the 24 mm box with 1 mm spacing give 5 mm for "ABCD".
TEST(Text, FontSizeFromTheBoxEndsOnAnOverWideText)
{
    TestContainer blatt;
    TQvLabel t(&blatt, -1000, -1000);
    t.Caption = QStringLiteral("ABCD");
    setzeKasten(t, 0, 0, 20, 6);
    t.BerechneFontSize();
    EXPECT_DOUBLE_EQ(t.Fontheight, 6);
    EXPECT_DOUBLE_EQ(t.Fontwidth, 5); // the text fits: 20 mm / 4
    EXPECT_DOUBLE_EQ(t.altFBreite, 20);
    t.Zeichenabstand = 1;
    setzeKasten(t, 0, 0, 24, 6);
    t.BerechneFontSize();
    EXPECT_DOUBLE_EQ(t.Fontwidth, 5); // (24 - 4) / 4

    // 6 mm high letters never fit 2 mm: the width shrinks to one pixel and stops.
    t.Zeichenabstand = 0;
    setzeKasten(t, 0, 0, 2, 6);
    t.BerechneFontSize();
    EXPECT_EQ(t.Konvmm2Pix(Length::fromMm(t.Fontwidth), true, true, true), 1);
    // At 10 pixels per millimetre, 0.05 mm is half a pixel. The width has to stay above it so that
    // it still converts to one pixel and not to zero.
    EXPECT_GT(t.Fontwidth, 0.05);

    // A turned text keeps its font.
    t.SetWinkel(kPi / 3);
    // Set to 3 mm, unlike the box, so a calculation that ran in spite of the turn would show as a
    // changed height.
    t.Fontheight = 3;
    t.BerechneFontSize();
    EXPECT_EQ(t.Fontheight, 3);
}

// Fills the fields with values unlike the defaults, so a field that is skipped or read in the
// wrong order shows up. The implausible Fontwidth of 2000 comes back as the font height, 4.5.
TEST(Text, RecordRoundTripsSpecialCharactersAndOverLongTexts)
{
    TestContainer blatt;
    TQvLabel t(&blatt, -1000, -1000);
    setzeKasten(t, 10, 10, 30, 20);
    t.SetWinkel(0.3);
    t.FontColor = 0x123456;
    t.Fontheight = 4.5;
    t.Fontwidth = 2000; // stored as the height
    t.Fontname = QStringLiteral("Times New Roman");
    t.Fontstyle = fsBold | fsUnderline;
    t.Caption = QString(QChar(0x260E)); // one character above U+00FF
    t.DialogText = true;
    t.NullDurchStreichen = true;
    t.Zeichenabstand = 0.25;
    t.lblDSNummer = 3;
    // Lists and texts are filled in different slots, the second list and the third text, so a
    // mix-up between slots would be seen.
    t.opt2Liste = {bedingung(1), bedingung(2)};
    t.opt3Text = QStringLiteral("drei");
    int32_t laenge = 0;
    auto neu = ladeZurueck(t, blatt, &laenge);
    EXPECT_EQ(neu->Caption, QString(QChar(0x260E)));
    EXPECT_EQ(neu->FontColor, 0x123456u);
    EXPECT_DOUBLE_EQ(neu->Fontwidth, 4.5);
    EXPECT_EQ(neu->Fontname, "Times New Roman");
    EXPECT_EQ(neu->Fontstyle, fsBold | fsUnderline);
    EXPECT_TRUE(neu->DialogText);
    EXPECT_TRUE(neu->NullDurchStreichen);
    EXPECT_DOUBLE_EQ(neu->Zeichenabstand, 0.25);
    EXPECT_EQ(neu->lblDSNummer, 3);
    EXPECT_EQ(neu->opt2Liste.size(), 2u);
    EXPECT_EQ(neu->opt3Text, "drei");
    EXPECT_DOUBLE_EQ(neu->qvrP2x.mm(), t.qvrP2x.mm());
    EXPECT_DOUBLE_EQ(neu->qvrP4y.mm(), t.qvrP4y.mm());
    EXPECT_DOUBLE_EQ(neu->FWinkel, 0.3);
    EXPECT_TRUE(neu->nichtdrucken); // hidden until evaluated
    EXPECT_EQ(neu->Escapement(), t.Escapement());

    // A character above U+00FF survives only as the whole caption; next to other text it becomes
    // "?". The euro sign and "ó" are in the Windows-1252 character set and are kept, while "Ł" and
    // "ź" are not. Text beyond 255 characters is cut.
    const struct
    {
        QString text;
        QString gelesen;
    } faelle[] = {
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QString(QChar(0x260E)) + "x", QStringLiteral("?x")},
        {QStringLiteral("€ Łódź"), QStringLiteral("€ ?ód?")},
        {QString(300, QChar('q')), QString(255, QChar('q'))},
    };
    for (const auto &f : faelle) {
        t.Caption = f.text;
        EXPECT_EQ(ladeZurueck(t, blatt)->Caption, f.gelesen) << f.text.toStdString();
    }

    // An empty text is dropped from the design.
    t.Caption.clear();
    auto block = leererBlock();
    // ladeZurueck cannot be used here, as it expects a record to load. Both the counting and the
    // writing pass must leave the index at 1, so nothing is reserved and nothing written.
    int32_t idx = 1;
    t.Save(*block, idx, true);
    t.Save(*block, idx, false);
    EXPECT_EQ(idx, 1);
}

// Writes the older layout by hand, so the order of these calls is the record format itself. It
// ends the label's own fields before Fontwidth and then appends the base-class part. Load must
// detect the missing fields and still finish exactly at the end index.
TEST(Text, OldRecordLoadsWithDefaultsAndCutRecordsFail)
{
    TestContainer blatt;
    auto block = leererBlock();
    int32_t i = 1;
    SaveChar('T', *block, i, false);
    SaveInteger(0xFF, *block, i, false);
    SaveDouble(3, *block, i, false);
    SaveString("Arial", *block, i, false);
    SaveByte(2, *block, i, false);
    SaveString("alt 0", *block, i, false);
    SaveBool(false, *block, i, false);
    // Four corners as x, y pairs, clockwise from the top left: (1, 2), (21, 2), (21, 6), (1, 6).
    // The box set on quelle below matches them, so both parts of the record describe the same
    // geometry.
    for (double v : {1.0, 2.0, 21.0, 2.0, 21.0, 6.0, 1.0, 6.0})
        SaveDouble(v, *block, i, false);
    for (int k = 0; k < 4; ++k)
        SaveOptionListe({}, *block, i, false);
    for (int k = 0; k < 4; ++k)
        SaveString("", *block, i, false);
    SaveInteger(1, *block, i, false); // before Fontwidth
    TQvLabel quelle(&blatt, -1000, -1000);
    setzeKasten(quelle, 1, 2, 21, 6);
    quelle.TQvShape::Save(*block, i, false);
    TQvLabel t(&blatt, -1000, -1000);
    t.Zeichenabstand = 0;
    int32_t lese = 2;
    ASSERT_TRUE(t.Load(*block, lese, i - 1, nullptr, nullptr));
    EXPECT_EQ(lese, i);
    EXPECT_EQ(t.Caption, "alt 0");
    EXPECT_EQ(t.Fontstyle, fsItalic);
    EXPECT_EQ(t.Fontwidth, 0);
    EXPECT_FALSE(t.NullDurchStreichen);
    EXPECT_EQ(t.spezialchar, 0);
    EXPECT_DOUBLE_EQ(t.Rechts().mm(), 21);

    TQvLabel kurz(&blatt, -1000, -1000);
    lese = 2;
    // The same bytes with the end set to 60, which is inside the record, so the fields behind it
    // are out of reach and Load has to return false.
    EXPECT_FALSE(kurz.Load(*block, lese, 60, nullptr, nullptr));
}

// Conditions 2 and 3 both hold and the second text is taken, so the lists are tried in order and
// the first match wins. The first text is passed over because its field 1 is not in the set.
TEST(Text, SecondOptionalTextWinsAndASecondEvaluationChangesNothing)
{
    TestContainer zelle(TQvContainerArt::VorschauZelle);
    // Records with field number f hold when f is in the set.
    std::set<uint8_t> wahr = {2};
    // Replaces the condition check for as long as guard lives. The set is captured by reference,
    // so assigning wahr later in the test changes the outcome without a new replacement. An empty
    // list counts as not fulfilled; otherwise all of its records must hold.
    auto guard = NurNichtWennErfuellt().scoped(
        [&wahr](TdbProjectBase *, TdbQSO *, const TMaskenOptionListe &l) {
            if (l.empty())
                return false;
            for (const auto &r : l)
                if (!wahr.count(r.Feld()))
                    return false;
            return true;
        });
    TQvLabel t(&zelle, -1000, -1000);
    t.Caption = QStringLiteral("Vorgabe");
    t.opt1Liste = {bedingung(1)};
    t.opt2Liste = {bedingung(2)};
    t.opt3Liste = {bedingung(2)};
    t.opt1Text = "eins";
    t.opt2Text = "zwei";
    t.opt3Text = "drei";
    t.nichtdrucken = true;
    t.UpdateNurNichtWennOptText(1, nullptr, nullptr);
    EXPECT_EQ(t.Caption, "zwei");
    EXPECT_TRUE(t.ersetzt);
    EXPECT_FALSE(t.nichtdrucken);
    // Now the first list would match, but ersetzt is already set. The call reports true and leaves
    // "zwei" in place, so repeated evaluation cannot swap the text again.
    wahr = {1};
    EXPECT_TRUE(t.OptionalerText(nullptr, nullptr));
    EXPECT_EQ(t.Caption, "zwei");

    // No list holds: the caption stays.
    TQvLabel k(&zelle, -1000, -1000);
    k.Caption = QStringLiteral("bleibt");
    k.opt1Liste = {bedingung(5)};
    k.opt1Text = "fremd";
    EXPECT_FALSE(k.OptionalerText(nullptr, nullptr));
    EXPECT_EQ(k.Caption, "bleibt");
    EXPECT_FALSE(k.ersetzt);

    // A text of the third QSO stays hidden on a card of two.
    TQvLabel dritter(&zelle, -1000, -1000);
    dritter.lblDSNummer = 3;
    dritter.nichtdrucken = true;
    // Neither 0 nor 2 reaches the record number 3, so the element keeps nichtdrucken and its
    // number.
    dritter.UpdateNurNichtWennOptText(0, nullptr, nullptr);
    dritter.UpdateNurNichtWennOptText(2, nullptr, nullptr);
    EXPECT_TRUE(dritter.nichtdrucken);
    EXPECT_EQ(dritter.lblDSNummer, 3);
}

// With both position arguments 0 the copy lands 1 mm further right and down: left 10 becomes 11,
// bottom 15 becomes 16. The record number is not carried over but reset to 0.
TEST(Text, CopyKeepsSpacingSlashedZeroAndSpecialCharacter)
{
    TestContainer blatt;
    TQvLabel t(&blatt, -1000, -1000);
    setzeKasten(t, 10, 10, 30, 15);
    t.Caption = QString(QChar(0x2126));
    t.Zeichenabstand = 0.8;
    t.NullDurchStreichen = true;
    t.spezialchar = 0x2126;
    t.lblDSNummer = 2;
    t.opt4Liste = {bedingung(9)};
    t.opt4Text = QStringLiteral("vier");
    t.DialogText = true;
    auto kopie = TQvLabel::CreateDup(t, false, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(kopie->Zeichenabstand, 0.8);
    EXPECT_TRUE(kopie->NullDurchStreichen);
    EXPECT_EQ(kopie->spezialchar, 0x2126);
    EXPECT_EQ(kopie->Caption, t.Caption);
    EXPECT_EQ(kopie->lblDSNummer, 0);
    EXPECT_EQ(kopie->opt4Liste.size(), 1u);
    EXPECT_EQ(kopie->opt4Text, "vier");
    EXPECT_TRUE(kopie->DialogText);
    EXPECT_NEAR(kopie->Links().mm(), 11, 1e-9);
    EXPECT_NEAR(kopie->Unten().mm(), 16, 1e-9);
    auto dup = t.Dupliziere(false, 0, 0, nullptr);
    // Dupliziere returns the base type. The cast is valid because the copy of a label is again a
    // label.
    EXPECT_DOUBLE_EQ(static_cast<TQvLabel &>(*dup).Zeichenabstand, 0.8);
}

// The trailing caret is removed before the dialog sees the text, so "Abfrage|" is shown as
// "Abfrage". On refusal the caption becomes a lone "|", although the replacement dialog has
// already written "DL0XYZ" into its argument. An unselected lone caret paints nothing, which
// leaves the place blank.
TEST(Text, AskedTextIsTakenOrLeftBlank)
{
    TestContainer zelle(TQvContainerArt::VorschauZelle);
    QString gezeigt;
    bool bestaetigen = true;
    auto guard = TextAbfrageDialog().scoped([&](TQvContainer *, QString &text, TdbProjectBase *) {
        gezeigt = text;
        text = QStringLiteral("DL0XYZ");
        return bestaetigen;
    });
    TQvLabel t(&zelle, -1000, -1000);
    t.Caption = QStringLiteral("Abfrage|");
    t.DialogText = true;
    EXPECT_TRUE(t.AbfrageDialogText(nullptr));
    EXPECT_EQ(gezeigt, "Abfrage");
    EXPECT_EQ(t.Caption, "DL0XYZ");
    EXPECT_FALSE(t.DialogText);
    EXPECT_TRUE(t.wardialogtext);
    bestaetigen = false;
    EXPECT_FALSE(t.AbfrageDialogText(nullptr));
    EXPECT_EQ(t.Caption, "|");
}

TEST(Text, PaintingRules)
{
    TQvBildContainer c(96, 300);
    auto neu = [&c](const QString &text, double hoehe) {
        auto t = std::make_unique<TQvLabel>(&c, -1000, -1000);
        setzeKasten(*t, 2, 2, 30, 8);
        t->Fontname = QStringLiteral("Courier New");
        t->Fontheight = hoehe;
        t->SetBrushStyle(bsClear);
        t->Caption = text;
        t->wardialogtext = true; // drawn as one run
        return t;
    };
    // Too small texts and an unmarked caret draw nothing; a marked caret shows.
    EXPECT_EQ(dunkleZahl(druckeBild(c, {neu("ABC", 0.005).get()}, 40, 12)), 0);
    auto caret = neu("|", 4);
    EXPECT_EQ(dunkleZahl(druckeBild(c, {caret.get()}, 40, 12)), 0);
    caret->FMarkiert = true;
    EXPECT_GT(dunkleZahl(druckeBild(c, {caret.get()}, 40, 12)), 20);

    // Slashed zeros draw as "Ø".
    auto null = neu("0815", 4);
    null->NullDurchStreichen = true;
    auto strich = neu(QStringLiteral("Ø815"), 4);
    // Compares whole images, so the slashed zero has to match the letter "Ø" in shape, position
    // and advance, pixel by pixel.
    EXPECT_EQ(druckeBild(c, {null.get()}, 40, 12), druckeBild(c, {strich.get()}, 40, 12));

    // Spacing of 1 mm: each further "I" starts 1 mm plus the width of the ones before.
    auto abstand = neu("III", 4);
    abstand->Zeichenabstand = 1;
    const QImage bild = druckeBild(c, {abstand.get()}, 40, 12);
    std::vector<int> starts;
    bool vorher = false;
    // Scans column by column and notes each change from a light column to one with a dark pixel,
    // which is the left edge of a letter. This needs a fully light gap between the letters, which
    // the 1 mm spacing provides.
    for (int x = 0; x < bild.width(); ++x) {
        bool d = false;
        for (int y = 0; y < bild.height() && !d; ++y)
            d = dunkel(bild, x, y);
        if (d && !vorher)
            starts.push_back(x);
        vorher = d;
    }
    // Stops the test on any other count, since starts[1] and starts[2] are read below.
    ASSERT_EQ(starts.size(), 3u);
    MessCanvas m;
    m.c().Font =
        DrehFontHandle(SchriftVon("Courier New", 0, 0), 0, Length::fromMm(4).toDevicePixels(300));
    // One step is the width of an "I" plus 1 mm, which is 12 pixels at 300 dpi. One pixel of
    // tolerance covers the rounding of positions.
    const int schritt = m.c().TextWidth("I") + Length::fromMm(1).toDevicePixels(300);
    EXPECT_NEAR(starts[1] - starts[0], schritt, 1);
    EXPECT_NEAR(starts[2] - starts[1], schritt, 1);

    // A text turned by 90 degrees runs down from P1 inside its box.
    auto unten = neu("DL1ABC", 4);
    // The box turns around its centre (20, 14), so 20 by 4 mm becomes 4 by 20 mm: 18 to 22 across
    // and 4 to 24 down. The sheet is 40 mm high to hold it.
    setzeKasten(*unten, 10, 12, 30, 16);
    unten->SetWinkel(kPi / 2);
    const QImage u = druckeBild(c, {unten.get()}, 40, 40);
    int dunkleImKasten = 0, dunkleDraussen = 0;
    // The bounds are read after the turn and widened by two pixels on each side, so rounding and
    // smoothed edges do not count as ink outside the box.
    const int l = unten->Links().toDevicePixels(300) - 2;
    const int r = unten->Rechts().toDevicePixels(300) + 2;
    const int o = unten->Oben().toDevicePixels(300) - 2;
    const int b = unten->Unten().toDevicePixels(300) + 2;
    for (int y = 0; y < u.height(); ++y)
        for (int x = 0; x < u.width(); ++x)
            if (dunkel(u, x, y))
                (x >= l && x <= r && y >= o && y <= b ? dunkleImKasten : dunkleDraussen)++;
    EXPECT_GT(dunkleImKasten, 100);
    EXPECT_EQ(dunkleDraussen, 0);
}

// A text whose box is narrower than the text at the picture's scale (a small preview) keeps
// its own spacing: the space of "QSL DL0QSL" stays, drawn as the plain run.
TEST(Text, ANarrowBoxDoesNotSqueezeTheLetters)
{
    // The flag chooses between the two ways of drawing: true paints the text as one plain run,
    // false lets it be spread over the box. Everything else is the same, so any difference between
    // the images comes from the spreading.
    TQvBildContainer c(96, 300);
    auto neu = [&c](bool alsLauf) {
        auto t = std::make_unique<TQvLabel>(&c, -1000, -1000);
        setzeKasten(*t, 2, 2, 22, 8);
        t->Fontname = QStringLiteral("Courier New");
        t->Fontheight = 4;
        t->SetBrushStyle(bsClear);
        t->Caption = QStringLiteral("QSL DL0QSL");
        t->wardialogtext = alsLauf;
        return t;
    };
    MessCanvas m;
    m.c().Font =
        DrehFontHandle(SchriftVon("Courier New", 0, 0), 0, Length::fromMm(4).toDevicePixels(300));
    // Checks the premise first: the text must be wider than its 20 mm box at 300 dpi, otherwise
    // the comparison below would not test the narrow case.
    ASSERT_GT(m.c().TextWidth(QStringLiteral("QSL DL0QSL")), Length::fromMm(20).toDevicePixels(300));
    auto verteilt = neu(false), lauf = neu(true);
    EXPECT_EQ(druckeBild(c, {verteilt.get()}, 50, 12), druckeBild(c, {lauf.get()}, 50, 12));
    // A box wider than the text still spreads it.
    setzeKasten(*verteilt, 2, 2, 48, 8);
    setzeKasten(*lauf, 2, 2, 48, 8);
    EXPECT_NE(druckeBild(c, {verteilt.get()}, 50, 12), druckeBild(c, {lauf.get()}, 50, 12));
}

TEST(Text, DesignOfTextsMatchesTheGoldenImage)
{
    TQvBildContainer c(96, 300);
    std::vector<std::unique_ptr<TQvLabel>> texte;
    const struct
    {
        const char *text;
        const char *font;
        TFontStyles stil;
        double l, o, r, u;
        double winkel;
        bool null;
        double abstand;
        uint32_t farbe;
    } design[] = {
        {"QSO 0815 mit DL0ABC", "Arial", fsBold, 3, 3, 70, 9, 0, true, 0, 0x000000},
        {"73 de DK0ZZ", "Times New Roman", fsItalic, 3, 12, 60, 18, 0, false, 0.8, 0x800000},
        {"RST 599", "Courier New", 0, 3, 22, 40, 27, -0.5, true, 0, 0x0000C0},
        {"turned", "Arial", fsUnderline, 60, 20, 80, 25, kPi / 2, false, 0, 0x008000},
    };
    for (const auto &d : design) {
        auto t = std::make_unique<TQvLabel>(&c, -1000, -1000);
        setzeKasten(*t, d.l, d.o, d.r, d.u);
        t->Fontname = d.font;
        t->Fontstyle = d.stil;
        t->Fontheight = d.u - d.o;
        t->FontColor = d.farbe;
        t->SetBrushStyle(bsClear);
        t->Caption = d.text;
        t->NullDurchStreichen = d.null;
        t->Zeichenabstand = d.abstand;
        // The fit comes before the turn, so the box is measured along the unturned text and then
        // turned as a whole. Rows with neither spacing nor angle keep the box from the table.
        if (d.abstand != 0 || d.winkel != 0)
            t->AnpassungCaption();
        if (d.winkel != 0)
            t->SetWinkel(d.winkel);
        texte.push_back(std::move(t));
    }
    // Plain pointers for druckeBild, collected once all elements exist; texte keeps the ownership
    // until the test ends.
    std::vector<TQvShape *> zeiger;
    for (auto &t : texte)
        zeiger.push_back(t.get());
    const QImage bild = druckeBild(c, zeiger, 90, 50);
    const QString pfad = qdtest::fixture("label/texte_300dpi.png");
    // With this environment variable set, the current image is written as the new reference and
    // then compared with itself, so such a run passes whatever was painted.
    if (qEnvironmentVariableIsSet("QD_GOLDEN_SCHREIBEN")) {
        QDir().mkpath(QFileInfo(pfad).path());
        ASSERT_TRUE(bild.save(pfad));
    }
    QImage golden(pfad);
    ASSERT_FALSE(golden.isNull()) << pfad.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    // Has to hold before the pixel loop, which reads both images at the same coordinates.
    ASSERT_EQ(golden.size(), bild.size());
    int abweichend = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (std::abs(qGray(bild.pixel(x, y)) - qGray(golden.pixel(x, y))) > 96)
                ++abweichend;
    // Tolerates small differences in letter smoothing: a pixel counts only above 96 grey levels,
    // and one in 500 may differ. For 1063 by 591 pixels that is 1256.
    EXPECT_LE(abweichend, bild.width() * bild.height() / 500);
}

} // namespace textlabel_test
