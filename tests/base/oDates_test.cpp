/*
 * Checks the calendar and clock functions of the shared ToDates object, which count dates as days
 * from 1 January 1600 (day 0) to 31 December 3999 (day 876581) and times as seconds since
 * midnight. In dates, -1 stands for no valid day. Day numbers and week numbers are compared with
 * QDate over the whole range, and the other tests use tables of single cases. Tests that depend on
 * the current time fix both the clock and the process's time zone through a scoped object. The
 * last tests check that waiting keeps the event loop running and ends when the application quits.
 */
#include "base/oDates.h"
#include "base/oStrings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimeZone>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>

namespace oDates_test {

namespace {

ToDates &dt = oDates();

// Expected day numbers come from the function under test itself, so the tables rely on
// DayNumbersRoundTripEveryDay, which checks it against QDate.
int32_t dmy(int d, int m, int y)
{
    return dt.DMYtoDate(d, m, y);
}

// Fixes the clock at an instant and the process's time zone for one test.
class FesteUhr
{
public:
    // The old zone is read in the initializer list, before the body overwrites TZ. A separate flag
    // is needed because qgetenv gives an empty array both for an unset and for an empty variable.
    FesteUhr(const QDateTime &instant, const char *tz)
        : oldTz_(qgetenv("TZ")), hadTz_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        // The C library keeps its zone data until tzset reads TZ again.
        tzset();
        // The instant is captured by value, because the clock function is called long after the
        // constructor's parameter has gone.
        dt.setClock([instant] { return instant; });
    }
    // The clock is cleared, not set back to an earlier one, so two of these objects must not
    // overlap. As a destructor this also runs when a failed assertion leaves the test early.
    ~FesteUhr()
    {
        dt.setClock({});
        if (hadTz_)
            qputenv("TZ", oldTz_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray oldTz_;
    bool hadTz_;
};

// The instant is given in UTC so that it stays the same whichever zone FesteUhr sets.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

} // namespace

TEST(Datum, DayNumbersRoundTripEveryDay)
{
    EXPECT_EQ(&oDates(), &oDates());
    const QDate start(1600, 1, 1);
    // ASSERT stops at the first wrong day; EXPECT could print a message for each of the 876582
    // days.
    for (int32_t j = 0; j <= 876581; ++j) {
        int d, m, y;
        dt.DateToDMY(j, d, m, y);
        const QDate q = start.addDays(j);
        ASSERT_EQ(QDate(y, m, d), q) << j;
        ASSERT_EQ(dt.DMYtoDate(d, m, y), j) << j;
        // QDate numbers Monday to Sunday 1 to 7; the remainder turns Sunday into 0 and leaves the
        // others as they are.
        ASSERT_EQ(dt.DayOfWeek(j), q.dayOfWeek() % 7) << j;
    }
    // The start value 9 shows that the call writes zeros for an invalid day instead of leaving the
    // arguments untouched.
    int d = 9, m = 9, y = 9;
    dt.DateToDMY(-1, d, m, y);
    EXPECT_EQ(d + m + y, 0);
}

TEST(Datum, Calendar)
{
    struct
    {
        // A full 400-year cycle has 146097 days, hence the number of 1 January 2000. Years 0 to 39
        // mean 2000 to 2039 and 40 to 99 mean 1940 to 1999, so dates in the first century can't be
        // given.
        int d, m, y;
        int32_t want;
    } cases[] = {
        {1, 1, 1600, 0},        {29, 2, 1600, 59},     {1, 3, 1600, 60},
        {1, 1, 2000, 146097},   {31, 12, 3999, 876581}, {1, 1, 4000, -1},
        {31, 12, 1599, -1},     {29, 2, 1900, -1},     {29, 2, 2000, 146097 + 59},
        {0, 1, 2000, -1},       {1, 13, 2000, -1},     {31, 4, 2000, -1},
        {1, 1, 0, 146097},      {1, 1, 39, dmy(1, 1, 2039)}, {1, 1, 40, dmy(1, 1, 1940)},
        {1, 1, 99, dmy(1, 1, 1999)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dt.DMYtoDate(c.d, c.m, c.y), c.want) << c.d << "." << c.m << "." << c.y;
    // Without this check the row for year 39 would also pass if both sides were -1.
    EXPECT_NE(dmy(1, 1, 2039), -1);
    // The Gregorian rule would make 4000 a leap year, but the calendar here ends with 3999.
    EXPECT_FALSE(dt.IsLeapYear(4000));
    EXPECT_FALSE(dt.IsLeapYear(1900));
    EXPECT_TRUE(dt.IsLeapYear(2000));
    EXPECT_TRUE(dt.IsLeapYear(2024));
    EXPECT_EQ(dt.DaysInMonth(2, 0), 29);
    EXPECT_EQ(dt.DaysInMonth(13, 2000), 0);
    EXPECT_TRUE(dt.ValidDate(29, 2, 24));
    EXPECT_EQ(dt.DayOfWeek(0), 6);
    // 7 lies outside the weekday range 0 (Sunday) to 6 (Saturday) and marks an invalid day.
    EXPECT_EQ(dt.DayOfWeek(-1), 7);
    EXPECT_EQ(dt.DayOfWeekDMY(5, 3, 2024), 2);
    EXPECT_EQ(dt.GetVJahr(dmy(5, 3, 2024)), 1);
    EXPECT_EQ(dt.GetVJahr(dmy(1, 10, 2024)), 4);
}

TEST(Datum, IncDate)
{
    struct
    {
        // A day the target month lacks runs over into the next month: 31 January 2024 plus one
        // month would be 31 February, two days past the 29th, so 2 March. One month back from 31
        // March gives the same day, so adding and subtracting a month don't cancel out. A result
        // after 3999 is -1, and -1 stays -1.
        int32_t von;
        int days, months, years;
        int32_t want;
    } cases[] = {
        {dmy(31, 1, 2024), 0, 1, 0, dmy(2, 3, 2024)},
        {dmy(31, 3, 2024), 0, -1, 0, dmy(2, 3, 2024)},
        {dmy(31, 1, 2023), 0, 1, 0, dmy(3, 3, 2023)},
        {dmy(15, 11, 2024), 0, 14, 0, dmy(15, 1, 2026)},
        {dmy(15, 1, 2024), 0, -14, 0, dmy(15, 11, 2022)},
        {dmy(29, 2, 2024), 0, 0, 1, dmy(1, 3, 2025)},
        {dmy(15, 1, 2024), 20, 0, 0, dmy(4, 2, 2024)},
        {dmy(1, 1, 3999), 0, 0, 1, -1},
        {-1, 1, 1, 1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dt.IncDate(c.von, c.days, c.months, c.years), c.want) << c.von;

    const int32_t fr = dmy(8, 3, 2024); // a Friday
    // Saturdays and Sundays aren't counted: one weekday after Friday is Monday, and five after
    // Wednesday the 6th is Wednesday the 13th.
    EXPECT_EQ(dt.IncDateWochentage(fr, 1), dmy(11, 3, 2024));
    EXPECT_EQ(dt.IncDateWochentage(dmy(11, 3, 2024), -1), fr);
    EXPECT_EQ(dt.IncDateWochentage(dmy(6, 3, 2024), 5), dmy(13, 3, 2024));
    EXPECT_EQ(dt.IncDateWochentage(fr, 0), fr);
}

TEST(Datum, WeekNumbers)
{
    // 1 January 2021 is a Friday and still belongs to the last week of 2020, while 31 December
    // 2024 is a Tuesday in week 1 of 2025.
    EXPECT_EQ(dt.GetKW(dmy(1, 1, 2021)), 53);
    EXPECT_EQ(dt.GetKW(dmy(31, 12, 2024)), 1);
    EXPECT_EQ(dt.GetKW(dmy(4, 1, 2021)), 1);
    EXPECT_EQ(dt.GetKW(-1), 0);
    // The count starts with 1600: its first two days (before the first Monday) have none.
    EXPECT_EQ(dt.GetKW(0), 0);
    EXPECT_EQ(dt.GetKW(1), 0);
    EXPECT_EQ(dt.GetKW(2), 1);
    // The year 4000 lies outside the calendar, so the last days of 3999 keep week 53 where
    // ISO would count week 1 of 4000.
    const QDate start(1600, 1, 1);
    // Starts at day 2, the first Monday, because QDate gives the two days before it a week of
    // 1599.
    for (int32_t j = 2; j <= 876581; ++j) {
        const QDate q = start.addDays(j);
        const int iso = q.weekNumber();
        if (q.year() == 3999 && q.month() == 12 && iso == 1) {
            ASSERT_EQ(dt.GetKW(j), 53) << j;
            continue;
        }
        ASSERT_EQ(dt.GetKW(j), iso) << q.toString(Qt::ISODate).toStdString();
    }
}

TEST(Datum, Formatting)
{
    const int32_t d = dmy(5, 3, 2024);
    struct
    {
        int32_t julian;
        // The length of a letter run sets the field width. For numbers, a lower-case first letter
        // pads with zeros and an upper-case one with blanks. Names longer than three letters in
        // the picture are written out and filled up with blanks. For day -1 each picture letter
        // becomes a blank, even inside ordinary words: "Datum" turns into " atu ".
        const char *pic, *want;
    } cases[] = {
        {d, "dd.mm.yyyy", "05.03.2024"},
        {d, "DD.MM.YYYY", " 5. 3.2024"},
        {d, "d.m.yy", "5.3.24"},
        {d, "dd. nnn yyyy", "05. Mar 2024"},
        {d, "dd. NNN yyyy", "05. MAR 2024"},
        {d, "nnnnnnnnn", "March    "},
        {d, "nNN", "MAR"},
        // The run starts at the first lower-case letter.
        {d, "Nnnn", "NMar"},
        {d, "www, dd/mm", "Tue, 05/03"},
        {d, "wwwwwwwwww", "Tuesday   "},
        {d, "yyyy-mm-dd", "2024-03-05"},
        {d, "dD.mm", "05.03"},
        {dmy(25, 12, 1999), "dd.mm.yy", "25.12.99"},
        {d, "", ""},
        {-1, "dd.mm.yyyy", "  .  .    "},
        {-1, "Datum: www", " atu :    "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dt.DateToDateString(c.julian, QString::fromLatin1(c.pic)),
                  QString::fromLatin1(c.want))
            << c.pic;
    EXPECT_EQ(dt.DMYtoDateString(QStringLiteral("dd.mm.yyyy"), 5, 3, 24),
              QStringLiteral("05.03.2024"));
    // The result is cut off at 40 characters, however long the picture is.
    EXPECT_EQ(dt.DateToDateString(d, QString(50, QLatin1Char('x'))).size(), 40);
}

TEST(Datum, Reading)
{
    struct
    {
        // Fields are taken from the positions in the picture, so "5.3.2024" fails under
        // "dd.mm.yyyy", where the day field would be "5.". A yyyy-mm-dd text is read even under
        // that picture. If the picture has no day, 1 is used, and without a year 2000: "03/2024"
        // gives 1 March 2024.
        const char *s, *pic;
        int32_t want;
    } cases[] = {
        {"05.03.2024", "dd.mm.yyyy", dmy(5, 3, 2024)},
        {"5.3.2024", "dd.mm.yyyy", -1},
        {"05.03.24", "dd.mm.yy", dmy(5, 3, 2024)},
        {"05.03.87", "dd.mm.yy", dmy(5, 3, 1987)},
        {"2024-03-05", "dd.mm.yyyy", dmy(5, 3, 2024)},
        {"2024-03-05", "yyyy-mm-dd", dmy(5, 3, 2024)},
        {"05-MAR-2024", "dd-nnn-yyyy", dmy(5, 3, 2024)},
        {"05-mar-2024", "dd-nnn-yyyy", dmy(5, 3, 2024)},
        {"05-Mrz-2024", "dd-nnn-yyyy", -1},
        {"05.03", "dd.mm", dmy(5, 3, 2000)},
        {" 5. 3.2024", "DD.MM.YYYY", dmy(5, 3, 2024)},
        {"  .03.2024", "dd.mm.yyyy", -1},
        {"xx.03.2024", "dd.mm.yyyy", -1},
        {"31.02.2024", "dd.mm.yyyy", -1},
        {"03/2024", "mm/yyyy", dmy(1, 3, 2024)},
        {"5 .03.2024", "dd.mm.yyyy", dmy(5, 3, 2024)},
        {"+5.03.2024", "dd.mm.yyyy", dmy(5, 3, 2024)},
        {"-5.03.2024", "dd.mm.yyyy", -1},
        {"0000000005.03.2024", "dddddddddd.mm.yyyy", dmy(5, 3, 2024)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dt.DateStringToDate(QString::fromLatin1(c.s), QString::fromLatin1(c.pic)),
                  c.want)
            << c.s << " " << c.pic;
    int dd, mm, yy;
    EXPECT_TRUE(dt.DateStringToDMY(QStringLiteral("dd.mm.yy"), QStringLiteral("05.03.24"), dd, mm,
                                   yy));
    EXPECT_EQ(dd, 5);
    EXPECT_EQ(mm, 3);
    // The year is checked through DMYtoDate, which takes 24 and 2024 as the same year, so the test
    // doesn't fix which of them comes back.
    EXPECT_EQ(dt.DMYtoDate(dd, mm, yy), dmy(5, 3, 2024));
    EXPECT_FALSE(dt.DateStringToDMY(QStringLiteral("dd.mm.yyyy"), QStringLiteral("5.3.2024"), dd,
                                    mm, yy));
}

TEST(Zeit, FormattingAndReading)
{
    const int32_t t0905 = 9 * 3600 + 5 * 60 + 30;
    const int32_t t2105 = 21 * 3600 + 5 * 60;
    struct
    {
        int32_t t;
        // A "t" in the picture switches to the 12-hour clock, where half past midnight is 12:30
        // am. A field too narrow for its number keeps the last digits, so hour 21 under "h" gives
        // 1.
        const char *pic, *want;
    } fmt[] = {
        {t0905, "hh:mm", "09:05"},         {t0905, "hh:mm:ss", "09:05:30"},
        {t0905, "hh:mm te", "09:05 am"},   {t2105, "hh:mm te", "09:05 pm"},
        {30 * 60, "hh:mm te", "12:30 am"}, {12 * 3600, "hh:mm t", "12:00 p"},
        {t0905, "HH:MM", " 9: 5"},         {-1, "hh:mm:ss", "  :  :  "},
        {t0905, "hhmmss", "090530"},       {0, "hh:mm", "00:00"},
        {t0905, "hhhh:m", "0009:5"},       {t2105, "h:m", "1:5"},
    };
    for (const auto &c : fmt)
        EXPECT_EQ(dt.TimeToTimeString(c.t, QString::fromLatin1(c.pic)), QString::fromLatin1(c.want))
            << c.pic;
    EXPECT_EQ(dt.TimeToAmPmString(QStringLiteral("hh:mm"), t2105), QStringLiteral("09:05"));
    EXPECT_EQ(dt.TimeToAmPmString(QStringLiteral("hh:mm te"), t2105), QStringLiteral("09:05 pm"));

    struct
    {
        // Seconds count only if the picture has them: "12:30:45" under "hh:mm" is 12 * 3600 + 30 *
        // 60 = 45000. Minute 60 is accepted and carries over, so 10:60:00 is 39600, or 11:00. With
        // am or pm the hour must be 1 to 12; a blank marker is allowed.
        const char *s, *pic;
        int32_t want;
    } rd[] = {
        {"12:30", "hh:mm:ss", 45000},    {"1230", "hhmmss", 45000},
        {"12:30:45", "hh:mm", 45000},    {"123045", "hhmm", 45000},
        {"12:30:45", "hh:mm:ss", 45045}, {"24:00", "hh:mm:ss", -1},
        {"10:60:00", "hh:mm:ss", 39600}, {"09:05 pm", "hh:mm te", t2105},
        {"09:05 AM", "hh:mm te", 9 * 3600 + 300}, {"12:00 am", "hh:mm te", 0},
        {"12:00 pm", "hh:mm te", 12 * 3600}, {"13:00 pm", "hh:mm te", -1},
        {"00:10 am", "hh:mm te", -1},    {"09:05 xm", "hh:mm te", -1},
        {"09:05 px", "hh:mm te", -1},    {"09:05   ", "hh:mm te", 9 * 3600 + 300},
        {"ab:cd", "hh:mm", -1},          {"9:30", "hh:mm", 0},
    };
    for (const auto &c : rd)
        EXPECT_EQ(dt.TimeStringToTime(QString::fromLatin1(c.s), QString::fromLatin1(c.pic)), c.want)
            << c.s << " " << c.pic;
}

TEST(Zeit, Arithmetic)
{
    EXPECT_TRUE(dt.ValidTime(23, 60, 60));
    EXPECT_FALSE(dt.ValidTime(24, 0, 0));
    EXPECT_FALSE(dt.ValidTime(0, 61, 0));
    EXPECT_EQ(dt.HMStoTime(25, 0, 0), 3600);
    // Times wrap at 86400 seconds, so 23:59:60, which ValidTime accepts, becomes midnight.
    EXPECT_EQ(dt.HMStoTime(23, 59, 60), 0);
    int h, m, s;
    dt.TimeToHMS(45045, h, m, s);
    EXPECT_EQ(h * 10000 + m * 100 + s, 123045);
    dt.TimeToHMS(-1, h, m, s);
    EXPECT_EQ(h + m + s, 0);
    EXPECT_EQ(dt.IncTime(86000, 0, 10, 0), 86600 - 86400);
    EXPECT_EQ(dt.DecTime(300, 0, 10, 0), 86400 - 300);
    // 25 hours are 90000 seconds: 7200 - 90000 = -82800, and adding a day gives 3600.
    EXPECT_EQ(dt.DecTime(7200, 25, 0, 0), 3600);
    // 7322 - 3600 = 3722 seconds, which is 1 h 2 min 2 s.
    dt.TimeDiff(3600, 7322, h, m, s);
    EXPECT_EQ(h * 10000 + m * 100 + s, 10202);
}

TEST(Zeit, PlatformDateTimes)
{
    const QDateTime x = dt.DateUndTimeToDateTime(146097, 3661);
    EXPECT_EQ(x.date(), QDate(2000, 1, 1));
    EXPECT_EQ(x.time(), QTime(1, 1, 1));
    EXPECT_EQ(dt.DateTimeToDate(x), 146097);
    EXPECT_EQ(dt.DateTimeToTime(x), 3661);
    EXPECT_EQ(dt.DateToDateTime(0).date(), QDate(1600, 1, 1));
    // Here an invalid day number throws instead of returning a marker value; 876582 is the first
    // day past the end.
    EXPECT_THROW(dt.DateToDateTime(-1), EConvertError);
    EXPECT_THROW(dt.DateUndTimeToDateTime(876582, 0), EConvertError);
    int y, mo, d, h, mi, s, ms;
    dt.DecodeDate(x, y, mo, d);
    dt.DecodeTime(x.addMSecs(5), h, mi, s, ms);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 20000101);
    EXPECT_EQ(ms, 5);
}

TEST(Zeit, UtcFollowsTheSystemTimeZone)
{
    struct
    {
        QDateTime instant;
        const char *tz;
        QDate today, todayUtc;
        int32_t time, timeUtc;
        // Minutes to add to local time to get UTC, so it is negative east of Greenwich: -120 for
        // Berlin in summer, 240 for New York.
        int versatz;
        bool sommer;
    } cases[] = {
        // Central European summer time: UTC+2.
        {utc(2024, 7, 1, 23, 30), "Europe/Berlin", {2024, 7, 2}, {2024, 7, 1}, 5400, 84600, -120,
         true},
        {utc(2024, 7, 1, 21, 30), "Europe/Berlin", {2024, 7, 1}, {2024, 7, 1}, 84600, 77400, -120,
         true},
        // Winter: UTC+1, so at 00:30 local time the UTC date is still yesterday.
        {utc(2024, 1, 14, 23, 30), "Europe/Berlin", {2024, 1, 15}, {2024, 1, 14}, 1800, 84600, -60,
         false},
        {utc(2024, 1, 15, 1, 30), "Europe/Berlin", {2024, 1, 15}, {2024, 1, 15}, 9000, 5400, -60,
         false},
        // West of Greenwich the UTC date runs ahead.
        {utc(2024, 7, 2, 2, 0), "America/New_York", {2024, 7, 1}, {2024, 7, 2}, 79200, 7200, 240,
         true},
        {utc(2024, 7, 2, 2, 0), "UTC", {2024, 7, 2}, {2024, 7, 2}, 7200, 7200, 0, false},
    };
    for (const auto &c : cases) {
        // Must be created before the first query; it is destroyed at the end of each pass, so no
        // zone carries over to the next case.
        FesteUhr uhr(c.instant, c.tz);
        SCOPED_TRACE(c.tz);
        EXPECT_EQ(dt.Today(), dmy(c.today.day(), c.today.month(), c.today.year()));
        EXPECT_EQ(dt.TodayUTC(), dmy(c.todayUtc.day(), c.todayUtc.month(), c.todayUtc.year()));
        EXPECT_EQ(dt.CurrentTime(), c.time);
        EXPECT_EQ(dt.CurrentTimeLocal(), c.time);
        EXPECT_EQ(dt.CurrentTimeUTC(), c.timeUtc);
        EXPECT_EQ(dt.getZeitZoneVersatz(), c.versatz);
        EXPECT_EQ(dt.Sommerzeit_eingestellt(), c.sommer);
        EXPECT_EQ(dt.TodayStringUTC(QStringLiteral("dd.mm.yyyy")),
                  c.todayUtc.toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_EQ(dt.CurrentTimeStringUTC(QStringLiteral("hh:mm")),
                  dt.TimeToTimeString(c.timeUtc, QStringLiteral("hh:mm")));
    }
}

TEST(Zeit, CurrentTimeTexts)
{
    FesteUhr uhr(utc(2024, 3, 5, 8, 7, 6, 45), "UTC");
    // Milliseconds are written with four digits, so 45 becomes 0045.
    EXPECT_EQ(dt.GetTimeS(), QStringLiteral("08:07:06:0045"));
    EXPECT_EQ(dt.TodayString(QStringLiteral("dd.mm.yyyy")), QStringLiteral("05.03.2024"));
    EXPECT_EQ(dt.CurrentTimeString(QStringLiteral("hh:mm:ss")), QStringLiteral("08:07:06"));
    int j, m, d, w, h, mi, s, u;
    dt.GetDate(j, m, d, w);
    EXPECT_EQ(j * 10000 + m * 100 + d, 20240305);
    EXPECT_EQ(w, 2);
    dt.GetTime(h, mi, s, u);
    EXPECT_EQ(u, 45);
    EXPECT_EQ(dt.Now().time(), QTime(8, 7, 6, 45));
    // 1000 ms ago, and 65536 ms ago, which wraps to 0.
    EXPECT_EQ(dt.DiffTimeMS(8, 7, 5, 45), 1000);
    EXPECT_EQ(dt.DiffTimeMS(8, 6, 0, 509), 0);
    // 65535 is the largest difference that can come back; a longer span looks like a short one.
    EXPECT_EQ(dt.DiffTimeMS(8, 6, 0, 510), 65535);
}

TEST(Zeit, DiffTimeMSAcrossMidnight)
{
    FesteUhr uhr(utc(2024, 3, 5, 0, 0, 0, 500), "UTC");
    // The plain difference is negative, 500 - 86399500 = -86399000 ms; a day of 86400000 ms added
    // gives 1000.
    EXPECT_EQ(dt.DiffTimeMS(23, 59, 59, 500), 1000);
}

TEST(Zeit, WaitingKeepsEventsRunning)
{
    for (auto wait : {&ToDates::waitms, &ToDates::waitms2}) {
        bool fired = false;
        // The timer can fire only if the wait itself processes events. It holds a reference to the
        // local flag, which is declared anew in each pass.
        QTimer::singleShot(10, [&fired] { fired = true; });
        QElapsedTimer t;
        t.start();
        (dt.*wait)(80);
        // Leaves 5 ms of tolerance below the requested 80 ms.
        EXPECT_GE(t.elapsed(), 75);
        EXPECT_TRUE(fired);
    }
}

#ifdef QD_WARTE_HELPER

// Runs the wait in a separate process, since quitting would otherwise hit the application that
// runs these tests.
TEST(Zeit, WaitingEndsWhenTheApplicationQuits)
{
    for (const char *art : {"waitms", "waitms2"}) {
        QProcess p;
        p.start(QStringLiteral(QD_WARTE_HELPER), {QString::fromLatin1(art)});
        ASSERT_TRUE(p.waitForFinished(120000)) << art;
        // The output is read as a number of milliseconds. Text that isn't a number converts to 0
        // and so fails the lower limit of 40.
        const qint64 ms = p.readAllStandardOutput().trimmed().toLongLong();
        EXPECT_GE(ms, 40) << art;
        EXPECT_LT(ms, 2000) << art;
    }
}
#endif

} // namespace oDates_test
