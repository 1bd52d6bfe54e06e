/*
 * Checks how the string toolkit takes delimited text apart and puts it together again: semicolon
 * rows, comma rows, split and join by a separator, and tagged ADIF fields. The tests go through
 * the shared ToStrings object, mostly as tables of input and expected result, and column numbers
 * count from 1. Reading and writing are checked against each other where a written value has to
 * come back unchanged. The number test changes the process-wide default locale, so tests that run
 * later in the same process see the German one it leaves behind.
 */
#include "base/oStrings.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace oStringsCSV_test {

namespace {
ToStrings &st = oStrings();
}

TEST(CSV, ReadingFields)
{
    const QString quoted = QStringLiteral("\"a;1\";\"b\"");
    const QString comma = QStringLiteral("\"x\",\"y z\",\"w\"");
    struct
    {
        // An empty field and a missing field both give an empty text, and da tells them apart.
        // "a;b;c;" has an empty fourth field (da true) but no fifth (da false), and an empty row
        // has no field 1.
        QString row;
        int spalte;
        bool dotrim;
        QString want;
        bool da;
    } cases[] = {
        {"a;b;c", 1, true, "a", true},
        {"a;b;c", 3, true, "c", true},
        {"a;b;c", 4, true, "", false},
        {"a;b;c;", 4, true, "", true},
        {"a;b;c;", 5, true, "", false},
        {"x;;z", 2, true, "", true},
        {"", 1, true, "", false},
        {"a;b", 0, true, "", false},
        {quoted, 1, true, "a;1", true},
        {quoted, 2, true, "b", true},
        {quoted, 3, true, "", false},
        {comma, 1, true, "x", true},
        {comma, 2, true, "y z", true},
        {comma, 3, true, "w", true},
        {comma, 4, true, "", false},
        {"x;  ABC;y", 2, false, " ABC", true},
        {"x;  ABC;y", 2, true, "ABC", true},
        {"x;  AB;y", 2, false, "AB", true},
        {"x; \" q \" ;y", 2, true, "q", true},
        // An empty field between separators of a quoted row exists.
        {"\"x\";;\"y\";\"z\"", 2, true, "", true},
        {"\"x\";;\"y\";\"z\"", 3, true, "y", true},
        {"\"x\";;\"y\";\"z\"", 4, true, "z", true},
    };
    for (const auto &c : cases) {
        // Starts as the opposite of the expected flag, so a reader that leaves the reference
        // untouched fails the check below.
        bool da = !c.da;
        EXPECT_EQ(st.FindeWertCSVPrim(c.spalte, c.row, da, c.dotrim), c.want)
            << c.row.toStdString() << " #" << c.spalte;
        EXPECT_EQ(da, c.da) << c.row.toStdString() << " #" << c.spalte;
        EXPECT_EQ(st.FindeWertCSV(c.spalte, c.row, c.dotrim), c.want);
    }
    // This reader does not trim: " b " keeps both blanks. A quoted field in front does not shift
    // the count either, and a column past the end gives an empty text.
    EXPECT_EQ(st.FindeWertCSVFast(2, QStringLiteral("a; b ;c")), QStringLiteral(" b "));
    EXPECT_EQ(st.FindeWertCSVFast(3, QStringLiteral("a;\"b\";c")), QStringLiteral("c"));
    EXPECT_EQ(st.FindeWertCSVFast(4, QStringLiteral("a;b;c")), QString());
}

TEST(CSV, SetzeWertCSV)
{
    struct
    {
        // A written row ends with ";", and missing columns are filled with empty fields: column 5
        // of "a;b" gives "a;b;;;X;". Columns 0 and 101 leave the row as it was, while 100 is still
        // accepted, with 97 empty fields for columns 3 to 99. Writing into a quoted row drops the
        // quotes and the blanks around its values.
        QString row;
        int spalte;
        QString wert, want;
    } cases[] = {
        {"a;b;c;", 2, "X", "a;X;c;"},
        {"a;b", 5, "X", "a;b;;;X;"},
        {"a;b;c", 3, "", "a;b;;"},
        {"", 1, "X", "X;"},
        {"\"a\";\" b \";\"c\"", 1, "X", "X;b;c;"},
        {"a;b", 0, "X", "a;b"},
        {"a;b", 101, "X", "a;b"},
        {"a;b", 100, "X", QStringLiteral("a;b;") + QString(97, ';') + "X;"},
        // Nothing after an empty field of a quoted row is lost.
        {"\"x\";;\"y\";\"z\"", 1, "X", "X;;y;z;"},
        // A value with ";" becomes two fields.
        {"a;b", 1, "1;2", "1;2;b;"},
    };
    for (const auto &c : cases) {
        QString s = c.row;
        st.SetzeWertCSV(c.spalte, c.wert, s);
        EXPECT_EQ(s, c.want) << c.row.toStdString() << " #" << c.spalte;
    }
}

