#include "tvScheduleEvaluator.h"

#include "FakeClock.h"
#include "TDateTime.h"
#include "tvNoteList.h"
#include "tvScheduleBlock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace DateUtils;
using B = tvScheduleBlockView;

namespace {

constexpr double NoCheck = std::numeric_limits<double>::quiet_NaN();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
}
TDateTime Time(int h, int mi, int s = 0) { return EncodeTime(h, mi, s, 0); }

std::string Show(TDateTime v)
{
    if (!IsValidDateTime(v)) return "invalid";
    const DateParts p = DecodeDateTime(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                  p.Second, p.MSec);
    return buf;
}

// Flags in the order Pending, Now, Late, HasDate, HasTime, Finished: the letter when set,
// '-' when clear.
std::string Flags(const tvNoteList& n)
{
    std::string s = "------";
    if (n.DuePending) s[0] = 'P';
    if (n.DueNow) s[1] = 'N';
    if (n.DueLate) s[2] = 'L';
    if (n.DueHasDate) s[3] = 'D';
    if (n.DueHasTime) s[4] = 'T';
    if (n.Finished) s[5] = 'F';
    return s;
}
// '.' in the pattern accepts either.
bool FlagsMatch(const std::string& actual, const std::string& pattern)
{
    if (actual.size() != pattern.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i)
        if (pattern[i] != '.' && pattern[i] != actual[i]) return false;
    return true;
}

using Prep = std::function<void(tvNoteList&)>;

struct Case {
    const char* Name;
    Prep Prepare;
    TDateTime T;
    bool Starting;
    const char* Expect; // flags, see Flags()
    TDateTime Due;      // NoCheck: NextDue is not looked at
};

tvNoteList FreshNote(TDateTime t)
{
    FakeClock clock(t);
    tvNoteList n(clock);
    n.Note.Alarm.SetQuickCode(tvQuickAlarm::CodeNow);
    return n;
}

void RunCases(const std::vector<Case>& cases)
{
    FakeClock clock;
    tvScheduleEvaluator evaluator(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.Starting ? " [starting]" : " [not starting]") + " at " + Show(c.T));
        tvNoteList n = FreshNote(c.T);
        c.Prepare(n);
        EXPECT_EQ(evaluator.ComputeNextReminder(n, c.T, c.Starting), 0);
        EXPECT_TRUE(FlagsMatch(Flags(n), c.Expect)) << "flags " << Flags(n) << ", expected " << c.Expect;
        if (!std::isnan(c.Due)) {
            EXPECT_NEAR(n.NextDue, c.Due, 1e-9) << "NextDue " << Show(n.NextDue) << ", expected " << Show(c.Due);
        }
    }
}

// ---------------------------------------------------------------- setups

Prep Quick(uint8_t code, TDateTime alarm, Prep more = {})
{
    return [=](tvNoteList& n) {
        n.Note.Alarm.SetQuickCode(code);
        n.Note.Alarm.AlarmTime.SetDateTime(alarm);
        if (more) more(n);
    };
}

// Months: bit k = month k (1..12), bit 0 = "Monthly"; weekdays as stored in byte 13.
Prep MonthsAndDays(uint8_t code, TDateTime alarm, uint32_t months, uint8_t weekDays)
{
    return Quick(code, alarm, [=](tvNoteList& n) {
        tvScheduleBlock b = n.Note.Alarm.Block();
        b.SetValid(1);
        b.SetEveryMonth(months & 1);
        for (int k = 1; k <= 12; ++k) b.SetMonths(k, (months >> k) & 1);
        b.SetWeekDays(weekDays); // overwrites December, as the dialog does
    });
}

constexpr uint8_t Sun = 1, Mon = 2, Tue = 4, Wed = 8, Thu = 16, Fri = 32, Sat = 64; // bit 0 Sunday
uint8_t Byte13(uint8_t days) { return uint8_t(days << 1); }

using Tweak = std::function<void(tvScheduleBlock&)>;

Prep Wizard(TDateTime start, uint8_t endMode, uint8_t frequency, Tweak tweak, uint8_t appear = B::AppearExactAt)
{
    return [=](tvNoteList& n) {
        n.Note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
        tvScheduleBlock b = n.Note.Alarm.Block();
        b.SetValid(1);
        b.SetWizardMarker(B::WizardInUse);
        b.SetQuickSubMode(tvQuickAlarm::SubModeNone);
        b.SetStartDate(DateOf(start));
        b.SetStartTime(TimeOf(start));
        b.SetEndMode(endMode);
        b.SetFrequency(frequency);
        b.SetAppearMode(appear);
        b.SetEveryXWeeks(3);
        for (int u = 0; u < 5; ++u) b.SetEveryXValues(u, 1);
        if (tweak) tweak(b);
    };
}

Tweak WeeklyOn(uint8_t days, uint8_t weeklyFrequency = B::WeeklyEveryWeek, int32_t everyX = 3)
{
    return [=](tvScheduleBlock& b) {
        b.SetWeeklyDays(days);
        b.SetWeeklyFrequency(weeklyFrequency);
        b.SetEveryXWeeks(everyX);
    };
}
Tweak Monthly(uint8_t type, uint32_t days = 0, uint8_t weeks = 0, uint8_t weekdays = 0)
{
    return [=](tvScheduleBlock& b) {
        b.SetMonthlyType(type);
        b.SetMonthDays(days);
        b.SetMonthWeeks(weeks);
        b.SetMonthWeekDays(weekdays);
    };
}
Tweak Every(uint8_t unit, int32_t x)
{
    return [=](tvScheduleBlock& b) {
        b.SetEveryXUnit(unit);
        b.SetEveryXValues(unit, x);
    };
}
Tweak Until(TDateTime end, Tweak rest)
{
    return [=](tvScheduleBlock& b) {
        b.SetEndDate(DateOf(end));
        b.SetEndTime(TimeOf(end));
        if (rest) rest(b);
    };
}
Tweak Selected(std::vector<TDateTime> dates)
{
    return [=](tvScheduleBlock& b) {
        b.SetSelectedDateCount(uint8_t(dates.size()));
        for (size_t i = 0; i < dates.size(); ++i) b.SetSelectedDates(int(i), dates[i]);
    };
}
Prep Then(Prep first, Prep second)
{
    return [=](tvNoteList& n) {
        first(n);
        second(n);
    };
}
Prep LastAppeared(TDateTime when)
{
    return [=](tvNoteList& n) { n.Note.Alarm.Block().SetLastAppearDate(when); };
}
Prep Preset(uint8_t now, uint8_t late, uint8_t finished)
{
    return [=](tvNoteList& n) {
        n.DueNow = now;
        n.DueLate = late;
        n.Finished = finished;
    };
}
Prep WithNextDue(TDateTime due)
{
    return [=](tvNoteList& n) { n.NextDue = due; };
}

} // namespace

// ---------------------------------------------------------------- the small operations

TEST(tvScheduleEvaluatorTest, CompareTimesUsesWholeSecondsWithAFourSecondTolerance)
{
    const TDateTime base = At(2015, 4, 1, 9, 0, 0);
    const TDateTime ms = 1.0 / MSecsPerDay;
    struct {
        TDateTime a, b;
        int32_t result;
        int64_t seconds;
    } cases[] = {
        {base, base, 0, 0},
        {base + 3999 * ms, base, 0, 3},
        {base, base + 3999 * ms, 0, 3},
        {base + 4000 * ms, base, 1, 4},
        {base, base + 4000 * ms, -1, 4},
        {base, At(2015, 4, 2, 9, 0, 0), -1, 86400},
        // Before 1900 the stored value counts the time backwards: 06:00:10 is the smaller double.
        {ComposeDateTime(EncodeDate(1899, 12, 29), Time(6, 0, 0)), ComposeDateTime(EncodeDate(1899, 12, 29), Time(6, 0, 10)), -1, 10},
        {ComposeDateTime(EncodeDate(1899, 12, 29), Time(23, 59, 58)), At(1899, 12, 30, 0, 0, 1), 0, 3},
        {NaN, base, -1, 0},
        {base, std::numeric_limits<double>::infinity(), 1, 0},
    };
    for (const auto& c : cases) {
        int64_t seconds = -1;
        EXPECT_EQ(tvScheduleEvaluator::CompareTimes(c.a, c.b, seconds), c.result) << Show(c.a) << " vs " << Show(c.b);
        EXPECT_EQ(seconds, c.seconds) << Show(c.a) << " vs " << Show(c.b);
    }
}

