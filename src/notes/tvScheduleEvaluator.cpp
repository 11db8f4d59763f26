#include "tvScheduleEvaluator.h"

#include "Clock.h"
#include "tvNoteList.h"
#include "tvScheduleBlock.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

using Block = tvScheduleBlockView;

// Moments are worked on as whole milliseconds on one straight line (day × ms per day + ms
// of the day), so that dates before 1900, whose stored values count the time backwards,
// add and compare like any other.
constexpr int64_t MsPerSecond = 1000;
constexpr int64_t MsPerMinute = 60 * MsPerSecond;
constexpr int64_t MsPerHour = 60 * MsPerMinute;
constexpr int64_t MsPerDay = 24 * MsPerHour;
constexpr int64_t FirstDay = -693593; // 1 January 0001
constexpr int64_t LastDay = 2958465;  // 31 December 9999
constexpr int64_t LateWindowSeconds = 60;
// A year and a day: every rule of a month finds its next date within this many days.
constexpr int64_t MonthRuleSearchDays = 367;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

int64_t DayOf(int64_t ms) { return FloorDiv(ms, MsPerDay); }
int64_t TimeOfMs(int64_t ms) { return ms - DayOf(ms) * MsPerDay; }
int64_t AtDay(int64_t day, int64_t timeMs) { return day * MsPerDay + timeMs; }
bool DayInRange(int64_t day) { return day >= FirstDay && day <= LastDay; }

bool ToMs(TDateTime value, int64_t& ms)
{
    if (!DateUtils::IsValidDateTime(value)) return false;
    const int64_t total = std::llround(value * DateUtils::MSecsPerDay);
    const int64_t day = total / MsPerDay;
    const int64_t ofDay = (total < 0 ? -total : total) % MsPerDay;
    ms = day * MsPerDay + ofDay;
    // The last half millisecond of 9999 rounds into the year 10000.
    return DayInRange(DayOf(ms));
}

TDateTime FromMs(int64_t ms)
{
    const int64_t day = DayOf(ms);
    const double time = double(ms - day * MsPerDay) / DateUtils::MSecsPerDay;
    return DateUtils::ComposeDateTime(double(day), time);
}

// 1 Sunday .. 7 Saturday; day 0 (30 December 1899) was a Saturday.
int Weekday(int64_t day) { return int(((day % 7) + 7 + 6) % 7) + 1; }

struct Ymd {
    int Year = 0, Month = 0, Day = 0;
};
Ymd Civil(int64_t day)
{
    const DateUtils::DateParts p = DateUtils::DecodeDateTime(double(day));
    return {p.Year, p.Month, p.Day};
}
// The caller keeps the date valid.
int64_t DayNumber(int year, int month, int day) { return int64_t(DateUtils::EncodeDate(year, month, day)); }

// Year × 12 + month − 1, so that months add as plain numbers.
int64_t MonthIndex(const Ymd& d) { return int64_t(d.Year) * 12 + d.Month - 1; }
constexpr int64_t FirstMonthIndex = 12;          // January 0001
constexpr int64_t LastMonthIndex = 9999 * 12 + 11; // December 9999

// Day `dayOfMonth` of the month, lowered to the month's last day when it is shorter.
int64_t DayInMonth(int64_t monthIndex, int dayOfMonth)
{
    const int year = int(monthIndex / 12), month = int(monthIndex % 12) + 1;
    return DayNumber(year, month, std::min(dayOfMonth, DateUtils::DaysInMonth(year, month)));
}

int Compare(int64_t a, int64_t b, int64_t& seconds)
{
    if (a == b) {
        seconds = 0;
        return 0;
    }
    seconds = (a > b ? a - b : b - a) / MsPerSecond;
    if (seconds < tvScheduleEvaluator::EqualSeconds) return 0;
    return a > b ? 1 : -1;
}
int Compare(int64_t a, int64_t b)
{
    int64_t seconds = 0;
    return Compare(a, b, seconds);
}
// Earlier, but by less than a minute.
bool MissedShortly(int result, int64_t seconds) { return result < 0 && seconds < LateWindowSeconds; }

