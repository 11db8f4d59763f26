// Show All over 500 closed notes: the command's own work with windows that do nothing, the
// stores of the notes and the automatic saves to notes.db that they set off included.
#include "BenchPanel.h"
#include "MVARS.h"
#include "tvTVMessageDlg.h"

namespace {

constexpr int NoteCount = 500;

std::unique_ptr<TForm1> ThePanel;

TForm1* MakePanel() { return MakeQuietPanel(ThePanel, NoteCount); }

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

int main(int argc, char** argv) { return RunPanelBenchmarks(argc, argv, ThePanel); }
