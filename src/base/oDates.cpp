/*
 * Calculates with dates as day numbers counted from 1 January 1600 (day 0) and with times as
 * seconds of the day, and converts both to and from texts laid out by letter pictures. DMYtoDate()
 * and DateToDMY() are the core; weekday, week number, date steps and formatting go through them.
 * Formatting overwrites runs of picture letters with digits or names, and reading picks the same
 * positions out of the text. The current moment comes from an installed clock or the system clock,
 * and text that cannot be read yields BadDate or BadTime.
 */
#include "base/oDates.h"

#include "base/oStrings.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <charconv>
#include <chrono>
#include <thread>
#include <time.h>

using namespace qddates;

ToDates &oDates()
{
    static ToDates instance;
    return instance;
}

namespace {

const char *const MonthNames[12] = {"January", "February", "March",     "April",
                                    "May",     "June",     "July",      "August",
                                    "September", "October", "November", "December"};
const char *const DayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

int twoDigitYear(int Year)
{
    // Only 0 to 99 is expanded: below the last two digits of Pivotjahr the year falls in 20xx,
    // from there on in 19xx. It may be applied twice, since a full year passes through unchanged.
    if (Year >= 0 && Year < 100)
        return Year < Pivotjahr % 100 ? Year + 2000 : Year + 1900;
    return Year;
}

QString cut40(const QString &s)
{
    return s.size() > DateStringLen ? s.left(DateStringLen) : s;
}

bool sameLetter(QChar c, char lower)
{
    return c.toLower().unicode() == char16_t(lower);
}

// The run of a letter (either case) that begins at s.
void runFrom(const QString &pic, char lower, int s, int &start, int &len)
{
    int e = s;
    while (e + 1 < pic.size() && sameLetter(pic.at(e + 1), lower))
        ++e;
    start = s;
    len = e - s + 1;
}

// The run of a letter when formatting: from the first lower-case occurrence, else the
// first upper-case one, over the following characters that are the same letter.
bool formatRun(const QString &pic, char lower, int &start, int &len)
{
    int s = pic.indexOf(QLatin1Char(lower));
    if (s < 0)
        s = pic.indexOf(QChar(char16_t(lower - 32)));
    if (s < 0)
        return false;
    runFrom(pic, lower, s, start, len);
    return true;
}

// The run of a letter when reading: from its earliest occurrence in either case.
bool readRun(const QString &pic, char lower, int &start, int &len)
{
    for (int i = 0; i < pic.size(); ++i)
        if (sameLetter(pic.at(i), lower)) {
            runFrom(pic, lower, i, start, len);
            return true;
        }
    return false;
}

void mergeNumber(QString &pic, char lower, int value)
{
    int start, len;
    if (!formatRun(pic, lower, start, len))
        return;
    // the digits right-aligned in the run; what is left over is blank (or 0 under a lower-case
    // letter)
    char field[16];
    // f is the index of the last digit. Digits that do not fit the run are dropped on the left, so
    // 2024 under yy gives 24; 7 gives 07 under dd, but a blank and 7 under DD.
    int f = int(std::to_chars(field, field + sizeof field, value).ptr - field) - 1;
    for (int i = start + len - 1; i >= start; --i, --f) {
        QChar c = f >= 0 ? QLatin1Char(field[f]) : QLatin1Char(' ');
        if (c == QLatin1Char(' ') && pic.at(i).isLower())
            c = QLatin1Char('0');
        pic[i] = c;
    }
}

void mergeName(QString &pic, char lower, const char *name)
{
    int start, len;
    if (!formatRun(pic, lower, start, len))
        return;
    const QString n = QString::fromLatin1(name).left(len).leftJustified(len, QLatin1Char(' '));
    for (int i = 0; i < len; ++i) {
        QChar c = n.at(i);
        if (pic.at(start + i).isUpper())
            c = c.toUpper();
        pic[start + i] = c;
    }
}

void blankLetters(QString &pic, const char *letters)
{
    for (QChar &c : pic)
        for (const char *l = letters; *l; ++l)
            if (sameLetter(c, *l))
                c = QLatin1Char(' ');
}

// The decimal value of a field; false when it is no number.
bool fieldNumber(const QString &text, int &value)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok || v > 1000000000 || v < -1000000000)
        return false;
    value = int(v);
    return true;
}

