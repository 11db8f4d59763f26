#pragma once
// The notes editor lives in a library above the program state; the panel makes it through
// this factory, which whoever puts the program together sets.
#include "tvMainPanel.h"

class QWidget;

class tvNotesEditorFactory {
public:
    virtual ~tvNotesEditorFactory() = default;
    // An editor freed with `owner`, given the program state's settings, language and notes;
    // not shown.
    virtual tvNotesEditorView* CreateNotesEditor(QWidget* owner) = 0;
};

// Null while no editor library is there.
extern tvNotesEditorFactory* NotesEditorFactory;
