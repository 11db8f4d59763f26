#pragma once
// The program state and a shown notes editor for the editor's benchmarks.
#include "MVARS.h"
#include "Note_List.h"
#include "tvNotesEditorForm.h"
#include "tvNotesMainClasses.h"

#include <QCoreApplication>
#include <memory>

// Loaded, with the user-interface state and the settings open; null when the notes fail.
inline std::unique_ptr<tvNotesMainClasses> MakeEditorBenchCore()
{
    auto core = std::make_unique<tvNotesMainClasses>();
    if (core->Notes->Load() != 0) return nullptr;
    core->Vars->OpenUiState();
    core->Vars->OpenSettings();
    core->Vars->LoadSettings();
    return core;
}

inline TNotesEditorF* OpenBenchEditor(tvNotesMainClasses* core)
{
    auto* editor = new TNotesEditorF;
    editor->Vars = core->Vars.get();
    editor->Language = core->Language.get();
    editor->Notes = core->Notes.get();
    editor->show();
    QCoreApplication::processEvents();
    return editor;
}