// A field of the text under the reading run of a letter: its default when the letter is
// absent or the lengths differ; -1 when it is empty or no number.
int readField(const QString &pic, const QString &s, char lower, int defaultValue)
{
    int start, len;
    // The text is read by position, so it must be exactly as long as the picture; otherwise the
    // default stands in and no partial field is read.
    if (!readRun(pic, lower, start, len) || s.size() != pic.size())
        return defaultValue;
    if (lower != 'n') {
        // the usual field: digits, perhaps among blanks
        int v = 0, ziffern = 0;
        bool nurZiffern = true;
        for (int i = start; i < start + len && nurZiffern; ++i) {
            const char16_t c = s.at(i).unicode();
            if (c >= u'0' && c <= u'9') {
                v = v * 10 + (c - u'0');
                ++ziffern;
            } else {
                nurZiffern = c == u' ';
            }
        }
        // Blanks are skipped, so a blank and 7 read as 7; a field of blanks alone has no digit and
        // goes on to the path below, which answers -1.
        if (nurZiffern && ziffern > 0 && ziffern <= 9)
            return v;
    }
    QString f = s.mid(start, len);
    f.remove(QLatin1Char(' '));
    if (f.isEmpty())
        return -1;
    if (lower == 'n') {
        // Name and key are cut and padded to the run length, so both compare at equal width: Mar
        // under nnn matches March and gives 3. Among equal short forms the first month wins, as
        // with J under a single n.
        const QString key = f.leftJustified(len, QLatin1Char(' ')).left(len).toUpper();
        for (int m = 0; m < 12; ++m) {
            const QString name = QString::fromLatin1(MonthNames[m]).toUpper();
            if (name.left(len).leftJustified(len, QLatin1Char(' ')) == key)
                return m + 1;
        }
        return -1;
    }
    int v;
    return fieldNumber(f, v) ? v : -1;
}

int32_t dateOf(const ToDates &d, const QDate &q)
{
    return d.DMYtoDate(q.day(), q.month(), q.year());
}

int32_t secondsOf(const QTime &t)
{
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

} // namespace

ToDates::ToDates() = default;

void ToDates::setClock(std::function<QDateTime()> clock)
{
    clock_ = std::move(clock);
}

QDateTime ToDates::jetzt() const
{
    return clock_ ? clock_() : QDateTime::currentDateTime();
}

// --- Calendar

bool ToDates::IsLeapYear(int Year) const
{
    return Year % 4 == 0 && Year % 4000 != 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int ToDates::DaysInMonth(int Month, int Year) const
{
    Year = twoDigitYear(Year);
    switch (Month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return IsLeapYear(Year) ? 29 : 28;
    default:
        return 0;
    }
}

bool ToDates::ValidDate(int Day, int Month, int Year) const
{
    Year = twoDigitYear(Year);
    if (Year < 1600 || Year > 3999 || Month < 1 || Month > 12)
        return false;
    return Day >= 1 && Day <= DaysInMonth(Month, Year);
}

int32_t ToDates::DMYtoDate(int Day, int Month, int Year) const
{
    Year = twoDigitYear(Year);
    if (!ValidDate(Day, Month, Year))
        return BadDate;
    // The formula below counts years from 1 March, which for these two months would begin in 1599;
    // they are numbered directly as 0 to 59.
    if (Year == 1600 && Month < 3)
        return Month == 1 ? Day - 1 : Day + 30;
    int m, y;
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the end of the counted year.
    if (Month > 2) {
        m = Month - 3;
        y = Year - 1600;
    } else {
        m = Month + 9;
        y = Year - 1601;
    }
    // 146097 is the number of days in 400 years and 1461 in four; (153 * m + 2) / 5 gives the days
    // of the months before m. For 1 January 2000, m is 10 and y is 399: 109572 + 36159 + 306 + 1 +
    // 59 = 146097.
    return (y / 100) * 146097 / 4 + (y % 100) * 1461 / 4 + (153 * m + 2) / 5 + Day + 59;
}

void ToDates::DateToDMY(int32_t Julian, int &Day, int &Month, int &Year) const
{
    if (Julian < 0) {
        Day = Month = Year = 0;
        return;
    }
    if (Julian < 60) {
        Year = 1600;
        if (Julian < 31) {
            Month = 1;
            Day = Julian + 1;
        } else {
            Month = 2;
            Day = Julian - 30;
        }
        return;
    }
    // Counted from 1 March 1600 in 400-year cycles of 146097 days.
    const int64_t i = 4 * (int64_t(Julian) - 60) + 3;
    // Reverses DMYtoDate(): 146097 gives i = 584151, so 3 centuries, then j = 145863 and 99 more
    // years, then k = 1532, which is month index 10 and day 1. Index 10 becomes January of the
    // following year, 2000.
    const int64_t cycles = i / 146097;
    const int64_t j = 4 * ((i % 146097) / 4) + 3;
    int64_t y = 100 * cycles + j / 1461;
    const int64_t k = 5 * ((j % 1461) / 4) + 2;
    int64_t m = k / 153;
    Day = int((k % 153) / 5 + 1);
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        ++y;
    }
    Month = int(m);
    Year = int(y + 1600);
}

