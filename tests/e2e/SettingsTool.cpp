// Changes stored settings between two runs of the program, as its options dialog would:
//   tv-e2e-settings FirstStartDone=1 StartInTray=1 AskBeforeClose=0
// FirstStartDone counts a start, so that the program asks none of its first start's questions.
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "Unit1.h"
#include "tvNotesMainClasses.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("tolvane-notes");
    tvNotesMainClasses core;
    if (!core.Notes || core.Notes->Load() != 0) {
        std::fprintf(stderr, "tv-e2e-settings: the notes cannot be loaded\n");
        return 1;
    }
    // The defaults of the panel's place depend on its size, as the panel sets it.
    core.Vars->PanelWidth = TForm1::PanelClientWidth;
    core.Vars->PanelHeight = TForm1::PanelClientHeight;
    core.Vars->OpenUiState();
    core.Vars->OpenSettings();
    core.Vars->LoadSettings();
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const bool on = arg.endsWith("=1");
        if (arg.startsWith("FirstStartDone=")) {
            if (on && UpdateRunCounter() < 0) return 1;
        } else if (arg.startsWith("StartInTray=")) core.Vars->StartInTray = on;
        else if (arg.startsWith("AskBeforeClose=")) core.Vars->AskBeforeClose = on;
        else {
            std::fprintf(stderr, "tv-e2e-settings: unknown setting %s\n", argv[i]);
            return 2;
        }
    }
    core.Vars->SaveSettings();
    core.Notes->SaveSettings();
    core.Notes->Close();
    return 0;
}
