#include "tvNoteWindowOps.h"

#include "Note_List.h"
#include "tvNoteAnim.h"

void tvNoteWindowOps::StoreNote()
{
    if (!Notes || Unlisted) return;
    tvNoteList record;
    if (Notes->GetNote(Note.UID, record) != TNote::Ok) return;
    record.Note.Assign(&Note);
    Notes->UpdateNote(Note.UID, record);
}

bool tvNoteWindowOps::EdgeStopped() const
{
    return EdgeRequest && (EdgeRequest->IsStopped() || EdgeRequest->IsInterruptionRequested());
}