DayType ToDates::DayOfWeek(int32_t Julian) const
{
    if (Julian < 0)
        return 7;
    // Day 0 was a Saturday, so the offset 6 makes Sunday 0 and Saturday 6. 146097 is a multiple of
    // 7 and gives 6.
    return DayType((Julian + 6) % 7);
}

DayType ToDates::DayOfWeekDMY(int Day, int Month, int Year) const
{
    return DayOfWeek(DMYtoDate(Day, Month, Year));
}

int32_t ToDates::IncDate(int32_t Julian, int Days, int Months, int Years) const
{
    if (Julian == BadDate)
        return BadDate;
    int d, m, y;
    DateToDMY(Julian, d, m, y);
    int excess = 0;
    // Every month has a day 28, so the month step cannot hit a missing day; the days above 28 are
    // added back at the end. 31 January 2023 plus one month is 28 February plus 3, which is 3
    // March.
    if (d > 28) {
        excess = d - 28;
        d = 28;
    }
    // Division and remainder keep the sign, so -14 months is -1 year and -2 months. The month then
    // lies between -10 and 23, and one correction is enough.
    y += Years + Months / 12;
    m += Months % 12;
    if (m < 1) {
        m += 12;
        --y;
    } else if (m > 12) {
        m -= 12;
        ++y;
    }
    const int32_t j = DMYtoDate(d, m, y);
    if (j == BadDate)
        return BadDate;
    return j + Days + excess;
}

int32_t ToDates::IncDateWochentage(int32_t Julian, int Days) const
{
    const int step = Days < 0 ? -1 : 1;
    int32_t j = Julian;
    for (int n = 0; n < std::abs(Days); ++n) {
        j += step;
        // Two passes because a weekend has two days: a step from Friday lands on Saturday and
        // moves on to Sunday, then Monday; backwards it runs from Sunday to Friday. With Days 0
        // the date stays as it is, even on a weekend.
        for (int twice = 0; twice < 2; ++twice) {
            const DayType w = DayOfWeek(j);
            if (w == 0 || w == 6)
                j += step;
        }
    }
    return j;
}

int ToDates::GetKW(int32_t ad) const
{
    while (ad > 0) {
        int d, m, y;
        DateToDMY(ad, d, m, y);
        const int32_t j = DMYtoDate(1, 1, y);
        const DayType wj = DayOfWeek(j);
        // A week belongs to the year that holds its Thursday. When 1 January falls on Tuesday to
        // Thursday, week 1 began with a Monday of the old year, which the count below would miss.
        int count = (wj >= 2 && wj <= 4) ? 1 : 0;
        // Mondays from J up to ad inclusive.
        const int32_t firstMonday = j + (8 - wj) % 7;
        if (ad >= firstMonday)
            count += (ad - firstMonday) / 7 + 1;
        // Late December can belong to week 1 of the next year: 31 December 2024 counts 53 Mondays,
        // and 1 January 2025 is a Wednesday, so the answer is 1.
        if (count == 53) {
            const DayType wn = DayOfWeek(DMYtoDate(1, 1, y + 1));
            if (wn >= 1 && wn <= 4)
                count = 1;
        }
        if (count > 0)
            return count;
        // No week of this year has begun yet, as on 1 January 2000, a Saturday; going back one day
        // reaches 31 December 1999 and its week 52.
        --ad;
    }
    return 0;
}

