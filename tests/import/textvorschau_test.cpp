// The text file preview: alignment of delimited lines, the number of lines shown and the
// fixed-width view with its breaks.
#include "import/QvTextFileViewer.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace textvorschau_test {

// One row of the case table. The result list is compared as a whole, so erwartet needs one entry
// for each entry of zeilen, in the same order.
struct AusrichtFall
{
    const char *name;
    QStringList zeilen;
    char trennz;
    // 0 means no quote character; the loop turns it into a null QChar before the call.
    char textz;
    bool zusammen;
    QStringList erwartet;
};

// A column is padded to its widest entry, but the last field of a line is not. With "a;bb;c" and
// "ccc;d;e" the first two columns are 3 and 2 wide, which gives "a  |bb|c" and "ccc|d |e". A line
// without separator does not count for the width: "ohne" leaves "x|y" unpadded.
TEST(TextVorschau, DelimitedLinesAlignTheirColumnMarks)
{
    const AusrichtFall faelle[] = {
        {"marks of both lines line up",
         {"a;bb;c", "ccc;d;e"},
         ';',
         0,
         false,
         {"a  |bb|c", "ccc|d |e"}},
        {"merged separators give one mark", {"a;;b"}, ';', 0, true, {"a|b"}},
        {"unmerged separators give two marks", {"a;;b"}, ';', 0, false, {"a||b"}},
        {"quoted text keeps its separators, as the import reads it",
         {"\"Ann; Bob\";z", "\"Jo \"\"Ham\"\"\";;\"a;;b\";c"},
         ';',
         '"',
         true,
         {"Ann; Bob|z", "Jo \"Ham\"|a;;b|c"}},
        {"a quote inside a field opens no quoted text",
         {"a\"b;c\"", "x;y"},
         ';',
         '"',
         false,
         {"a\"b|c\"", "x  |y"}},
        {"blank separator: the fill makes no new columns",
         {"a b", "ccc d"},
         ' ',
         0,
         false,
         {"a  |b", "ccc|d"}},
        {"a line without separator stays", {"ohne", "x;y"}, ';', 0, false, {"ohne", "x|y"}},
        {"the mark itself as separator ends",
         {"a|bb", "ccc|d"},
         '|',
         0,
         false,
         {"a  |bb", "ccc|d"}},
    };
    for (const AusrichtFall &f : faelle) {
        // Names the table row in a failure message, as all rows share one assertion.
        SCOPED_TRACE(f.name);
        EXPECT_EQ(qdimport::richteZeilenAus(f.zeilen, QLatin1Char(f.trennz),
                                            f.textz ? QChar(QLatin1Char(f.textz)) : QChar(),
                                            f.zusammen),
                  f.erwartet);
    }
}

class TextVorschauDatei : public ::testing::Test
{
protected:
    // Writes the bytes unchanged, line ends included, and returns the path. The local QFile closes
    // on return, so the content is on disk before the caller hands the path to the grid. A second
    // call in one test overwrites the first file.
    QString schreibe(const QByteArray &inhalt)
    {
        const QString f = dir.filePath(QStringLiteral("log.txt"));
        QFile d(f);
        EXPECT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(inhalt);
        return f;
    }
    QTemporaryDir dir;
    // Declared after dir, so the grid is destroyed before the folder is removed.
    TQvTextFileViewer grid;
};

TEST_F(TextVorschauDatei, ALongFileShowsItsFirstHundredLines)
{
    QByteArray inhalt;
    for (int i = 1; i <= 150; ++i)
        inhalt += "Zeile " + QByteArray::number(i) + "\r\n";
    inhalt.replace("Zeile 7\r\n", "\r\n");
    grid.Setfilename(schreibe(inhalt));
    EXPECT_TRUE(grid.IsOpen());
    EXPECT_EQ(grid.rowCount(), 100);
    EXPECT_EQ(grid.zelle(0, 0), QStringLiteral("Zeile 1"));
    EXPECT_EQ(grid.zelle(6, 0), QStringLiteral(" ")); // an empty line shows one blank
    EXPECT_EQ(grid.zelle(99, 0), QStringLiteral("Zeile 100"));
}

TEST_F(TextVorschauDatei, TheDelimitedViewRealignsColumnZero)
{
    grid.Setfilename(schreibe("a;bb;c\r\nccc;d;e\r\n"));
    grid.qvTrennzMode = 1;
    grid.qvTrennz = QLatin1Char(';');
    // Mode and separator must be set first, since this call rebuilds the rows from them.
    grid.NeuAufbau();
    EXPECT_EQ(grid.zelle(0, 0), QStringLiteral("a  |bb|c"));
    EXPECT_EQ(grid.zelle(1, 0), QStringLiteral("ccc|d |e"));
    // a new load replaces the aligned view with the raw lines
    grid.SetIsOpen(true);
    EXPECT_EQ(grid.zelle(0, 0), QStringLiteral("a;bb;c"));
}

