// The notes editor over 10,000 notes: opening it, sorting its columns and one notification,
// beside a floor of a standard item model in a plain tree view with the same rows.
#include "BenchHome.h"
#include "NotesEditorBenchSupport.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SystemFolders.h"
#include "tvNotesEditorForm.h"
#include "tvNotesMainClasses.h"
#include "tvScheduleBlock.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int NoteCount = 10000;

std::unique_ptr<tvNotesMainClasses> TheCore;

tvNotesMainClasses* Core()
{
    if (TheCore) return TheCore.get();
    TheCore = MakeEditorBenchCore();
    if (!TheCore) return nullptr;
    for (int i = 0; i < NoteCount; ++i) {
        tvNoteList record;
        record.Note.Header = QStringLiteral("Note number %1").arg((i * 7919) % NoteCount);
        record.Note.Text = QStringLiteral("Buy milk, call the garage about the car.");
        record.Note.RemindLaterTicks = -1;
        record.Note.Alarm.SetQuickCode(uint8_t(i % 5));
        record.DuePending = i % 3 == 0;
        record.DueHasDate = 1;
        record.DueHasTime = i % 2;
        record.NextDue = 45000.0 + (i * 37 % 1000) + 0.25;
        TheCore->Notes->AddNote(record);
    }
    return TheCore.get();
}

TNotesEditorF* OpenEditor(tvNotesMainClasses* core) { return OpenBenchEditor(core); }

void CloseEditor(TNotesEditorF* editor)
{
    editor->close();
    QCoreApplication::processEvents();
}

void BM_EditorOpen(benchmark::State& state)
{
    tvNotesMainClasses* core = Core();
    if (!core) return state.SkipWithError("no notes");
    for (auto _ : state) {
        TNotesEditorF* editor = OpenEditor(core);
        state.PauseTiming();
        CloseEditor(editor);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond);

void BM_FloorFill(benchmark::State& state)
{
    tvNotesMainClasses* core = Core();
    if (!core) return state.SkipWithError("no notes");
    for (auto _ : state) {
        auto model = std::make_unique<QStandardItemModel>(0, 5);
        for (const auto& note : core->Notes->Notes) {
            QList<QStandardItem*> row;
            auto* number = new QStandardItem(QString::number(row.size() + 1));
            number->setCheckable(true);
            row << number << new QStandardItem(note->Note.Header) << new QStandardItem(QStringLiteral("Date:"))
                << new QStandardItem(QStringLiteral("OK")) << new QStandardItem(QStringLiteral("2025-03-14"));
            model->appendRow(row);
        }
        QTreeView view;
        view.setModel(model.get());
        view.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        view.hide();
        view.setModel(nullptr);
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorFill)->Unit(benchmark::kMillisecond);

void BM_FloorSort(benchmark::State& state)
{
    tvNotesMainClasses* core = Core();
    if (!core) return state.SkipWithError("no notes");
    QStandardItemModel model(0, 5);
    for (const auto& note : core->Notes->Notes) {
        auto* number = new QStandardItem(QStringLiteral("1"));
        number->setCheckable(true);
        model.appendRow({number, new QStandardItem(note->Note.Header), new QStandardItem(QStringLiteral("Date:")),
                         new QStandardItem(QStringLiteral("OK")), new QStandardItem(QStringLiteral("2025-03-14"))});
    }
    QTreeView view;
    view.setModel(&model);
    view.show();
    QCoreApplication::processEvents();
    bool down = false;
    for (auto _ : state) {
        model.sort(1, down ? Qt::DescendingOrder : Qt::AscendingOrder);
        down = !down;
    }
}
BENCHMARK(BM_FloorSort)->Unit(benchmark::kMillisecond);

void BM_EditorSort(benchmark::State& state)
{
    tvNotesMainClasses* core = Core();
    if (!core) return state.SkipWithError("no notes");
    TNotesEditorF* editor = OpenEditor(core);
    const int column = int(state.range(0));
    for (auto _ : state) editor->HeaderClick(editor->DBList, column);
    CloseEditor(editor);
}
BENCHMARK(BM_EditorSort)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_EditorNotification(benchmark::State& state)
{
    tvNotesMainClasses* core = Core();
    if (!core) return state.SkipWithError("no notes");
    TNotesEditorF* editor = OpenEditor(core);
    const QByteArray uid = core->Notes->Notes[size_t(NoteCount / 2)]->Note.UID;
    const int code = int(state.range(0));
    for (auto _ : state) {
        if (code == NoteChanged) {
            editor->NoteChanged(NoteChanged, uid);
        } else {
            // An added row and its removal, which keeps the list as long as it was.
            editor->NoteChanged(code == NoteAdded ? NoteAdded : NoteDeleted, uid);
            state.PauseTiming();
            editor->NoteChanged(code == NoteAdded ? NoteDeleted : NoteAdded, uid);
            state.ResumeTiming();
        }
    }
    CloseEditor(editor);
}
BENCHMARK(BM_EditorNotification)->Arg(NoteAdded)->Arg(NoteChanged)->Arg(NoteDeleted)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksAtHome(argc, argv, {}, [] { TheCore.reset(); });
}