// The first moment p + k × period (k ≥ 1) that is not earlier than `limit`, for a p earlier
// than it: stepping one period at a time, without the steps.
int64_t StepPast(int64_t p, int64_t period, int64_t limit)
{
    const int64_t notEarlier = limit - (tvScheduleEvaluator::EqualSeconds * MsPerSecond - 1);
    return p + CeilDiv(notEarlier - p, period) * period;
}

int NextWeekday(int64_t day, uint32_t mask)
{
    int32_t w = 0;
    tvScheduleEvaluator::NextWeekdayInMask(double(day), mask, w);
    return w;
}

// Week of the month: weeks run Monday to Sunday and belong to the month that holds their
// Thursday. `f` is the weekday of the 1st counted Monday = 1 .. Sunday = 7.
int WeekOfMonth(int d, int f, int daysInMonth, int daysInPreviousMonth)
{
    const int lastWeekday = (f - 1 + daysInMonth - 1) % 7 + 1;
    if (lastWeekday <= 3 && d > daysInMonth - lastWeekday) return 1;
    if (f <= 4) return (d + f - 1 + 6) / 7;
    if (d - 8 + f >= 1) return (d - 8 + f + 6) / 7;
    // Days before the first Monday carry the number of the previous month's last week.
    const int previousFirst = ((f - 1 - daysInPreviousMonth) % 7 + 7) % 7 + 1;
    return WeekOfMonth(daysInPreviousMonth, previousFirst, daysInPreviousMonth, 31);
}

// Walks day by day, keeping the calendar fields in step instead of decoding each day.
class DayCursor {
public:
    explicit DayCursor(int64_t day) : Number(day) { Load(Civil(day)); }
    void Next()
    {
        ++Number;
        Wd = Wd % 7 + 1;
        if (++D > Dim) {
            const int y = M == 12 ? Y + 1 : Y, m = M == 12 ? 1 : M + 1;
            Load({y, m, 1});
        }
    }
    int64_t Number;
    int Y = 0, M = 0, D = 0, Wd = 0, Dim = 0, FirstIso = 0, PrevDim = 0;

private:
    void Load(const Ymd& d)
    {
        Y = d.Year;
        M = d.Month;
        D = d.Day;
        Dim = DateUtils::DaysInMonth(Y, M);
        PrevDim = M == 1 ? 31 : DateUtils::DaysInMonth(Y, M - 1);
        Wd = Weekday(Number);
        const int isoToday = (Wd + 5) % 7 + 1; // Monday = 1 .. Sunday = 7
        FirstIso = ((isoToday - 1 - (D - 1)) % 7 + 7) % 7 + 1;
    }
};

// Months and weekdays as masks whose bit k is item k of a cycle of `count` and bit 0 means
// any: `from` itself for bit 0, else the first item set from `from` on, else the first from
// 1 on plus `count` (the next cycle); 0 when no item is set.
int32_t FirstInCycle(uint32_t mask, int32_t from, int32_t count)
{
    if (mask & 1u) return from;
    for (int32_t k = from; k <= count; ++k)
        if (mask & (1u << k)) return k;
    for (int32_t k = 1; k < from; ++k)
        if (mask & (1u << k)) return k + count;
    return 0;
}

void SetDue(tvNoteList& n, bool pending, bool now, bool late)
{
    n.DuePending = pending;
    n.DueNow = now;
    n.DueLate = late;
}

void NoOccurrence(tvNoteList& n)
{
    SetDue(n, false, false, false);
    n.Finished = 1;
}

// Shown on a day when the evaluation is for showing now; otherwise nothing armed.
void DueToday(tvNoteList& n, bool starting) { SetDue(n, starting, starting, false); }

// The month mask of quick codes 5 and 6: byte 13 is December and the weekday mask at once.
uint32_t QuickMonthMask(const Block& b)
{
    uint32_t mask = b.EveryMonth() ? 1u : 0u;
    for (int k = 1; k <= Block::MonthCount; ++k)
        if (b.Months(k)) mask |= 1u << k;
    return mask;
}

