#include "TDateTime.h"

#include <cmath>

namespace DateUtils {

namespace {
constexpr int64_t MSecsPerDayInt = 86400000;
constexpr int64_t UnixToDelphiDays = 25569; // 1970-01-01 as a TDateTime

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2));
}

// The run-time library's split of a value into a day number and milliseconds of the day.
bool SplitMs(TDateTime value, int64_t& day, int64_t& msOfDay)
{
    if (!IsValidDateTime(value)) return false;
    const int64_t total = std::llround(value * MSecsPerDay);
    day = total / MSecsPerDayInt;
    msOfDay = (total < 0 ? -total : total) % MSecsPerDayInt;
    return true;
}
} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    date = double(DaysFromCivil(year, unsigned(month), unsigned(day)) + UnixToDelphiDays);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime d = 0.0;
    return TryEncodeDate(year, month, day, d) ? d : 0.0;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time)
{
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 || msec < 0 || msec >= 1000)
        return false;
    time = double(((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime t = 0.0;
    return TryEncodeTime(hour, minute, second, msec, t) ? t : 0.0;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    return date < 0 ? date - time : date + time;
}

bool IsValidDateTime(TDateTime value)
{
    // Before 1899 the time of day counts away from zero, so 1 January 0001 reaches -693594.
    return std::isfinite(value) && value > MinDateTime - 1.0 && value < 2958466.0;
}

bool TryDecodeDateTime(TDateTime value, DateParts& parts)
{
    int64_t day = 0, ms = 0;
    if (!SplitMs(value, day, ms)) return false;
    DateParts p;
    CivilFromDays(day - UnixToDelphiDays, p.Year, p.Month, p.Day);
    if (p.Year < 1 || p.Year > 9999) return false;
    p.Hour = int(ms / 3600000);
    p.Minute = int(ms / 60000 % 60);
    p.Second = int(ms / 1000 % 60);
    p.MSec = int(ms % 1000);
    parts = p;
    return true;
}

DateParts DecodeDateTime(TDateTime value)
{
    DateParts p;
    TryDecodeDateTime(value, p);
    return p;
}

int DayOfWeek(TDateTime value)
{
    int64_t day = 0, ms = 0;
    if (!SplitMs(value, day, ms)) return 0;
    // Day 0 (30 December 1899) was a Saturday.
    return int(((day % 7) + 7 + 6) % 7) + 1;
}

TDateTime IncMonth(TDateTime value, int months)
{
    DateParts p;
    if (!TryDecodeDateTime(value, p)) return value;
    int64_t index = int64_t(p.Year) * 12 + (p.Month - 1) + months;
    int year = int(index / 12);
    int month = int(index % 12) + 1;
    if (year < 1 || year > 9999) return value;
    int day = p.Day > DaysInMonth(year, month) ? DaysInMonth(year, month) : p.Day;
    TDateTime date = EncodeDate(year, month, day);
    return ComposeDateTime(date, std::fabs(value - std::trunc(value)));
}

TDateTime DateOf(TDateTime value)
{
    int64_t day = 0, ms = 0;
    if (!SplitMs(value, day, ms)) return 0.0;
    return double(day);
}

TDateTime TimeOf(TDateTime value)
{
    int64_t day = 0, ms = 0;
    if (!SplitMs(value, day, ms)) return 0.0;
    return double(ms) / MSecsPerDay;
}

} // namespace DateUtils
