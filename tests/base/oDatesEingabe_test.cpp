/*
 * Checks that short date and time input is completed to full texts, that fixed-format texts
 * convert as expected and that log dates are read only in certain forms. Completing a date fills
 * gaps from the current day, so those tests run in a fixture that sets the clock of the shared
 * ToDates object and removes it again. The time tests use the same object without a fixed clock;
 * the log test has its own.
 */
#include "base/oDates.h"
#include "base/oStrings.h"

#include <gtest/gtest.h>

namespace oDatesEingabe_test {

namespace {

ToDates &dt = oDates();

class HeuteFest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Day and month are both 12, so a bare "0" becomes 12.12.2026 and a bare "5" becomes
        // 05.12.2026.
        dt.setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(12, 0)); });
    }
    // The object is shared, so a clock left behind would carry the fixed date into later tests.
    void TearDown() override { dt.setClock({}); }
};

} // namespace

TEST_F(HeuteFest, VervollstaendigeDatum)
{
    struct
    {
        // Digits without dots are split by what fits: 15 is a day, but 58 can't be one and becomes
        // 5 August. A bare day takes the current month, while "15." and "150" take January.
        // Two-digit years turn at 50 (49 gives 2049, 50 gives 1950), unlike DMYtoDate, which turns
        // at 40.
        const char *in, *out;
    } cases[] = {
        {"0", "12.12.2026"},        {"5", "05.12.2026"},        {"15", "15.12.2026"},
        {"00", "12.12.2026"},       {"07", "07.12.2026"},       {"58", "05.08.2026"},
        {"5.3", "05.03.2026"},      {"15.", "15.01.2026"},      {"153", "15.03.2026"},
        {"150", "15.01.2026"},      {"5.12", "05.12.2026"},     {"15.3", "15.03.2026"},
        {"15.0", "15.01.2026"},     {"1503", "15.03.2026"},     {"15324", "15.03.2024"},
        {"15387", "15.03.1987"},    {"15.03", "15.03.2026"},    {"15.03.", "15.03.2026"},
        {"5.3.24", "05.03.2024"},   {"5.3.87", "05.03.1987"},   {"150324", "15.03.2024"},
        {"150387", "15.03.1987"},   {"15.03.2", "15.03.2026"},  {"15.3.24", "15.03.2024"},
        {"15.3.87", "15.03.1987"},  {"5.03.24", "05.03.2024"},  {"5.03.87", "05.03.1987"},
        {"1503202", "15.03.2022"},  {"15032024", "15.03.2024"}, {"5.3.2024", "05.03.2024"},
        {"15.03.24", "15.03.2024"}, {"15.03.87", "15.03.1987"}, {"5.03.2024", "05.03.2024"},
        {"15.3.2024", "15.03.2024"}, {"15.03.2024", "15.03.2024"}, {"", ""},
        {"  5  ", "05.12.2026"},    {"5,3", "05.03.2026"},      {"1.", "1..12.2026"},
        {"15.03.2024 ", "15.03.2024 "}, {"15324", "15.03.2024"}, {"15.03.50", "15.03.1950"},
        {"15.03.49", "15.03.2049"}, {"1x.3.24", "1x.03.2024"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dt.VervollstaendigeDatum(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << "«" << c.in << "»";
}

TEST_F(HeuteFest, CompletedDatesRead)
{
    for (const char *in : {"5", "15.3", "150324", "5.3.2024", "15387"}) {
        const QString full = dt.VervollstaendigeDatum(QString::fromLatin1(in));
        EXPECT_NE(dt.DateStringToDate(full, QStringLiteral("dd.mm.yyyy")), -1) << in;
    }
    // Completion passes "1." on as "1..12.2026" without reporting an error; only reading the
    // result yields -1.
    EXPECT_EQ(dt.DateStringToDate(dt.VervollstaendigeDatum(QStringLiteral("1.")),
                                  QStringLiteral("dd.mm.yyyy")),
              -1);
}

TEST(Uhrzeit, VervollstaendigeUhrzeit)
{
    struct
    {
        // Three digits are one for the hour and two for the minutes; "9" and "9:3" lack full
        // minutes and come back unchanged.
        const char *in, *out;
    } cases[] = {
        {"9:30", "09:30"}, {"9.30", "09:30"}, {"9,30", "09:30"}, {"0930", "09:30"},
        {"930", "09:30"},  {"12:30", "12:30"}, {"9", "9"},       {"", ""},
        {" 930 ", "09:30"}, {"9:3", "9:3"},   {"12:30:00:00", "12:30:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dt.VervollstaendigeUhrzeit(QString::fromLatin1(c.in)),
                  QString::fromLatin1(c.out))
            << c.in;
}

TEST(Uhrzeit, FixedFormats)
{
    EXPECT_EQ(dt.DMY2YMD(QStringLiteral("15.03.2024")), QStringLiteral("20240315"));
    EXPECT_EQ(dt.YMD2DMY(QStringLiteral("20240315")), QStringLiteral("15.03.2024"));
    EXPECT_EQ(dt.H_M2HM(QStringLiteral("12:34")), QStringLiteral("1234"));
    EXPECT_EQ(dt.DatumDeutsch(QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(dt.DatumConvert(QStringLiteral("x")), QStringLiteral("x"));

    // The text is 1000000000000 minus the digits yyyymmddhhmm: 1000000000000 - 202403151234 =
    // 797596848766.
    EXPECT_EQ(dt.GetDatumESC(QStringLiteral("15.03.2024"), QStringLiteral("12:34")),
              QStringLiteral("797596848766"));
    EXPECT_EQ(dt.GetDatumESC(QStringLiteral("15.03.2024"), QString()),
              QString::number(1000000000000LL - 202403150000LL));
    EXPECT_EQ(dt.GetDatumESC(QString(), QString()), QStringLiteral("1000000000000"));
    // A date without two-digit day and month counts as none, and the time is then ignored too.
    EXPECT_EQ(dt.GetDatumESC(QStringLiteral("5.3.2024"), QStringLiteral("12:34")),
              QStringLiteral("1000000000000"));
    EXPECT_THROW(dt.GetDatumESC(QStringLiteral("xx.03.2024"), QStringLiteral("12:34")),
                 EConvertError);
    // Later dates give smaller texts of the same length.
    EXPECT_LT(dt.GetDatumESC(QStringLiteral("16.03.2024"), QStringLiteral("00:00")),
              dt.GetDatumESC(QStringLiteral("15.03.2024"), QStringLiteral("23:59")));
}

// The forms log writers put dates in; what could be read two ways, or is no day, is none.
TEST(DatumAusLog, TheFormsWritersUseAndNothingElse)
{
    ToDates dt;
    const int32_t tag = dt.DMYtoDate(14, 6, 2026);
    for (const char *s : {"20260614", "2026-06-14", "2026.06.14", "2026/06/14", "2026.6.14",
                          "14.06.2026", "14.6.2026", "14-06-2026", " 20260614 "})
        EXPECT_EQ(dt.DatumAusLog(QString::fromLatin1(s)), tag) << s;
    // Day-first dates with slashes are refused even when only one reading is possible, as are
    // mixed separators and two-digit years.
    for (const char *s : {"", "06/14/2026", "14/06/2026", "2026.02.30", "20261314", "2026-06.14",
                          "260614", "14.06.26", "2026-06-14x", "202606141"})
        EXPECT_EQ(dt.DatumAusLog(QString::fromLatin1(s)), qddates::BadDate) << s;
}

} // namespace oDatesEingabe_test