// First day on or after `from` that lies in a month of `monthMask` and on a weekday of
// `dayMask`.
bool NextInMonthsAndWeekdays(int64_t from, uint32_t monthMask, uint32_t dayMask, int64_t& found)
{
    // A ticked month is at most a year away and holds every weekday, so three rounds do.
    for (int round = 0; round < 3; ++round) {
        if (!DayInRange(from)) return false;
        Ymd p = Civil(from);
        int32_t k = 0;
        tvScheduleEvaluator::NextMonthInMask(p.Month, monthMask, k);
        if (k == 0) return false;
        if (k != p.Month) {
            const int year = k > 12 ? p.Year + 1 : p.Year;
            if (year > 9999) return false;
            p = {year, k > 12 ? k - 12 : k, 1};
            from = DayNumber(p.Year, p.Month, 1);
        }
        const int w = NextWeekday(from, dayMask);
        if (w == 0) return false;
        const int64_t day = from + (w - Weekday(from));
        if (p.Day + (day - from) <= DateUtils::DaysInMonth(p.Year, p.Month)) {
            found = day;
            return DayInRange(day);
        }
        from += DateUtils::DaysInMonth(p.Year, p.Month) - p.Day + 1;
    }
    return false;
}

struct Context {
    tvNoteList& N;
    Block B;
    int64_t T;
    int64_t Today;
    bool Starting;
};

void EvaluateQuickCode(Context& c, uint8_t code)
{
    tvNoteList& n = c.N;
    const tvNoteTime& alarm = n.Note.Alarm;
    int64_t result = 0;
    switch (code) {
    case tvQuickAlarm::CodeNow:
        n.Finished = 1;
        n.DueHasDate = n.DueHasTime = 0;
        DueToday(n, c.Starting);
        return;
    case tvQuickAlarm::CodeDateAndTime: {
        ToMs(alarm.AlarmTime.GetDateTime(), result);
        n.Finished = 0;
        n.DueHasDate = n.DueHasTime = 1;
        n.NextDue = FromMs(result);
        n.DuePending = 1;
        if (Compare(result, c.T) <= 0) {
            n.Finished = 1;
            SetDue(n, c.Starting, c.Starting, false);
        }
        return;
    }
    case tvQuickAlarm::CodeTime: {
        ToMs(alarm.AlarmTime.GetTime(), result);
        n.DueHasDate = 0;
        n.DueHasTime = 1;
        n.Finished = 0;
        n.NextDue = FromMs(result);
        n.DuePending = 1;
        int64_t seconds = 0;
        const int r = Compare(result, TimeOfMs(c.T), seconds);
        if (c.Starting && MissedShortly(r, seconds)) n.DueNow = n.DueLate = 1;
        else if (c.Starting && r == 0) n.DueNow = 1;
        return;
    }
    case tvQuickAlarm::CodeDate: {
        ToMs(alarm.AlarmTime.GetDate(), result);
        const int64_t day = DayOf(result);
        n.Finished = 0;
        n.DueHasDate = 1;
        n.DueHasTime = 0;
        n.NextDue = FromMs(AtDay(day, 0));
        n.DuePending = 1;
        if (day < c.Today) {
            n.Finished = 1;
            SetDue(n, c.Starting, c.Starting, c.Starting);
        } else if (day == c.Today) {
            n.Finished = 1;
            DueToday(n, c.Starting);
        }
        return;
    }
    case tvQuickAlarm::CodeEveryStartup:
        n.Finished = n.DueHasDate = n.DueHasTime = 0;
        DueToday(n, c.Starting);
        return;
    case tvQuickAlarm::CodeWeeklySetTime: {
        n.Finished = 0;
        n.DueHasDate = n.DueHasTime = 1;
        int64_t at = 0;
        ToMs(alarm.AlarmTime.GetTime(), at);
        int64_t seconds = 0;
        const int r = Compare(AtDay(c.Today, at), c.T, seconds);
        int64_t from = c.Today;
        if (MissedShortly(r, seconds) || r == 0) from = c.Starting ? c.Today : c.Today + 1;
        else if (r < 0) from = c.Today + 1;
        int64_t day = 0;
        if (!NextInMonthsAndWeekdays(from, QuickMonthMask(c.B), c.B.WeekDays(), day)) return NoOccurrence(n);
        const int64_t due = AtDay(day, at);
        n.NextDue = FromMs(due);
        n.DuePending = 1;
        const int d = Compare(due, c.T, seconds);
        if (c.Starting && (MissedShortly(d, seconds) || d == 0)) n.DueNow = n.DueLate = 1;
        return;
    }
    case tvQuickAlarm::CodeWeeklyNoSetTime: {
        n.Finished = 0;
        n.DueHasDate = 1;
        n.DueHasTime = 0;
        int64_t day = 0;
        if (!NextInMonthsAndWeekdays(c.Starting ? c.Today : c.Today + 1, QuickMonthMask(c.B), c.B.WeekDays(), day))
            return NoOccurrence(n);
        n.NextDue = FromMs(AtDay(day, 0));
        n.DuePending = 1;
        if (c.Starting && day == c.Today) n.DueNow = 1;
        return;
    }
    default:
        return; // code 7 without wizard or sub-mode: nothing to arm
    }
}

