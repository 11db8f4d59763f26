#include "tvNoteWindowOps.h"

#include "Note_List.h"

void tvNoteWindowOps::StoreNote()
{
    if (!Notes) return;
    tvNoteList record;
    if (Notes->GetNote(Note.UID, record) != TNote::Ok) return;
    record.Note.Assign(&Note);
    Notes->UpdateNote(Note.UID, record);
}
