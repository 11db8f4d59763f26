#include "New_Note.h"
#include "ProgramEntry.h"

int main(int argc, char** argv)
{
    tvNoteDialogMaker noteDialogs;
    NoteDialogFactory = &noteDialogs;
    const int result = WinMain(argc, argv);
    NoteDialogFactory = nullptr;
    return result;
}