// The candidate of the weekly rule: the first day on or after `from` with a ticked weekday
// in a week whose distance in weeks (Sunday to Saturday) from the start's week is a
// multiple of `every`.
bool WeeklyCandidate(int64_t startDay, int64_t from, int64_t every, uint32_t mask, int64_t& found)
{
    const int64_t firstSunday = startDay - (Weekday(startDay) - 1);
    int64_t week = FloorDiv(from - firstSunday, 7);
    if (week % every != 0) {
        week = (week / every + 1) * every;
        from = firstSunday + 7 * week;
    }
    if (!DayInRange(from)) return false;
    int w = NextWeekday(from, mask);
    if (w == 0) return false;
    if (w <= 7) {
        found = from + (w - Weekday(from));
    } else {
        const int64_t sunday = firstSunday + 7 * (week + every);
        if (!DayInRange(sunday)) return false;
        found = sunday + (NextWeekday(sunday, mask) - 1);
    }
    return DayInRange(found);
}

bool MonthlyCandidate(const Block& b, int64_t base, int64_t& found)
{
    const Ymd p = Civil(base);
    switch (b.GetMonthlyType()) {
    case Block::MonthlyFirstDay:
        found = p.Day == 1 ? base : base + DateUtils::DaysInMonth(p.Year, p.Month) - p.Day + 1;
        return DayInRange(found);
    case Block::MonthlyLastDay:
        found = base + DateUtils::DaysInMonth(p.Year, p.Month) - p.Day;
        return true;
    case Block::MonthlySpecifiedDays: {
        const uint32_t days = b.MonthDays() & 0x7FFFFFFFu;
        if (days == 0) return false;
        int64_t day = base;
        Ymd at = p;
        while (day - base < MonthRuleSearchDays) {
            const int dim = DateUtils::DaysInMonth(at.Year, at.Month);
            const uint32_t inMonth = dim >= 32 ? days : days & ((1u << dim) - 1);
            const uint32_t ahead = inMonth & ~((1u << (at.Day - 1)) - 1);
            if (ahead) {
                found = day + (std::countr_zero(ahead) + 1 - at.Day);
                return DayInRange(found);
            }
            day += dim - at.Day + 1;
            if (!DayInRange(day)) return false;
            at = Civil(day);
        }
        return false;
    }
    default: { // specified days by week
        const uint32_t weeks = b.MonthWeeks() & 0x3F;
        const bool last = (b.MonthWeeks() & Block::MonthWeeksLast) != 0;
        const uint32_t weekdays = b.MonthWeekDays() & 0x7F;
        if (weekdays == 0 || (weeks == 0 && !last)) return false;
        DayCursor cur(base);
        for (int64_t i = 0; i < MonthRuleSearchDays; ++i, cur.Next()) {
            if (!DayInRange(cur.Number)) return false;
            if (!(weekdays & (1u << (cur.Wd - 1)))) continue;
            const bool inLastWeek = last && cur.D > cur.Dim - 7;
            if (inLastWeek || (weeks & (1u << (WeekOfMonth(cur.D, cur.FirstIso, cur.Dim, cur.PrevDim) - 1)))) {
                found = cur.Number;
                return true;
            }
        }
        return false;
    }
    }
}

