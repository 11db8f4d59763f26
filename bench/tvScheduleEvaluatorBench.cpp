// Start-up evaluation of a large note collection whose schedules began ten years ago.
#include "Clock.h"
#include "TDateTime.h"
#include "tvNoteList.h"
#include "tvScheduleBlock.h"
#include "tvScheduleEvaluator.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using B = tvScheduleBlockView;

class FixedClock : public Clock {
public:
    explicit FixedClock(TDateTime now) : Current(now) {}
    TDateTime Now() const override { return Current; }
    int64_t MonotonicMs() const override { return 0; }

private:
    TDateTime Current;
};

const TDateTime Now = DateUtils::EncodeDate(2025, 6, 18) + DateUtils::EncodeTime(10, 17, 23, 0);

void Wizard(tvNoteList& n, TDateTime start, uint8_t frequency, uint8_t appear)
{
    n.Note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
    tvScheduleBlock b = n.Note.Alarm.Block();
    b.SetValid(1);
    b.SetWizardMarker(B::WizardInUse);
    b.SetStartDate(DateUtils::DateOf(start));
    b.SetStartTime(DateUtils::TimeOf(start));
    b.SetEndMode(B::EndNever);
    b.SetFrequency(frequency);
    b.SetAppearMode(appear);
    b.SetLastAppearDate(DateUtils::DateOf(Now) - 1);
}

// One of every kind of schedule in turn, each with a start about ten years back.
std::vector<tvNoteList> MakeNotes(int count)
{
    FixedClock clock(Now);
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> jitter(0, 60);
    std::vector<tvNoteList> notes;
    notes.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        tvNoteList n(clock);
        const TDateTime start = Now - 3650 - jitter(gen) + DateUtils::EncodeTime(8, 30, 0, 0) - DateUtils::TimeOf(Now);
        const uint8_t appear = uint8_t(i / 23 % 3);
        tvScheduleBlock b = n.Note.Alarm.Block();
        switch (i % 23) {
        case 0: case 1: case 2: case 3: case 4:
            n.Note.Alarm.SetQuickCode(uint8_t(i % 23));
            n.Note.Alarm.AlarmTime.SetDateTime(start);
            break;
        case 5: case 6:
            n.Note.Alarm.SetQuickCode(uint8_t(i % 23));
            n.Note.Alarm.AlarmTime.SetDateTime(start);
            b.SetValid(1);
            b.SetMonths(3, 1);
            b.SetMonths(9, 1);
            b.SetWeekDays(uint8_t(1u << (1 + i % 7)));
            break;
        case 7:
            n.Note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
            b.SetQuickSubMode(tvQuickAlarm::SubModeAnniversary);
            b.SetAnniversaryDate(DateUtils::DateOf(start));
            b.SetRemindBeforeDays(uint8_t(i % 7));
            break;
        case 8:
            b.SetReminderOn(1);
            b.SetReminderDate(DateUtils::DateOf(Now) + 3);
            b.SetReminderTime(DateUtils::EncodeTime(9, 0, 0, 0));
            break;
        case 9: case 10: case 11:
            Wizard(n, start, B::FrequencyWeekly, appear);
            b.SetWeeklyDays(uint8_t(1u << (i % 7)));
            b.SetWeeklyFrequency(uint8_t(i % 23 - 9));
            b.SetEveryXWeeks(3 + i % 5);
            break;
        case 12: case 13: case 14: case 15:
            Wizard(n, start, B::FrequencyMonthly, appear);
            b.SetMonthlyType(uint8_t(i % 23 - 12));
            b.SetMonthDays(1u << (i % 31));
            b.SetMonthWeeks(uint8_t(1u << (i % 7)));
            b.SetMonthWeekDays(uint8_t(1u << (i % 7)));
            break;
        case 16:
            Wizard(n, start, B::FrequencySelectedDates, appear);
            b.SetSelectedDateCount(32);
            for (int k = 0; k < 32; ++k) b.SetSelectedDates(k, DateUtils::DateOf(start) + 120 * k);
            break;
        default: {
            Wizard(n, start, B::FrequencyOther, appear);
            const uint8_t unit = uint8_t((i % 23 - 17) % 5);
            b.SetEveryXUnit(unit);
            b.SetEveryXValues(unit, 1 + i % 7);
            break;
        }
        }
        // The due value of a note that has not been evaluated for ten years.
        n.NextDue = start;
        notes.push_back(n);
    }
    return notes;
}

void BM_RecomputeAllReminders(benchmark::State& state, bool starting)
{
    FixedClock clock(Now);
    tvScheduleEvaluator evaluator(clock);
    std::vector<tvNoteList> notes = MakeNotes(int(state.range(0)));
    const TDateTime stale = Now - 3650;
    for (auto _ : state) {
        evaluator.RecomputeAllReminders(starting, [&](const tvScheduleEvaluator::NoteVisitor& visit) {
            for (tvNoteList& n : notes) {
                // Without start-up the "every X" rules step on from NextDue: keep it ten years old.
                n.NextDue = stale;
                visit(n);
            }
        });
        benchmark::DoNotOptimize(notes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(BM_RecomputeAllReminders, starting, true)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecomputeAllReminders, not_starting, false)->Arg(10000)->Unit(benchmark::kMillisecond);
