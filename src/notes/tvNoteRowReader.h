#pragma once
// The reading of the stored notes at a load, in two steps that run side by side: SQLite's
// rows and their columns on the calling thread, and the decoding of their text and the notes
// made from it on helper threads, taken over in row order. A table of few rows is read
// without the helpers.
#include "tvNotesDB.h"

#include <QMutex>
#include <QWaitCondition>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class Clock;
class QThread;

class tvNoteRowReader {
public:
    static constexpr int32_t Ok = tvNotesDB::Ok;
    static constexpr int32_t ErrData = tvNotesDB::ErrData;
    // A number, an encoding or an allocation failed: the rows after it are not read.
    static constexpr int32_t ErrEndOfRows = -100;
    // Rows per handover to the helpers: a batch stays small enough for the heap to reuse.
    static constexpr size_t BatchRows = 64;
    // Making the notes costs more than reading the rows: two helpers keep up with SQLite.
    static constexpr int HelperCount = 2;

    // Every note read goes into `loaded` and, given `items`, into a new element of the list
    // (the entry then keeps a copy that shares the element's texts), in row order. `now` is
    // read from every thread.
    tvNoteRowReader(std::vector<std::unique_ptr<tvInnerNote>>& loaded, tvNoteListItems* items, const Clock& now);
    tvNoteRowReader(const tvNoteRowReader&) = delete;
    tvNoteRowReader& operator=(const tvNoteRowReader&) = delete;
    // Without Finish (a failed statement) the notes still being made are dropped.
    ~tvNoteRowReader();

    // The current row of `rows`: Ok, ErrData (no DATA: skipped) or ErrEndOfRows.
    int32_t Take(CppSQLite3Statement& rows);
    // A row already taken could not be made into a note and ends the reading.
    bool Stopped() const { return Ended.load(); }
    // Waits until every row taken is a note or skipped and hands the notes over: Ok, or
    // ErrData when any row was skipped or ended the reading.
    int32_t Finish();

    struct Row {
        int64_t RowID = -1;
        bool HasUID = false;
        size_t UidAt = 0;
        size_t UidLength = 0;
        size_t DataAt = 0;
        size_t DataLength = 0;
        // The three time columns as stored, when not NULL.
        bool HasTime[3] = {};
        int64_t Seconds[3] = {};
    };
    // Rows and their bytes (UID texts and encoded note streams) in one growing block.
    struct Batch {
        uint64_t Sequence = 0;
        std::vector<Row> Rows;
        std::unique_ptr<uint8_t[]> Bytes;
        size_t Used = 0;
        size_t Capacity = 0;
        // Room for `n` more bytes at Used; the block may move.
        uint8_t* Room(size_t n);
        void Clear()
        {
            Rows.clear();
            Used = 0;
        }
    };
    // The notes of one batch.
    struct Made {
        uint64_t Sequence = 0;
        std::vector<std::unique_ptr<tvInnerNote>> Entries;
        tvNoteListItems Items;
        bool Skipped = false;
        bool Ended = false;
    };

private:
    void Hand();
    void Work();
    void Make(const Batch& batch, Made& made);
    int32_t MakeNote(const Row& row, const Batch& batch, Made& made, const tvOneNote*& previous,
                     std::vector<uint8_t>& decoded);
    void StopHelpers();
    int32_t TakeOver();

    std::vector<std::unique_ptr<tvInnerNote>>& Loaded;
    tvNoteListItems* Items;
    const Clock& Now;
    std::unique_ptr<Batch> Current;
    uint64_t NextSequence = 0;
    std::vector<std::unique_ptr<QThread>> Helpers;
    QMutex Lock;
    QWaitCondition Filled;
    QWaitCondition Emptied;
    std::deque<std::unique_ptr<Batch>> Full;
    std::vector<std::unique_ptr<Batch>> Spare;
    std::vector<std::unique_ptr<Made>> Done;
    bool NoMore = false;
    // Helpers waiting for a batch.
    int Idle = 0;
    bool Started = false;
    // The first batch whose notes could not be made: the reading ends where it begins.
    uint64_t Lost = UINT64_MAX;
    std::atomic<bool> Dropped = false;
    std::atomic<bool> Ended = false;
};
