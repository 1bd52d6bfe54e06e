#pragma once
// The program-wide date and time toolkit. A date is a day number counted from 1 January 1600
// (day 0; valid up to 31 December 3999, day 876581), a time of day a number of seconds
// (0 to 86399); -1 is the empty date or time. Pictures ("dd.mm.yyyy", "hh:mm:ss") have at
// most 40 characters.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

// A date or time picture or text of at most 40 characters.
using DateString = QString;
// 0 Sunday, 1 Monday ... 6 Saturday; 7 for the empty date.
using DayType = uint8_t;

namespace qddates {
constexpr int32_t BadDate = -1;
constexpr int32_t BadTime = -1;
constexpr int Pivotjahr = 1940;
constexpr int32_t MaxDate = 876581; // 31 December 3999
constexpr int32_t SecondsInDay = 86400;
constexpr int DateStringLen = 40;
inline const QString DeutschesDatum = QStringLiteral("dd.mm.yyyy");
inline const QString ISODatum = QStringLiteral("yyyy-mm-dd");
} // namespace qddates

class ToDates
{
public:
    ToDates();
    ToDates(const ToDates &) = delete;
    ToDates &operator=(const ToDates &) = delete;

    // --- Calendar
    bool IsLeapYear(int Year) const;
    int DaysInMonth(int Month, int Year) const;
    bool ValidDate(int Day, int Month, int Year) const;
    int32_t DMYtoDate(int Day, int Month, int Year) const;
    void DateToDMY(int32_t Julian, int &Day, int &Month, int &Year) const;
    DayType DayOfWeek(int32_t Julian) const;
    DayType DayOfWeekDMY(int Day, int Month, int Year) const;
    int32_t IncDate(int32_t Julian, int Days, int Months, int Years) const;
    int32_t IncDateWochentage(int32_t Julian, int Days) const;
    int GetKW(int32_t ad) const;
    int GetVJahr(int32_t ad) const;

    // --- Current date and time (UTC follows the system's time zone and daylight saving)
    QDateTime Now() const;
    int32_t Today() const;
    int32_t TodayUTC() const;
    void GetTime(int &H, int &M, int &S, int &U) const;
    void GetDate(int &Jahr, int &Monat, int &Tag, int &wochentag) const;
    QString GetTimeS() const;
    int32_t CurrentTime() const;
    int32_t CurrentTimeUTC() const;
    int32_t CurrentTimeLocal() const;
    DateString TodayString(const QString &Picture) const;
    DateString TodayStringUTC(const QString &Picture) const;
    DateString CurrentTimeString(const QString &Picture) const;
    DateString CurrentTimeStringUTC(const QString &Picture) const;
    DateString CurrentTimeStringLocal(const QString &Picture) const;
    uint16_t DiffTimeMS(int H, int M, int S, int U) const;
    bool Sommerzeit_eingestellt() const;
    int getZeitZoneVersatz() const;
    // Waits while the user interface stays alive; ends early when the application quits.
    void waitms(int Milliseconds) const;
    // Busy waiting that dispatches pending events; ends early when the application quits.
    void waitms2(int Milliseconds) const;

    // --- Formatting and reading by pictures
    DateString DateToDateString(int32_t Julian, const QString &Picture) const;
    DateString DMYtoDateString(const QString &Picture, int Day, int Month, int Year) const;
    int32_t DateStringToDate(const QString &S, const QString &Picture) const;
    // Y is handed back as read (a two-digit year stays two-digit; DMYtoDate applies the rule).
    bool DateStringToDMY(const QString &Picture, const QString &S, int &D, int &M, int &Y) const;
    DateString TimeToTimeString(int32_t T, const QString &Picture) const;
    DateString TimeToAmPmString(const QString &Picture, int32_t T) const;
    int32_t TimeStringToTime(const QString &S, const QString &Picture) const;
    bool ValidTime(int Hours, int Minutes, int Seconds) const;
    int32_t HMStoTime(uint8_t Hours, uint8_t Minutes, uint8_t Seconds) const;
    void TimeToHMS(int32_t T, int &Hours, int &Minutes, int &Seconds) const;
    int32_t IncTime(int32_t T, uint8_t Hours, uint8_t Minutes, uint8_t Seconds) const;
    int32_t DecTime(int32_t T, uint8_t Hours, uint8_t Minutes, uint8_t Seconds) const;
    void TimeDiff(int32_t Time1, int32_t Time2, int &Hours, int &Minutes, int &Seconds) const;
    void DecodeDate(const QDateTime &dt, int &Year, int &Month, int &Day) const;
    void DecodeTime(const QDateTime &dt, int &Hour, int &Min, int &Sec, int &MSec) const;
    // Both raise EConvertError for -1 or another invalid day number.
    QDateTime DateToDateTime(int32_t aDate) const;
    QDateTime DateUndTimeToDateTime(int32_t aDate, int32_t atime) const;
    int32_t DateTimeToDate(const QDateTime &aDateTime) const;
    int32_t DateTimeToTime(const QDateTime &aDateTime) const;

    // --- Sortable key texts (ISAM: 4 bytes most significant first, as Windows-1252 text;
    // SQLite: the decimal number)
    QString DateToSortString(int32_t Julian, bool Isam) const;
    QString TimeToSortString(int32_t T, bool Isam) const;
    QString VDefDatestringToSortString(const QString &Julian, bool Isam) const;
    QString VDefTimestringToSortString(const QString &Julian, bool Isam) const;

    // --- Completion of typed dates and times, fixed-format conversions
    QString VervollstaendigeDatum(const QString &leer) const;
    QString VervollstaendigeUhrzeit(const QString &leer) const;
    QString DMY2YMD(const QString &d) const;
    QString YMD2DMY(const QString &d) const;
    QString H_M2HM(const QString &t) const;
    QString GetDatumESC(const QString &datums, const QString &zeits) const; // may raise EConvertError
    QString DatumDeutsch(const QString &s) const;
    QString DatumConvert(const QString &s) const;
    // A date as log writers put it: year first ("20260614", "2026-06-14", "2026.06.14",
    // "2026/06/14") or day first with a four-digit year ("14.06.2026", "14-06-2026"); blanks
    // around it are ignored. BadDate for anything else.
    int32_t DatumAusLog(const QString &s) const;

    // The clock behind every "now"; tests set a fixed instant, an empty function restores
    // the system clock.
    void setClock(std::function<QDateTime()> clock);

private:
    QDateTime jetzt() const;
    std::function<QDateTime()> clock_;
};

// The one date toolkit of the process.
ToDates &oDates();
