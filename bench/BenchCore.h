#pragma once
// The settings of a run of the program, opened as the panel opens them, for benchmarks that
// store notes and settings before they start the program.
#include "MVARS.h"
#include "Note_List.h"
#include "Unit1.h"
#include "tvNotesMainClasses.h"

inline void OpenBenchCore(tvNotesMainClasses& core)
{
    core.Notes->Load();
    // The defaults of the panel's place depend on its size, as the panel sets it.
    core.Vars->PanelWidth = TForm1::PanelClientWidth;
    core.Vars->PanelHeight = TForm1::PanelClientHeight;
    core.Vars->OpenUiState();
    core.Vars->OpenSettings();
    core.Vars->LoadSettings();
}