TEST(tvScheduleEvaluatorTest, NextMonthAndWeekdayInMask)
{
    struct {
        int32_t month;
        uint32_t mask;
        int32_t next;
    } months[] = {
        {7, 1, 7}, {3, 1u << 5, 5}, {5, 1u << 5, 5}, {11, (1u << 2) | (1u << 6), 14}, {12, 1u << 12, 12}, {5, 0, 0},
        {5, 1u << 13, 0}, {0, 1, 0}, {13, 1u << 3, 0},
    };
    for (const auto& c : months) {
        int32_t next = -1;
        tvScheduleEvaluator::NextMonthInMask(c.month, c.mask, next);
        EXPECT_EQ(next, c.next) << c.month << " mask " << c.mask;
    }
    const TDateTime thursday = At(2015, 1, 15, 10, 0); // weekday 5
    struct {
        TDateTime date;
        uint32_t mask;
        int32_t weekday;
    } days[] = {
        {thursday, 1, 5},          {thursday, 1u << 5, 5}, {thursday, 1u << 2, 9},
        {thursday, (1u << 7) | (1u << 2), 7}, {thursday, 255, 5}, {thursday, 0, 0},
        {NaN, 255, 0},
    };
    for (const auto& c : days) {
        int32_t w = -1;
        tvScheduleEvaluator::NextWeekdayInMask(c.date, c.mask, w);
        EXPECT_EQ(w, c.weekday) << Show(c.date) << " mask " << c.mask;
    }
}

// ---------------------------------------------------------------- one-time reminder, don't show, anniversary

TEST(tvScheduleEvaluatorTest, OneTimeReminderDontShowAndAnniversary)
{
    const auto reminder = [](TDateTime when, Prep under) {
        return Then(under, [=](tvNoteList& n) {
            tvScheduleBlock b = n.Note.Alarm.Block();
            b.SetReminderOn(1);
            b.SetReminderDate(DateOf(when));
            b.SetReminderTime(TimeOf(when));
        });
    };
    const auto anniversary = [](TDateTime date, uint8_t before) {
        return Quick(tvQuickAlarm::CodeExtended, 0, [=](tvNoteList& n) {
            tvScheduleBlock b = n.Note.Alarm.Block();
            b.SetQuickSubMode(tvQuickAlarm::SubModeAnniversary);
            b.SetAnniversaryDate(date);
            b.SetRemindBeforeDays(before);
        });
    };
    const Prep dontShow = Quick(tvQuickAlarm::CodeExtended, 0, [](tvNoteList& n) {
        n.Note.Alarm.Block().SetQuickSubMode(tvQuickAlarm::SubModeDontShow);
        n.DuePending = n.DueNow = n.Finished = n.DueHasDate = 1;
        n.NextDue = 1234.5;
    });
    const TDateTime t = At(2015, 4, 10, 10, 0);
    const Prep every = Quick(tvQuickAlarm::CodeEveryStartup, 0);
    RunCases({
        {"reminder yesterday", reminder(At(2015, 4, 9, 9, 0), Then(every, Preset(0, 0, 1))), t, true, "PNLDT-", At(2015, 4, 9, 9, 0)},
        {"reminder yesterday", reminder(At(2015, 4, 9, 9, 0), every), t, false, "PNLDT-", At(2015, 4, 9, 9, 0)},
        {"reminder within 4 s", reminder(At(2015, 4, 10, 9, 59, 57), every), t, true, "P--DT-", At(2015, 4, 10, 9, 59, 57)},
        {"reminder tomorrow beats every start-up", reminder(At(2015, 4, 11, 8, 0), every), t, true, "P--DT-", At(2015, 4, 11, 8, 0)},
        {"don't show", dontShow, t, true, "------", 1234.5},
        {"29 February in a common year", anniversary(EncodeDate(2012, 2, 29), 0), t, true, "P--D--", EncodeDate(2015, 2, 28)},
        {"29 February in a leap year", anniversary(EncodeDate(2012, 2, 29), 0), At(2016, 1, 5), true, "P--D--", EncodeDate(2016, 2, 29)},
        {"anniversary today", anniversary(EncodeDate(1990, 4, 10), 0), t, true, "PN-D--", EncodeDate(2015, 4, 10)},
        {"anniversary today", anniversary(EncodeDate(1990, 4, 10), 0), t, false, "---D--", EncodeDate(2015, 4, 10)},
        {"passed anniversary stays on this year's date", anniversary(EncodeDate(1990, 3, 1), 0), t, true, "P--D--", EncodeDate(2015, 3, 1)},
        {"three days before, on the remind day", anniversary(EncodeDate(1990, 4, 13), 3), t, true, "PN-D--", EncodeDate(2015, 4, 10)},
        {"three days before, on the day itself", anniversary(EncodeDate(1990, 4, 10), 3), t, true, "PN-D--", EncodeDate(2015, 4, 10)},
        {"three days before, two days before", anniversary(EncodeDate(1990, 4, 12), 3), t, true, "P--D--", EncodeDate(2015, 4, 9)},
        {"three days before, on the remind day", anniversary(EncodeDate(1990, 4, 13), 3), t, false, "---D--", EncodeDate(2015, 4, 10)},
        // Formerly NextDue 28 December 2025, only pending, never due on the remind day.
        {"January anniversary reminded in December", anniversary(EncodeDate(1990, 1, 2), 5), At(2026, 12, 28, 9, 0), true, "PN-D--", EncodeDate(2026, 12, 28)},
        {"January anniversary reminded in December", anniversary(EncodeDate(1990, 1, 2), 5), At(2026, 12, 27, 9, 0), true, "P--D--", EncodeDate(2025, 12, 28)},
    });
}

// ---------------------------------------------------------------- quick codes

TEST(tvScheduleEvaluatorTest, QuickCodes)
{
    using Q = tvQuickAlarm::Code;
    const TDateTime t = At(2015, 4, 10, 10, 0); // a Friday
    const TDateTime nine = At(2015, 4, 10, 9, 0);
    RunCases({
        {"now", Quick(Q::CodeNow, 0), t, true, "PN---F", NoCheck},
        {"now", Quick(Q::CodeNow, 0), t, false, "-----F", NoCheck},
        {"date and time later", Quick(Q::CodeDateAndTime, At(2015, 4, 10, 11, 0)), t, true, "P--DT-", At(2015, 4, 10, 11, 0)},
        {"date and time later", Quick(Q::CodeDateAndTime, At(2015, 4, 10, 11, 0)), t, false, "P--DT-", At(2015, 4, 10, 11, 0)},
        {"date and time passed", Quick(Q::CodeDateAndTime, nine), t, true, "PN-DTF", nine},
        {"date and time passed", Quick(Q::CodeDateAndTime, nine), t, false, "---DTF", nine},
        {"date and time within 4 s", Quick(Q::CodeDateAndTime, At(2015, 4, 10, 10, 0, 3)), t, true, "PN-DTF", NoCheck},
        {"time missed by 30 s", Quick(Q::CodeTime, nine), At(2015, 4, 10, 9, 0, 30), true, "PNL-T-", Time(9, 0)},
        {"time missed by 30 s", Quick(Q::CodeTime, nine), At(2015, 4, 10, 9, 0, 30), false, "P---T-", Time(9, 0)},
        {"time missed by 2 min", Quick(Q::CodeTime, nine), At(2015, 4, 10, 9, 2, 0), true, "P---T-", Time(9, 0)},
        {"time equal", Quick(Q::CodeTime, nine), At(2015, 4, 10, 9, 0, 2), true, "PN--T-", Time(9, 0)},
        {"time later", Quick(Q::CodeTime, nine), At(2015, 4, 10, 8, 0, 0), true, "P---T-", Time(9, 0)},
        {"date passed", Quick(Q::CodeDate, At(2015, 4, 9, 15, 0)), t, true, "PNLD-F", EncodeDate(2015, 4, 9)},
        {"date passed", Quick(Q::CodeDate, At(2015, 4, 9, 15, 0)), t, false, "---D-F", EncodeDate(2015, 4, 9)},
        {"date today", Quick(Q::CodeDate, At(2015, 4, 10, 15, 0)), t, true, "PN-D-F", EncodeDate(2015, 4, 10)},
        {"date today", Quick(Q::CodeDate, At(2015, 4, 10, 15, 0)), t, false, "---D-F", EncodeDate(2015, 4, 10)},
        {"date later", Quick(Q::CodeDate, At(2015, 4, 11, 15, 0)), t, true, "P--D--", EncodeDate(2015, 4, 11)},
        {"every start-up", Then(Quick(Q::CodeEveryStartup, 0), Preset(0, 0, 1)), t, true, "PN----", NoCheck},
        {"every start-up", Quick(Q::CodeEveryStartup, 0), t, false, "------", NoCheck},
        {"code 7 without wizard or sub-mode keeps what was armed", Quick(Q::CodeExtended, 0, [](tvNoteList& n) {
             n.DuePending = n.DueHasDate = 1;
             n.NextDue = EncodeDate(2015, 4, 11);
         }), t, true, "P--D--", EncodeDate(2015, 4, 11)},
        // A wizard switched off keeps its bytes; the quick code rules.
        {"wizard bytes under code 2", Then(Wizard(nine, B::EndNever, B::FrequencyWeekly, WeeklyOn(127)), [=](tvNoteList& n) {
             n.Note.Alarm.SetQuickCode(Q::CodeTime);
             n.Note.Alarm.AlarmTime.SetDateTime(nine);
         }), t, true, "P---T-", Time(9, 0)},
        {"wizard bytes under don't show", Then(Wizard(nine, B::EndNever, B::FrequencyWeekly, WeeklyOn(127)), [](tvNoteList& n) {
             n.Note.Alarm.Block().SetQuickSubMode(tvQuickAlarm::SubModeDontShow);
         }), t, true, "------", NoCheck},
        // Byte 0 not 1: the wizard bytes do not count.
        {"wizard bytes without the valid mark", Then(Wizard(nine, B::EndOnce, B::FrequencyWeekly, {}), [](tvNoteList& n) {
             n.Note.Alarm.Block().SetValid(2);
         }), t, true, "------", NoCheck},
    });
}

