// The text file preview: alignment of delimited lines, the number of lines shown and the
// fixed-width view with its breaks.
#include "import/QvTextFileViewer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace textvorschau_test {

struct AusrichtFall
{
    const char *name;
    QStringList zeilen;
    char trennz;
    char textz;
    bool zusammen;
    QStringList erwartet;
};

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
        {"qualifier vanishes, separator inside still splits",
         {"\"x;y\";z"},
         ';',
         '"',
         false,
         {"x|y|z"}},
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
    QString schreibe(const QByteArray &inhalt)
    {
        const QString f = dir.filePath(QStringLiteral("log.txt"));
        QFile d(f);
        EXPECT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(inhalt);
        return f;
    }
    QTemporaryDir dir;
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
    grid.qvTrenner[1] = 9;
    grid.qvTrenner[2] = 4;
    grid.qvTrenner[3] = 40; // beyond the longest line: ignored
    grid.SetColMode();
    EXPECT_EQ(grid.columnCount(), 15);
    EXPECT_EQ(grid.zelle(0, 1), QStringLiteral("D"));
    for (int row : {0, 1}) {
        EXPECT_TRUE(grid.zelle(row, 4).startsWith(QLatin1Char('|'))) << row;
        EXPECT_TRUE(grid.zelle(row, 9).startsWith(QLatin1Char('|'))) << row;
        EXPECT_FALSE(grid.zelle(row, 5).startsWith(QLatin1Char('|'))) << row;
    }
    EXPECT_EQ(grid.zelle(0, 4), QStringLiteral("|A"));
    EXPECT_EQ(grid.zelle(1, 9), QStringLiteral("|0"));
    EXPECT_GT(grid.columnWidth(4), grid.columnWidth(1));
    EXPECT_GT(grid.columnWidth(9), grid.columnWidth(1));
    EXPECT_EQ(grid.columnWidth(5), grid.columnWidth(1));
    // breaks moved: the view is built again from the lines
    grid.qvTrenner.fill(0);
    grid.qvTrenner[1] = 5;
    grid.SetColMode();
    EXPECT_EQ(grid.zelle(0, 4), QStringLiteral("A"));
    EXPECT_EQ(grid.zelle(0, 5), QStringLiteral("|B"));
}

} // namespace textvorschau_test
