#include "New_Note.h"
#include "ProgramEntry.h"
#include "tvNotesEditorForm.h"

int main(int argc, char** argv)
{
    tvNoteDialogMaker noteDialogs;
    NoteDialogFactory = &noteDialogs;
    tvNotesEditorMaker notesEditors;
    NotesEditorFactory = &notesEditors;
    const int result = WinMain(argc, argv);
    NoteDialogFactory = nullptr;
    NotesEditorFactory = nullptr;
    return result;
}
