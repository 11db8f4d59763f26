// Opening N due note windows at the start, through the real reminder loop and note windows
// (offscreen), beside its floor: a plain loop that makes and shows N frameless Qt tool windows
// of the same size. N = 500 and 2,000: the cost of one opening must not grow with N.
#include "BenchCore.h"
#include "BenchHome.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "SystemFolders.h"
#include "Unit1.h"
#include "tvNoteWindowOps.h"
#include "tvNotesMainClasses.h"
#include "tvReminderLoop.h"
#include "tvScheduleBlock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int NoteWidth = 200, NoteHeight = 150;

// One private home per N, each holding N notes due at every start.
struct DueHome {
    explicit DueHome(int count)
        : Folders(Dir.path() + "/folders")
    {
        const ScopedSystemFolders scoped(&Folders);
        UpdateRunCounter();
        tvNotesMainClasses core;
        OpenBenchCore(core);
        // The panel and the fades are no part of the openings measured here.
        core.Vars->UseAnimation = false;
        core.Vars->StartInTray = true;
        core.Vars->SaveSettings();
        core.Notes->AutoSaveThreshold = count + 1;
        for (int i = 0; i < count; ++i) {
            tvOneNote note;
            note.Assign(core.Vars->DefaultNote.get());
            note.Header = QStringLiteral("Due %1").arg(i);
            note.Left = (i * 37) % 1600;
            note.Top = (i * 53) % 900;
            note.Width = NoteWidth;
            note.Height = NoteHeight;
            note.Alarm.SetQuickCode(tvQuickAlarm::CodeEveryStartup);
            tvScheduleBlock(note.Alarm.Schedule).SetReminderOn(1);
            core.Notes->AddNewNote(note);
        }
        core.Notes->SaveSettings();
        core.Notes->Close();
    }
    QTemporaryDir Dir{QDir::tempPath() + "/tvbench-due-XXXXXX"};
    RedirectedSystemFolders Folders;
};

DueHome& HomeFor(int count)
{
    static std::map<int, std::unique_ptr<DueHome>> homes;
    auto& home = homes[count];
    if (!home) home = std::make_unique<DueHome>(count);
    return *home;
}

void Settle()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void BM_OpenDueNotesAtStart(benchmark::State& state)
{
    const int count = int(state.range(0));
    DueHome& home = HomeFor(count);
    const ScopedSystemFolders scoped(&home.Folders);
    for (auto _ : state) {
        auto panel = std::make_unique<TForm1>();
        Form1 = panel.get();
        panel->FormCreate();
        Settle();
        if (panel->EndedAtStartUp() || int(panel->NoteWindows().size()) != count)
            state.SkipWithError("the due notes did not open");
        state.PauseTiming();
        panel->Timer1->stop();
        panel.reset();
        Form1 = nullptr;
        Settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OpenDueNotesAtStart)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenDueNotesFloor(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            auto w = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            w->setGeometry((i * 37) % 1600, (i * 53) % 900, NoteWidth, NoteHeight);
            w->setAttribute(Qt::WA_ShowWithoutActivating);
            w->show();
            QCoreApplication::processEvents();
            windows.push_back(std::move(w));
        }
        Settle();
        state.PauseTiming();
        windows.clear();
        Settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OpenDueNotesFloor)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The hover fades of N open windows that all come due at one tick, until every window is
// faded, beside its floor: one loop that steps the opacity of N plain tool windows 21 times,
// 5 ms apart, as a fade with the default settings does.
void BM_FadeOpenWindowsAtOneTick(benchmark::State& state)
{
    const int count = int(state.range(0));
    DueHome& home = HomeFor(count);
    const ScopedSystemFolders scoped(&home.Folders);
    auto panel = std::make_unique<TForm1>();
    Form1 = panel.get();
    panel->FormCreate();
    Settle();
    panel->Timer1->stop();
    MVARS* vars = panel->Vars();
    auto& entries = *panel->Reminders->NoteWindows;
    if (panel->EndedAtStartUp() || int(entries.size()) != count) state.SkipWithError("the due notes did not open");
    vars->UseAnimation = true;
    vars->UseAlpha = true;
    for (auto _ : state) {
        for (auto& entry : entries) entry->IdleTicks = vars->HoverTicks;
        panel->Reminders->UpdateHoverTransparency();
        // The one under the pointer may stay.
        int faded = 0;
        for (int round = 0; faded < count - 1 && round < 100000; ++round) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            faded = 0;
            for (auto& entry : entries) faded += entry->Window->DisplayState == tvNoteWindowOps::StateFaded ? 1 : 0;
        }
        if (faded < count - 1) {
            state.SkipWithError("the fades did not end");
            break;
        }
        state.PauseTiming();
        for (auto& entry : entries) {
            tvNoteWindowOps* window = entry->Window.get();
            window->DisplayState = tvNoteWindowOps::StateShown;
            window->Opaque = true;
            window->Faded = false;
        }
        Settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    panel.reset();
    Form1 = nullptr;
    Settle();
}
BENCHMARK(BM_FadeOpenWindowsAtOneTick)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FadeOpenWindowsFloor(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int i = 0; i < count; ++i) {
        auto w = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        w->setGeometry((i * 37) % 1600, (i * 53) % 900, NoteWidth, NoteHeight);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        windows.push_back(std::move(w));
    }
    Settle();
    constexpr int Steps = 21;
    for (auto _ : state) {
        for (int step = 0; step < Steps; ++step) {
            for (auto& w : windows) w->setWindowOpacity((255 - step * 7.75) / 255.0);
            if (step + 1 == Steps) break;
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 5) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FadeOpenWindowsFloor)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksAtHome(argc, argv);
}
