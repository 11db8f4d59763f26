#include "tvNotesMainClasses.h"

#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "tvProgramOptions.h"

namespace {

// MVARS has no base class; this hands the note collection the little it reads.
class MVARSNoteVars : public TNoteVars {
public:
    explicit MVARSNoteVars(MVARS* vars) : Vars(vars) {}
    TMemoryStream* GetUiStateStream() override { return Vars->UiStateStream.get(); }
    TMemoryStream* GetSettingsStream() override { return Vars->SettingsStream.get(); }
    QString GetNotesPalPath() const override { return Vars->NotesPalPath; }
    // Imported older notes take the note fonts of the settings.
    const tvFont* GetHeaderFont() const override { return &Vars->HeaderFont; }
    const tvFont* GetTextFont() const override { return &Vars->TextFont; }

private:
    MVARS* Vars;
};

} // namespace

tvNotesMainClasses::tvNotesMainClasses() : tvNotesMainClasses(std::function<void(MVARS&)>()) {}

tvNotesMainClasses::tvNotesMainClasses(const std::function<void(MVARS&)>& beforeDataFolder)
{
    Language = std::make_unique<MLanguage>();
    Vars = std::make_unique<MVARS>();
    Vars->Language = Language.get();
    Language->Vars = Vars.get();
    // The data-folder warnings take their caption from these texts.
    Language->LoadBuiltIn();
    if (beforeDataFolder) beforeDataFolder(*Vars);
    Vars->InitDataFolder();
    if (Vars->QuitRequested) return;
    Vars->SetDefaults();
    NoteVars = std::make_unique<MVARSNoteVars>(Vars.get());
    Notes = std::make_unique<TNote>(NoteVars.get(), Vars->NotesLstPath, Vars->NotesDbPath);
}

tvNotesMainClasses::~tvNotesMainClasses()
{
    // The collection writes its pending changes while the state it reads still exists.
    Notes.reset();
    NoteVars.reset();
    if (Vars && Vars->UiState) Vars->CloseUiState();
    Language.reset();
    // The state object saves the data-folder record as it goes.
    Vars.reset();
}
