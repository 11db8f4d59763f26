#include "tvNoteDialogs.h"

tvNoteDialogFactory* NoteDialogFactory = nullptr;
