// The options dialog's default-sound change over 5,000 notes, 2,500 of them on the old default,
// beside the same 2,500 note stores alone.
#include "BenchHome.h"
#include "MVARS.h"
#include "Note_List.h"
#include "Options.h"
#include "SystemFolders.h"
#include "tvNoteList.h"
#include "tvNotesMainClasses.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int NoteCount = 5000;
const QString SoundA = QStringLiteral("/sounds/a.wav"), SoundB = QStringLiteral("/sounds/b.wav");

std::unique_ptr<tvNotesMainClasses> TheCore;
std::vector<QByteArray> OnDefault;

tvNotesMainClasses* MakeCore()
{
    if (TheCore) return TheCore.get();
    TheCore = std::make_unique<tvNotesMainClasses>();
    if (TheCore->Notes->Load() < 0) return nullptr;
    for (int i = 0; i < NoteCount; ++i) {
        tvOneNote note;
        note.Header = QStringLiteral("Note %1").arg(i);
        note.Text = QStringLiteral("Call the garage about the car.");
        note.PlaySound = 1;
        note.SoundFile = i % 2 == 0 ? SoundA : QStringLiteral("/sounds/other.wav");
        const QByteArray uid = TheCore->Notes->AddNewNote(note);
        if (i % 2 == 0) OnDefault.push_back(uid);
    }
    TheCore->Notes->FlushIfDirty();
    return TheCore.get();
}

void BM_DefaultSoundPropagation(benchmark::State& state)
{
    tvNotesMainClasses* core = MakeCore();
    if (!core) {
        state.SkipWithError("no notes");
        return;
    }
    TForm2 dialog;
    dialog.Vars = core->Vars.get();
    dialog.Notes = core->Notes.get();
    bool forward = true;
    for (auto _ : state) {
        dialog.PropagateDefaultSound(forward ? SoundA : SoundB, forward ? SoundB : SoundA);
        forward = !forward;
    }
    if (!forward) dialog.PropagateDefaultSound(SoundB, SoundA);
}
BENCHMARK(BM_DefaultSoundPropagation)->Unit(benchmark::kMillisecond);

void BM_SameStoresAlone(benchmark::State& state)
{
    tvNotesMainClasses* core = MakeCore();
    if (!core) {
        state.SkipWithError("no notes");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        for (const QByteArray& uid : OnDefault) {
            tvNoteList record;
            core->Notes->GetNote(uid, record);
            record.Note.SoundFile = forward ? SoundB : SoundA;
            core->Notes->UpdateNote(uid, record);
        }
        forward = !forward;
    }
    if (!forward)
        for (const QByteArray& uid : OnDefault) {
            tvNoteList record;
            core->Notes->GetNote(uid, record);
            record.Note.SoundFile = SoundA;
            core->Notes->UpdateNote(uid, record);
        }
}
BENCHMARK(BM_SameStoresAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksAtHome(argc, argv, {}, [] { TheCore.reset(); });
}
