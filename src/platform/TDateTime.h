#pragma once
// TDateTime: days since 30 December 1899 with the time of day as the fraction, the way
// the stored formats keep it. Dates run from year 1 to 9999 (proleptic Gregorian).
#include <cstdint>

using TDateTime = double;

namespace DateUtils {

constexpr double MSecsPerDay = 86400000.0;
constexpr double SecsPerDay = 86400.0;
constexpr double MinDateTime = -693593.0;   // 1 January 0001
constexpr double MaxDateTime = 2958465.99999; // 31 December 9999, the last moment

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime& date);
TDateTime EncodeDate(int year, int month, int day); // 0.0 when invalid
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
TDateTime EncodeTime(int hour, int minute, int second, int msec); // 0.0 when invalid
// Date plus time; for dates before 30 December 1899 the time is subtracted.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// True when the value is finite and lies in years 1..9999.
bool IsValidDateTime(TDateTime value);

struct DateParts {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
};
// Rounds to whole milliseconds first, so that 43890 + s/86400 decodes to second s.
bool TryDecodeDateTime(TDateTime value, DateParts& parts);
DateParts DecodeDateTime(TDateTime value); // all zero when invalid

// 1 Sunday .. 7 Saturday; 0 when the value is not a valid date.
int DayOfWeek(TDateTime value);
// The same day of the month some months away, clamped to the month's length; keeps the time.
TDateTime IncMonth(TDateTime value, int months);
// The whole-day part (towards zero, as the date of a negative value) and the time part.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

} // namespace DateUtils