int ToDates::GetVJahr(int32_t ad) const
{
    int d, m, y;
    DateToDMY(ad, d, m, y);
    return (m - 1) / 3 + 1;
}

// --- Current date and time

QDateTime ToDates::Now() const
{
    return jetzt().toLocalTime();
}

namespace {

// Today's local and UTC day of the system clock, formed at most once a second per thread: a
// look-up of the time zone costs file-system calls, the coarse clock costs none.
struct Tageszaehler
{
    int64_t sekunde = -1;
    int32_t lokal = 0;
    int32_t utc = 0;
};

const Tageszaehler &heuteZwischengespeichert(const ToDates &d)
{
    thread_local Tageszaehler z;
    timespec t{};
    clock_gettime(CLOCK_REALTIME_COARSE, &t);
    if (t.tv_sec != z.sekunde) {
        const QDateTime jetzt = QDateTime::currentDateTime();
        z.lokal = dateOf(d, jetzt.date());
        z.utc = dateOf(d, jetzt.toUTC().date());
        z.sekunde = t.tv_sec;
    }
    return z;
}

} // namespace

int32_t ToDates::Today() const
{
    return clock_ ? dateOf(*this, Now().date()) : heuteZwischengespeichert(*this).lokal;
}

int32_t ToDates::TodayUTC() const
{
    return clock_ ? dateOf(*this, jetzt().toUTC().date()) : heuteZwischengespeichert(*this).utc;
}

void ToDates::GetTime(int &H, int &M, int &S, int &U) const
{
    const QTime t = Now().time();
    H = t.hour();
    M = t.minute();
    S = t.second();
    U = t.msec();
}

void ToDates::GetDate(int &Jahr, int &Monat, int &Tag, int &wochentag) const
{
    const QDate d = Now().date();
    Jahr = d.year();
    Monat = d.month();
    Tag = d.day();
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0, the numbering of
    // DayOfWeek().
    wochentag = d.dayOfWeek() % 7;
}

QString ToDates::GetTimeS() const
{
    const QTime t = Now().time();
    return TimeToTimeString(secondsOf(t), QStringLiteral("hh:mm:ss")) + QLatin1Char(':') +
           QString::number(t.msec()).rightJustified(4, QLatin1Char('0'));
}

int32_t ToDates::CurrentTime() const
{
    return secondsOf(Now().time());
}

int32_t ToDates::CurrentTimeUTC() const
{
    return secondsOf(jetzt().toUTC().time());
}

int32_t ToDates::CurrentTimeLocal() const
{
    return CurrentTime();
}

DateString ToDates::TodayString(const QString &Picture) const
{
    return DateToDateString(Today(), Picture);
}

DateString ToDates::TodayStringUTC(const QString &Picture) const
{
    return DateToDateString(TodayUTC(), Picture);
}

DateString ToDates::CurrentTimeString(const QString &Picture) const
{
    return TimeToTimeString(CurrentTime(), Picture);
}

DateString ToDates::CurrentTimeStringUTC(const QString &Picture) const
{
    return TimeToTimeString(CurrentTimeUTC(), Picture);
}

DateString ToDates::CurrentTimeStringLocal(const QString &Picture) const
{
    return TimeToTimeString(CurrentTimeLocal(), Picture);
}

uint16_t ToDates::DiffTimeMS(int H, int M, int S, int U) const
{
    const QTime t = Now().time();
    int64_t now = int64_t(secondsOf(t)) * 1000 + t.msec();
    const int64_t then = (int64_t(H) * 3600 + int64_t(M) * 60 + S) * 1000 + U;
    int64_t diff = now - then;
    if (diff < 0)
        diff += int64_t(SecondsInDay) * 1000;
    // Only the low 16 bits remain: 70000 ms comes back as 4464, so the result is meaningful for
    // spans below 65536 ms.
    return uint16_t(diff & 0xFFFF);
}

