#pragma once
// The schedule evaluator: from a note's alarm and a moment it works out when the note is
// next due and sets the note's run-time due state. It needs no window; the main panel's
// operations of the same names forward to one of these.
#include "TDateTime.h"

#include <cstdint>
#include <functional>

class Clock;
class tvNoteList;

class tvScheduleEvaluator {
public:
    // Moments closer than this many whole seconds compare as equal.
    static constexpr int64_t EqualSeconds = 4;
    // The longest "every X weeks" that still has a second week inside the years 1..9999.
    static constexpr int32_t MaxEveryXWeeks = 521722;

    // The clock is read only by RecomputeAllReminders; it must outlive the evaluator.
    explicit tvScheduleEvaluator(const Clock& clock) : TheClock(&clock) {}

    // Sets NextDue and the due flags of `note` for the moment `t`. Always 0.
    int32_t ComputeNextReminder(tvNoteList& note, TDateTime t, bool starting) const;

    // -1, 0 or +1 as a is earlier than, within 4 seconds of, or later than b; `seconds` gets
    // the whole seconds between them. A moment outside the years 1..9999 is earlier than any
    // valid one.
    static int32_t CompareTimes(TDateTime a, TDateTime b, int64_t& seconds);
    // First month of the mask at or after `month` (bit k = month k, bit 0 = every month);
    // k + 12 when it lies in the next year, 0 when the mask holds no month.
    static void NextMonthInMask(int32_t month, uint32_t mask, int32_t& next);
    // First weekday of the mask on or after the weekday of `date` (bit 1 Sunday .. bit 7
    // Saturday, bit 0 any day); k + 7 when it lies in the next week, 0 when none is set.
    static void NextWeekdayInMask(TDateTime date, uint32_t mask, int32_t& weekday);

    // Return true when the note was evaluated and is to be stored.
    using NoteVisitor = std::function<bool(tvNoteList&)>;
    // Hands every note of the collection, in order, to the visitor and stores each note for
    // which the visitor returned true (TNote::UpdateNote under its UID).
    using NoteWalk = std::function<void(const NoteVisitor&)>;
    // Reads the clock once and evaluates every note that is not in the trash at that moment;
    // the evaluation changes the notes' run-time state only, never their records.
    void RecomputeAllReminders(bool starting, const NoteWalk& forEachNote) const;

private:
    const Clock* TheClock;
};