TEST(CSV, NumbersFromFields)
{
    for (auto lang : {QLocale::German, QLocale::English}) {
        // The same expectations run under both locales, so the reading of numbers from rows must
        // not depend on the default locale.
        QLocale::setDefault(QLocale(lang));
        // A single point is passed over, so "1.234" reads as 1234, but two points throw. A field
        // with a comma, a word or no field at all gives 0 instead of an exception.
        EXPECT_EQ(st.GetIntCSV(1, QStringLiteral("1.234;x")), 1234);
        EXPECT_EQ(st.GetIntCSV(1, QStringLiteral("1,5")), 0);
        EXPECT_EQ(st.GetIntCSV(2, QStringLiteral("x;abc")), 0);
        EXPECT_EQ(st.GetIntCSV(3, QStringLiteral("x;abc")), 0);
        EXPECT_THROW(st.GetIntCSV(1, QStringLiteral("1.234.567")), EConvertError);
        EXPECT_THROW(st.GetIntCSV(1, QStringLiteral("12 34")), EConvertError);
        // Point and comma both work as the decimal character here. Text after the number matters:
        // "1.5 MHz" gives 0, whereas "7 5" gives the 7 in front of the blank.
        EXPECT_DOUBLE_EQ(st.GetFloatCSV(1, QStringLiteral("1.5")), 1.5);
        EXPECT_DOUBLE_EQ(st.GetFloatCSV(1, QStringLiteral("2,25;x")), 2.25);
        EXPECT_DOUBLE_EQ(st.GetFloatCSV(1, QStringLiteral("1.5 MHz")), 0);
        EXPECT_DOUBLE_EQ(st.GetFloatCSV(1, QStringLiteral("7 5")), 7);
        // Beyond the range of a double the conversion error reaches the caller.
        EXPECT_THROW(st.GetFloatCSV(2, QStringLiteral("x;1") + QString(309, QLatin1Char('0'))),
                     EConvertError);
        // A long fraction is no overflow: the double nearest to 0.999... is 1.
        EXPECT_DOUBLE_EQ(st.GetFloatCSV(1, QStringLiteral("0.") + QString(400, QLatin1Char('9'))),
                         1.0);
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

TEST(CSV, CommaRows)
{
    ToStrings &s = oStrings();
    // The third field holds a doubled quote, which reads back as one quote, and the blank before f
    // is not part of the fourth field.
    const QString row = QStringLiteral("a,\"b c\",\"d\"\"e\", f");
    EXPECT_EQ(s.FindeWertComma(1, row), QStringLiteral("a"));
    EXPECT_EQ(s.FindeWertComma(2, row), QStringLiteral("b c"));
    EXPECT_EQ(s.FindeWertComma(3, row), QStringLiteral("d\"e"));
    EXPECT_EQ(s.FindeWertComma(4, row), QStringLiteral("f"));
    EXPECT_EQ(s.FindeWertComma(5, row), QString());
    // Outside quotes a blank separates fields just as a comma does.
    EXPECT_EQ(s.FindeWertComma(2, QStringLiteral("a b")), QStringLiteral("b"));
    // A NUL ends the row, inside quotes or outside (it once made the reader loop for ever).
    const QString mitNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b,c");
    EXPECT_EQ(s.FindeWertComma(1, mitNul), QStringLiteral("a"));
    EXPECT_EQ(s.FindeWertComma(2, mitNul), QString());
    EXPECT_EQ(s.FindeWertComma(1, QStringLiteral("\"x") + QChar(u'\0') + QStringLiteral("y\",z")),
              QStringLiteral("x"));
    QString r = row;
    // A value that contains a comma is stored in quotes; without them it would read back as two
    // fields.
    s.SetzeWertComma(4, QStringLiteral("g,h"), r);
    EXPECT_EQ(r, QStringLiteral("a,\"b c\",\"d\"\"e\",\"g,h\""));
    EXPECT_EQ(s.FindeWertComma(4, r), QStringLiteral("g,h"));
    s.SetzeWertComma(9, QStringLiteral("z"), r);
    EXPECT_EQ(s.FindeWertComma(5, r), QString());

    QStringList ts{QStringLiteral("a;b;c"), QStringLiteral("x")};
    s.Semikolon2Komma(ts);
    EXPECT_EQ(ts, (QStringList{"\"a\",\"b\",\"c\"", "\"x\""}));
    // A closing quote disappears together with the comma behind it. The second entry has no comma
    // at its end and so keeps its last quote.
    QStringList back{QStringLiteral("\"a\",\"b\","), QStringLiteral("\"a\",\"b\"")};
    s.Komma2Semikolon(back);
    EXPECT_EQ(back, (QStringList{"a;b;", "a;b\""}));
}

TEST(CSV, ExplodeImplode)
{
    // Separators at the start are skipped, those inside or at the end produce empty entries.
    // ";a;;b" gives three entries, and ";;" or an empty text still gives one empty entry.
    struct
    {
        QString s;
        QStringList want;
    } cases[] = {
        {";a;;b", {"a", "", "b"}},
        {"", {""}},
        {"a;b;", {"a", "b", ""}},
        {";;", {""}},
    };
    for (const auto &c : cases) {
        // The old entry must be gone afterwards: explode replaces the list and does not append to
        // it.
        QStringList ts{QStringLiteral("alt")};
        st.explode(QStringLiteral(";"), c.s, &ts);
        EXPECT_EQ(ts, c.want) << c.s.toStdString();
    }
    // A null list has to be accepted; the check is that the call returns.
    st.explode(QStringLiteral(";"), QStringLiteral("a"), nullptr);
    QStringList two;
    st.explode(QStringLiteral("||"), QStringLiteral("1||2"), &two);
    EXPECT_EQ(two, (QStringList{"1", "2"}));
    // The separator follows the last entry too, so two entries give "a,b,".
    EXPECT_EQ(st.implode(QStringLiteral(","), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("a,b,"));
    EXPECT_EQ(st.implode(QStringLiteral(","), {}), QString());
}

TEST(ADIF, WriteThenRead)
{
    // The length is counted after trimming: " QA1ABC " is written with 6. One blank closes the
    // field, and a non-empty third argument becomes the type after the length.
    EXPECT_EQ(st.StrADIFs(QStringLiteral("CALL"), QStringLiteral(" QA1ABC "), QString()),
              QStringLiteral("<CALL:6>QA1ABC "));
    EXPECT_EQ(st.StrADIFs(QStringLiteral("FREQ"), QStringLiteral("14.074"), QStringLiteral("N")),
              QStringLiteral("<FREQ:6:N>14.074 "));
    EXPECT_EQ(st.FindeWertADIFs(QStringLiteral("CALL"), QStringLiteral("<call:6>QA1ABC <band:3>20m"),
                                QString()),
              QStringLiteral("QA1ABC"));

    struct
    {
        const char *name, *value;
    } fields[] = {{"CALL", "QA1ABC"}, {"BAND", "20m"}, {"QSO_DATE", "20240315"},
                  {"COMMENT", "tnx fer QSO, 73"}, {"NAME", "J\xc3\xb6rg"}};
    QString line;
    for (const auto &f : fields)
        line += st.StrADIFs(QString::fromLatin1(f.name), QString::fromUtf8(f.value), QString());
    line += QStringLiteral("<EOR>");
    for (const auto &f : fields)
        EXPECT_EQ(st.FindeWertADIFs(QString::fromLatin1(f.name), line, QString()),
                  QString::fromUtf8(f.value))
            << f.name;
    // Searched in one form of the line, taken from another.
    const QString upper = st.FastUpperCase(line);
    EXPECT_EQ(st.FindeWertADIFs(QStringLiteral("band"), upper, line), QStringLiteral("20m"));
    EXPECT_EQ(st.FindeWertADIFs(QStringLiteral("RST_SENT"), line, QString()), QString());
    EXPECT_EQ(st.FindeWertADIFs(QStringLiteral("EOR"), QStringLiteral("<EOR:0>"), QString()),
              QString());
}

} // namespace oStringsCSV_test
