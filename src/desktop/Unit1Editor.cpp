// The panel's side of the notes editor: opening it, forgetting it when it closes, and closing
// it before the shut-down and the folder change store the user-interface state.
#include "Unit1.h"

#include "tvNotesEditorFactory.h"
#include "tvReminderLoop.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace {
// Rounds of pending events a closing editor gets before the panel goes on without it.
constexpr int EditorCloseRounds = 100;
} // namespace

void TForm1::EditorExecute()
{
    // At most one editor: the open one keeps the action disabled.
    if (!Editor->isEnabled() || NotesEditorPtr || !NotesEditorFactory || !MainClassesPtr) return;
    NotesEditorPtr = NotesEditorFactory->CreateNotesEditor(this);
    if (NotesEditorPtr) NotesEditorPtr->Widget()->show();
}

void TForm1::NotesEditorClosed(tvNotesEditorView* editor)
{
    if (editor != NotesEditorPtr) return;
    NotesEditorPtr = nullptr;
    Editor->setEnabled(NotesEditorFactory != nullptr);
}

void TForm1::CloseNotesEditor()
{
    if (!NotesEditorPtr) return;
    const QPointer<QWidget> window = NotesEditorPtr->Widget();
    window->close();
    // The editor forgets itself at once and frees its window in a later round.
    for (int round = 0; (NotesEditorPtr || window) && round < EditorCloseRounds; ++round)
        QCoreApplication::processEvents();
}

void TForm1::OpenNoteWindow(const QByteArray& uid, bool quickEdit) { Reminders->OpenNoteWindow(uid, quickEdit); }

void TForm1::NoteOpeningWalk(bool begins) { ReminderSide->OpeningWalk(begins); }
