#include "New_Note.h"
#include "PrintFrom.h"
#include "ProgramEntry.h"
#include "tvNotesEditorForm.h"

int main(int argc, char** argv)
{
    tvNoteDialogMaker noteDialogs;
    NoteDialogFactory = &noteDialogs;
    tvNotesEditorMaker notesEditors;
    NotesEditorFactory = &notesEditors;
    tvPrintFormMaker printForms;
    PrintFormFactory = &printForms;
    const int result = WinMain(argc, argv);
    NoteDialogFactory = nullptr;
    NotesEditorFactory = nullptr;
    PrintFormFactory = nullptr;
    return result;
}