bool SelectedDatesCandidate(const Block& b, int64_t base, int64_t& found)
{
    const int count = std::min<int>(b.SelectedDateCount(), Block::SelectedDateSlots);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        int64_t ms = 0;
        if (!ToMs(b.SelectedDates(i), ms)) return false;
        const int64_t day = DayOf(ms);
        if (day >= base && (!any || day < found)) {
            found = day;
            any = true;
        }
    }
    return any;
}

// Every X minutes, hours, days, months or years. `previous` is NextDue as it was on entry
// (the end moment under "until"); `previousValid` is false when it holds no date.
bool EveryXCandidate(const Context& c, int64_t start, int64_t previous, bool previousValid, int64_t& s)
{
    const uint8_t unit = c.B.EveryXUnit();
    if (unit > Block::UnitYears) return false;
    const int64_t x = c.B.EveryXValues(unit);
    if (x <= 0) return false;
    const int64_t startTime = TimeOfMs(start);

    if (unit <= Block::UnitDays) {
        const int64_t period = x * (unit == Block::UnitMinutes ? MsPerMinute : unit == Block::UnitHours ? MsPerHour : MsPerDay);
        const int64_t ref = unit == Block::UnitDays && c.B.AppearMode() > 0 ? AtDay(c.Today, startTime) : c.T;
        int64_t seconds = 0;
        if (Compare(start, ref, seconds) >= 0) {
            s = start;
        } else if (c.Starting) {
            // An occurrence at the moment itself counts.
            s = start + CeilDiv(seconds * MsPerSecond, period) * period;
        } else if (previousValid && Compare(previous, ref) < 0) {
            s = StepPast(previous, period, ref);
        } else {
            s = start + (seconds * MsPerSecond / period + 1) * period;
        }
        return DayInRange(DayOf(s));
    }

    const int64_t months = unit == Block::UnitMonths ? x : 12 * x;
    const int64_t ref = c.B.AppearMode() > 0 ? AtDay(c.Today, startTime) : c.T;
    if (Compare(start, ref) >= 0) {
        s = start;
        return true;
    }
    const Ymd first = Civil(DayOf(start));
    const int64_t startMonth = MonthIndex(first);
    int64_t month = startMonth + CeilDiv(MonthIndex(Civil(DayOf(ref))) - startMonth, months) * months;
    if (month > LastMonthIndex) return false;
    s = AtDay(DayInMonth(month, first.Day), startTime);
    // This period's occurrence counts unless it lies before the moment.
    if (Compare(s, ref) < 0) {
        month += months;
        if (month > LastMonthIndex) return false;
        s = AtDay(DayInMonth(month, first.Day), startTime);
    }
    return true;
}

