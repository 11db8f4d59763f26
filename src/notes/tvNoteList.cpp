#include "tvNoteList.h"

#include "Clock.h"

tvNoteList::tvNoteList() : tvNoteList(SystemClock::Instance()) {}

tvNoteList::tvNoteList(const Clock& clock)
{
    NextDue = LastFired = clock.Now();
}

tvNoteList* tvNoteList::Assign(const tvNoteList* other)
{
    if (other == this || !other) return this;
    Note.Assign(&other->Note);
    Shown = other->Shown;
    SpareFlag = other->SpareFlag;
    InEditor = other->InEditor;
    ClosedByUser = other->ClosedByUser;
    Finished = other->Finished;
    DuePending = other->DuePending;
    DueNow = other->DueNow;
    DueLate = other->DueLate;
    DueHasDate = other->DueHasDate;
    DueHasTime = other->DueHasTime;
    NextDue = other->NextDue;
    HasLastFired = other->HasLastFired;
    LastFired = other->LastFired;
    return this;
}

void tvNoteList::SetInTrash(bool inTrash)
{
    Note.Alarm.Block().SetFlag(tvScheduleBlock::FlagInTrash, inTrash);
}

bool tvNoteList::IsInTrash() const
{
    return Note.Alarm.Block().HasFlag(tvScheduleBlockView::FlagInTrash);
}
