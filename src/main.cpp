#include "New_Note.h"
#include "Options.h"
#include "ProgramEntry.h"

int main(int argc, char** argv)
{
    tvNoteDialogMaker noteDialogs;
    NoteDialogFactory = &noteDialogs;
    tvOptionsDialogMaker optionsDialogs;
    OptionsDialogFactory = &optionsDialogs;
    const int result = WinMain(argc, argv);
    OptionsDialogFactory = nullptr;
    NoteDialogFactory = nullptr;
    return result;
}
