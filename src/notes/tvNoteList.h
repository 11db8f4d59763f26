#pragma once
// A note with the run-time state that the front end and the schedule evaluator keep for
// it; the element of the note collection. Only Note is ever stored.
#include "TDateTime.h"
#include "tvOneNote.h"

#include <cstdint>

class Clock;
class Note_List;

class tvNoteList {
public:
    // NextDue and LastFired both take one reading of the system clock.
    tvNoteList();
    explicit tvNoteList(const Clock& clock);
    tvNoteList(const tvNoteList& other) { Assign(&other); }
    tvNoteList& operator=(const tvNoteList& other) { Assign(&other); return *this; }

    tvNoteList* Assign(const tvNoteList* other);
    // An old note and its run-time state, the record made at `now`.
    void ImportOld(const Note_List& old, TDateTime now);
    // Bit 3 of the schedule block's Flags; the other bits stay.
    void SetInTrash(bool inTrash);
    bool IsInTrash() const;

    tvOneNote Note;
    uint8_t Shown = 0;
    uint8_t SpareFlag = 0;
    uint8_t InEditor = 0;
    uint8_t ClosedByUser = 0;
    uint8_t Finished = 0;
    uint8_t DuePending = 0;
    uint8_t DueNow = 0;
    uint8_t DueLate = 0;
    uint8_t DueHasDate = 0;
    uint8_t DueHasTime = 0;
    TDateTime NextDue = 0.0;
    uint8_t HasLastFired = 0;
    TDateTime LastFired = 0.0;
};
