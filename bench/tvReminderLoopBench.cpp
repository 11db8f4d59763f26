// One reminder tick over 10,000 notes, none of them due: the walks of the due check and the
// remind-later countdown as the program runs them every second.
#include "OffscreenMain.h"
#include "Clock.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SoundService.h"
#include "tvNoteWindowOps.h"
#include "tvReminderContext.h"
#include "tvReminderLoop.h"
#include "tvScheduleBlock.h"
#include "tvScheduleEvaluator.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int NoteCount = 10000;

class StepClock : public Clock {
public:
    TDateTime Now() const override { return Current; }
    int64_t MonotonicMs() const override { return 0; }
    TDateTime Current = DateUtils::EncodeDate(2021, 3, 1) + 8.0 / 24;
};

class QuietContext : public tvReminderContext {
public:
    QuietContext() : Collection(nullptr, QString(), QString(), Time) {}
    MVARS* Vars() override { return &Settings; }
    TNote* Notes() override { return &Collection; }
    const Clock& TheClock() override { return Time; }
    SoundService& Sounds() override { return Sound; }
    std::unique_ptr<tvNoteWindowOps> CreateNoteWindow() override { return nullptr; }
    void GetDefaultNoteSize(int32_t, int32_t& width, int32_t& height) override { width = height = 0; }
    bool UpdateTrayIcon(int32_t) override { return true; }
    bool TaskbarPresent() override { return true; }
    bool CursorPos(QPoint&) override { return false; }
    void ProcessMessages() override {}
    int32_t SaveNotes() override { return 0; }
    void RefreshAllForms() override {}
    void ForwardNoteChange(const QByteArray&, int32_t) override {}

    StepClock Time;
    MVARS Settings;
    TNote Collection;
    FakeSoundService Sound;
};

void BM_TickOverTenThousandNotesNoneDue(benchmark::State& state)
{
    QuietContext context;
    const tvScheduleEvaluator evaluator(context.Time);
    for (int i = 0; i < NoteCount; ++i) {
        auto note = std::make_unique<tvNoteList>(context.Time);
        note->Note.UID = QByteArray::number(i).rightJustified(48, '0');
        note->Note.RemindLaterTicks = -1;
        // Daily, spread over the afternoon: armed, never within four seconds of the tick.
        note->Note.Alarm.SetQuickCode(tvQuickAlarm::CodeTime);
        note->Note.Alarm.AlarmTime.SetDateTime(context.Time.Current + 0.25 + double(i) / (NoteCount * 4.0));
        evaluator.ComputeNextReminder(*note, context.Time.Current, false);
        context.Collection.Notes.push_back(std::move(note));
    }
    tvReminderLoop loop(&context);
    loop.CreateNoteWindowList();
    loop.CreateAnimationsAndLock();
    loop.LastScan = loop.LastTick = context.Time.Current;
    for (auto _ : state) {
        context.Time.Current += 1.0 / DateUtils::SecsPerDay;
        loop.Timer1Timer();
    }
    state.SetItemsProcessed(state.iterations() * NoteCount);
}
BENCHMARK(BM_TickOverTenThousandNotesNoneDue)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
