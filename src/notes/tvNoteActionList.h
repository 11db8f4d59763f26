#pragma once
// The owned, ordered actions of a note; the order is that of execution and of storage.
#include "tvNoteAction.h"

#include <cstdint>
#include <memory>
#include <vector>

class Launcher;
class MActionList;
class TStream;

class tvNoteActionList {
public:
    tvNoteActionList() = default;
    tvNoteActionList(const tvNoteActionList& other) { Assign(&other); }
    tvNoteActionList& operator=(const tvNoteActionList& other) { Assign(&other); return *this; }
    ~tvNoteActionList() { Clear(); }

    void Clear();
    tvNoteActionList* Assign(const tvNoteActionList* other);
    bool IsDifferent(const tvNoteActionList* other) const;
    // int32 count, then each action. The byte count; -2 a short count or a failed action;
    // -3 (read) a count outside 0..100,000,000; -1 a raised error. A read empties the list
    // once the count is accepted; actions read before a failure stay.
    int64_t WriteToStream(TStream& stream) const;
    int64_t ReadFromStream(TStream& stream);
    // One action per "target|parameters" string of each old action, in order; the list is
    // emptied first.
    void ImportOld(const MActionList& old);
    int32_t ExecuteAll(Launcher& launcher) const;

    // Convenience for building lists: appends a copy.
    tvNoteAction* Add(const tvNoteAction& action);
    int32_t Count() const { return int32_t(Items.size()); }

    std::vector<std::unique_ptr<tvNoteAction>> Items;
};