bool ToDates::Sommerzeit_eingestellt() const
{
    return Now().isDaylightTime();
}

int ToDates::getZeitZoneVersatz() const
{
    // Minutes to add to local time to reach UTC: a zone one hour ahead of UTC gives -60.
    return -Now().offsetFromUtc() / 60;
}

void ToDates::waitms(int Milliseconds) const
{
    if (Milliseconds <= 0)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
        return;
    }
    if (QCoreApplication::closingDown())
        return;
    // Until the deadline; a loop ended by anything but its own timer (the application quits)
    // ends the wait at once.
    QElapsedTimer uhr;
    uhr.start();
    // A timer that ends early is followed by another round with the remaining time. Events are
    // handled meanwhile, so slots can run, and even enter the caller again, before this returns.
    for (qint64 rest = Milliseconds; rest > 0; rest = Milliseconds - uhr.elapsed()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        timer.start(int(rest));
        try {
            loop.exec();
        } catch (...) {
        }
        // A timer still active shows that something else ended the loop, be it the quit signal or
        // an exception swallowed above.
        if (timer.isActive() || QCoreApplication::closingDown())
            break;
    }
}

namespace {

// Notes the application's quit request and lets it pass on.
class QuitWaechter : public QObject
{
public:
    bool quit = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Quit)
            quit = true;
        return false;
    }
};

} // namespace

void ToDates::waitms2(int Milliseconds) const
{
    QElapsedTimer t;
    t.start();
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, Milliseconds)));
        return;
    }
    QuitWaechter w;
    app->installEventFilter(&w);
    // Handles events in a loop without sleeping; the installed filter ends it once a quit event
    // has passed. With Milliseconds at 0 or below no event is handled.
    while (!w.quit && t.elapsed() < Milliseconds && !QCoreApplication::closingDown())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&w);
}

// --- Formatting and reading by pictures

DateString ToDates::DMYtoDateString(const QString &Picture, int Day, int Month, int Year) const
{
    QString pic = cut40(Picture);
    Year = twoDigitYear(Year);
    // Numbers go in before names, because digits leave no letters behind that a later run search
    // could take for a field, whereas a month or day name does.
    mergeNumber(pic, 'm', Month);
    mergeNumber(pic, 'd', Day);
    mergeNumber(pic, 'y', Year);
    if (Month >= 1 && Month <= 12)
        mergeName(pic, 'n', MonthNames[Month - 1]);
    int start, len;
    if (formatRun(pic, 'w', start, len)) {
        const DayType w = DayOfWeekDMY(Day, Month, Year);
        if (w < 7)
            mergeName(pic, 'w', DayNames[w]);
    }
    return pic;
}

DateString ToDates::DateToDateString(int32_t Julian, const QString &Picture) const
{
    if (Julian == BadDate) {
        QString pic = cut40(Picture);
        blankLetters(pic, "dmynw");
        return pic;
    }
    int d, m, y;
    DateToDMY(Julian, d, m, y);
    return DMYtoDateString(Picture, d, m, y);
}

bool ToDates::DateStringToDMY(const QString &Picture, const QString &S, int &D, int &M,
                              int &Y) const
{
    const QString pic = cut40(Picture);
    const QString s = cut40(S);
    // A month name has priority; 0 means that no n field was read, while -1 for an unknown name is
    // kept and makes ValidDate() fail.
    M = readField(pic, s, 'n', 0);
    if (M == 0)
        M = readField(pic, s, 'm', 0);
    // Without a d the first of the month is taken, so mm.yyyy can be read. A text of another
    // length leaves the month at 0 and is refused below.
    D = readField(pic, s, 'd', 1);
    Y = readField(pic, s, 'y', 0);
    return ValidDate(D, M, Y);
}

int32_t ToDates::DateStringToDate(const QString &S, const QString &Picture) const
{
    QString pic = Picture;
    // A ten-character text with dashes at positions 4 and 7, such as 2024-05-17, is read as an ISO
    // date even though the German picture was asked for; other pictures get no such exchange.
    if (pic == DeutschesDatum && S.size() == 10 && S.at(4) == QLatin1Char('-') &&
        S.at(7) == QLatin1Char('-'))
        pic = ISODatum;
    int d, m, y;
    if (!DateStringToDMY(pic, S, d, m, y))
        return BadDate;
    return DMYtoDate(d, m, y);
}

