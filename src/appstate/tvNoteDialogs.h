#pragma once
// The note properties dialogs as the main panel keeps them, and the factory that makes them.
// The dialogs live in a library above the program state; the panel and the note windows
// reach them only through these two interfaces.
#include "tvMainPanel.h"

#include <QByteArray>
#include <cstdint>

class QWidget;
class tvOneNote;

// What a note dialog edits; the numbers are the stored ones.
enum TNoteFormMode : int32_t {
    nfmNew = 0,
    nfmEditFromWindow = 1,
    nfmEditFromEditor = 2,
    nfmDefaultNote = 5,
};

class tvNoteDialogView : public tvPanelWindow {
public:
    // UID of the dialog's working note.
    virtual QByteArray NoteUID() const = 0;
    // The panel closes the dialog itself: no unlisting bracket and no due check follow.
    virtual void SetClosedByMainForm() = 0;
    // Runs the dialog's close steps; a modeless dialog then frees itself.
    virtual void CloseDialog() = 0;
    // Proportions the desktop preview to width / height of the desktop.
    virtual void FitPreview(double ratio) = 0;
    // Shows the dialog without waiting for it.
    virtual void ShowModeless() = 0;
    virtual void BringToFront() = 0;
};

class tvNoteDialogFactory {
public:
    virtual ~tvNoteDialogFactory() = default;
    // A dialog owned by `owner`, given the program state's settings, language and notes, in
    // `mode`, working on a copy of `note`; neither placed nor shown.
    virtual tvNoteDialogView* CreateNoteDialog(QWidget* owner, TNoteFormMode mode, const tvOneNote& note) = 0;
};

// Set by whoever puts the program together; null while no dialog library is there.
extern tvNoteDialogFactory* NoteDialogFactory;
