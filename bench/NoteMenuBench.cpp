// Preparing the note menu over 10,000 notes and 500 open windows, the current one last,
// against its floor in the same run: one fetch and one store of the current note.
#include "BenchPanel.h"

namespace {

constexpr int NoteCount = 10000;
constexpr int WindowCount = 500;

std::unique_ptr<TForm1> ThePanel;

TForm1* MakePanel()
{
    const bool made = ThePanel != nullptr;
    TForm1* p = MakeQuietPanel(ThePanel, NoteCount);
    if (!p || made) return p;
    TNote* notes = p->Notes();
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

int main(int argc, char** argv) { return RunPanelBenchmarks(argc, argv, ThePanel); }
