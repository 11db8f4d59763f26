// Show All over 500 closed notes: the command's own work with windows that do nothing, the
// stores of the notes and the automatic saves to notes.db that they set off included.
#include "BenchHome.h"
#include "BenchQuietWindow.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "SystemFolders.h"
#include "Unit1.h"
#include "tvNotesMainClasses.h"
#include "tvScheduleBlock.h"
#include "tvTVMessageDlg.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int NoteCount = 500;


// The panel with its notes, made once: the benchmark function runs several times.
std::unique_ptr<TForm1> ThePanel;

TForm1* MakePanel()
{
    if (ThePanel) return ThePanel.get();
    // A first run settles the data folder and counts the first start, which would ask for
    // the language.
    { tvNotesMainClasses core; }
    UpdateRunCounter();
    ThePanel = std::make_unique<TForm1>();
    TForm1* p = ThePanel.get();
    Form1 = p;
    p->ReminderSide->WindowMaker = [p] {
        auto window = std::make_unique<QuietWindow>();
        window->Vars = p->Vars();
        window->Notes = p->Notes();
        return window;
    };
    p->FormCreate();
    p->Timer1->stop();
    TNote* notes = p->Notes();
    if (p->EndedAtStartUp() || !notes) return nullptr;
    for (int i = 0; i < NoteCount; ++i) {
        tvOneNote note;
        note.Header = QStringLiteral("Note number %1").arg(i);
        note.Text = QStringLiteral("Buy milk, call the garage about the car, pick up the parcel. ").repeated(5);
        note.Width = 240;
        note.Height = 160;
        note.RemindLaterTicks = -1;
        note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
        tvScheduleBlock(note.Alarm.Schedule).SetQuickSubMode(tvQuickAlarm::SubModeDontShow);
        notes->AddNewNote(note);
    }
    notes->FlushIfDirty();
    return p;
}

void BM_ShowAllOverFiveHundredClosedNotes(benchmark::State& state)
{
    TForm1* panel = MakePanel();
    if (!panel) {
        state.SkipWithError("start-up failed");
        return;
    }
    TNote* notes = panel->Notes();
    MVARS* vars = panel->Vars();
    for (auto _ : state) {
        state.PauseTiming();
        panel->Reminders->DestroyAllNoteWindows();
        for (const auto& n : notes->Notes) {
            n->Shown = 0;
            n->ClosedByUser = 1;
        }
        vars->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdYes);
        state.ResumeTiming();
        panel->ShowAllExecute();
        if (panel->Reminders->NoteWindows->size() != size_t(NoteCount)) {
            state.SkipWithError("not every note opened");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NoteCount);
}
BENCHMARK(BM_ShowAllOverFiveHundredClosedNotes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/tvbench-home-XXXXXX");
    UseBenchHome(home.path());
    QApplication app(argc, argv);
    RedirectedSystemFolders folders(home.path() + "/folders");
    ScopedSystemFolders scoped(&folders);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Before the application and the redirected folders go.
    ThePanel.reset();
    Form1 = nullptr;
    return 0;
}
