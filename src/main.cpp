#include "New_Note.h"
#include "PrintFrom.h"
#include "ProgramEntry.h"

int main(int argc, char** argv)
{
    tvNoteDialogMaker noteDialogs;
    NoteDialogFactory = &noteDialogs;
    tvPrintFormMaker printForms;
    PrintFormFactory = &printForms;
    const int result = WinMain(argc, argv);
    NoteDialogFactory = nullptr;
    PrintFormFactory = nullptr;
    return result;
}