DateString ToDates::TimeToTimeString(int32_t T, const QString &Picture) const
{
    QString pic = cut40(Picture);
    int h, m, s;
    TimeToHMS(T, h, m, s);
    int ePos = -1;
    // A t in the picture switches to the 12-hour form. With hh:mm te, 13:05 becomes 01:05 pm, and
    // hour 0 is shown as 12.
    const int tPos = pic.indexOf(QLatin1Char('t'));
    if (tPos >= 0) {
        pic[tPos] = h < 12 ? QLatin1Char('a') : QLatin1Char('p');
        ePos = pic.indexOf(QLatin1Char('e'));
        if (h == 0)
            h = 12;
        else if (h > 12)
            h -= 12;
    }
    if (T == BadTime) {
        blankLetters(pic, "hms");
    } else {
        mergeNumber(pic, 'h', h);
        mergeNumber(pic, 'm', m);
        mergeNumber(pic, 's', s);
    }
    // Written last, since an m put in earlier could be taken for the minutes field or blanked with
    // it.
    if (ePos >= 0)
        pic[ePos] = QLatin1Char('m');
    return pic;
}

DateString ToDates::TimeToAmPmString(const QString &Picture, int32_t T) const
{
    const QString pic = cut40(Picture);
    if (pic.contains(QLatin1Char('t')))
        return TimeToTimeString(T, pic);
    // Adding a t forces the 12-hour reckoning, and left() cuts the marker off again: 15:30 under
    // hh:mm gives 03:30.
    return TimeToTimeString(T, pic + QLatin1Char('t')).left(pic.size());
}

int32_t ToDates::TimeStringToTime(const QString &S, const QString &Picture) const
{
    QString pic = cut40(Picture);
    QString s = cut40(S);
    // Seconds missing in the text are taken as 0, and seconds the picture does not ask for are
    // ignored: the characters added to the picture only make the lengths equal, so 12:30:45 under
    // hh:mm gives 12:30:00.
    if (pic == QLatin1String("hh:mm:ss") && s.size() == 5)
        s += QStringLiteral(":00");
    else if (pic == QLatin1String("hhmmss") && s.size() == 4)
        s += QStringLiteral("00");
    else if (pic == QLatin1String("hh:mm") && s.size() == 8)
        pic += QStringLiteral(":00");
    else if (pic == QLatin1String("hhmm") && s.size() == 6)
        pic += QStringLiteral("00");
    int h = readField(pic, s, 'h', 0);
    const int m = readField(pic, s, 'm', 0);
    const int sec = readField(pic, s, 's', 0);
    const int tPos = pic.indexOf(QLatin1Char('t'));
    if (tPos >= 0) {
        const QChar c = tPos < s.size() ? s.at(tPos).toUpper() : QChar();
        // A blank marker counts as morning. 12 in the morning is hour 0, and an hour outside 1 to
        // 12 is refused.
        if (c == QLatin1Char('A') || c == QLatin1Char(' ')) {
            if (h == 12)
                h = 0;
            else if (h < 1 || h > 11)
                return BadTime;
        } else if (c == QLatin1Char('P')) {
            if (h >= 0 && h <= 11)
                h += 12;
            else if (h != 12)
                return BadTime;
        } else {
            return BadTime;
        }
    }
    const int ePos = pic.indexOf(QLatin1Char('e'));
    if (ePos >= 0) {
        const QChar c = ePos < s.size() ? s.at(ePos).toUpper() : QChar();
        if (c != QLatin1Char('M') && c != QLatin1Char(' '))
            return BadTime;
    }
    // A field that could not be read is -1 and fails here, before the casts to uint8_t.
    if (!ValidTime(h, m, sec))
        return BadTime;
    return HMStoTime(uint8_t(h), uint8_t(m), uint8_t(sec));
}

bool ToDates::ValidTime(int Hours, int Minutes, int Seconds) const
{
    return Hours >= 0 && Hours <= 23 && Minutes >= 0 && Minutes <= 60 && Seconds >= 0 &&
           Seconds <= 60;
}