TEST(tvScheduleEvaluatorTest, QuickMonthsAndWeekdays)
{
    using Q = tvQuickAlarm::Code;
    const uint32_t everyMonth = 1, march = 1u << 3, june = 1u << 6;
    const Prep mondays = MonthsAndDays(Q::CodeWeeklySetTime, At(2000, 1, 1, 9, 0), everyMonth, Byte13(Mon));
    RunCases({
        {"Monday 10:00, time passed", mondays, At(2015, 4, 13, 10, 0), true, "P--DT-", At(2015, 4, 20, 9, 0)},
        {"Monday missed by 30 s", mondays, At(2015, 4, 13, 9, 0, 30), true, "PNLDT-", At(2015, 4, 13, 9, 0)},
        {"Monday missed by 30 s", mondays, At(2015, 4, 13, 9, 0, 30), false, "P--DT-", At(2015, 4, 20, 9, 0)},
        {"Monday before the time", mondays, At(2015, 4, 13, 8, 0), false, "P--DT-", At(2015, 4, 13, 9, 0)},
        {"Thursday", mondays, At(2015, 4, 16, 8, 0), true, "P--DT-", At(2015, 4, 20, 9, 0)},
        // Formerly Thursday 19 March 2015, day 15 moved by the weekday offset.
        {"March and Mondays from January",
         MonthsAndDays(Q::CodeWeeklySetTime, At(2000, 1, 1, 12, 0), march, Byte13(Mon)), At(2015, 1, 15, 10, 0), true,
         "P--DT-", At(2015, 3, 2, 12, 0)},
        // Byte 13 non-zero ticks December too.
        {"December through the weekday byte",
         MonthsAndDays(Q::CodeWeeklySetTime, At(2000, 1, 1, 12, 0), march, Byte13(Mon)), At(2015, 4, 1, 10, 0), true,
         "P--DT-", At(2015, 12, 7, 12, 0)},
        {"months without weekday", MonthsAndDays(Q::CodeWeeklySetTime, At(2000, 1, 1, 12, 0), march, 0),
         At(2015, 1, 15, 10, 0), true, "---DTF", NoCheck},
        {"no set time, Monday", MonthsAndDays(Q::CodeWeeklyNoSetTime, 0, everyMonth, Byte13(Mon)), At(2015, 4, 13, 10, 0),
         true, "PN-D--", EncodeDate(2015, 4, 13)},
        {"no set time, Monday", MonthsAndDays(Q::CodeWeeklyNoSetTime, 0, everyMonth, Byte13(Mon)), At(2015, 4, 13, 10, 0),
         false, "P--D--", EncodeDate(2015, 4, 20)},
        // Formerly 15 June, the day of the month kept from 15 February.
        {"no set time, daily in June", MonthsAndDays(Q::CodeWeeklyNoSetTime, 0, june, 255), At(2015, 2, 15, 10, 0), true,
         "P--D--", EncodeDate(2015, 6, 1)},
        // Formerly Sunday 12 April again, the weekday searched from today but offset from tomorrow.
        {"no set time, Sunday evaluated on Sunday", MonthsAndDays(Q::CodeWeeklyNoSetTime, 0, everyMonth, Byte13(Sun)),
         At(2015, 4, 12, 10, 0), false, "P--D--", EncodeDate(2015, 4, 19)},
        {"no set time, nothing ticked", MonthsAndDays(Q::CodeWeeklyNoSetTime, 0, 0, 0), At(2015, 4, 12, 10, 0), true,
         "---D-F", NoCheck},
    });
}

// ---------------------------------------------------------------- Alarm Wizard

TEST(tvScheduleEvaluatorTest, WizardWeekly)
{
    const TDateTime start = At(2015, 4, 1, 8, 0); // a Wednesday
    const auto weekly = [&](uint8_t days, uint8_t freq = B::WeeklyEveryWeek, int32_t x = 3) {
        return Wizard(start, B::EndNever, B::FrequencyWeekly, WeeklyOn(days, freq, x));
    };
    RunCases({
        {"every week", weekly(Mon | Fri), At(2015, 4, 2, 10, 0), true, "P--DT-", At(2015, 4, 3, 8, 0)},
        {"every week", weekly(Mon | Fri), At(2015, 4, 2, 10, 0), false, "P--DT-", At(2015, 4, 3, 8, 0)},
        {"every week, before the start", weekly(Mon | Fri), At(2015, 3, 1, 10, 0), true, "P--DT-", At(2015, 4, 3, 8, 0)},
        {"every week, at the time within 4 s", weekly(Mon | Fri), At(2015, 4, 3, 8, 0, 2), true, "P--DT-", At(2015, 4, 3, 8, 0)},
        {"every week, 4 s after the time", weekly(Mon | Fri), At(2015, 4, 3, 8, 0, 4), false, "P--DT-", At(2015, 4, 6, 8, 0)},
        {"every week, ten years on", weekly(Tue), At(2025, 4, 2, 10, 0), true, "P--DT-", At(2025, 4, 8, 8, 0)},
        {"bi-weekly", weekly(Mon | Fri, B::WeeklyBiWeekly), At(2015, 4, 9, 10, 0), true, "P--DT-", At(2015, 4, 13, 8, 0)},
        // Formerly Monday 6 April, in the skipped week.
        {"bi-weekly, day found in the next week", weekly(Mon | Fri, B::WeeklyBiWeekly), At(2015, 4, 3, 10, 0), true,
         "P--DT-", At(2015, 4, 13, 8, 0)},
        // Formerly Monday 6 April.
        {"every 3 weeks, Monday", weekly(Mon, B::WeeklyEveryXWeeks, 3), At(2015, 4, 2, 10, 0), true, "P--DT-",
         At(2015, 4, 20, 8, 0)},
        {"every 3 weeks, after Monday of an active week", weekly(Mon, B::WeeklyEveryXWeeks, 3), At(2015, 4, 22, 10, 0),
         false, "P--DT-", At(2015, 5, 11, 8, 0)},
        {"Fridays from before 1900", Wizard(ComposeDateTime(EncodeDate(1899, 12, 29), Time(6, 0)), B::EndNever, B::FrequencyWeekly, WeeklyOn(Fri)),
         At(1900, 1, 2, 10, 0), true, "P--DT-", At(1900, 1, 5, 6, 0)},
        {"no weekday ticked", weekly(0), At(2015, 4, 2, 10, 0), true, "---DTF", NoCheck},
    });
}