TEST_F(TextVorschauDatei, FixedWidthViewMarksItsBreaks)
{
    grid.Setfilename(schreibe("DL1ABC 2021 CW\r\nF5XY   2022\r\n"));
    grid.qvTrennzMode = 2;
    // Breaks count characters from 1 and are given unsorted on purpose: 9 stands before 4, yet
    // both must appear.
    grid.qvTrenner[1] = 9;
    grid.qvTrenner[2] = 4;
    grid.qvTrenner[3] = 40; // beyond the longest line: ignored
    grid.SetColMode();
    // The longest line has 14 characters, one per column, and column 0 comes on top.
    EXPECT_EQ(grid.columnCount(), 15);
    EXPECT_EQ(grid.zelle(0, 1), QStringLiteral("D"));
    for (int row : {0, 1}) {
        EXPECT_TRUE(grid.zelle(row, 4).startsWith(QLatin1Char('|'))) << row;
        EXPECT_TRUE(grid.zelle(row, 9).startsWith(QLatin1Char('|'))) << row;
        EXPECT_FALSE(grid.zelle(row, 5).startsWith(QLatin1Char('|'))) << row;
    }
    // The mark shares the cell of the character it precedes: character 4 of "DL1ABC" is A, so
    // break 4 gives "|A".
    EXPECT_EQ(grid.zelle(0, 4), QStringLiteral("|A"));
    EXPECT_EQ(grid.zelle(1, 9), QStringLiteral("|0"));
    // rows past the file's end stay empty
    EXPECT_EQ(grid.zelle(2, 0), QString());
    EXPECT_EQ(grid.zelle(2, 4), QString());
    // character 1 can be scrolled to the left edge
    grid.resize(300, 200);
    grid.show();
    grid.ZeigeAbSpalte1();
    EXPECT_EQ(grid.columnViewportPosition(1), 0);
    // Cells with a break hold two characters, so their columns must be wider than the plain ones.
    EXPECT_GT(grid.columnWidth(4), grid.columnWidth(1));
    EXPECT_GT(grid.columnWidth(9), grid.columnWidth(1));
    EXPECT_EQ(grid.columnWidth(5), grid.columnWidth(1));
    // breaks moved: the view is built again from the lines
    grid.qvTrenner.fill(0);
    // After the fill with 0, which stands for no break, only break 5 remains: column 4 loses its
    // mark and B, the fifth character, gains one.
    grid.qvTrenner[1] = 5;
    grid.SetColMode();
    EXPECT_EQ(grid.zelle(0, 4), QStringLiteral("A"));
    EXPECT_EQ(grid.zelle(0, 5), QStringLiteral("|B"));
}

namespace {

// Dark pixels of an image part.
int tinte(const QImage &bild, const QRect &r)
{
    int n = 0;
    // QRect's bottom and right are the last pixels inside, hence <=. The rectangle must lie within
    // the image.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(bild.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

} // namespace

TEST_F(TextVorschauDatei, FixedWidthCharactersAreDrawnWhole)
{
    grid.resize(700, 200);
    grid.Setfilename(schreibe("QSO: 14025 CW 2024-03-02 1205 DK0XX 599 001 OK1XYZ 599 017\r\n"
                              "QSO:  7010 CW 2024-03-02 1210 DK0XX 599 002 G4ABC  579 011\r\n"));
    grid.qvTrennzMode = 2;
    // Puts a mark into column 5, one of the columns measured below.
    grid.qvTrenner[1] = 5;
    grid.SetColMode();
    grid.show();
    // the font as built, then a larger one as the form's scaling may give it
    for (const int groesse : {0, 24}) {
        SCOPED_TRACE(groesse);
        if (groesse > 0) {
            QFont f = grid.font();
            f.setPixelSize(groesse);
            grid.setFont(f);
        }
        // Repeated for each size, because a new font can change the column widths and with them
        // the scroll position.
        grid.ZeigeAbSpalte1();
        const QImage bild = grid.viewport()->grab().toImage();
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            bild.save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                      QStringLiteral("/textvorschau%1.png").arg(groesse));
        // every cell shows as much ink as its text drawn alone, unclipped
        const QFontMetrics fm(grid.font());
        for (int c : {1, 2, 3, 4, 5, 7}) {
            const QString z = grid.zelle(0, c);
            // Leaves 10 pixels of margin on each side, so no part of a glyph is cut off in the
            // reference image.
            QImage allein(fm.horizontalAdvance(z) + 20, fm.height() + 20, QImage::Format_RGB32);
            allein.fill(Qt::white);
            QPainter p(&allein);
            p.setFont(grid.font());
            p.setPen(Qt::black);
            // drawText takes the baseline as y, so the ascent is added to the top margin.
            p.drawText(10, 10 + fm.ascent(), z);
            p.end();
            const QRect zelle(grid.columnViewportPosition(c), grid.rowViewportPosition(0),
                              grid.columnWidth(c), grid.rowHeight(0));
            // A tenth less ink is tolerated for differences in rendering: a reference of 50 dark
            // pixels needs at least 45 in the cell.
            EXPECT_GE(tinte(bild, zelle), tinte(allein, allein.rect()) * 9 / 10) << z.toStdString();
        }
    }
}

} // namespace textvorschau_test
