// The notes editor's Select All over 10,000 notes that all match, beside the same upper-casing
// and search alone; Empty Trash of 5,000 notes beside reading and deleting them alone.
#include "BenchHome.h"
#include "NotesEditorBenchSupport.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SDialog.h"
#include "SystemFolders.h"
#include "tvNotesEditorForm.h"
#include "tvNotesMainClasses.h"

#include <QApplication>
#include <QLineEdit>
#include <QRecursiveMutex>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A panel without windows: the editor's commands take its lock and its deleting mark.
class BenchPanel : public tvMainPanel {
public:
    QWidget* PanelWidget() override { return &Window; }
    void Close() override {}
    tvNotesMainClasses* MainClasses() override { return nullptr; }
    std::vector<tvNoteWindowView*> NoteWindows() override { return {}; }
    bool LockNoteWindows() override { return true; }
    bool UnlockNoteWindows() override { return true; }
    tvNotesEditorView* NotesEditor() override { return nullptr; }
    tvPanelWindow* OptionsForm() override { return nullptr; }
    tvPanelWindow* RemindForm() override { return nullptr; }
    tvPanelWindow* FolderForm() override { return nullptr; }
    tvPanelWindow* LangForm() override { return nullptr; }
    void ApplyLanguage() override {}
    void ApplyLanguageToNoteDialogs() override {}
    void ApplyEditorFontToNoteDialogs() override {}
    tvImageControl* Image1() override { return nullptr; }
    tvImageList* ImageList1() override { return nullptr; }
    tvImageList* ImageList2() override { return nullptr; }
    tvImageList* ImageList4() override { return nullptr; }
    tvGlyphBitmap* SpeedButtonGlyph(int32_t) override { return nullptr; }
    QSystemTrayIcon* TrayIcon() override { return nullptr; }
    QRecursiveMutex* MainLock() override { return &Lock; }
    void SetDeletingNotes(bool on) override { Deleting = on; }
    bool DeletingNotes() override { return Deleting; }

    QWidget Window;
    QRecursiveMutex Lock;
    bool Deleting = false;
};

constexpr int NoteCount = 10000;
constexpr int TrashCount = 5000;

std::unique_ptr<tvNotesMainClasses> TheCore;

tvNotesMainClasses* Core()
{
    if (TheCore) return TheCore.get();
    TheCore = MakeEditorBenchCore();
    if (!TheCore) return nullptr;
    TheCore->Vars->WarnOnDel = false;
    // Both sides of a comparison delete the same notes; neither waits for automatic saves.
    TheCore->Notes->AutoSaveThreshold = std::numeric_limits<int32_t>::max();
    return TheCore.get();
}

void FillNotes(tvNotesMainClasses* core, int count, bool trash)
{
    for (int i = 0; i < count; ++i) {
        tvNoteList record;
        record.Note.Header = QStringLiteral("Gift box number %1").arg(i);
        record.Note.Text = QStringLiteral("Wrap the present for Anna and bring the box to the party.");
        record.Note.RemindLaterTicks = -1;
        record.SetInTrash(trash);
        core->Notes->AddNote(record);
    }
}

void ClearNotes(tvNotesMainClasses* core)
{
    std::vector<QByteArray> uids;
    for (const auto& n : core->Notes->Notes) uids.push_back(n->Note.UID);
    for (const QByteArray& uid : uids) core->Notes->DeleteNote(uid);
}

TNotesEditorF* OpenEditor(tvNotesMainClasses* core) { return OpenBenchEditor(core); }

void BM_SelectAllEveryNoteAHit(benchmark::State& state)
{
    tvNotesMainClasses* core = Core();
    if (!core) return state.SkipWithError("no notes");
    ClearNotes(core);
    FillNotes(core, NoteCount, false);
    TNotesEditorF* editor = OpenEditor(core);
    editor->SearchNoteExecute();
    TSearch* dialog = editor->FindDialog;
    dialog->Beep = [] {};
    dialog->EndMessage = [](const QString&, const QString&) {};
    dialog->Edit1->setText(QStringLiteral("box"));
    for (auto _ : state) dialog->Button4Click();
    delete editor;
}
BENCHMARK(BM_SelectAllEveryNoteAHit)->Unit(benchmark::kMillisecond);

void BM_SelectAllFloor(benchmark::State& state)
{
    tvNotesMainClasses* core = Core();
    if (!core) return state.SkipWithError("no notes");
    ClearNotes(core);
    FillNotes(core, NoteCount, false);
    for (auto _ : state) {
        const QString word = TSearch::Upper(QStringLiteral("box"));
        int hits = 0;
        for (const auto& n : core->Notes->Notes)
            hits += TSearch::Upper(n->Note.Header).indexOf(word) >= 0 || TSearch::Upper(n->Note.Text).indexOf(word) >= 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SelectAllFloor)->Unit(benchmark::kMillisecond);

void BM_EmptyTrash(benchmark::State& state)
{
    tvNotesMainClasses* core = Core();
    if (!core) return state.SkipWithError("no notes");
    ClearNotes(core);
    TNotesEditorF* editor = OpenEditor(core);
    for (auto _ : state) {
        state.PauseTiming();
        FillNotes(core, TrashCount, true);
        editor->FillTrashList();
        state.ResumeTiming();
        editor->EmptyTrashExecute();
        if (!core->Notes->Notes.empty()) {
            state.SkipWithError("the trash was not emptied");
            break;
        }
    }
    delete editor;
}
BENCHMARK(BM_EmptyTrash)->Unit(benchmark::kMillisecond);

void BM_EmptyTrashFloor(benchmark::State& state)
{
    tvNotesMainClasses* core = Core();
    if (!core) return state.SkipWithError("no notes");
    ClearNotes(core);
    for (auto _ : state) {
        state.PauseTiming();
        FillNotes(core, TrashCount, true);
        std::vector<QByteArray> uids;
        for (const auto& n : core->Notes->Notes) uids.push_back(n->Note.UID);
        state.ResumeTiming();
        for (const QByteArray& uid : uids) {
            tvNoteList record;
            if (core->Notes->GetNote(uid, record) == TNote::Ok) core->Notes->DeleteNote(uid);
        }
    }
}
BENCHMARK(BM_EmptyTrashFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<BenchPanel> panel;
    return RunBenchmarksAtHome(
        argc, argv,
        [&panel] {
            panel = std::make_unique<BenchPanel>();
            Form1 = panel.get();
        },
        [&panel] {
            TheCore.reset();
            Form1 = nullptr;
            panel.reset();
        });
}