TEST(tvScheduleEvaluatorTest, WizardMonthlyAndSelectedDates)
{
    const TDateTime start = At(2015, 1, 1, 9, 0);
    const auto monthly = [&](Tweak how) { return Wizard(start, B::EndNever, B::FrequencyMonthly, how); };
    const uint32_t day5 = 1u << 4, day20 = 1u << 19, day31 = 1u << 30;
    const uint8_t week2 = 2, week5 = 16, lastWeek = B::MonthWeeksLast;
    const Prep dates = Wizard(start, B::EndNever, B::FrequencySelectedDates,
                               Selected({At(2015, 3, 20), At(2015, 4, 5, 17, 0), At(2015, 3, 10)}));
    RunCases({
        {"first day", monthly(Monthly(B::MonthlyFirstDay)), At(2015, 3, 15, 10, 0), true, "P--DT-", At(2015, 4, 1, 9, 0)},
        {"first day, before the time", monthly(Monthly(B::MonthlyFirstDay)), At(2015, 4, 1, 8, 0), false, "P--DT-", At(2015, 4, 1, 9, 0)},
        {"first day, after the time", monthly(Monthly(B::MonthlyFirstDay)), At(2015, 4, 1, 10, 0), true, "P--DT-", At(2015, 5, 1, 9, 0)},
        {"last day", monthly(Monthly(B::MonthlyLastDay)), At(2015, 2, 15, 10, 0), true, "P--DT-", At(2015, 2, 28, 9, 0)},
        {"last day, after the time", monthly(Monthly(B::MonthlyLastDay)), At(2015, 2, 28, 10, 0), false, "P--DT-", At(2015, 3, 31, 9, 0)},
        {"days 5 and 20", monthly(Monthly(B::MonthlySpecifiedDays, day5 | day20)), At(2015, 3, 6, 10, 0), true, "P--DT-", At(2015, 3, 20, 9, 0)},
        {"days 5 and 20", monthly(Monthly(B::MonthlySpecifiedDays, day5 | day20)), At(2015, 3, 20, 10, 0), false, "P--DT-", At(2015, 4, 5, 9, 0)},
        // Formerly no occurrence, the 31-day search ends on 4 March.
        {"the 31st", monthly(Monthly(B::MonthlySpecifiedDays, day31)), At(2015, 2, 1, 10, 0), true, "P--DT-", At(2015, 3, 31, 9, 0)},
        {"no day ticked", monthly(Monthly(B::MonthlySpecifiedDays, 0)), At(2015, 2, 1, 10, 0), true, "---DTF", NoCheck},
        {"2nd week, Monday", monthly(Monthly(B::MonthlyDaysByWeek, 0, week2, Mon)), At(2015, 3, 3, 10, 0), true, "P--DT-", At(2015, 3, 9, 9, 0)},
        // Formerly Monday 16 March, in the 3rd week.
        {"2nd week, Monday, after Monday", monthly(Monthly(B::MonthlyDaysByWeek, 0, week2, Mon)), At(2015, 3, 10, 10, 0), false, "P--DT-", At(2015, 4, 6, 9, 0)},
        // Formerly no occurrence, the 31-day search never meets a 5th week.
        {"5th week, Monday", monthly(Monthly(B::MonthlyDaysByWeek, 0, week5, Mon)), At(2015, 3, 1, 10, 0), true, "P--DT-", At(2015, 4, 27, 9, 0)},
        {"last week, Friday", monthly(Monthly(B::MonthlyDaysByWeek, 0, lastWeek, Fri)), At(2015, 3, 3, 10, 0), true, "P--DT-", At(2015, 3, 27, 9, 0)},
        {"last week, Friday", monthly(Monthly(B::MonthlyDaysByWeek, 0, lastWeek, Fri)), At(2015, 3, 28, 10, 0), false, "P--DT-", At(2015, 4, 24, 9, 0)},
        // 29 March 2015 (a Sunday) is in week 4 of March; the 30th and 31st are week 1 of April.
        {"week 1 at the end of a month", monthly(Monthly(B::MonthlyDaysByWeek, 0, 1, Tue)), At(2015, 3, 20, 10, 0), true, "P--DT-", At(2015, 3, 31, 9, 0)},
        // 1 May 2015 is a Friday: the 1st to the 3rd are week 5 of April.
        {"days before the first Monday", monthly(Monthly(B::MonthlyDaysByWeek, 0, week5, Sat)), At(2015, 4, 28, 10, 0), true, "P--DT-", At(2015, 5, 2, 9, 0)},
        {"6th week never comes", monthly(Monthly(B::MonthlyDaysByWeek, 0, 32, Mon)), At(2015, 3, 3, 10, 0), true, "---DTF", NoCheck},
        {"selected dates", dates, At(2015, 3, 12, 10, 0), true, "P--DT-", At(2015, 3, 20, 9, 0)},
        {"selected dates, today counts", dates, At(2015, 3, 20, 8, 0), true, "P--DT-", At(2015, 3, 20, 9, 0)},
        {"selected dates, all passed", dates, At(2015, 4, 6, 10, 0), true, "---DTF", NoCheck},
        {"selected dates, none", Wizard(start, B::EndNever, B::FrequencySelectedDates, Selected({})), At(2015, 4, 6, 10, 0), false, "---DTF", NoCheck},
        // Formerly a count above 32 reads on into byte 337 and finds 1 January 2030.
        {"count above 32", Wizard(start, B::EndNever, B::FrequencySelectedDates, [](tvScheduleBlock& b) {
             for (int i = 0; i < 32; ++i) b.SetSelectedDates(i, EncodeDate(2014, 1, 1) + i);
             b.SetSelectedDateCount(200);
             b.SetDoubleAt(B::Offset::SelectedDates + 8 * 32, EncodeDate(2030, 1, 1));
         }), At(2015, 4, 6, 10, 0), true, "---DTF", NoCheck},
    });
}

TEST(tvScheduleEvaluatorTest, WizardEveryXUnits)
{
    const auto every = [](TDateTime start, uint8_t unit, int32_t x, uint8_t appear = B::AppearExactAt) {
        return Wizard(start, B::EndNever, B::FrequencyOther, Every(unit, x), appear);
    };
    const TDateTime from8 = At(2015, 3, 1, 8, 0);
    RunCases({
        {"30 minutes", every(from8, B::UnitMinutes, 30), At(2015, 3, 10, 10, 10), true, "P--DT-", At(2015, 3, 10, 10, 30)},
        // Formerly 11:00, a whole period skipped.
        {"30 minutes, at the moment", every(from8, B::UnitMinutes, 30), At(2015, 3, 10, 10, 30), true, "P--DT-", At(2015, 3, 10, 10, 30)},
        {"30 minutes, at the moment", every(from8, B::UnitMinutes, 30), At(2015, 3, 10, 10, 30), false, "P--DT-", At(2015, 3, 10, 11, 0)},
        {"30 minutes, from the last due time", Then(every(from8, B::UnitMinutes, 30), WithNextDue(At(2015, 3, 10, 10, 30))),
         At(2015, 3, 10, 10, 30, 4), false, "P--DT-", At(2015, 3, 10, 11, 0)},
        {"30 minutes, from a due time days old", Then(every(from8, B::UnitMinutes, 30), WithNextDue(At(2015, 3, 5, 10, 30))),
         At(2015, 3, 10, 10, 40), false, "P--DT-", At(2015, 3, 10, 11, 0)},
        {"30 minutes, from a time-only due value", Then(every(from8, B::UnitMinutes, 30), WithNextDue(Time(9, 15))),
         At(2015, 3, 10, 10, 40), false, "P--DT-", At(2015, 3, 10, 10, 45)},
        {"30 minutes, before the start", every(from8, B::UnitMinutes, 30), At(2015, 2, 1, 10, 0), true, "P--DT-", from8},
        {"2 hours", every(from8, B::UnitHours, 2), At(2015, 3, 1, 9, 30), true, "P--DT-", At(2015, 3, 1, 10, 0)},
        // Formerly 12:00.
        {"2 hours, at 10:00", every(from8, B::UnitHours, 2), At(2015, 3, 1, 10, 0), true, "P--DT-", At(2015, 3, 1, 10, 0)},
        {"2 hours, at 10:00:02", every(from8, B::UnitHours, 2), At(2015, 3, 1, 10, 0, 2), true, "P--DT-", At(2015, 3, 1, 12, 0)},
        {"2 hours, at 10:00", every(from8, B::UnitHours, 2), At(2015, 3, 1, 10, 0), false, "P--DT-", At(2015, 3, 1, 12, 0)},
        {"3 days", every(from8, B::UnitDays, 3), At(2015, 3, 4, 9, 0), true, "P--DT-", At(2015, 3, 7, 8, 0)},
        {"3 days, on the day before the time", every(from8, B::UnitDays, 3), At(2015, 3, 4, 7, 0), true, "P--DT-", At(2015, 3, 4, 8, 0)},
        {"3 days, every start-up", every(from8, B::UnitDays, 3, B::AppearOnEveryStartup), At(2015, 3, 4, 10, 0), true, "PN----", EncodeDate(2015, 3, 4)},
        {"3 days, every start-up, off day", every(from8, B::UnitDays, 3, B::AppearOnEveryStartup), At(2015, 3, 5, 10, 0), true, "------", EncodeDate(2015, 3, 7)},
        {"3 days, every start-up", every(from8, B::UnitDays, 3, B::AppearOnEveryStartup), At(2015, 3, 4, 10, 0), false, "------", EncodeDate(2015, 3, 7)},
        // Formerly 15 April, the period skipped because 10:00 is past 09:00.
        {"every month", every(At(2015, 1, 15, 9, 0), B::UnitMonths, 1), At(2015, 3, 10, 10, 0), true, "P--DT-", At(2015, 3, 15, 9, 0)},
        {"every month, this month's passed", every(At(2015, 1, 15, 9, 0), B::UnitMonths, 1), At(2015, 3, 15, 10, 0), false, "P--DT-", At(2015, 4, 15, 9, 0)},
        {"every month from the 31st", every(At(2015, 1, 31, 9, 0), B::UnitMonths, 1), At(2015, 2, 1, 10, 0), true, "P--DT-", At(2015, 2, 28, 9, 0)},
        {"every 2 months from the 31st", every(At(2015, 1, 31, 9, 0), B::UnitMonths, 2), At(2015, 2, 1, 10, 0), true, "P--DT-", At(2015, 3, 31, 9, 0)},
        {"every 5 months", every(At(2010, 1, 20, 9, 0), B::UnitMonths, 5), At(2015, 4, 10, 10, 0), true, "P--DT-", At(2015, 6, 20, 9, 0)},
        // Formerly 15 March 2016.
        {"every year", every(At(2010, 3, 15, 9, 0), B::UnitYears, 1), At(2015, 3, 10, 10, 0), true, "P--DT-", At(2015, 3, 15, 9, 0)},
        // Formerly 15 March 2015, a passed date.
        {"every year, this year's passed", every(At(2010, 3, 15, 9, 0), B::UnitYears, 1), At(2015, 3, 20, 8, 0), false, "P--DT-", At(2016, 3, 15, 9, 0)},
        {"every year from 29 February", every(At(2012, 2, 29, 9, 0), B::UnitYears, 1), At(2015, 1, 1, 10, 0), true, "P--DT-", At(2015, 2, 28, 9, 0)},
        {"every 4 years from 29 February", every(At(2012, 2, 29, 9, 0), B::UnitYears, 4), At(2015, 1, 1, 10, 0), true, "P--DT-", At(2016, 2, 29, 9, 0)},
        {"every month, every start-up, today's counts", every(At(2015, 1, 10, 9, 0), B::UnitMonths, 1, B::AppearOnEveryStartup), At(2015, 3, 10, 10, 0), true, "PN----", EncodeDate(2015, 3, 10)},
        // Before 1900 the stored values count the time backwards from midnight.
        {"5 hours before 1900", every(ComposeDateTime(EncodeDate(1899, 12, 28), Time(6, 0)), B::UnitHours, 5),
         ComposeDateTime(EncodeDate(1899, 12, 29), Time(10, 0)), true, "P--DT-", ComposeDateTime(EncodeDate(1899, 12, 29), Time(12, 0))},
        {"unit above 4", Wizard(from8, B::EndNever, B::FrequencyOther, [](tvScheduleBlock& b) { b.SetEveryXUnit(5); }), At(2015, 3, 10), true, "---DTF", NoCheck},
    });
}

