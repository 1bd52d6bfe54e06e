/*
 * Checks how numbers become text of a fixed shape, through picture masks and through width and
 * decimal arguments. Tables pair a value with its exact text, blanks included, because columns
 * have to line up. A value that does not fit shows up as asterisks instead of a shortened number.
 */
#include "base/oStrings.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace oStringsForm_test {

namespace {
ToStrings &st = oStrings();
}

TEST(Zahlbild, FormExamples)
{
    // Places a number does not need become blanks, or the fill character of the mask. 12345.678
    // has five whole digits for the four places of "#,###.##", hence the asterisks. 1.005 gives
    // 1.00 because its double lies just below the half, while 0.125 is exact and rounds up.
    struct
    {
        double r;
        const char *mask, *want;
    } cases[] = {
        {1234.5, "#,###.##", "1,234.50"},
        {5.5, "#,###.##", "    5.50"},
        {-5.5, "###.##", " -5.50"},
        {5.5, "$###.##", "  $5.50"},
        {5, "*###", "***5"},
        {5, "@@@", "005"},
        {-5, "+###", "-  5"},
        {5, "+###", "+  5"},
        {-5, "###-", "  5-"},
        {5, "###-", "  5 "},
        {12345.678, "#,###.##", "*,***.**"},
        {-12345.678, "+#,###.##", "-*,***.**"},
        {1.005, "#.##", "1.00"},
        {0.125, "#.##", "0.13"},
        {5, "Nr. ###", "Nr. ###"},
        {5, "Nr ### Stk", "Nr   5 Stk"},
        {5, "", ""},
        {5, "abc", "abc"},
        {-5, "@@@", "005"},
        {-5, "$##", "-$5"},
        {-5, "$#", "**"},
        {1e40, "##########", "**********"},
        {1e-40, "#.##", "*.**"},
        {0, "##.##", " 0.00"},
        {std::numeric_limits<double>::quiet_NaN(), "####", " Nan"},
        {std::numeric_limits<double>::infinity(), "#####", " +Inf"},
        {std::numeric_limits<double>::infinity(), "###", "***"},
        {5, "DM ##,##", "DM  5,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(st.__Form(QByteArray(c.mask), c.r), QByteArray(c.want))
            << c.r << " " << c.mask;
    EXPECT_EQ(st._Formansi(QStringLiteral("€ ###,##"), 12.5), QStringLiteral("€  12,50"));
}

TEST(Zahlbild, LongIntForm)
{
    // Separators with no digit before them turn blank, so 1234 keeps the nine characters of its
    // mask.
    EXPECT_EQ(st.__LongIntForm(QByteArray("#.###.###"), 1234567), QByteArray("1.234.567"));
    EXPECT_EQ(st.__LongIntForm(QByteArray("#.###.###"), 1234), QByteArray("    1.234"));
    EXPECT_EQ(st.__LongIntForm(QByteArray("#,###"), -12), QByteArray("  -12"));
    EXPECT_EQ(st.__LongIntForm(QByteArray("###"), INT32_MIN), QByteArray("***"));
}

TEST(Zahlbild, WidthForms)
{
    // Width 0 means as long as needed. With decimals the width counts the whole part alone: 1.5
    // with width 6 and 2 decimals is nine characters long. A decimal count of -1 drops trailing
    // zeros in Str, and NullStr leaves out the minus sign.
    struct
    {
        QString got, want;
    } cases[] = {
        {st.Str(7, 0), "7"},
        {st.Str(7, 3), "  7"},
        {st.Str(1234, 7), "   1234"},
        {st.Str(12345, 3), "***"},
        {st.Str(-5, 1), "*"},
        {st.Str(-5, 2), "-5"},
        {st.Str(uint8_t(200), 4), " 200"},
        {st.NullStr(7, 3), "007"},
        {st.NullStr(7, 0), "7"},
        {st.NullStr(-5, 3), "005"},
        {st.Str(int64_t(9000000000123456789), 20), " 9000000000123456789"},
        {st.NullStr(int64_t(5000000000), 12), "005000000000"},
        {st.Str(1.5, 0, 2, ','), "1,50"},
        {st.Str(1.5, 0, -1, ','), "1,5"},
        {st.Str(2.0, 0, -1, ','), "2"},
        {st.Str(12.5, 0, -1, ','), "12,5"},
        {st.Str(1.005, 0, 2, '.'), "1.00"},
        {st.Str(1.5, 6, 2, ','), "     1,50"},
        {st.Str(-3.25, 0, 1, '.'), "-3.3"},
        {st.NullStr(3.25, 4, 1, ','), "0003,3"},
        {st.NullStr(3.25, 0, -1, ','), "00000000003"},
        {st.Double2Str(3.5), "3,5000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want);
}

} // namespace oStringsForm_test