void EvaluateWizard(Context& c)
{
    tvNoteList& n = c.N;
    const Block& b = c.B;
    const uint8_t appear = b.AppearMode();
    n.DueHasDate = 1;
    n.DueHasTime = appear == Block::AppearExactAt;
    const bool byDate = appear == Block::AppearOnEveryStartup || appear == Block::AppearOnceADay;

    int64_t startDate = 0, startTimeRaw = 0;
    if (!ToMs(b.StartDate(), startDate) || !ToMs(b.StartTime(), startTimeRaw)) return NoOccurrence(n);
    const int64_t startTime = TimeOfMs(startTimeRaw);
    const int64_t start = AtDay(DayOf(startDate), startTime);
    const int64_t startDay = DayOf(start);
    const uint8_t endMode = b.GetEndMode();

    if (endMode == Block::EndOnce) {
        // A date-only due check can meet only a date.
        const int64_t due = byDate ? AtDay(startDay, 0) : start;
        const int r = byDate ? (startDay < c.Today ? -1 : startDay > c.Today ? 1 : 0) : Compare(start, c.T);
        n.NextDue = FromMs(due);
        if (r < 0) {
            n.Finished = 1;
            SetDue(n, c.Starting, c.Starting, c.Starting);
        } else if (r == 0) {
            n.Finished = 1;
            SetDue(n, c.Starting, false, false);
        } else {
            n.Finished = 0;
            SetDue(n, true, false, false);
        }
        return;
    }

    int64_t previous = 0;
    bool previousValid = ToMs(n.NextDue, previous);
    int64_t end = 0;
    if (endMode == Block::EndNever) {
        n.Finished = 0;
    } else if (endMode == Block::EndUntil) {
        int64_t endDate = 0, endTime = 0;
        if (!ToMs(b.EndDate(), endDate) || !ToMs(b.EndTime(), endTime)) return NoOccurrence(n);
        end = AtDay(DayOf(endDate), TimeOfMs(endTime));
        n.NextDue = FromMs(end);
        previous = end;
        previousValid = true;
        int64_t seconds = 0;
        const int r = Compare(end, c.T, seconds);
        if (r < 0 && !MissedShortly(r, seconds)) return NoOccurrence(n);
        if (r < 0) {
            if (!c.Starting) return NoOccurrence(n);
            n.DueLate = 1;
            n.Finished = 1;
        } else if (r == 0) {
            n.Finished = 1;
            if (!c.Starting) SetDue(n, false, false, false);
        } else {
            n.Finished = 0;
        }
    }

    int64_t lastAppearDay = 0;
    int64_t base = 0;
    if (appear == Block::AppearOnceADay) {
        int64_t lastAppear = 0;
        if (!ToMs(b.LastAppearDate(), lastAppear)) return NoOccurrence(n);
        lastAppearDay = DayOf(lastAppear);
        // Never on or before the day it last appeared: a note shown today is armed for its
        // next day, so a program left running past midnight still shows it.
        base = std::max({c.Today, lastAppearDay + 1, startDay});
    } else if (appear == Block::AppearOnEveryStartup) {
        base = std::max(c.Today, startDay);
    } else {
        base = Compare(startTime, TimeOfMs(c.T)) < 0 ? c.Today + 1 : c.Today;
        base = std::max(base, startDay);
    }
    if (!DayInRange(base)) return NoOccurrence(n);

    int64_t s = 0, day = 0;
    bool found = false;
    switch (b.GetFrequency()) {
    case Block::FrequencyWeekly: {
        int64_t skip = b.GetWeeklyFrequency();
        if (skip == Block::WeeklyEveryXWeeks) {
            const int32_t every = b.EveryXWeeks();
            if (every <= 0 || every > tvScheduleEvaluator::MaxEveryXWeeks) return NoOccurrence(n);
            skip = every - 1;
        }
        found = WeeklyCandidate(startDay, base, skip + 1, uint32_t(b.WeeklyDays() & 0x7F) << 1, day);
        s = AtDay(day, startTime);
        break;
    }
    case Block::FrequencyMonthly:
        found = MonthlyCandidate(b, base, day);
        s = AtDay(day, startTime);
        break;
    case Block::FrequencySelectedDates:
        found = SelectedDatesCandidate(b, base, day);
        s = AtDay(day, startTime);
        break;
    default:
        found = EveryXCandidate(c, start, previous, previousValid, s);
        break;
    }
    if (!found || !DayInRange(DayOf(s))) return NoOccurrence(n);
    if (endMode == Block::EndUntil && Compare(s, end) > 0) return NoOccurrence(n);

    const int64_t sDay = DayOf(s);
    if (appear == Block::AppearOnEveryStartup) {
        n.DueHasDate = 0;
        n.NextDue = FromMs(AtDay(sDay, 0));
        if (c.Starting && sDay == c.Today) {
            n.HasLastFired = 0;
            SetDue(n, true, true, false);
        } else {
            SetDue(n, false, false, false);
        }
    } else if (appear == Block::AppearOnceADay) {
        n.DueHasDate = 1;
        n.NextDue = FromMs(AtDay(sDay, 0));
        if (c.Starting) n.HasLastFired = 0;
        SetDue(n, sDay > lastAppearDay, false, false);
    } else {
        n.NextDue = FromMs(s);
        n.DuePending = 1;
        if (c.Starting && Compare(s, c.T) == 0) n.DueNow = n.DueLate = 0;
    }
}

} // namespace