TEST(tvScheduleEvaluatorTest, WizardEndModes)
{
    const TDateTime start = At(2015, 4, 1, 8, 0);
    const auto daily = [](Tweak rest = {}) {
        return [rest](tvScheduleBlock& b) {
            b.SetWeeklyDays(127);
            if (rest) rest(b);
        };
    };
    const auto once = [&](uint8_t appear = B::AppearExactAt) { return Wizard(start, B::EndOnce, B::FrequencyWeekly, daily(), appear); };
    const auto until = [&](TDateTime end, uint8_t freq, Tweak how, uint8_t appear = B::AppearExactAt) {
        return Wizard(start, B::EndUntil, freq, Until(end, how), appear);
    };
    const Tweak halfHours = Every(B::UnitMinutes, 30);
    RunCases({
        {"one time, later", once(), At(2015, 3, 31, 10, 0), true, "P--DT-", start},
        {"one time, passed", once(), At(2015, 4, 1, 10, 0), true, "PNLDTF", start},
        {"one time, passed", once(), At(2015, 4, 1, 10, 0), false, "---DTF", start},
        {"one time, equal", once(), At(2015, 4, 1, 8, 0, 3), true, "P--DTF", start},
        {"one time, equal", once(), At(2015, 4, 1, 8, 0, 3), false, "---DTF", start},
        // Formerly DueNow and DueLate left as the earlier evaluation set them.
        {"one time, later, stale flags", Then(once(), Preset(1, 1, 1)), At(2015, 3, 31, 10, 0), false, "P--DT-", start},
        // Formerly NextDue 1 April 08:00, which a date-only check never meets.
        {"one time, once a day", Then(once(B::AppearOnceADay), LastAppeared(EncodeDate(2015, 3, 30))), At(2015, 3, 31, 10, 0), true, "P--D--", EncodeDate(2015, 4, 1)},
        {"one time, every start-up, on the day", once(B::AppearOnEveryStartup), At(2015, 4, 1, 10, 0), true, "P--D-F", EncodeDate(2015, 4, 1)},
        // End mode 3 repeats without an end and leaves Finished as it found it.
        {"end mode 3, Finished from before", Then(Wizard(start, 3, B::FrequencyOther, halfHours), Preset(0, 0, 1)),
         At(2015, 4, 10, 10, 10), true, "P--DTF", At(2015, 4, 10, 10, 30)},
        {"end mode 3", Wizard(start, 3, B::FrequencyOther, halfHours), At(2015, 4, 10, 10, 10), false, "P--DT-", At(2015, 4, 10, 10, 30)},
        {"until, end later", until(At(2015, 5, 1, 8, 0), B::FrequencyOther, halfHours), At(2015, 4, 10, 10, 10), true, "P--DT-", At(2015, 4, 10, 10, 30)},
        // Formerly Finished left set, so closing the note would trash a live schedule.
        {"until, end later, Finished from before", Then(until(At(2015, 5, 1, 8, 0), B::FrequencyOther, halfHours), Preset(0, 0, 1)),
         At(2015, 4, 10, 10, 10), false, "P--DT-", At(2015, 4, 10, 10, 30)},
        {"until, end passed a minute ago", until(At(2015, 4, 10, 10, 0), B::FrequencyOther, halfHours), At(2015, 4, 10, 10, 1), true, "---DTF", At(2015, 4, 10, 10, 0)},
        {"until, end missed by 30 s", until(At(2015, 4, 10, 10, 0), B::FrequencyOther, halfHours), At(2015, 4, 10, 10, 0, 30), false, "---DTF", NoCheck},
        {"until, end missed by 30 s, start-up day still on", until(At(2015, 4, 10, 10, 0), B::FrequencyWeekly, daily(), B::AppearOnEveryStartup),
         At(2015, 4, 10, 10, 0, 30), true, "PN---F", EncodeDate(2015, 4, 10)},
        {"until, end missed by 30 s, next one after the end", until(At(2015, 4, 10, 10, 0), B::FrequencyOther, halfHours),
         At(2015, 4, 10, 10, 0, 30), true, "---DTF", NoCheck},
        {"until, end at the moment", until(At(2015, 4, 10, 10, 30, 1), B::FrequencyOther, halfHours), At(2015, 4, 10, 10, 30), true, "P--DTF", At(2015, 4, 10, 10, 30)},
        {"until, next one after the end", until(At(2015, 4, 10, 10, 15), B::FrequencyOther, halfHours), At(2015, 4, 10, 10, 10), true, "---DTF", NoCheck},
    });
}

TEST(tvScheduleEvaluatorTest, WizardAppearModes)
{
    const TDateTime start = At(2015, 4, 1, 8, 0);
    const auto daily = [&](uint8_t appear) { return Wizard(start, B::EndNever, B::FrequencyWeekly, WeeklyOn(127), appear); };
    const auto firstOfMonth = [](uint8_t appear) {
        return Wizard(At(2016, 1, 1, 9, 0), B::EndNever, B::FrequencyMonthly, Monthly(B::MonthlyFirstDay), appear);
    };
    RunCases({
        {"every start-up", Then(daily(B::AppearOnEveryStartup), [](tvNoteList& n) { n.HasLastFired = 1; }), At(2015, 4, 10, 10, 0), true, "PN----", EncodeDate(2015, 4, 10)},
        {"every start-up", daily(B::AppearOnEveryStartup), At(2015, 4, 10, 10, 0), false, "------", EncodeDate(2015, 4, 10)},
        {"once a day, appeared yesterday", Then(daily(B::AppearOnceADay), LastAppeared(EncodeDate(2015, 4, 9))), At(2015, 4, 10, 10, 0), true, "P--D--", EncodeDate(2015, 4, 10)},
        // Formerly nothing was armed, so a program running past midnight never showed it again.
        {"once a day, appeared today", Then(daily(B::AppearOnceADay), LastAppeared(At(2015, 4, 10, 9, 0))), At(2015, 4, 10, 10, 0), true, "P--D--", EncodeDate(2015, 4, 11)},
        {"once a day, window closed today", Then(daily(B::AppearOnceADay), LastAppeared(At(2015, 4, 10, 9, 0))), At(2015, 4, 10, 9, 5), false, "P--D--", EncodeDate(2015, 4, 11)},
        // Formerly 12 April, the base date kept the appearance's 08:00.
        {"once a day, last appearance not before the moment", Then(daily(B::AppearOnceADay), LastAppeared(At(2015, 4, 10, 8, 0))),
         At(2015, 4, 10, 0, 0), true, "P--D--", EncodeDate(2015, 4, 11)},
        // Formerly 1 April 2015, before the schedule starts.
        {"every start-up, start ahead", firstOfMonth(B::AppearOnEveryStartup), At(2015, 3, 15, 10, 0), true, "------", EncodeDate(2016, 1, 1)},
        {"once a day, start ahead", Then(firstOfMonth(B::AppearOnceADay), LastAppeared(EncodeDate(2015, 3, 14))), At(2015, 3, 15, 10, 0), true, "P--D--", EncodeDate(2016, 1, 1)},
    });
}

