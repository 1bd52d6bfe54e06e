/*
 * Checks text fields on three levels: breaking paragraphs into lines, storing and reloading
 * records, and the picture they print. The record tests write into a zeroed block from position 1
 * and read back with the length that was written. The print tests draw elements into a white image
 * at 300 pixels per inch, then either look for bands of dark pixels or compare the result with a
 * stored picture. The containers for printing are therefore set up with 300 as well.
 */
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvTextfeld.h"
#include "label/elements/TestContainer.h"

#include "support/scratch.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace textfeld_test {

using namespace qdlabel;
using qdtest::TestContainer;

namespace {

std::unique_ptr<TLabelBlock> leererBlock()
{
    auto b = std::make_unique<TLabelBlock>();
    b->fill(0);
    return b;
}

void setzeKasten(TQvLabel &t, double l, double o, double r, double u)
{
    t.SetzeKasten(Length::fromMm(l), Length::fromMm(o), Length::fromMm(r), Length::fromMm(u));
    t.SetTopHeightLeftWidth();
}

bool dunkel(const QImage &b, int x, int y)
{
    return qGray(b.pixel(x, y)) < 128;
}

// Bands of rows that hold dark pixels.
std::vector<std::pair<int, int>> dunkleBaender(const QImage &b, bool zeilen)
{
    // The result holds first and last index of each band, both inclusive, for rows or, with zeilen
    // false, for columns. The outer loop runs one step past the end: that extra pass finds nothing
    // dark and so closes a band that touches the border. With 6 rows of which 3 to 5 are dark, the
    // band {3, 5} is added at i = 6.
    std::vector<std::pair<int, int>> baender;
    const int n = zeilen ? b.height() : b.width();
    const int m = zeilen ? b.width() : b.height();
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        bool d = false;
        for (int j = 0; i < n && j < m && !d; ++j)
            d = zeilen ? dunkel(b, j, i) : dunkel(b, i, j);
        if (d && start < 0)
            start = i;
        if (!d && start >= 0) {
            baender.push_back({start, i - 1});
            start = -1;
        }
    }
    return baender;
}

QImage druckeBild(std::vector<TQvShape *> elemente, double breiteMm, double hoeheMm)
{
    QImage bild(Length::fromMm(breiteMm).toDevicePixels(300),
                Length::fromMm(hoeheMm).toDevicePixels(300), QImage::Format_RGB32);
    // A new QImage has undefined contents, so without the white fill the search for dark pixels
    // would find random ones.
    bild.fill(Qt::white);
    QPainter p(&bild);
    for (TQvShape *e : elemente) {
        e->Druck(p);
    }
    p.end();
    return bild;
}

void vergleicheGolden(const QImage &bild, const QString &name)
{
    const QString pfad = qdtest::fixture("label/" + name);
    // With the variable set, the current picture is stored first and then compared with itself, so
    // such a run says nothing about a change in the output.
    if (qEnvironmentVariableIsSet("QD_GOLDEN_SCHREIBEN")) {
        QDir().mkpath(QFileInfo(pfad).path());
        ASSERT_TRUE(bild.save(pfad));
    }
    QImage golden(pfad);
    ASSERT_FALSE(golden.isNull()) << pfad.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    // The sizes must agree before the loop, because it reads both images at the same coordinates.
    ASSERT_EQ(golden.size(), bild.size());
    int abweichend = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (std::abs(qGray(bild.pixel(x, y)) - qGray(golden.pixel(x, y))) > 96)
                ++abweichend;
    // Up to one pixel in 500 may differ by more than 96 grey levels. For a page of 80 by 60 mm
    // that is roughly 1340 of 670000 pixels, which leaves room for small differences at the edges
    // of letters.
    EXPECT_LE(abweichend, bild.width() * bild.height() / 500) << name.toStdString();
}

} // namespace