int32_t tvScheduleEvaluator::ComputeNextReminder(tvNoteList& n, TDateTime t, bool starting) const
{
    // A flag left by an earlier evaluation must not fire the note: only this one sets them.
    n.DueNow = n.DueLate = 0;
    int64_t tMs = 0;
    if (!ToMs(t, tMs)) {
        n.DuePending = 0;
        return 0;
    }
    Context c{n, Block(n.Note.Alarm.Schedule), tMs, DayOf(tMs), starting};
    const Block& b = c.B;

    if (b.ReminderOn() == 1) {
        int64_t date = 0, time = 0;
        if (!ToMs(b.ReminderDate(), date) || !ToMs(b.ReminderTime(), time)) {
            NoOccurrence(n);
            return 0;
        }
        const int64_t due = AtDay(DayOf(date), TimeOfMs(time));
        n.NextDue = FromMs(due);
        n.DuePending = n.DueHasDate = n.DueHasTime = 1;
        n.Finished = 0;
        const bool late = Compare(due, tMs) < 0;
        n.DueNow = n.DueLate = late;
        return 0;
    }

    const uint8_t subMode = b.QuickSubMode();
    if (subMode == tvQuickAlarm::SubModeDontShow) {
        SetDue(n, false, false, false);
        n.Finished = n.DueHasDate = n.DueHasTime = 0;
        return 0;
    }

    if (subMode == tvQuickAlarm::SubModeAnniversary) {
        int64_t anniversary = 0;
        if (!ToMs(b.AnniversaryDate(), anniversary)) {
            NoOccurrence(n);
            return 0;
        }
        n.Finished = 0;
        n.DueHasDate = 1;
        n.DueHasTime = 0;
        const Ymd a = Civil(DayOf(anniversary));
        const int year = Civil(c.Today).Year;
        // 29 February falls on the 28th in a common year.
        const auto inYear = [&](int y) { return DayNumber(y, a.Month, std::min(a.Day, DateUtils::DaysInMonth(y, a.Month))); };
        int64_t due = inYear(year);
        const int before = b.RemindBeforeDays();
        bool today = due == c.Today;
        if (!today && before > 0) {
            due -= before;
            today = due == c.Today;
            // Reminded in the old year of an anniversary early in the new one.
            if (!today && year < 9999 && inYear(year + 1) - before == c.Today) {
                due = c.Today;
                today = true;
            }
        }
        n.NextDue = FromMs(AtDay(due, 0));
        if (today) DueToday(n, starting);
        else SetDue(n, true, false, false);
        return 0;
    }

    const tvNoteTime& alarm = n.Note.Alarm;
    const uint8_t code = alarm.QuickCode();
    if (b.Valid() == 1 && b.WizardMarker() == Block::WizardInUse && code == tvQuickAlarm::CodeExtended)
        EvaluateWizard(c);
    else
        EvaluateQuickCode(c, code);
    return 0;
}

int32_t tvScheduleEvaluator::CompareTimes(TDateTime a, TDateTime b, int64_t& seconds)
{
    int64_t am = 0, bm = 0;
    const bool av = ToMs(a, am), bv = ToMs(b, bm);
    if (!av || !bv) {
        seconds = 0;
        return av ? 1 : bv ? -1 : 0;
    }
    return Compare(am, bm, seconds);
}

void tvScheduleEvaluator::NextMonthInMask(int32_t month, uint32_t mask, int32_t& next)
{
    next = month >= 1 && month <= 12 ? FirstInCycle(mask, month, 12) : 0;
}

void tvScheduleEvaluator::NextWeekdayInMask(TDateTime date, uint32_t mask, int32_t& weekday)
{
    const int w = DateUtils::DayOfWeek(date);
    weekday = w != 0 ? FirstInCycle(mask, w, 7) : 0;
}

void tvScheduleEvaluator::RecomputeAllReminders(bool starting, const NoteWalk& forEachNote) const
{
    const TDateTime now = TheClock->Now();
    forEachNote([&](tvNoteList& note) {
        if (note.IsInTrash()) return false;
        ComputeNextReminder(note, now, starting);
        return true;
    });
}