TEST(tvScheduleEvaluatorTest, HasLastFiredIsClearedOnlyWhereTheAppearModesSay)
{
    FakeClock clock;
    tvScheduleEvaluator evaluator(clock);
    const TDateTime t = At(2015, 4, 10, 10, 0);
    struct {
        uint8_t appear;
        bool starting;
        uint8_t hasLastFired;
    } cases[] = {
        {B::AppearOnEveryStartup, true, 0}, {B::AppearOnEveryStartup, false, 1}, {B::AppearOnceADay, true, 0},
        {B::AppearOnceADay, false, 1},      {B::AppearExactAt, true, 1},
    };
    for (const auto& c : cases) {
        tvNoteList n = FreshNote(t);
        Then(Wizard(At(2015, 4, 1, 8, 0), B::EndNever, B::FrequencyWeekly, WeeklyOn(127), c.appear),
             LastAppeared(EncodeDate(2015, 4, 9)))(n);
        n.HasLastFired = 1;
        evaluator.ComputeNextReminder(n, t, c.starting);
        EXPECT_EQ(n.HasLastFired, c.hasLastFired) << int(c.appear) << " " << c.starting;
    }
}

TEST(tvScheduleEvaluatorTest, StaleDueFlagsNeverSurviveAnEvaluation)
{
    using Q = tvQuickAlarm::Code;
    const TDateTime t = At(2015, 4, 10, 12, 0);
    // Each of these formerly kept a DueNow or DueLate from before and fired at once.
    RunCases({
        {"time not due", Then(Quick(Q::CodeTime, At(2015, 1, 1, 9, 0)), Preset(1, 1, 0)), t, true, "P---T-", Time(9, 0)},
        {"code 7 without a rule", Then(Quick(Q::CodeExtended, 0), Preset(1, 1, 0)), t, true, "-.-..-", NoCheck},
        {"exact-at weekly later", Then(Wizard(At(2015, 4, 1, 8, 0), B::EndNever, B::FrequencyWeekly, WeeklyOn(Mon)), Preset(1, 1, 0)),
         t, true, "P--DT-", At(2015, 4, 13, 8, 0)},
        {"every 30 minutes", Then(Wizard(At(2015, 4, 1, 8, 0), B::EndNever, B::FrequencyOther, Every(B::UnitMinutes, 30)), Preset(1, 1, 0)),
         t, false, "P--DT-", At(2015, 4, 10, 12, 30)},
        {"anniversary later", Then(Quick(Q::CodeExtended, 0, [](tvNoteList& n) {
             n.Note.Alarm.Block().SetQuickSubMode(tvQuickAlarm::SubModeAnniversary);
             n.Note.Alarm.Block().SetAnniversaryDate(EncodeDate(1990, 6, 1));
         }), Preset(1, 1, 0)), t, true, "P--D--", EncodeDate(2015, 6, 1)},
        {"months and weekdays", Then(MonthsAndDays(Q::CodeWeeklySetTime, At(2000, 1, 1, 9, 0), 1, Byte13(Mon)), Preset(1, 1, 0)),
         t, true, "P--DT-", At(2015, 4, 13, 9, 0)},
    });
}

TEST(tvScheduleEvaluatorTest, HostileBlocksHaveNoOccurrence)
{
    const TDateTime t = At(2015, 4, 10, 10, 0);
    const TDateTime start = At(2015, 4, 1, 8, 0);
    const double inf = std::numeric_limits<double>::infinity();
    const auto wiz = [&](uint8_t freq, Tweak how, uint8_t end = B::EndNever, uint8_t appear = B::AppearExactAt) {
        return Wizard(start, end, freq, how, appear);
    };
    const auto set = [](std::function<void(tvScheduleBlock&)> f) { return [f](tvNoteList& n) { tvScheduleBlock b = n.Note.Alarm.Block(); f(b); }; };
    RunCases({
        {"start date NaN", Then(wiz(B::FrequencyWeekly, WeeklyOn(127)), set([](tvScheduleBlock& b) { b.SetStartDate(NaN); })), t, true, "---..F", NoCheck},
        {"start time infinite", Then(wiz(B::FrequencyWeekly, WeeklyOn(127)), set([&](tvScheduleBlock& b) { b.SetStartTime(inf); })), t, true, "---..F", NoCheck},
        {"start after year 9999", Then(wiz(B::FrequencyOther, Every(B::UnitDays, 1)), set([](tvScheduleBlock& b) { b.SetStartDate(3.0e6); })), t, true, "---..F", NoCheck},
        {"start before year 1", Then(wiz(B::FrequencyMonthly, Monthly(B::MonthlyLastDay)), set([](tvScheduleBlock& b) { b.SetStartDate(-7.0e5); })), t, true, "---..F", NoCheck},
        {"one time, start NaN", Then(Wizard(start, B::EndOnce, B::FrequencyWeekly, WeeklyOn(127)), set([](tvScheduleBlock& b) { b.SetStartDate(NaN); })), t, true, "---..F", NoCheck},
        {"end date NaN", wiz(B::FrequencyOther, Until(0, [](tvScheduleBlock& b) { b.SetEndDate(NaN); }), B::EndUntil), t, true, "---..F", NoCheck},
        {"last appearance NaN", Then(wiz(B::FrequencyWeekly, WeeklyOn(127), B::EndNever, B::AppearOnceADay), LastAppeared(NaN)), t, true, "---..F", NoCheck},
        {"every 0 minutes", wiz(B::FrequencyOther, Every(B::UnitMinutes, 0)), t, true, "---..F", NoCheck},
        {"every -5 hours", wiz(B::FrequencyOther, Every(B::UnitHours, -5)), t, false, "---..F", NoCheck},
        {"every 0 days", wiz(B::FrequencyOther, Every(B::UnitDays, 0)), t, true, "---..F", NoCheck},
        {"every INT_MIN months", wiz(B::FrequencyOther, Every(B::UnitMonths, INT_MIN)), t, true, "---..F", NoCheck},
        {"every 0 years", wiz(B::FrequencyOther, Every(B::UnitYears, 0)), t, true, "---..F", NoCheck},
        {"every 0 weeks", wiz(B::FrequencyWeekly, WeeklyOn(127, B::WeeklyEveryXWeeks, 0)), t, true, "---..F", NoCheck},
        {"every -3 weeks", wiz(B::FrequencyWeekly, WeeklyOn(127, B::WeeklyEveryXWeeks, -3)), t, true, "---..F", NoCheck},
        {"every INT_MAX weeks", wiz(B::FrequencyWeekly, WeeklyOn(127, B::WeeklyEveryXWeeks, INT_MAX)), t, true, "---..F", NoCheck},
        {"every INT_MAX months runs past 9999", wiz(B::FrequencyOther, Every(B::UnitMonths, INT_MAX)), t, true, "---..F", NoCheck},
        {"every INT_MAX years", wiz(B::FrequencyOther, Every(B::UnitYears, INT_MAX)), t, true, "---..F", NoCheck},
        {"selected date infinite", wiz(B::FrequencySelectedDates, Selected({EncodeDate(2015, 5, 1), -inf})), t, true, "---..F", NoCheck},
        {"weekly at the end of time", Then(wiz(B::FrequencyWeekly, WeeklyOn(Mon)), set([](tvScheduleBlock& b) { b.SetStartDate(EncodeDate(9999, 12, 31)); })),
         At(9999, 12, 31, 10, 0), true, "---..F", NoCheck},
        {"monthly at the end of time", Then(wiz(B::FrequencyMonthly, Monthly(B::MonthlyFirstDay)), set([](tvScheduleBlock& b) { b.SetStartDate(EncodeDate(9999, 12, 2)); })),
         At(9999, 12, 5, 10, 0), true, "---..F", NoCheck},
        {"months and weekdays at the end of time", MonthsAndDays(tvQuickAlarm::CodeWeeklySetTime, At(2000, 1, 1, 9, 0), 1, Byte13(Mon)),
         At(9999, 12, 31, 10, 0), true, "---DTF", NoCheck},
        {"months and weekdays, no set time, at the end of time", MonthsAndDays(tvQuickAlarm::CodeWeeklyNoSetTime, 0, 1, 255),
         At(9999, 12, 31, 10, 0), false, "---D-F", NoCheck},
        {"anniversary NaN", Quick(tvQuickAlarm::CodeExtended, 0, [](tvNoteList& n) {
             n.Note.Alarm.Block().SetQuickSubMode(tvQuickAlarm::SubModeAnniversary);
             n.Note.Alarm.Block().SetAnniversaryDate(NaN);
         }), t, true, "---..F", NoCheck},
        // Formerly armed on a day after 9999 that the due check never meets.
        {"reminder in the last half millisecond of 9999", Quick(tvQuickAlarm::CodeEveryStartup, 0, [](tvNoteList& n) {
             n.Note.Alarm.Block().SetReminderOn(1);
             n.Note.Alarm.Block().SetReminderDate(std::nextafter(2958466.0, 0.0));
             n.Note.Alarm.Block().SetReminderTime(Time(12, 0));
         }), t, true, "---..F", NoCheck},
        {"reminder date NaN", Quick(tvQuickAlarm::CodeEveryStartup, 0, [](tvNoteList& n) {
             n.Note.Alarm.Block().SetReminderOn(1);
             n.Note.Alarm.Block().SetReminderDate(NaN);
         }), t, true, "---..F", NoCheck},
    });
}