TEST(Textfeld, LinesBreakAfterSeparatorsAndLongWordsStandAlone)
{
    // Ten units per character make the limits easy to count: 40 holds four characters. "a,b-" is
    // exactly 40 wide and still fits, so the limit is inclusive. A separator stays at the end of
    // its line and counts towards the width, as in "eins zwei " with 100.
    const auto zehnProZeichen = [](const QString &s) { return int32_t(s.size() * 10); };
    const struct
    {
        const char *absatz;
        int32_t limit;
        QStringList zeilen;
    } faelle[] = {
        {"kurz", 100, {"kurz"}},
        {"eins zwei drei", 100, {"eins zwei ", "drei"}},
        {"a,b-c.d;e f", 40, {"a,b-", "c.d;", "e f"}},
        {"Donaudampfschiff fahrt", 50, {"Donaudampfschiff ", "fahrt"}},
        {"ohneTrennzeichenZuLang", 50, {"ohneTrennzeichenZuLang"}},
        {"", 50, {}},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(BrichZeilen(QString::fromUtf8(f.absatz), f.limit, zehnProZeichen), f.zeilen)
            << f.absatz;
}

TEST(Textfeld, LongTextGoesThroughWindows1252)
{
    const struct
    {
        QString text;
        QString gelesen;
    } faelle[] = {
        {QStringLiteral("€ 5"), QStringLiteral("€ 5")},
        {QStringLiteral("Łódź"), QStringLiteral("?ód?")},
        {QStringLiteral("Grüße"), QStringLiteral("Grüße")},
    };
    for (const auto &f : faelle) {
        auto block = leererBlock();
        int32_t idx = 1;
        SaveLongText(f.text, *block, idx, false);
        int32_t lese = 1;
        QString text;
        ASSERT_TRUE(LoadLongText(text, *block, lese, idx - 1));
        EXPECT_EQ(text, f.gelesen) << f.text.toStdString();
    }
}

TEST(Textfeld, RecordKeepsLongTextsAndOldRecordsLoadLeftAligned)
{
    TestContainer blatt;
    TqvTextfeld t(&blatt, -1000, -1000);
    setzeKasten(t, 5, 5, 60, 30);
    t.Caption = QString(300, QChar('a')) + "\r\n" + QString(20, QChar('b'));
    t.tfFormat = kTfRechts;
    t.tfZAbstand = 1.5;
    auto block = leererBlock();
    int32_t gemessen = 1;
    // With true as last argument Save moves the position just as a real save does. The comparison
    // below holds the two runs together: a field added to only one of them would make the lengths
    // differ.
    t.Save(*block, gemessen, true);
    int32_t idx = 1;
    t.Save(*block, idx, false);
    EXPECT_EQ(idx, gemessen);
    EXPECT_EQ(block->at(0), uint8_t('B'));

    TqvTextfeld neu(&blatt, -1000, -1000);
    int32_t lese = 2;
    ASSERT_TRUE(neu.Load(*block, lese, idx - 1, nullptr, nullptr));
    EXPECT_EQ(lese, idx);
    EXPECT_EQ(neu.Caption, t.Caption);
    EXPECT_EQ(neu.tfFormat, kTfRechts);
    EXPECT_DOUBLE_EQ(neu.tfZAbstand, 1.5);

    // A cut record fails at the long text.
    TqvTextfeld kurz(&blatt, -1000, -1000);
    lese = 2;
    // The used length is 36 bytes short, enough to pass over what follows the long text and end
    // inside the text itself.
    EXPECT_FALSE(kurz.Load(*block, lese, idx - 1 - 12 - 4 - 20, nullptr, nullptr));

    // Version 7: the record ends after the version.
    TqvTextfeld alt(&blatt, -1000, -1000);
    alt.tfFormat = kTfZentriert;
    alt.tfZAbstand = 3;
    // The text record as a plain text writes it, then the field's part up to its version.
    TQvLabel teil(&blatt, -1000, -1000);
    setzeKasten(teil, 5, 5, 60, 30);
    teil.Caption = QStringLiteral("alt");
    t.Caption = teil.Caption;
    auto altBlock = leererBlock();
    int32_t a = 1;
    teil.Save(*altBlock, a, false);
    SaveLongText(t.Caption, *altBlock, a, false);
    // Nothing follows the version number 7, so the load must end right here, with lese equal to a.
    // Trying to read format and spacing would run past the used length.
    SaveInteger(7, *altBlock, a, false);
    lese = 2;
    alt.tfFormat = 0;
    alt.tfZAbstand = 0;
    ASSERT_TRUE(alt.Load(*altBlock, lese, a - 1, nullptr, nullptr));
    EXPECT_EQ(lese, a);
    EXPECT_EQ(alt.Caption, "alt");
    EXPECT_EQ(alt.tfFormat, kTfLinks);
    EXPECT_EQ(alt.tfZAbstand, 0);

    // Texts beyond 10000 characters keep their first 10000; an empty text stores nothing.
    t.Caption = QString(10050, QChar('z'));
    auto gross = leererBlock();
    int32_t g = 1;
    t.Save(*gross, g, false);
    TqvTextfeld g2(&blatt, -1000, -1000);
    lese = 2;
    ASSERT_TRUE(g2.Load(*gross, lese, g - 1, nullptr, nullptr));
    EXPECT_EQ(g2.Caption.size(), 10000);
    t.Caption.clear();
    int32_t leer = 1;
    t.Save(*gross, leer, true);
    // Not even the type letter is counted for an empty field, so the position stays at 1.
    EXPECT_EQ(leer, 1);
}

TEST(Textfeld, CopyKeepsLayoutSpacingSlashedZeroAndSpecialCharacter)
{
    TestContainer blatt;
    TqvTextfeld t(&blatt, -1000, -1000);
    setzeKasten(t, 5, 5, 40, 20);
    t.Caption = QStringLiteral("0815");
    t.tfFormat = kTfZentriert;
    t.tfZAbstand = 0.7;
    t.Zeichenabstand = 0.4;
    t.NullDurchStreichen = true;
    t.spezialchar = 0x2126;
    // This is the one field set here that the copy does not take over: it starts again at 0. The
    // left edge moves from 5 to 6 mm, so the copy does not cover its source.
    t.lblDSNummer = 2;
    auto kopie = TqvTextfeld::CreateDup(t, false, 0, 0, nullptr);
    EXPECT_EQ(kopie->Typkennung(), 'B');
    EXPECT_EQ(kopie->tfFormat, kTfZentriert);
    EXPECT_DOUBLE_EQ(kopie->tfZAbstand, 0.7);
    EXPECT_DOUBLE_EQ(kopie->Zeichenabstand, 0.4);
    EXPECT_TRUE(kopie->NullDurchStreichen);
    EXPECT_EQ(kopie->spezialchar, 0x2126);
    EXPECT_EQ(kopie->lblDSNummer, 0);
    EXPECT_NEAR(kopie->Links().mm(), 6, 1e-9);
    // The copy made through Dupliziere must be a text field too, with the letter 'B', and not a
    // plain text.
    auto dup = t.Dupliziere(true, 300, 300, nullptr);
    EXPECT_EQ(dup->Typkennung(), 'B');
}

TEST(Textfeld, CentredLinesShareTheirMiddleAlsoWhenTurned)
{
    TQvBildContainer c(96, 300);
    for (const bool gedreht : {false, true}) {
        TqvTextfeld t(&c, -1000, -1000);
        setzeKasten(t, 5, 5, 55, 55);
        t.Fontname = QStringLiteral("Arial");
        t.Fontheight = 4;
        t.SetBrushStyle(bsClear);
        t.tfFormat = kTfZentriert;
        t.Caption = QStringLiteral("Ein kurzer\r\nund ein breiterer Satz\r\n\r\nXX");
        if (gedreht)
            t.SetWinkel(std::numbers::pi / 2);
        const QImage bild = druckeBild({&t}, 60, 60);
        // Turned by a quarter, the lines run down the page, so they appear as bands of columns
        // instead of rows.
        const auto baender = dunkleBaender(bild, !gedreht);
        ASSERT_EQ(baender.size(), 3u) << gedreht; // the empty paragraph adds nothing
        std::vector<double> mitten;
        for (const auto &[a, e] : baender) {
            // For each band the outermost dark pixels along the line are found, and their mean is
            // the middle of that line. Lines of different length then share one middle only if
            // they are really centred.
            int lo = INT32_MAX, hi = -1;
            for (int i = a; i <= e; ++i)
                for (int j = 0; j < (gedreht ? bild.height() : bild.width()); ++j)
                    if (gedreht ? dunkel(bild, i, j) : dunkel(bild, j, i)) {
                        lo = std::min(lo, j);
                        hi = std::max(hi, j);
                    }
            mitten.push_back((lo + hi) / 2.0);
        }
        EXPECT_NEAR(mitten[0], mitten[1], 3) << gedreht;
        EXPECT_NEAR(mitten[0], mitten[2], 3) << gedreht;
        // The middle of the 50 mm baseline, from P1.
        EXPECT_NEAR(mitten[0], Length::fromMm(30).toDevicePixels(300), 6) << gedreht;
    }
}

TEST(Textfeld, FittingMakesTheBoxHoldTheLines)
{
    TestContainer blatt;
    TqvTextfeld t(&blatt, -1000, -1000);
    setzeKasten(t, 10, 10, 40, 11);
    t.Fontheight = 4;
    t.tfZAbstand = 1;
    t.Caption = QStringLiteral("eins\r\nzwei drei");
    MessCanvas m;
    // The font is measured at 40, which is 4 mm in tenths, so the sizes come out in tenths of a
    // millimetre and are divided by 10 below.
    m.c().Font = DrehFontHandle(SchriftVon(t.Fontname, t.Fontstyle, 0), 0, 40);
    const int32_t h1 = m.c().TextHeight("X");
    const int32_t w = std::max(m.c().TextWidth("eins"), m.c().TextWidth("zwei drei"));
    t.AnpassungCaption();
    // Each of the two lines takes its height plus 10 for the 1 mm spacing, and half a line is
    // added at the end. A line height of 40 would give 2 * 50 + 20 = 120, a box 12 mm high. The
    // width is the widest line plus half an x.
    EXPECT_NEAR(t.Unten().mm() - t.Oben().mm(), std::trunc(2 * (h1 + 10) + h1 / 2.0) / 10, 1e-9);
    EXPECT_NEAR(t.Rechts().mm() - t.Links().mm(), std::trunc(w + m.c().TextWidth("x") / 2.0) / 10,
                1e-9);
    EXPECT_DOUBLE_EQ(t.Links().mm(), 10);
}

TEST(Textfeld, CaretIsBlankUnlessMarkedAndGoldenRender)
{
    TQvBildContainer c(96, 300);
    TqvTextfeld links(&c, -1000, -1000), mitte(&c, -1000, -1000), gedreht(&c, -1000, -1000);
    const struct
    {
        TqvTextfeld *t;
        double l, o, r, u;
        int32_t format;
        double winkel;
    } felder[] = {
        {&links, 3, 3, 38, 30, kTfLinks, 0},
        {&mitte, 42, 3, 77, 30, kTfZentriert, 0},
        {&gedreht, 20, 33, 60, 48, kTfZentriert, -0.4},
    };
    for (const auto &f : felder) {
        setzeKasten(*f.t, f.l, f.o, f.r, f.u);
        f.t->Fontname = QStringLiteral("Arial");
        f.t->Fontheight = 3.5;
        f.t->SetBrushStyle(bsClear);
        f.t->tfFormat = f.format;
        f.t->tfZAbstand = 0.5;
        f.t->NullDurchStreichen = true;
        f.t->Caption = QStringLiteral("QSL 0815 via Büro,\r\nDanke für das QSO am 10.03. - 73!");
        if (f.winkel != 0)
            f.t->SetWinkel(f.winkel);
    }
    // All three fields go into one picture, so a change in left alignment, centring or turning
    // fails the same comparison.
    vergleicheGolden(druckeBild({&links, &mitte, &gedreht}, 80, 60), "textfeld_300dpi.png");

    TqvTextfeld caret(&c, -1000, -1000);
    setzeKasten(caret, 2, 2, 30, 10);
    caret.SetBrushStyle(bsClear);
    caret.Caption = QStringLiteral("|");
    // A field holding only "|" prints nothing until FMarkiert is set. The clear brush matters
    // here, since a filled box could put dark pixels of its own on the page.
    EXPECT_TRUE(dunkleBaender(druckeBild({&caret}, 40, 20), true).empty());
    caret.FMarkiert = true;
    EXPECT_FALSE(dunkleBaender(druckeBild({&caret}, 40, 20), true).empty());
}

} // namespace textfeld_test