int32_t ToDates::HMStoTime(uint8_t Hours, uint8_t Minutes, uint8_t Seconds) const
{
    return ((Hours % 24) * 3600 + Minutes * 60 + Seconds) % SecondsInDay;
}

void ToDates::TimeToHMS(int32_t T, int &Hours, int &Minutes, int &Seconds) const
{
    if (T < 0) {
        Hours = Minutes = Seconds = 0;
        return;
    }
    Hours = T / 3600;
    Minutes = (T % 3600) / 60;
    Seconds = T % 60;
}

int32_t ToDates::IncTime(int32_t T, uint8_t Hours, uint8_t Minutes, uint8_t Seconds) const
{
    return (T + HMStoTime(Hours, Minutes, Seconds)) % SecondsInDay;
}

int32_t ToDates::DecTime(int32_t T, uint8_t Hours, uint8_t Minutes, uint8_t Seconds) const
{
    int32_t r = T - HMStoTime(uint8_t(Hours % 24), Minutes, Seconds);
    // Goes back past midnight: 00:10 minus 20 minutes gives -600 seconds, which becomes 23:50.
    if (r < 0)
        r += SecondsInDay;
    return r;
}

void ToDates::TimeDiff(int32_t Time1, int32_t Time2, int &Hours, int &Minutes, int &Seconds) const
{
    TimeToHMS(std::abs(Time1 - Time2), Hours, Minutes, Seconds);
}

void ToDates::DecodeDate(const QDateTime &dt, int &Year, int &Month, int &Day) const
{
    const QDate d = dt.date();
    Year = d.year();
    Month = d.month();
    Day = d.day();
}

void ToDates::DecodeTime(const QDateTime &dt, int &Hour, int &Min, int &Sec, int &MSec) const
{
    const QTime t = dt.time();
    Hour = t.hour();
    Min = t.minute();
    Sec = t.second();
    MSec = t.msec();
}

QDateTime ToDates::DateToDateTime(int32_t aDate) const
{
    return DateUndTimeToDateTime(aDate, 0);
}

QDateTime ToDates::DateUndTimeToDateTime(int32_t aDate, int32_t atime) const
{
    // An unusable date raises EConvertError rather than giving an invalid result, while a negative
    // time counts as midnight.
    if (aDate < 0 || aDate > MaxDate)
        throw EConvertError("Ungültiges Datum");
    int d, m, y;
    DateToDMY(aDate, d, m, y);
    const int32_t t = atime < 0 ? 0 : atime % SecondsInDay;
    return QDateTime(QDate(y, m, d), QTime(0, 0).addSecs(t));
}

int32_t ToDates::DateTimeToDate(const QDateTime &aDateTime) const
{
    if (!aDateTime.isValid())
        return BadDate;
    return dateOf(*this, aDateTime.date());
}

int32_t ToDates::DateTimeToTime(const QDateTime &aDateTime) const
{
    if (!aDateTime.isValid())
        return BadTime;
    return secondsOf(aDateTime.time());
}

// --- Sortable key texts

namespace {

QString bigEndianKey(int32_t v)
{
    const uint32_t u = uint32_t(v);
    // The highest byte comes first, so the bytes of non-negative numbers sort like the numbers:
    // 146097 becomes 00 02 3A B1.
    const char b[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
    return qdplatform::ansiToUnicode(b, 4);
}

} // namespace

QString ToDates::DateToSortString(int32_t Julian, bool Isam) const
{
    return Isam ? bigEndianKey(Julian) : QString::number(Julian);
}

QString ToDates::TimeToSortString(int32_t T, bool Isam) const
{
    return Isam ? bigEndianKey(T) : QString::number(T);
}

QString ToDates::VDefDatestringToSortString(const QString &Julian, bool Isam) const
{
    return DateToSortString(DateStringToDate(Julian, DeutschesDatum), Isam);
}

QString ToDates::VDefTimestringToSortString(const QString &Julian, bool Isam) const
{
    return TimeToSortString(TimeStringToTime(Julian, QStringLiteral("hh:mm:ss")), Isam);
}