TEST(tvScheduleEvaluatorTest, ShortScheduleBlockReadsAsZeroes)
{
    FakeClock clock;
    tvScheduleEvaluator evaluator(clock);
    tvNoteList n = FreshNote(At(2015, 4, 10));
    n.Note.Alarm.SetQuickCode(tvQuickAlarm::CodeEveryStartup);
    n.Note.Alarm.Schedule.SetSize(10);
    std::memset(n.Note.Alarm.Schedule.Data.get(), 0, 10);
    evaluator.ComputeNextReminder(n, At(2015, 4, 10), true);
    EXPECT_EQ(Flags(n), "PN----");
    n.Note.Alarm.Schedule.Clear();
    evaluator.ComputeNextReminder(n, At(2015, 4, 10), false);
    EXPECT_EQ(Flags(n), "------");
}

namespace {
// Moves a day on at every reading, so that a second reading would show.
class CountingClock : public FakeClock {
public:
    using FakeClock::FakeClock;
    TDateTime Now() const override
    {
        ++Reads;
        return FakeClock::Now() + (Reads - 1);
    }
    mutable int Reads = 0;
};
}

TEST(tvScheduleEvaluatorTest, RecomputeAllRemindersReadsTheClockOnceAndSkipsTheTrash)
{
    CountingClock clock(At(2015, 4, 10, 10, 0));
    tvScheduleEvaluator evaluator(clock);
    const TDateTime t = At(2015, 4, 10, 10, 0);
    std::vector<tvNoteList> notes(3, FreshNote(t));
    for (auto& n : notes) n.Note.Alarm.SetQuickCode(tvQuickAlarm::CodeDate);
    notes[0].Note.Alarm.AlarmTime.SetDate(EncodeDate(2015, 4, 10));
    notes[1].Note.Alarm.AlarmTime.SetDate(EncodeDate(2015, 4, 10));
    notes[2].Note.Alarm.AlarmTime.SetDate(EncodeDate(2015, 4, 11));
    notes[1].SetInTrash(true);
    std::vector<int> stored;
    evaluator.RecomputeAllReminders(true, [&](const tvScheduleEvaluator::NoteVisitor& visit) {
        for (size_t i = 0; i < notes.size(); ++i)
            if (visit(notes[i])) stored.push_back(int(i));
    });
    EXPECT_EQ(clock.Reads, 1);
    EXPECT_EQ(stored, (std::vector<int>{0, 2}));
    // Both evaluated on the 10th: a second reading would have made the 11th today.
    EXPECT_EQ(Flags(notes[0]), "PN-D-F");
    EXPECT_EQ(Flags(notes[1]), "------");
    EXPECT_EQ(Flags(notes[2]), "P--D--");

    // The moment is the clock's: a one-time reminder five seconds before it is late.
    clock.Reads = 0;
    notes.assign(1, FreshNote(t));
    tvScheduleBlock b = notes[0].Note.Alarm.Block();
    b.SetReminderOn(1);
    b.SetReminderDate(EncodeDate(2015, 4, 10));
    b.SetReminderTime(Time(9, 59, 55));
    evaluator.RecomputeAllReminders(false, [&](const tvScheduleEvaluator::NoteVisitor& visit) { visit(notes[0]); });
    EXPECT_EQ(Flags(notes[0]), "PNLDT-");
}

// ---------------------------------------------------------------- fast paths against the plain walk

namespace {

// The reference walks below count whole seconds from 30 December 1899 and stay after 1900.
int64_t Sec(TDateTime v) { return std::llround(v * SecsPerDay); }
TDateTime FromSec(int64_t s) { return double(s) / SecsPerDay; }
int64_t Day(int64_t s) { return s / 86400; }
int Wd(int64_t day) { return DayOfWeek(double(day)); }
DateParts Parts(int64_t day) { return DecodeDateTime(double(day)); }
int Cmp(int64_t a, int64_t b)
{
    int64_t seconds = 0;
    return tvScheduleEvaluator::CompareTimes(FromSec(a), FromSec(b), seconds);
}

// The base date of the "exact at" mode, as the rule gives it.
int64_t BaseDay(int64_t start, int64_t t)
{
    const int64_t base = Cmp(start % 86400, t % 86400) < 0 ? Day(t) + 1 : Day(t);
    return std::max(base, Day(start));
}

// Week of the month: the index of the week's Thursday in the Thursday's own month.
int WeekByThursday(int64_t day)
{
    const int iso = (Wd(day) + 5) % 7 + 1; // Monday 1 .. Sunday 7
    return (Parts(day + 4 - iso).Day - 1) / 7 + 1;
}

struct Random {
    std::mt19937 Gen{20150401};
    int64_t Range(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(Gen); }
    // A whole second within the days from `now` - back to `now` + ahead.
    int64_t Moment(int64_t now, int64_t back, int64_t ahead) { return now + Range(-back, ahead) * 86400 + Range(0, 86399); }
};

// Evaluates and returns NextDue in seconds, or -1 for no occurrence.
int64_t Evaluate(tvNoteList& n, int64_t t, bool starting)
{
    FakeClock clock;
    tvScheduleEvaluator evaluator(clock);
    evaluator.ComputeNextReminder(n, FromSec(t), starting);
    if (n.Finished && !n.DuePending) return -1;
    return Sec(n.NextDue);
}

} // namespace

TEST(tvScheduleEvaluatorTest, WeeklyJumpMatchesTheDayWalk)
{
    Random r;
    const int64_t now = Sec(At(2025, 6, 1));
    for (int i = 0; i < 3000; ++i) {
        const int64_t start = r.Moment(now, 3650, 0);
        const int64_t t = r.Moment(now, 400, 400);
        const uint8_t days = uint8_t(r.Range(1, 127));
        const uint8_t freq = uint8_t(r.Range(0, 3));
        const int32_t x = int32_t(r.Range(1, 12));
        const int64_t every = freq == B::WeeklyEveryXWeeks ? x : freq + 1;
        const bool starting = r.Range(0, 1);

        int64_t expected = -1;
        const int64_t firstSunday = Day(start) - (Wd(Day(start)) - 1);
        for (int64_t d = BaseDay(start, t);; ++d)
            if ((d - firstSunday) / 7 % every == 0 && (days >> (Wd(d) - 1) & 1)) {
                expected = d * 86400 + start % 86400;
                break;
            }
        tvNoteList n = FreshNote(FromSec(t));
        Wizard(FromSec(start), B::EndNever, B::FrequencyWeekly, WeeklyOn(days, freq, x))(n);
        ASSERT_EQ(Evaluate(n, t, starting), expected) << "start " << Show(FromSec(start)) << " at " << Show(FromSec(t))
                                                      << " days " << int(days) << " every " << every;
    }
}

TEST(tvScheduleEvaluatorTest, MonthRulesMatchTheDayWalk)
{
    Random r;
    const int64_t now = Sec(At(2025, 6, 1));
    for (int i = 0; i < 3000; ++i) {
        const int64_t start = r.Moment(now, 3650, 0);
        const int64_t t = r.Moment(now, 400, 400);
        const bool byWeek = r.Range(0, 1);
        // Sparse masks too, so that the search has to run far.
        const uint32_t monthDays = uint32_t(r.Range(0, 3) == 0 ? 1u << r.Range(27, 30) : r.Range(0, 0x7FFFFFFF));
        const uint8_t weeks = uint8_t(r.Range(0, 3) == 0 ? 1u << r.Range(3, 6) : r.Range(0, 127));
        const uint8_t weekdays = uint8_t(r.Range(0, 127));

        int64_t expected = -1;
        const int64_t base = BaseDay(start, t);
        for (int64_t d = base; d < base + 367; ++d) {
            const DateParts p = Parts(d);
            bool hit;
            if (byWeek) {
                const bool last = (weeks & B::MonthWeeksLast) && p.Day > DaysInMonth(p.Year, p.Month) - 7;
                hit = (weekdays >> (Wd(d) - 1) & 1) && (last || (weeks >> (WeekByThursday(d) - 1) & 1));
            } else {
                hit = monthDays >> (p.Day - 1) & 1;
            }
            if (hit) {
                expected = d * 86400 + start % 86400;
                break;
            }
        }
        tvNoteList n = FreshNote(FromSec(t));
        Wizard(FromSec(start), B::EndNever, B::FrequencyMonthly,
               byWeek ? Monthly(B::MonthlyDaysByWeek, 0, weeks, weekdays) : Monthly(B::MonthlySpecifiedDays, monthDays))(n);
        ASSERT_EQ(Evaluate(n, t, true), expected) << "start " << Show(FromSec(start)) << " at " << Show(FromSec(t))
                                                  << (byWeek ? " weeks " : " days ") << (byWeek ? weeks : monthDays)
                                                  << " weekdays " << int(weekdays);
    }
}

