/*
 * Checks a print service from millimetre conversion and text wrapping up to finished pages,
 * settings and dialogs. Pixel tests bind the service to an in-memory picture device and measure
 * the dark pixels of its page images. Tests that need printer settings or a file replace the list
 * of printer names with an empty one, which makes the layer print to PDF, and read back the
 * settings or the file. A replaced hook holds only while the object returned by scoped() lives, so
 * it is kept in a local variable for the whole test. Drawing stands between BegindocPrim and
 * Enddoc, and results are read after Enddoc.
 */
#include "label/druck/PrintSS.h"

#include "base/BaseHooks.h"
#include "base/DialogDienste.h"
#include "base/ProtSS.h"
#include "base/Runden.h"
#include "data/oSetups.h"
#include "support/scratch.h"
#include "support/modal_runner.h"
#include "print/DruckerWahlForm.h"

#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>

#include <QColor>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QDir>
#include <gtest/gtest.h>

namespace printss_test {

using namespace qdprint;
using qdlabel::Length;

namespace {

// A service drawing into images of the given resolution and printable area.
struct Dienst
{
    // The paper is 40 pixels wider and higher than the printable area, which starts at (20, 20).
    // Page images and drawing coordinates count from the printable area, so tests that measure
    // from the paper's corner must allow for these 20 pixels.
    explicit Dienst(int dpi, QSize seite = QSize(1000, 1400))
        : geraet(dpi, seite + QSize(40, 40), QPoint(20, 20), seite)
    {
        ps.drucker.setGeraet(&geraet);
    }
    // Declared before ps, so the device is built first and destroyed last; ps keeps its address
    // through setGeraet.
    BildGeraet geraet;
    TPrintSS ps;
};

// Box of the non-white pixels of an image; empty when all white.
QRect tinte(const QImage &b)
{
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. The result
    // therefore grows to the bounding box and stays empty when no pixel is dark.
    QRect r;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (qGray(b.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

// One word with its box in points, y growing downwards, so oben is smaller than unten.
struct PdfWort
{
    QString text;
    double links, oben, rechts, unten;
};
struct PdfSeite
{
    double breite = 0, hoehe = 0;
    std::vector<PdfWort> woerter;
};

// Output of pdftotext with the given arguments.
QString pdfText(const QStringList &args)
{
    // The program is looked up on the search path. Without it the test fails and gets an empty
    // string, so callers must check sizes before they index into what they parsed.
    const QString prog = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(prog.isEmpty()) << "pdftotext (poppler-utils) fehlt";
    if (prog.isEmpty())
        return QString();
    QProcess p;
    p.start(prog, args);
    // Waits up to 30 seconds; the exit code and both output channels are read only after the
    // process has ended.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages and words with their boxes in points from the paper's top-left corner.
std::vector<PdfSeite> pdfWoerter(const QString &datei)
{
    // The bbox output has one page or word element per line. A page line opens a new entry and the
    // word lines after it go into the last entry, so the order of the lines alone assigns words to
    // pages.
    std::vector<PdfSeite> seiten;
    const QString html = pdfText({QStringLiteral("-bbox"), datei, QStringLiteral("-")});
    static const QRegularExpression seite(
        QString::fromLatin1("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression wort(
        QString::fromLatin1("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                            "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QString &zeile : html.split(u'\n')) {
        if (const auto m = seite.match(zeile); m.hasMatch())
            seiten.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        else if (const auto w = wort.match(zeile); w.hasMatch() && !seiten.empty())
            seiten.back().woerter.push_back({w.captured(5), w.captured(1).toDouble(),
                                             w.captured(2).toDouble(), w.captured(3).toDouble(),
                                             w.captured(4).toDouble()});
    }
    return seiten;
}

} // namespace

TEST(PrintSS, MillimetresToPixelsAtCommonResolutions)
{
    // With absolut the left margin is left out. At 600 dpi 10 mm alone are 10 * 600 / 25.4 =
    // 236.2, so 236; with the default left margin of 20 mm they are 30 * 600 / 25.4 = 708.7, so
    // 709. The margin is added before the one rounding: adding the rounded parts 236 and 472 would
    // give 708.
    struct
    {
        int dpi;
        double mm;
        bool absolut;
        int pix;
    } faelle[] = {
        {600, 10, true, 236},  {600, 10, false, 709}, {600, 20, true, 472},    {300, 10, true, 118},
        {300, 10, false, 354}, {1200, 10, true, 472}, {1200, 10, false, 1417}, {600, 0, false, 472},
    };
    for (const auto &f : faelle) {
        Dienst d(f.dpi);
        EXPECT_EQ(d.ps.konvmm2Pix(Length::fromMm(f.mm), true, f.absolut), f.pix)
            << f.dpi << " " << f.mm;
    }
    // Vertical positions take the top margin of 25 mm.
    Dienst d(600);
    // 25 * 600 / 25.4 = 590.6, so 591. A zero length that is not absolute gives the margin itself,
    // hence the same number from getORandPix.
    EXPECT_EQ(d.ps.konvmm2Pix(Length(), false, false), 591);
    EXPECT_EQ(d.ps.getORandPix(), 591);
    EXPECT_DOUBLE_EQ(d.ps.konvPix2mm(600, true).mm(), 25.4);
}

// Exact halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Plain rounding up would
// give 3 for the first, so that line tells the two rules apart.
TEST(PrintSS, HalfPixelsGoToTheEvenNeighbour)
{
    Dienst d(600);
    EXPECT_EQ(d.ps.konvmm2Pix(Length::fromMm(2.5 * 25.4 / 600), true, true), 2);
    EXPECT_EQ(d.ps.konvmm2Pix(Length::fromMm(3.5 * 25.4 / 600), true, true), 4);
}

// With 0 dpi the conversions answer 0 in both directions. Going from pixels to millimetres would
// otherwise divide by zero.
TEST(PrintSS, ZeroResolutionIsNoPrinter)
{
    Dienst d(0);
    EXPECT_EQ(d.ps.konvmm2Pix(Length::fromMm(10), true, false), 0);
    EXPECT_EQ(d.ps.konvPix2mm(100, false).mm(), 0.0);
    EXPECT_EQ(d.ps.getPaperWidthmm().mm(), 0.0);
}

TEST(PrintSS, PageSizeZeroReadsAsA4)
{
    Dienst d(300);
    d.ps.setPageWidth(Length());
    d.ps.setPageHeight(Length());
    EXPECT_EQ(d.ps.getPageWidth().cm(), 21.0);
    EXPECT_EQ(d.ps.getPageHeight().cm(), 29.7);
    // The order is left, top, right, bottom, then a factor and the page width and height. Four
    // different margins make a mix-up of two of them visible.
    d.ps.setPageParam(Length::fromMm(1), Length::fromMm(2), Length::fromMm(3), Length::fromMm(4), 1,
                      Length::fromCm(10), Length::fromCm(15));
    EXPECT_EQ(d.ps.getPageWidth().cm(), 10.0);
    EXPECT_EQ(d.ps.getPageHeight().cm(), 15.0);
    EXPECT_EQ(d.ps.DruckLRand.mm(), 1.0);
    EXPECT_EQ(d.ps.DruckORand.mm(), 2.0);
    EXPECT_EQ(d.ps.DruckRRand.mm(), 3.0);
    EXPECT_EQ(d.ps.DruckURand.mm(), 4.0);
}

namespace {

// A picture device with its own vertical resolution.
struct ZweiAufloesungen : BildGeraet
{
    // The base gets x as its resolution and only dpiY is replaced. Paper and printable area are
    // the same size with no offset, so margins count from the image corner.
    ZweiAufloesungen(int x, int y, QSize seite) : BildGeraet(x, seite, QPoint(), seite), y_(y) {}
    int dpiY() const override { return y_; }
    int y_;
};

// Millimetres to printer pixels as the list page reckoned them in plain doubles.
int32_t altPix(double mm, int dpi)
{
    // A second calculation without the Length type to compare the service with. It uses the same
    // half-to-even rounding and the same answer 0 for a missing resolution.
    return dpi > 0 ? qdbase::rundeGerade(mm * dpi / 25.4) : 0;
}

} // namespace

TEST(PrintSS, ListPageMarginsAndLinesMatchTheMillimetreFormula)
{
    // Horizontal and vertical dpi. The unequal pairs reveal a mix-up of the axes; with the pair of
    // zeros each margin and position must come out as 0 while the inner size stays the whole 2400
    // by 3300.
    const int aufloesungen[][2] = {{300, 300}, {360, 720},   {600, 600}, {720, 360},
                                   {96, 96},   {1200, 1200}, {0, 0}};
    // Left, top, right, bottom in mm.
    const double raender[][4] = {{20, 25, 20, 20},
                                 {10, 10, 10, 10},
                                 {0, 0, 0, 0},
                                 {12.7, 7.45, 3.33, 15.05},
                                 {0.05, 33.3, 19.99, 4.2}};
    const double lagen[] = {0, 0.5, 2.54, 4.23, 17.35, 100.01, 250.4};
    const QSize seite(2400, 3300);
    for (const auto &a : aufloesungen)
        for (const auto &r : raender) {
            const int dx = a[0], dy = a[1];
            SCOPED_TRACE(testing::Message() << dx << "x" << dy << " dpi, margins " << r[0] << " "
                                            << r[1] << " " << r[2] << " " << r[3]);
            // Device and service are new for each combination, so no line position or margin
            // carries over from the one before.
            ZweiAufloesungen g(dx, dy, seite);
            TPrintSS ps;
            ps.drucker.setGeraet(&g);
            ps.setPageParamPrim(Length::fromMm(r[0]), Length::fromMm(r[1]), Length::fromMm(r[2]),
                                Length::fromMm(r[3]), 1.2);
            EXPECT_EQ(ps.getLRandPix(), altPix(r[0], dx));
            EXPECT_EQ(ps.getORandPix(), altPix(r[1], dy));
            EXPECT_EQ(ps.getRRandPix(), altPix(r[2], dx));
            EXPECT_EQ(ps.getURandPix(), altPix(r[3], dy));
            // Each margin is rounded on its own and then subtracted. With 20 mm on both sides at
            // 300 dpi that is 2400 - 236 - 236 = 1928.
            EXPECT_EQ(ps.getPageWidthInnerPix(),
                      seite.width() - altPix(r[2], dx) - altPix(r[0], dx));
            EXPECT_EQ(ps.getPageHeightInnerPix(),
                      seite.height() - altPix(r[1], dy) - altPix(r[3], dy));
            for (const double mm : lagen) {
                // Positions count from the margins, lengths do not.
                EXPECT_EQ(ps.konvmm2Pix(Length::fromMm(mm), true, false), altPix(mm + r[0], dx));
                EXPECT_EQ(ps.konvmm2Pix(Length::fromMm(mm), false, false), altPix(mm + r[1], dy));
                EXPECT_EQ(ps.konvmm2Pix(Length::fromMm(mm), true, true), altPix(mm, dx));
                const double schritt = mm / 3 + 4.2;
                ps.setlnParammm(Length::fromMm(mm), Length::fromMm(schritt), false, Length());
                EXPECT_EQ(ps.getAktYPix(), altPix(mm, dy));
                EXPECT_EQ(ps.aktzeilenhoehe, altPix(schritt, dy));
                ps.incAktYmm(Length::fromMm(schritt));
                // The line position is kept in whole pixels, so steps add up already rounded. For
                // 0.5 mm at 300 dpi the step is 4.367 mm: 6 + 52 = 58 pixels, while rounding the
                // sum of 4.867 mm once would give 57. Changing the order of rounding would shift
                // the lines of a list.
                EXPECT_EQ(ps.getAktYPix(), altPix(mm, dy) + altPix(schritt, dy));
                ps.setAktYmm(Length::fromMm(mm));
                EXPECT_EQ(ps.getAktYPix(), altPix(mm, dy));
                // Millimetres are worked out from the rounded pixel position, so they need not
                // equal what was set: 0.5 mm at 300 dpi is 6 pixels and reads back as 0.508 mm.
                EXPECT_EQ(ps.getAktYmm().mm(), dy > 0 ? altPix(mm, dy) * 25.4 / dy : 0.0);
            }
        }
}

TEST(PrintSS, ListPageLinesLandOnTheirPixels)
{
    const double l = 12.7, o = 7.45;
    // Rules in mm from the margins: across, down and a single point.
    const double linien[][4] = {{4.23, 17.35, 40.01, 17.35}, {50.8, 1, 50.8, 30}, {0, 0, 0, 0}};
    for (const auto &[dx, dy] : {std::pair{300, 300}, std::pair{360, 720}, std::pair{600, 600}})
        for (const auto &li : linien) {
            SCOPED_TRACE(testing::Message() << dx << "x" << dy << " from " << li[0] << " " << li[1]
                                            << " to " << li[2] << " " << li[3]);
            ZweiAufloesungen g(dx, dy, QSize(2000, 2400));
            TPrintSS ps;
            ps.drucker.setGeraet(&g);
            ps.setPageParamPrim(Length::fromMm(l), Length::fromMm(o), Length::fromMm(3.33),
                                Length::fromMm(15.05), 1.2);
            ASSERT_TRUE(ps.BegindocPrim(QString()));
            ps.setPenParam(Qt::black, 1, Qt::SolidLine);
            ps.linemm(Length::fromMm(li[0]), Length::fromMm(li[1]), Length::fromMm(li[2]),
                      Length::fromMm(li[3]));
            ps.Enddoc();
            // A QRect built from two points includes both, just as the line paints both its end
            // pixels with a pen one pixel wide. For the first rule at 300 dpi x runs from (4.23 +
            // 12.7) mm, pixel 200, to (40.01 + 12.7) mm, pixel 623. The rule of length zero must
            // leave exactly one pixel.
            EXPECT_EQ(tinte(g.seiten[0]),
                      QRect(QPoint(altPix(li[0] + l, dx), altPix(li[1] + o, dy)),
                            QPoint(altPix(li[2] + l, dx), altPix(li[3] + o, dy))));
        }
}

TEST(PrintSS, PageBreakOnlyWhenTheLineGoesPastTheBottomMargin)
{
    Dienst d(600);
    int koepfe = 0;
    d.ps.onPrintKopf = [&] { ++koepfe; };
    ASSERT_TRUE(d.ps.BegindocPrim(QStringLiteral("Test")));
    // The height left for lines between the top and bottom margin. Line positions count from the
    // top margin, so a line fits while its position plus its height is at most rest.
    const int rest = d.ps.getPageHeightPix() - d.ps.getORandPix() - d.ps.getURandPix();
    // Position rest - 50 with height 50 ends exactly on the limit and stays on the page. One pixel
    // lower, further down, it must move to the next.
    d.ps.setlnParam(rest - 50, 50);
    EXPECT_FALSE(d.ps.TestNeueSeite(1, true));
    EXPECT_EQ(d.ps.getAktYPix(), rest - 50);
    EXPECT_EQ(koepfe, 0);

    d.ps.setlnParam(rest - 49, 50);
    // A break opens page 2, calls the header callback once and sets the line position back to 0.
    // The count was still 0 before, so beginning a job does not call the header itself.
    EXPECT_TRUE(d.ps.TestNeueSeite(1, true));
    EXPECT_EQ(d.ps.getAktYPix(), 0);
    EXPECT_EQ(koepfe, 1);
    EXPECT_EQ(d.ps.getPageNumber(), 2);
    d.ps.Enddoc();
    EXPECT_EQ(d.geraet.seiten.size(), 2u);
}

TEST(PrintSS, WrappedBlockAdvancesByItsHeightOnce)
{
    Dienst d(300);
    ASSERT_TRUE(d.ps.BegindocPrim(QString()));
    d.ps.setlnParam(0, 10);
    d.ps.zeilenhoeheflexibel = true;
    const QString s = QStringLiteral("eins zwei drei");
    // The width of the second word with its blank holds one word at a time, so the text falls into
    // the three lines "eins ", "zwei " and "drei".
    const Length breite = d.ps.konvPix2mm(d.ps.getTextWidth(QStringLiteral("zwei ")), true);
    d.ps.textoutxmm(Length(), s, breite);
    const int b = d.ps.getTextHeight(QStringLiteral("X"));
    // The wrapped height is kept aside until the next newln, which uses it in place of the fixed
    // 10 pixels and uses it up. The positions are therefore 3 * b and then 3 * b + 10; a height
    // that stayed set would advance by 3 * b again.
    EXPECT_EQ(d.ps.flexzeilenhoehe, 3 * b);
    d.ps.newln();
    EXPECT_EQ(d.ps.getAktYPix(), 3 * b);
    d.ps.newln();
    EXPECT_EQ(d.ps.getAktYPix(), 3 * b + 10);
    d.ps.Enddoc();
}

TEST(PrintSS, TextWrapsAfterBreakCharactersAndCutsLongWords)
{
    Dienst d(300);
    TPrinterSS &p = d.ps.drucker;
    const QString s = QStringLiteral("Hallo Welt, wie geht es");
    // The first 16 characters are "Hallo Welt, wie " with the blank after the last whole word. The
    // check below makes sure that the 17th does not fit, or the first line could not be told from
    // a longer one.
    const int breite = p.textwidth(s.left(16));
    ASSERT_GT(p.textwidth(s.left(17)), breite);
    EXPECT_EQ(p.zeilen(s, breite),
              QStringList({QStringLiteral("Hallo Welt, wie "), QStringLiteral("geht es")}));

    const QString wort = QStringLiteral("Amateurfunk");
    // A word without a break point is cut where the width ends, here after "Amat". Joining the
    // pieces must give the word again, so no character is lost or doubled and no hyphen is added.
    const QStringList z = p.zeilen(wort, p.textwidth(wort.left(4)));
    EXPECT_EQ(z.join(QString()), wort);
    EXPECT_EQ(z.first(), wort.left(4));

    // Not even one character fits: one per line, and it ends.
    EXPECT_EQ(p.zeilen(QStringLiteral("abc"), 0),
              QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    ASSERT_TRUE(p.BegindocPrim(QString()));
    // The answer is the height used: each line counts its text height plus the 3 pixels of extra
    // spacing. With wrapping the text takes two lines, without it one, whatever its width.
    EXPECT_EQ(p.textoutbreite(0, 0, s, breite, true, 3),
              2 * (p.textheight(QStringLiteral("X")) + 3));
    EXPECT_EQ(p.textoutbreite(0, 0, s, breite, false, 3), p.textheight(QStringLiteral("X")) + 3);
    p.Enddoc();
}

TEST(PrintSS, TextBreaksAfterHyphensSemicolonsAndFullStopsBeforeABlank)
{
    Dienst d(300);
    TPrinterSS &p = d.ps.drucker;
    // The width is that of passt, so the text no longer fits as a whole and must break inside it.
    // In "ab-cd" four characters would fit, yet the line ends after the hyphen; in "x.yz" the stop
    // is no break point and the line is filled to "x.y".
    struct Fall
    {
        QString text, passt;
        QString ersteZeile;
    } faelle[] = {
        {QStringLiteral("ab-cd"), QStringLiteral("ab-c"), QStringLiteral("ab-")},
        {QStringLiteral("ab;cd"), QStringLiteral("ab;c"), QStringLiteral("ab;")},
        {QStringLiteral("ab,cd"), QStringLiteral("ab,c"), QStringLiteral("ab,")},
        // A full stop breaks only before a blank, a hyphen only inside the text.
        {QStringLiteral("Dr. Mu"), QStringLiteral("Dr."), QStringLiteral("Dr.")},
        {QStringLiteral("x.yz"), QStringLiteral("x.y"), QStringLiteral("x.y")},
        {QStringLiteral("abc-"), QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(p.zeilen(f.text, p.textwidth(f.passt)).value(0), f.ersteZeile)
            << qPrintable(f.text);
}

TEST(PrintSS, TwoPageJobPutsThePageNumberInsideTheBottomRightMargin)
{
    Dienst d(300);
    d.ps.setFontParam(QStringLiteral("Courier New"), 14, TFontStyles(fsBold | fsUnderline),
                      Qt::black);
    EXPECT_EQ(fontStyles(d.ps.drucker.font), TFontStyles(fsBold | fsUnderline));
    EXPECT_FALSE(d.ps.drucker.font.italic());
    // Brings the stored style back to plain after the bold and underlined font above.
    d.ps.resetPageParam(true);
    EXPECT_EQ(d.ps.DruckFStyle, TFontStyles(0));
    // An empty family and size 0 stand for the defaults, Arial at 10 points, while the style is
    // taken as given.
    d.ps.setFontParam(QString(), 0, fsItalic, Qt::black);
    EXPECT_EQ(d.ps.drucker.font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(d.ps.drucker.font.pointSize(), 10);
    EXPECT_EQ(fontStyles(d.ps.drucker.font), TFontStyles(fsItalic));
    d.ps.setFontParam(QString(), 0, {}, Qt::black);
    ASSERT_TRUE(d.ps.BegindocPrim(QStringLiteral("Zwei Seiten")));
    // With false the number goes to the bottom right, with true to the top of the page. One page
    // of each kind lets both places be measured in one job.
    d.ps.printPageNumber(false);
    d.ps.newpage();
    d.ps.printPageNumber(true);
    d.ps.Enddoc();
    ASSERT_EQ(d.geraet.seiten.size(), 2u);
    EXPECT_EQ(d.geraet.titel, QStringLiteral("Zwei Seiten"));

    // The right end of the text lies half a millimetre inside the margin: 0.5 * 300 / 25.4 = 5.9,
    // so 6 pixels. The check allows 10 pixels less, since the ink of a glyph may end before its
    // advance width.
    const int rechts = d.ps.getLRandPix() + d.ps.getPageWidthInnerPix() -
                       d.ps.konvmm2Pix(Length::fromMm(0.5), true, true);
    const int unten = d.ps.getORandPix() + d.ps.getPageHeightInnerPix();
    const QRect r1 = tinte(d.geraet.seiten[0]);
    ASSERT_FALSE(r1.isEmpty());
    EXPECT_LE(r1.right(), rechts);
    EXPECT_GE(r1.right(), rechts - 10);
    EXPECT_LE(r1.bottom(), unten);
    EXPECT_GE(r1.top(), unten - d.ps.getTextHeight(QStringLiteral("S")));

    const QRect r2 = tinte(d.geraet.seiten[1]);
    ASSERT_FALSE(r2.isEmpty());
    EXPECT_GE(r2.top(), d.ps.getORandPix());
    EXPECT_LE(r2.bottom(), d.ps.getORandPix() + d.ps.getTextHeight(QStringLiteral("S")));
}

TEST(PrintSS, PictureKeepsItsAspectAndIsCentred)
{
    Dienst d(300);
    QImage bild(100, 50, QImage::Format_RGB32);
    bild.fill(Qt::black);
    ASSERT_TRUE(d.ps.BegindocPrim(QString()));
    // 100 by 50 doubles to 200 by 100 in the square of 200. The 100 rows left over are shared
    // above and below, which puts the top at 100 + 50 = 150.
    d.ps.DruckeBildInRechteckPix(QRect(100, 100, 200, 200), bild);
    // A null image must paint nothing. Any ink here would stretch the measured box downwards, so
    // the one comparison at the end covers both calls.
    d.ps.DruckeBildInRechteckPix(QRect(100, 400, 200, 200), QImage());
    d.ps.Enddoc();
    EXPECT_EQ(tinte(d.geraet.seiten[0]), QRect(100, 150, 200, 100));
}

TEST(PrinterSS, NamesMatchExactlyThenByPrefix)
{
    const QString lang = QStringLiteral("Sehr langer Druckername mit 35 Zch");
    const QStringList namen = {QStringLiteral("Laser A"), QStringLiteral("Laser A (Kopie 1)"),
                               QStringLiteral("laser b"), lang};
    // The third argument of findeDrucker comes back when nothing matches, and -7 cannot be
    // mistaken for an index. "Laser" finds the first entry that starts with it; "Laser B" finds
    // nothing because case counts.
    struct
    {
        QString gesucht;
        int nr;
    } faelle[] = {
        {QStringLiteral("Laser A"), 0},
        {QStringLiteral("Laser"), 0},
        {QStringLiteral("Laser A (Kopie 1)"), 1},
        {QStringLiteral("Laser B"), -7},
        {lang.left(29), 3},
        {lang, 3},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(findeDrucker(namen, f.gesucht, -7), f.nr) << f.gesucht.toStdString();
    // The exact pass comes first for short names only; long ones go by prefix.
    const QStringList umgekehrt = {QStringLiteral("Laser A (Kopie 1)"), QStringLiteral("Laser A")};
    // The exact name wins although an entry with the same beginning stands before it.
    EXPECT_EQ(findeDrucker(umgekehrt, QStringLiteral("Laser A"), -7), 1);
    // For a long name the first entry with that beginning wins, even though the exact one follows.
    const QStringList lange = {lang + QStringLiteral(" 2"), lang};
    EXPECT_EQ(findeDrucker(lange, lang, -7), 0);

    auto liste = druckerNamen.scoped([&] { return namen; });
    TPrinterSS p;
    // Part of a name is enough to choose, and getName then answers the full name from the list.
    p.setName(QStringLiteral("Laser A (Kopie"));
    EXPECT_EQ(p.getNr(), 1);
    EXPECT_EQ(p.getName(), QStringLiteral("Laser A (Kopie 1)"));
    // An unknown name leaves the choice alone, and so does the number 4 below, as the four
    // printers are numbered 0 to 3.
    p.setName(QStringLiteral("Tinte"));
    EXPECT_EQ(p.getNr(), 1);
    p.setNr(4);
    EXPECT_EQ(p.getNr(), 1);
    EXPECT_EQ(p.getAnzPrinter(), 4);
}

// Lives outside the test because the registered step is not taken back there; a local counter
// would be gone if the step were called later.
int startSchritte = 0;

TEST(PrinterSS, StartStepRunsOnceBeforeTheFirstUseOfTheChoice)
{
    QStringList gefragt;
    auto liste = druckerNamen.scoped([&] {
        gefragt << QStringLiteral("Liste");
        return QStringList{QStringLiteral("A"), QStringLiteral("Etiketten")};
    });
    startSchritte = 0;
    setDruckerStartSchritt([] { ++startSchritte; });
    // Building the object neither runs the step nor asks for the list. Both wait for the first use
    // of the choice, and the count staying at 1 shows that later uses do not repeat the step.
    TPrinterSS p;
    EXPECT_EQ(startSchritte, 0);
    EXPECT_TRUE(gefragt.isEmpty());
    p.setName(QStringLiteral("Etiketten"));
    EXPECT_EQ(startSchritte, 1);
    EXPECT_EQ(p.getNr(), 1);
    EXPECT_EQ(p.getAnzPrinter(), 2);
    EXPECT_EQ(startSchritte, 1);
}

TEST(PrinterSS, SettingsRestoreTheStartStateAndIdenticalOnesKeepThePrinter)
{
    // No printer installed: the layer prints to PDF, whose settings it can read and write.
    auto liste = druckerNamen.scoped([] { return QStringList(); });
    TPrinterSS p;
    Geraetemodus start;
    ASSERT_TRUE(p.GetPrinterSettings(start));

    // Writing back what was just read must not count as a change; zurueckgesetzt() counts how
    // often the printer was set anew.
    p.SetPrinterSettingsPrim(start);
    EXPECT_EQ(p.zurueckgesetzt(), 0);

    // The arguments are quality, vertical resolution, paper number, bin, user size yes or no,
    // width and height. A vertical resolution of 0 takes over the quality value, so 600 is read
    // back.
    p.SetPrinterSettings(600, 0, 11, 0, false, {}, {}); // A5
    Geraetemodus geaendert;
    ASSERT_TRUE(p.GetPrinterSettings(geaendert));
    EXPECT_EQ(geaendert.dmPaperSize, 11);
    EXPECT_EQ(geaendert.dmYResolution, 600);
    EXPECT_EQ(p.zurueckgesetzt(), 1);
    // Orientation and copies are changed outside SetPrinterSettings, so going back to the start
    // state has to cover them as well.
    p.setHochQuer(false);
    p.setKopien(3);

    p.SetPrinterSettingsPrim(start);
    Geraetemodus zurueck;
    ASSERT_TRUE(p.GetPrinterSettings(zurueck));
    EXPECT_EQ(zurueck, start);
    EXPECT_TRUE(p.getHochQuer());

    // The same values again change nothing.
    const int vorher = p.zurueckgesetzt();
    p.SetPrinterSettings(600, 0, 11, 0, false, {}, {});
    const int nachEinmal = p.zurueckgesetzt();
    p.SetPrinterSettings(600, 0, 11, 0, false, {}, {});
    EXPECT_EQ(nachEinmal, vorher + 1);
    EXPECT_EQ(p.zurueckgesetzt(), nachEinmal);

    // A user paper size in mm.
    p.SetPrinterSettings(300, 0, 0, 0, true, Length::fromMm(140), Length::fromMm(90));
    Geraetemodus frei;
    ASSERT_TRUE(p.GetPrinterSettings(frei));
    // The settings hold paper sizes in tenths of a millimetre: 140 mm reads as 1400.
    EXPECT_EQ(frei.dmPaperWidth, 1400);
    EXPECT_EQ(frei.dmPaperLength, 900);
}

TEST(PrintSS, TwoPageJobToPdfHasThePaperSizeChosen)
{
    auto liste = druckerNamen.scoped([] { return QStringList(); });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString datei = dir.filePath(QStringLiteral("zwei.pdf"));
    TPrintSS ps;
    ps.drucker.setPdfDatei(datei);
    ps.drucker.SetPrinterSettings(600, 0, 11, 0, false, {}, {}); // A5
    EXPECT_NEAR(ps.getPaperWidthmm().mm(), 148, 0.5);
    EXPECT_NEAR(ps.getPaperHeightmm().mm(), 210, 0.5);
    EXPECT_GE(ps.getLeftMarginmm().mm(), 0.0);
    // Left margin, printable width and right margin must add up to the paper width. Half a
    // millimetre of tolerance absorbs the rounding to whole pixels.
    EXPECT_NEAR((ps.getLeftMarginmm() + ps.getPrintableWidthmm() + ps.getRightMarginmm()).mm(), 148,
                0.5);
    ASSERT_TRUE(ps.BegindocPrim(QStringLiteral("Zwei Seiten")));
    ps.printPageNumber(false);
    ps.newpage();
    EXPECT_EQ(ps.getPageNumber(), 2);
    ps.printPageNumber(false);
    ps.Enddoc();

    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains("/Count 2"));
    // A5 in points.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 419.") || pdf.contains("/MediaBox [0 0 420"));

    // Read back: the page number text on each page, ending half a millimetre inside the
    // right margin and standing on the bottom margin.
    const QString text = pdfText({datei, QStringLiteral("-")});
    EXPECT_EQ(text.count(QStringLiteral("Seite :1")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Seite :2")), 1) << text.toStdString();
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    EXPECT_EQ(text.count(QChar(u'\f')), 2);
    const std::vector<PdfSeite> seiten = pdfWoerter(datei);
    ASSERT_EQ(seiten.size(), 2u);
    // Points per printer pixel, for example 72 / 600 = 0.12 at 600 dpi.
    const double pt = 72.0 / ps.getAktPrinterLogpixelsX();
    // The service counts from the printable area but pdftotext from the paper's corner. This
    // offset has to be added before the two can be compared.
    const QPoint versatz(ps.getLeftMarginpix(), ps.getTopMarginpix());
    const double rechts = (versatz.x() + ps.getLRandPix() + ps.getPageWidthInnerPix() -
                           ps.konvmm2Pix(Length::fromMm(0.5), true, true)) *
                          pt;
    const double unten = (versatz.y() + ps.getORandPix() + ps.getPageHeightInnerPix()) * pt;
    const double hoehe = ps.getTextHeight(QStringLiteral("S")) * pt;
    for (int i = 0; i < 2; ++i) {
        const PdfSeite &s = seiten[size_t(i)];
        EXPECT_NEAR(s.breite, 419.5, 1.0);
        EXPECT_NEAR(s.hoehe, 595.3, 1.0);
        // The blank splits the text into "Seite" and ":1". The assertion must stop the test here,
        // because the lines below index both words.
        ASSERT_EQ(s.woerter.size(), 2u);
        EXPECT_EQ(s.woerter[0].text, QStringLiteral("Seite"));
        EXPECT_EQ(s.woerter[1].text, QStringLiteral(":%1").arg(i + 1));
        const PdfWort &nr = s.woerter[1];
        EXPECT_LE(nr.rechts, rechts + 0.5);
        EXPECT_GE(nr.rechts, rechts - 2.0);
        EXPECT_LE(nr.unten, unten + 0.5);
        EXPECT_GE(nr.oben, unten - hoehe - 0.5);
        // Far from the left half of the page.
        EXPECT_GT(s.woerter[0].links, s.breite / 2);
    }
}

// A job that could not begin (no printer, no file yet, as a trial print from the designer
// meets it) leaves the service able to print once a file is chosen.
TEST(PrintSS, AJobThatCouldNotBeginDoesNotBlockTheNext)
{
    auto liste = druckerNamen.scoped([] { return QStringList(); });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TPrintSS ps;
    // No printer and an empty path leave the job without a target. Enddoc is not called after the
    // failed begin, so that begin must clean up after itself.
    ps.drucker.setPdfDatei(QString());
    EXPECT_FALSE(ps.BegindocPrim(QStringLiteral("Probedruck")));
    const QString datei = dir.filePath(QStringLiteral("danach.pdf"));
    ps.drucker.setPdfDatei(datei);
    ASSERT_TRUE(ps.BegindocPrim(QStringLiteral("Drucken")));
    ps.Enddoc();
    // Nothing was drawn, yet the file has content, since a job that has begun also writes its
    // empty page.
    EXPECT_TRUE(QFileInfo(datei).size() > 0);
}

TEST(PrintSS, ScreenPixelsAndSettingsThroughTheService)
{
    Dienst d(600);
    // Screen pixels are scaled by printer dpi over screen dpi: 96 * 600 / 96 = 600. A screen
    // resolution of 0 answers 0 instead of dividing by it.
    EXPECT_EQ(d.ps.Screen2PrinterX(96, 96), 600);
    EXPECT_EQ(d.ps.Screen2PrinterY(1, 96), 6); // 6.25
    EXPECT_EQ(d.ps.Screen2PrinterX(10, 0), 0);

    // A test device has no printer settings: the outputs stay.
    int32_t q = 1, y = 2, p = 3, s = 4;
    EXPECT_FALSE(d.ps.GetPrinterSettings_(q, y, p, s));
    // The values 1, 2, 3 and 4 still add up to 10, so a failed read has not overwritten them.
    EXPECT_EQ(q + y + p + s, 10);

    auto liste = druckerNamen.scoped([] { return QStringList(); });
    TPrintSS ps;
    ps.SetPrinterSettings_(300, 0, 9, 0, false, {}, {}); // A4
    ASSERT_TRUE(ps.GetPrinterSettings_(q, y, p, s));
    EXPECT_EQ(q, 300);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(p, 9);
    ps.setAktPrinterHochQuer(false);
    EXPECT_FALSE(ps.getAktPrinterHochQuer());
    ps.setAktPrinterKopien(2);
    EXPECT_EQ(ps.getAktPrinterKopien(), 2);
    // The entry put in first shows that the font names are appended and the list is not cleared.
    QStringList fonts{QStringLiteral("vorher")};
    ps.getFontsTS(&fonts);
    EXPECT_EQ(fonts.first(), QStringLiteral("vorher"));
    EXPECT_GT(fonts.size(), 1);
}

namespace {
// Closes the next modal dialog with accept or reject once the event loop shows it.
void schliesseDialog(bool annehmen)
{
    // Must be called before the dialog opens, because the opening call blocks until the dialog is
    // closed. The timer fires inside the dialog's own event loop; as long as no dialog is active
    // it sets itself again, so a dialog has to follow.
    QTimer::singleShot(0, [annehmen] {
        QWidget *w = QApplication::activeModalWidget();
        auto *d = qobject_cast<QDialog *>(w);
        if (!d) {
            schliesseDialog(annehmen);
            return;
        }
        annehmen ? d->accept() : d->reject();
    });
}
} // namespace

TEST(PrinterSS, DialogsAnswerWhetherTheUserConfirmed)
{
    auto liste = druckerNamen.scoped([] { return QStringList(); });
    QTemporaryDir dir;
    TPrinterSS p;
    p.setPdfDatei(dir.filePath(QStringLiteral("d.pdf")));
    // Registered before the blocking call. The set-up dialog below is answered by pressing its
    // buttons, each answer in its own block so that it ends before the next one begins.
    schliesseDialog(false);
    EXPECT_FALSE(p.DoPrintDialog());
    {
        qdtest::ModalAnswer ok(qdtest::press(QStringLiteral("btnOK")));
        EXPECT_TRUE(p.DoPrintSetupDialog());
    }
    {
        qdtest::ModalAnswer abbruch(qdtest::press(QStringLiteral("btnAbbruch")));
        EXPECT_FALSE(p.DoPrintSetupDialog());
    }
}

TEST(PrinterSS, SetupDialogReadsThePrinterListEachTimeAndKeepsTheChoice)
{
    QStringList namen;
    // Captured by reference, so entries added to namen later in the test appear the next time the
    // list is asked for.
    auto liste = druckerNamen.scoped([&namen] { return namen; });
    TPrinterSS p;
    struct Gesehen
    {
        QStringList eintraege;
        QString vorwahl;
        bool dateiSichtbar;
    };
    std::vector<Gesehen> gesehen;
    QString waehle;
    // Runs for each dialog opened in this test: it notes what the dialog offers, then makes the
    // choice in waehle, if there is one, and presses OK. The notes come first so that vorwahl is
    // the dialog's own preselection.
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        auto *w = qobject_cast<TDruckerWahlForm *>(&f);
        ASSERT_NE(w, nullptr);
        Gesehen g;
        for (int i = 0; i < w->cbDrucker->count(); ++i)
            g.eintraege << w->cbDrucker->itemText(i);
        g.vorwahl = w->cbDrucker->currentText();
        // isHidden tells whether the field itself was hidden and does not depend on its parent
        // being on screen, as isVisible would.
        g.dateiSichtbar = !w->ePdfDatei->isHidden();
        gesehen.push_back(g);
        if (!waehle.isEmpty())
            w->cbDrucker->setCurrentIndex(w->cbDrucker->findText(waehle));
        w->btnOK->click();
    });
    const QString pdf = TDruckerWahlForm::PdfEintrag();
    ASSERT_TRUE(p.DoPrintSetupDialog());
    // A printer installed while the program runs is offered the next time.
    namen = {QStringLiteral("Laser"), QStringLiteral("Tinte")};
    waehle = QStringLiteral("Tinte");
    ASSERT_TRUE(p.DoPrintSetupDialog());
    EXPECT_EQ(p.getName(), QStringLiteral("Tinte"));
    // With no choice to make, the third dialog is confirmed as it stands, so its preselection
    // shows whether the last choice was kept.
    waehle.clear();
    ASSERT_TRUE(p.DoPrintSetupDialog());
    ASSERT_EQ(gesehen.size(), 3u);
    EXPECT_EQ(gesehen[0].eintraege, QStringList{pdf});
    EXPECT_EQ(gesehen[0].vorwahl, pdf);
    // The installed printers keep their order and the PDF entry comes last.
    EXPECT_EQ(gesehen[1].eintraege,
              (QStringList{QStringLiteral("Laser"), QStringLiteral("Tinte"), pdf}));
    EXPECT_EQ(gesehen[2].vorwahl, QStringLiteral("Tinte"));
    // The set-up chooses the device only; the file is asked when printing.
    EXPECT_FALSE(gesehen[0].dateiSichtbar);
}

TEST(PrinterSS, AnUnusablePdfPathKeepsThePrintDialogOpen)
{
    auto liste = druckerNamen.scoped([] { return QStringList(); });
    QTemporaryDir dir;
    // A folder whose name looks like a file: the path exists but cannot be written as a PDF. The
    // other refused case has a parent folder that does not exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner.pdf")));
    QStringList hinweise;
    auto notiz = qdbase::dialogDienste().hinweis.scoped(
        [&hinweise](const QString &, const QString &, const QString &text, bool, bool) {
            hinweise << text;
            return true;
        });
    struct Fall
    {
        QString datei;
        bool angenommen;
    };
    const Fall faelle[] = {
        {dir.filePath(QStringLiteral("fehlt/karten.pdf")), false},
        {dir.filePath(QStringLiteral("ordner.pdf")), false},
        {dir.filePath(QStringLiteral("karten.pdf")), true},
    };
    for (const Fall &f : faelle) {
        // The notices are collected in one list for all cases, so it is emptied to let the count
        // below belong to this case alone.
        hinweise.clear();
        TDruckerWahlForm form;
        TDruckerWahlRec R;
        R.mitDatei = true;
        R.pdfDatei = f.datei;
        form.DatenInForm(R);
        qdtest::ModalAnswer ok(qdtest::press(QStringLiteral("btnOK")));
        const bool angenommen = form.ShowTransparentModal() == mrOk;
        EXPECT_EQ(angenommen, f.angenommen) << qPrintable(f.datei);
        // A refused path is named in a notice and the dialog stays for another one.
        EXPECT_EQ(hinweise.size(), f.angenommen ? 0 : 1) << qPrintable(f.datei);
    }
}

TEST(PrinterSS, APdfFilesPageLeavesWithTheFile)
{
    auto liste = druckerNamen.scoped([] { return QStringList(); });
    QTemporaryDir dir;
    TPrinterSS p;
    p.setPdfDatei(dir.filePath(QStringLiteral("karte.pdf")));
    Geraetemodus vorher, jetzt;
    ASSERT_TRUE(p.GetPrinterSettings(vorher));
    // 140 by 90 mm is wider than high, so the orientation flag changes along with the size. The
    // two assertions below make sure the page did change, or the later comparison with vorher
    // would say nothing.
    p.setPdfSeite(Length::fromMm(140), Length::fromMm(90));
    ASSERT_TRUE(p.GetPrinterSettings(jetzt));
    ASSERT_FALSE(jetzt.hoch);
    ASSERT_NE(jetzt, vorher);
    // the next file and the printer start from the device's own page again
    p.setPdfDatei(dir.filePath(QStringLiteral("brief.pdf")));
    ASSERT_TRUE(p.GetPrinterSettings(jetzt));
    EXPECT_EQ(jetzt, vorher);
    p.setPdfSeite(Length::fromMm(90), Length::fromMm(140));
    // Clearing the path drops the page in the same way as naming another file.
    p.setPdfDatei(QString());
    ASSERT_TRUE(p.GetPrinterSettings(jetzt));
    EXPECT_EQ(jetzt, vorher);
}

TEST(PrintSS, PrinterSettingsAreFramedByTraceLines)
{
    auto liste = druckerNamen.scoped([] { return QStringList(); });
    QStringList spur;
    // The sink stores into the local list by reference and is not a scoped hook. It is therefore
    // taken out by hand below, before spur goes out of scope.
    qdbase::setSQLMonitorSink([&](const QString &s) { spur << s; });
    TPrintSS ps;
    ps.SetPrinterSettings_(300, 0, 0, 0, true, Length::fromMm(140), Length::fromMm(90));
    ps.SetPrinterSettings_(300, 0, 0, 0, true, Length::fromMm(140), Length::fromMm(90));
    int32_t q = 0, y = 0, p = 0, s = 0;
    ps.GetPrinterSettings_(q, y, p, s);
    qdbase::setSQLMonitorSink({});
    const QStringList erwartet = {
        QStringLiteral("TPrintSS.SetPrinterSettings_ in"),
        QStringLiteral("TPrinterSS.SetPrinterSettings in (Name:,PrintQuality:300,YResolution:0,"
                       "Papersize:0,Schacht:0,Benutzerformat:ja,Breite:140,00,Hoehe: 90,00"),
        QStringLiteral("TPrinterSS.SetPrinterSettings DoChange"),
        QStringLiteral("TPrinterSS.SetPrinterSettings out (Name:)"),
        QStringLiteral("TPrintSS.SetPrinterSettings_ out"),
    };
    // The first call writes five lines and the second four, without the DoChange line. At least
    // three more are left for the read, and the check keeps last() from being used on an empty
    // list.
    ASSERT_GE(spur.size(), 12);
    EXPECT_EQ(spur.mid(0, 5), erwartet);
    // The second call finds nothing to change.
    EXPECT_EQ(spur.mid(5, 4), QStringList({erwartet[0], erwartet[1], erwartet[3], erwartet[4]}));
    // The vertical resolution was given as 0 and reads back as 300. The paper number of a user
    // size is taken from p, so the test does not fix it.
    EXPECT_EQ(spur.last(), QStringLiteral("TPrintSS.GetPrinterSettings_ out (result:ja,"
                                          "PrintQuality:300,YResolution:300,Papersize:%1,Schacht:0")
                               .arg(p));
}

TEST(PrinterSS, DymoPrintersKeepSizeAndBinAndQualityLevelsKeepTheResolution)
{
    // The mixed case shows that this kind of printer is recognised by its name whatever the
    // capitals.
    auto liste = druckerNamen.scoped([] { return QStringList({QStringLiteral("dYmO 450")}); });
    QTemporaryDir dir;
    TPrinterSS p;
    p.setNr(0);
    p.setPdfDatei(dir.filePath(QStringLiteral("d.pdf")));
    p.SetPrinterSettings(600, 0, 9, 0, false, {}, {}); // A4
    Geraetemodus a4;
    ASSERT_TRUE(p.GetPrinterSettings(a4));
    ASSERT_EQ(a4.dmPaperSize, 9);
    EXPECT_EQ(a4.dmYResolution, 600);

    // The user size of 140 by 90 mm is asked for but ignored, so the paper number and width stay
    // those of A4 read before.
    p.SetPrinterSettings(600, 0, 9, 0, true, Length::fromMm(140), Length::fromMm(90));
    Geraetemodus m;
    ASSERT_TRUE(p.GetPrinterSettings(m));
    EXPECT_EQ(m.dmPaperSize, 9);
    EXPECT_EQ(m.dmPaperWidth, a4.dmPaperWidth);

    // A driver quality level leaves the vertical resolution as it was.
    p.SetPrinterSettings(-4, 0, 9, 0, false, {}, {});
    ASSERT_TRUE(p.GetPrinterSettings(m));
    EXPECT_EQ(m.dmPaperSize, 9);
    EXPECT_GT(m.dmYResolution, 0);
}

TEST(PrintSS, ClippedTextAndFilledRectangles)
{
    Dienst d(300);
    d.ps.setPageParamPrim(Length::fromMm(10), Length::fromMm(10), Length::fromMm(10),
                          Length::fromMm(10), 1);
    ASSERT_TRUE(d.ps.BegindocPrim(QString()));
    // The text starts 20 pixels below the top margin; its rectangle counts from the left margin
    // and this line position.
    d.ps.setlnParam(20, 0);
    const int l = d.ps.getLRandPix(), o = d.ps.getORandPix();
    // Eight wide letters need far more than 15 pixels, so ink right of l + 14 would mean that the
    // clipping failed.
    d.ps.textrectxpix(QRect(0, 0, 15, 200), 0, 0, QStringLiteral("WWWWWWWW"));
    d.ps.setBrushParam(Qt::black, Qt::SolidPattern);
    // Counts from the corner of the image and ignores margins and line position. In the cut-out
    // that starts at 450 it therefore lies at 500 - 450 = 50.
    d.ps.Fillrectpix(QRect(500, 500, 30, 40));
    d.ps.Enddoc();
    const QImage &b = d.geraet.seiten[0];
    const QRect text = tinte(b.copy(0, 0, 400, 400));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.left(), l);
    EXPECT_LE(text.right(), l + 14);
    EXPECT_GE(text.top(), o + 20);
    EXPECT_EQ(tinte(b.copy(450, 450, 200, 200)), QRect(50, 50, 30, 40));
}

TEST(PrinterSS, BinNumbersMapToQtPaperSourcesAndReadBackUnchanged)
{
    // Several bins share one Qt source: Keiner and Auto give Auto, 12 and 260 give CustomSource.
    // The number cannot be won back from Qt's value, so the settings have to keep it themselves.
    struct
    {
        int16_t bin;
        QPrinter::PaperSource quelle;
    } faelle[] = {
        {schacht::Keiner, QPrinter::Auto},
        {schacht::Oben, QPrinter::OnlyOne},
        {schacht::Unten, QPrinter::Lower},
        {schacht::Manuell, QPrinter::Manual},
        {schacht::Auto, QPrinter::Auto},
        {schacht::Traktor, QPrinter::Tractor},
        {schacht::Kassette, QPrinter::Cassette},
        {schacht::Formularquelle, QPrinter::FormSource},
        {12, QPrinter::CustomSource},
        {260, QPrinter::CustomSource},
    };
    auto liste = druckerNamen.scoped([] { return QStringList(); });
    QTemporaryDir dir;
    TPrinterSS p;
    p.setPdfDatei(dir.filePath(QStringLiteral("d.pdf")));
    for (const auto &f : faelle) {
        EXPECT_EQ(paperSourceForBin(f.bin), f.quelle) << f.bin;
        p.SetPrinterSettings(300, 0, 9, f.bin, false, {}, {});
        Geraetemodus m;
        ASSERT_TRUE(p.GetPrinterSettings(m));
        EXPECT_EQ(m.dmDefaultSource, f.bin);
        // The same bin again keeps the printer.
        const int vorher = p.zurueckgesetzt();
        p.SetPrinterSettings(300, 0, 9, f.bin, false, {}, {});
        EXPECT_EQ(p.zurueckgesetzt(), vorher) << f.bin;
    }
    EXPECT_EQ(binForPaperSource(QPrinter::Manual), schacht::Manuell);
    EXPECT_EQ(binForPaperSource(QPrinter::Cassette), schacht::Kassette);
    // The way back is therefore only general: a custom source answers Benutzer and not the number
    // once set.
    EXPECT_EQ(binForPaperSource(QPrinter::CustomSource), schacht::Benutzer);
}

TEST(PrinterSS, PaperSizesAndBinsOfTheCurrentPrinter)
{
    auto liste = druckerNamen.scoped([] {
        return QStringList({QStringLiteral("Laser A"), QStringLiteral("Etiketten")});
    });
    QStringList gefragt;
    auto papier = druckerPapier.scoped([&](const QString &name) {
        gefragt << name;
        // Stays empty for other names, which stands for a printer that reports neither sizes nor
        // bins.
        DruckerPapier d;
        if (name == QStringLiteral("Etiketten")) {
            d.formate = {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5),
                         QPageSize(QPageSize::Letter)};
            d.schaechte = {QStringLiteral("Auto"), QStringLiteral("Tray1"),
                           QStringLiteral("manualfeed"), QStringLiteral("Tray2"),
                           QStringLiteral("Manual")};
        }
        return d;
    });
    TPrintSS ps;
    ps.setAktPrinterName(QStringLiteral("Etiketten"));
    const QList<TPapierformat> f = ps.getAktPrinterPaperSizes();
    ASSERT_EQ(f.size(), 3);
    // The numbers are the Windows paper codes: A4 is 9, A5 is 11 and Letter is 1. They follow the
    // size and not the place in the list.
    EXPECT_EQ(f[0].nr, 9);
    EXPECT_EQ(f[0].name, QStringLiteral("A4"));
    EXPECT_NEAR(f[0].mm.width(), 210, 0.1);
    EXPECT_NEAR(f[0].mm.height(), 297, 0.1);
    EXPECT_EQ(f[1].nr, 11);
    EXPECT_EQ(f[2].nr, 1);
    const QList<TSchacht> s = ps.getAktPrinterPaperBins();
    // Known names get their fixed number and the others count up from 256. "manualfeed" takes no
    // number of that count, so Tray2 is 257; "Manual" after it gets 258 and not Manuell a second
    // time.
    const QList<TSchacht> soll = {{schacht::Auto, QStringLiteral("Auto")},
                                  {256, QStringLiteral("Tray1")},
                                  {schacht::Manuell, QStringLiteral("manualfeed")},
                                  {257, QStringLiteral("Tray2")},
                                  {258, QStringLiteral("Manual")}};
    EXPECT_EQ(s, soll);
    EXPECT_EQ(gefragt.first(), QStringLiteral("Etiketten"));

    ps.setAktPrinterName(QStringLiteral("Laser A"));
    EXPECT_TRUE(ps.getAktPrinterPaperSizes().isEmpty());
    EXPECT_TRUE(ps.getAktPrinterPaperBins().isEmpty());

    // No printer installed: nothing to list, and nobody is asked.
    auto keine = druckerNamen.scoped([] { return QStringList(); });
    gefragt.clear();
    TPrinterSS leer;
    EXPECT_TRUE(leer.getPaperSizes().isEmpty());
    EXPECT_TRUE(leer.getPaperBins().isEmpty());
    EXPECT_TRUE(gefragt.isEmpty());
}

TEST(PrintSS, RichTextFillsTheRectangleAndAnswersWhereItStopped)
{
    Dienst d(300, QSize(2400, 3400)); // printable area 20 px from the paper's corner
    QTextDocument doc;
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    doc.setDefaultFont(f);
    QStringList zeilen;
    for (int i = 1; i <= 20; ++i)
        zeilen << QStringLiteral("Zeile %1").arg(i);
    doc.setPlainText(zeilen.join(u'\n'));
    const int zeile8 = static_cast<int>(zeilen.mid(0, 7).join(u'\n').size()) + 1;
    // A QTextDocument counts one closing paragraph mark more than its text has, so the end of the
    // text is 171 - 1 = 170.
    const int ende = doc.characterCount() - 1;

    ASSERT_TRUE(d.ps.BegindocPrim(QString()));
    // Measured on the picture device, so the line height is in printer pixels and not in screen
    // pixels.
    const int h = QFontMetrics(f, d.geraet.messGeraet()).lineSpacing();
    // Seven lines and a half, in pixels of the printable area.
    const TRect r{100, 200, 1100, 200 + h * 7 + h / 2};
    EXPECT_EQ(d.ps.PrintRichEditIntoRect(doc, r, 0, 0, -1), zeile8);
    // The rest of a range that fits: the answer is the range's end.
    EXPECT_EQ(d.ps.PrintRichEditIntoRect(doc, TRect{100, 1000, 1100, 1000 + h * 20}, 0, zeile8, 60),
              60);
    // Millimetres from the paper's corner: 20 mm are 236 px, less the 20 px offset.
    const int rest = d.ps.PrintRichEditIntoRect(doc, TRect{20, 200, 70, 220}, 2540, 0, -1);
    const int zeile5 = static_cast<int>(zeilen.mid(0, 4).join(u'\n').size()) + 1;
    EXPECT_EQ(rest, zeile5);
    // Right and bottom from the paper's edges: the rest fits.
    EXPECT_EQ(d.ps.PrintRichEditIntoRect(doc, TRect{120, 160, 20, 20}, -2540, rest, -1), ende);
    // Nothing left to print.
    EXPECT_EQ(d.ps.PrintRichEditIntoRect(doc, r, 0, 60, 60), 60);
    d.ps.Enddoc();

    const QImage &b = d.geraet.seiten[0];
    // Each block is cut out of the same page on its own, with borders chosen so that the other
    // three lie outside.
    const QRect t1 = tinte(b.copy(0, 0, 2400, 900));
    ASSERT_FALSE(t1.isEmpty());
    EXPECT_GE(t1.left(), 100);
    EXPECT_GE(t1.top(), 200);
    EXPECT_LT(t1.bottom(), 200 + h * 7);
    // The ink has to reach into the seventh line and, by the check above, must not go below it.
    EXPECT_GT(t1.bottom(), 200 + h * 6);
    const QRect t2 = tinte(b.copy(0, 1000, 1200, h * 20));
    ASSERT_FALSE(t2.isEmpty());
    EXPECT_GE(t2.left(), 100);
    const int mm20 = d.ps.konvmm2Pix(Length::fromMm(20), true, true) - 20;
    const int mm200 = d.ps.konvmm2Pix(Length::fromMm(200), false, true) - 20;
    // The third block starts at 200 mm, 2362 - 20 = 2342 pixels, so the cut-out from 2200 holds
    // it. The 2200 are added back before comparing.
    const QRect t3 = tinte(b.copy(0, 2200, 1300, 600));
    ASSERT_FALSE(t3.isEmpty());
    EXPECT_GE(t3.left(), mm20);
    EXPECT_GE(t3.top() + 2200, mm200);
    EXPECT_LE(t3.bottom() + 2200, mm200 + h * 4);
    const int mm120 = d.ps.konvmm2Pix(Length::fromMm(120), true, true) - 20;
    const QRect t4 = tinte(b.copy(1300, 0, 1100, 3400));
    ASSERT_FALSE(t4.isEmpty());
    EXPECT_GE(t4.left() + 1300, mm120);
    EXPECT_GE(t4.top(), d.ps.konvmm2Pix(Length::fromMm(160), false, true) - 20);
}

TEST(PrintSS, ZeroResolutionPrintsNoRichText)
{
    Dienst d(0);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("abc"));
    // Without a resolution nothing can be laid out. The answer is the end of the text, 3, as if
    // all had been printed, so a loop that prints the rest page by page comes to its end.
    EXPECT_EQ(d.ps.PrintRichEditIntoRect(doc, TRect{0, 0, 100, 100}, 2540, 0, -1), 3);
}

TEST(ProtSS, ProtFileWritesThroughTheProtocolHook)
{
    const QString alt = QDir::currentPath();
    qdtest::ScratchDataFolder d;
    // The log is looked for in the working folder, so that is moved to the scratch folder for the
    // test and set back afterwards.
    QDir::setCurrent(d.path());
    qddata::startSetups();
    d.writeFile(QStringLiteral("qdprotokoll.dat"), "");
    {
        TProtSS p;
        p.ProtFile(QStringLiteral("Label InitialisiereDrucker"), false);
        p.ProtFile(QStringLiteral("Label DeInitialisiereDrucker"), true);
        // Called through the base class to show that a line given to the general hook ends up in
        // the same file.
        Tssobject &basis = p;
        basis.ssProt(QStringLiteral("dritte"));
    }
    QFile f(d.file(QStringLiteral("qdprotokoll.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> z = f.readAll().split('\n');
    qddata::stopSetups();
    // Set-ups and working folder are restored before the checks on the lines, because a failed
    // assertion leaves the test at once.
    QDir::setCurrent(alt);
    // Three lines that each end in a line feed, split at it, leave an empty fourth piece. The
    // carriage return before the line feed stays at the end of each line.
    ASSERT_EQ(z.size(), 4);
    EXPECT_TRUE(z[0].endsWith(" Label InitialisiereDrucker\r"));
    EXPECT_TRUE(z[1].endsWith(" Label DeInitialisiereDrucker\r"));
    EXPECT_TRUE(z[2].endsWith(" dritte\r"));
    EXPECT_EQ(&oProtSS(), &protSS());
}

} // namespace printss_test
