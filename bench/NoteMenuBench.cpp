// Preparing the note menu over 10,000 notes and 500 open windows, the current one last,
// against its floor in the same run: one fetch and one store of the current note.
#include "BenchHome.h"
#include "BenchQuietWindow.h"
#include "Note_List.h"
#include "SelLang.h"
#include "SystemFolders.h"
#include "Unit1.h"
#include "tvNotesMainClasses.h"
#include "tvScheduleBlock.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int NoteCount = 10000;
constexpr int WindowCount = 500;

std::unique_ptr<TForm1> ThePanel;

TForm1* MakePanel()
{
    if (ThePanel) return ThePanel.get();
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
    for (int i = NoteCount - WindowCount; i < NoteCount; ++i)
        p->Reminders->OpenNoteWindow(notes->Notes[size_t(i)]->Note.UID, false);
    p->CurrentNoteId = notes->Notes.back()->Note.UID;
    return p;
}

void BM_PopupMenu2Popup(benchmark::State& state)
{
    TForm1* panel = MakePanel();
    if (!panel || panel->Reminders->NoteWindows->size() != size_t(WindowCount)) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state) panel->PopupMenu2Popup();
}
BENCHMARK(BM_PopupMenu2Popup)->Unit(benchmark::kMicrosecond);

void BM_FloorGetAndUpdateNote(benchmark::State& state)
{
    TForm1* panel = MakePanel();
    if (!panel) {
        state.SkipWithError("start-up failed");
        return;
    }
    TNote* notes = panel->Notes();
    const QByteArray uid = panel->CurrentNoteId;
    for (auto _ : state) {
        tvNoteList record;
        notes->GetNote(uid, record);
        notes->UpdateNote(uid, record);
    }
}
BENCHMARK(BM_FloorGetAndUpdateNote)->Unit(benchmark::kMicrosecond);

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
    ThePanel.reset();
    Form1 = nullptr;
    return 0;
}