TEST(tvScheduleEvaluatorTest, QuickMonthsAndWeekdaysMatchTheDayWalk)
{
    Random r;
    const int64_t now = Sec(At(2025, 6, 1));
    for (int i = 0; i < 3000; ++i) {
        const int64_t t = now + r.Range(-800, 800) * 86400 + r.Range(0, 86399);
        const uint32_t months = uint32_t(r.Range(0, 8191)) & (r.Range(0, 3) == 0 ? 0x1FFEu : 0x1FFFu);
        const uint8_t weekDays = uint8_t(r.Range(0, 255));
        const bool setTime = r.Range(0, 1);
        const bool starting = r.Range(0, 1);
        const int64_t at = r.Range(0, 86399);

        // The byte of weekdays is December as well.
        const uint32_t monthMask = weekDays ? months | (1u << 12) : months & ~(1u << 12);
        int64_t from = Day(t) + (starting ? 0 : 1);
        if (setTime) {
            int64_t seconds = 0;
            const int c = tvScheduleEvaluator::CompareTimes(FromSec(Day(t) * 86400 + at), FromSec(t), seconds);
            from = (c < 0 && seconds < 60) || c == 0 ? from : c < 0 ? Day(t) + 1 : Day(t);
        }
        int64_t expected = -1;
        for (int64_t d = from; d < from + 400; ++d) {
            const bool month = (monthMask & 1) || (monthMask >> Parts(d).Month & 1);
            const bool day = (weekDays & 1) || (weekDays >> Wd(d) & 1);
            if (month && day) {
                expected = d * 86400 + (setTime ? at : 0);
                break;
            }
        }
        tvNoteList n = FreshNote(FromSec(t));
        MonthsAndDays(setTime ? tvQuickAlarm::CodeWeeklySetTime : tvQuickAlarm::CodeWeeklyNoSetTime, FromSec(Day(t) * 86400 + at),
                      months, weekDays)(n);
        ASSERT_EQ(Evaluate(n, t, starting), expected) << "at " << Show(FromSec(t)) << " months " << months << " days "
                                                      << int(weekDays) << (setTime ? " set time" : "");
    }
}

TEST(tvScheduleEvaluatorTest, EveryXStepsMatchThePlainWalk)
{
    Random r;
    const int64_t now = Sec(At(2025, 6, 1));
    for (int i = 0; i < 3000; ++i) {
        const uint8_t unit = uint8_t(r.Range(0, 4));
        const int32_t x = int32_t(r.Range(1, unit == B::UnitMinutes ? 250 : unit == B::UnitHours ? 240 : unit == B::UnitDays ? 60 : 30));
        const int64_t t = now + r.Range(0, 86399);
        // Walked from the start a minute period needs many steps: keep those starts near.
        const int64_t reach = unit == B::UnitMinutes ? 20 : unit == B::UnitHours ? 400 : 3650;
        const int64_t start = t - r.Range(-30, reach) * 86400 + r.Range(-86399, 86399);
        const bool starting = r.Range(0, 1);
        const int64_t previous = r.Range(0, 1) ? t - r.Range(0, 20 * 86400) : t + r.Range(0, 86400);

        int64_t expected;
        if (unit <= B::UnitDays) {
            const int64_t period = x * (unit == B::UnitMinutes ? 60 : unit == B::UnitHours ? 3600 : 86400);
            if (Cmp(start, t) >= 0) {
                expected = start;
            } else if (starting) {
                expected = start;
                while (expected < t) expected += period;
            } else if (Cmp(previous, t) < 0) {
                expected = previous;
                while (Cmp(expected, t) < 0) expected += period;
            } else {
                expected = start;
                while (expected <= t) expected += period;
            }
        } else {
            const int64_t months = unit == B::UnitMonths ? x : 12 * x;
            const DateParts s = Parts(Day(start));
            expected = start;
            for (int64_t k = 0; Cmp(expected, t) < 0; ++k) {
                const int64_t index = int64_t(s.Year) * 12 + s.Month - 1 + k * months;
                const int y = int(index / 12), m = int(index % 12) + 1;
                expected = int64_t(EncodeDate(y, m, std::min(s.Day, DaysInMonth(y, m)))) * 86400 + start % 86400;
            }
        }
        tvNoteList n = FreshNote(FromSec(t));
        Wizard(FromSec(start), B::EndNever, B::FrequencyOther, Every(unit, x))(n);
        n.NextDue = FromSec(previous);
        ASSERT_EQ(Evaluate(n, t, starting), expected) << "unit " << int(unit) << " x " << x << " start "
                                                      << Show(FromSec(start)) << " at " << Show(FromSec(t))
                                                      << " previous " << Show(FromSec(previous));
    }
}

TEST(tvScheduleEvaluatorTest, RandomBlocksAlwaysEndWithASoundState)
{
    Random r;
    const double inf = std::numeric_limits<double>::infinity();
    const TDateTime now = At(2025, 6, 1, 10, 0);
    const double odd[] = {NaN, inf, -inf, 1e300, -1e300, 3.0e6, -7.0e5, MaxDateTime, MinDateTime, 0.0, -0.5, -1.25};
    const int32_t oddInts[] = {0, -1, 1, 2, INT_MAX, INT_MIN, 521722, 521723};
    const auto someDate = [&]() {
        return r.Range(0, 3) == 0 ? odd[r.Range(0, 11)] : now + double(r.Range(-4000, 4000)) + double(r.Range(0, 86399)) / SecsPerDay;
    };
    FakeClock clock;
    tvScheduleEvaluator evaluator(clock);
    for (int i = 0; i < 20000; ++i) {
        tvNoteList n = FreshNote(now);
        n.Note.Alarm.QuickBit0 = uint8_t(r.Range(0, 2));
        n.Note.Alarm.QuickBit1 = uint8_t(r.Range(0, 2));
        n.Note.Alarm.QuickBit2 = uint8_t(r.Range(0, 2));
        n.Note.Alarm.AlarmTime.SetDateTime(now + double(r.Range(-400, 400)) + double(r.Range(0, 86399)) / SecsPerDay);
        tvScheduleBlock b = n.Note.Alarm.Block();
        for (int k = 0; k < 391; ++k) b.SetByteAt(k, uint8_t(r.Range(0, 255)));
        b.SetValid(uint8_t(r.Range(0, 1)));
        if (r.Range(0, 1)) b.SetWizardMarker(B::WizardInUse);
        b.SetQuickSubMode(uint8_t(r.Range(0, 3)));
        b.SetReminderOn(r.Range(0, 4) == 0);
        b.SetAppearMode(uint8_t(r.Range(0, 3)));
        b.SetEveryXUnit(uint8_t(r.Range(0, 5)));
        b.SetSelectedDateCount(uint8_t(r.Range(0, 40)));
        for (int32_t offset : {B::Offset::StartDate, B::Offset::StartTime, B::Offset::EndDate, B::Offset::EndTime, B::Offset::ReminderDate,
                               B::Offset::ReminderTime, B::Offset::AnniversaryDate, B::Offset::LastAppearDate})
            b.SetDoubleAt(offset, someDate());
        for (int k = 0; k < 32; ++k) b.SetSelectedDates(k, someDate());
        b.SetEveryXWeeks(r.Range(0, 1) ? oddInts[r.Range(0, 7)] : int32_t(r.Range(1, 60)));
        for (int u = 0; u < 5; ++u) b.SetEveryXValues(u, r.Range(0, 1) ? oddInts[r.Range(0, 7)] : int32_t(r.Range(1, 300)));
        n.NextDue = r.Range(0, 3) == 0 ? odd[r.Range(0, 11)] : someDate();
        const bool starting = r.Range(0, 1);
        const TDateTime t = r.Range(0, 50) == 0 ? At(9999, 12, 31, 23, 59, 59) : now;

        ASSERT_EQ(evaluator.ComputeNextReminder(n, t, starting), 0) << i;
        // Whatever the block holds, a note armed on a date or time carries one the due check
        // can compare (1 January 0001 with a time of day counts backwards below MinDateTime).
        if (n.DuePending && (n.DueHasDate || n.DueHasTime)) {
            ASSERT_TRUE(std::isfinite(n.NextDue) && n.NextDue > MinDateTime - 1 && n.NextDue < 2958466.0)
                << i << " " << Flags(n) << " " << n.NextDue;
        }
        ASSERT_TRUE(!n.DueNow || n.DuePending) << i << " " << Flags(n);
        ASSERT_TRUE(!n.DueLate || n.DuePending) << i << " " << Flags(n);
    }
}
