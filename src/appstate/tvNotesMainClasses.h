#pragma once
// The application core: the language object, the program state, the data folder and the note
// collection, built in a fixed order when the main panel is made and torn down with it.
#include <functional>
#include <memory>

class MLanguage;
class MVARS;
class TNote;
class TNoteVars;

class tvNotesMainClasses {
public:
    tvNotesMainClasses();
    // Tests: `beforeDataFolder` runs on the linked state object with the built-in texts in
    // place, right before the data folder is settled (to queue the warnings' answers).
    explicit tvNotesMainClasses(const std::function<void(MVARS&)>& beforeDataFolder);
    ~tvNotesMainClasses();
    tvNotesMainClasses(const tvNotesMainClasses&) = delete;
    tvNotesMainClasses& operator=(const tvNotesMainClasses&) = delete;

    // Null when the start-up stopped.
    std::unique_ptr<TNote> Notes;
    std::unique_ptr<MVARS> Vars;
    std::unique_ptr<MLanguage> Language;

private:
    // What the note collection reads of the program state.
    std::unique_ptr<TNoteVars> NoteVars;
};
