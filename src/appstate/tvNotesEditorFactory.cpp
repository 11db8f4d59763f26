#include "tvNotesEditorFactory.h"

tvNotesEditorFactory* NotesEditorFactory = nullptr;
