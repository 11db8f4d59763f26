// The program's start-up up to a shown panel with 10,000 stored notes, none of them due (core,
// load, reminders, settings, skin), beside its floor: a bare Qt window's first show plus the
// sqlite3 library alone reading the same rows. The opening of due notes has a benchmark of its
// own (tvOpenDueNotesBench).
#include "BenchCore.h"
#include "BenchHome.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "SystemFolders.h"
#include "Unit1.h"
#include "tvNotesMainClasses.h"
#include "tvScheduleBlock.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int NoteCount = 10000;

QString& NotesDbPath()
{
    static QString path;
    return path;
}

// Fills the data folder once with the notes, as a run of the program stores them.
void StoreNotes()
{
    // A later start than the first, which would ask for the language.
    UpdateRunCounter();
    tvNotesMainClasses core;
    OpenBenchCore(core);
    // The slide is no part of the start-up measured here.
    core.Vars->UseAnimation = false;
    core.Vars->SaveSettings();
    core.Notes->AutoSaveThreshold = NoteCount + 1;
    for (int i = 0; i < NoteCount; ++i) {
        tvOneNote note;
        note.Assign(core.Vars->DefaultNote.get());
        note.Header = QStringLiteral("Note number %1").arg(i);
        note.Text = QStringLiteral("Buy milk, call the garage about the car, pick up the parcel. ").repeated(5);
        note.Width = 240;
        note.Height = 160;
        note.Alarm.SetQuickAlarmItem(tvQuickAlarm::ItemDontShow);
        core.Notes->AddNewNote(note);
    }
    core.Notes->SaveSettings();
    core.Notes->Close();
    NotesDbPath() = core.Vars->NotesDbPath;
}

void WaitForShow(QWidget* w)
{
    while (!w->isVisible()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void BM_StartUpToShownPanel(benchmark::State& state)
{
    for (auto _ : state) {
        auto panel = std::make_unique<TForm1>();
        Form1 = panel.get();
        panel->FormCreate();
        if (panel->EndedAtStartUp() || panel->Notes()->Count() != NoteCount || !panel->NoteWindows().empty())
            state.SkipWithError("start-up failed");
        WaitForShow(panel.get());
        state.PauseTiming();
        panel.reset();
        Form1 = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToShownPanel)->Unit(benchmark::kMillisecond);

void BM_StartUpFloor(benchmark::State& state)
{
    const QByteArray path = NotesDbPath().toUtf8();
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window->resize(228, 46);
        window->show();
        WaitForShow(window.get());
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM [NotesDB];", -1, &st, nullptr);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_blob(st, c));
            ++rows;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (rows != NoteCount) state.SkipWithError("read failed");
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksAtHome(argc, argv, StoreNotes);
}
