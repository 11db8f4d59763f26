#include "New_Note.h"
#include "Options.h"
#include "PrintFrom.h"
#include "ProgramEntry.h"
#include "tvNotesEditorForm.h"

int main(int argc, char** argv)
{
    tvNoteDialogMaker noteDialogs;
    NoteDialogFactory = &noteDialogs;
    tvOptionsDialogMaker optionsDialogs;
    OptionsDialogFactory = &optionsDialogs;
    tvNotesEditorMaker notesEditors;
    NotesEditorFactory = &notesEditors;
    tvPrintFormMaker printForms;
    PrintFormFactory = &printForms;
    const int result = WinMain(argc, argv);
    OptionsDialogFactory = nullptr;
    NoteDialogFactory = nullptr;
    NotesEditorFactory = nullptr;
    PrintFormFactory = nullptr;
    return result;
}
