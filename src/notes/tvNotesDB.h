#pragma once
// The SQLite store of the notes ("notes.db": tables NotesDB, pOptions, pSettings). A cache
// of what was last stored stands between the collection's list and the table, so that a
// save writes only new, changed and removed notes, all in one transaction.
#include "CppSQLite3.h"
#include "tvNoteIdent.h"
#include "tvOneNote.h"
#include "tvStructs.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Clock;
class TMemoryStream;
class TStream;
class tvNoteList;

// The collection's elements, in the order in which they were loaded or added.
using tvNoteListItems = std::vector<std::unique_ptr<tvNoteList>>;

// One stored row as last written or read.
class tvInnerNote {
public:
    tvOneNote Note;
    tvTVDateTime DT_Create;
    tvTVDateTime DT_Change;
    tvTVDateTime DT_LastAcc;
    QByteArray UID;
    int64_t RowID = -1;
    // The row does not yet hold Note: set until a write of it has been committed.
    bool Dirty = false;
    bool Present = false;
    // Listed in the store's pending entries, for the next flush to write or delete.
    bool Queued = false;
};

class tvNotesDB {
public:
    static constexpr int32_t Ok = 0;
    static constexpr int32_t ErrStatement = -2;
    static constexpr int32_t ErrData = -3;
    static constexpr int32_t ErrDelete = -5;
    static constexpr int32_t ErrNotOpen = -10;
    // FindNote's out value.
    static constexpr int32_t NoteNew = -1;
    static constexpr int32_t NoteSame = 0;
    static constexpr int32_t NoteChanged = 1;

    // The folder part of `folderPath` and the file-name part of `fileName`.
    tvNotesDB(const QString& folderPath, const QString& fileName);
    tvNotesDB(const QString& folderPath, const QString& fileName, const Clock& clock);
    tvNotesDB(const tvNotesDB&) = delete;
    tvNotesDB& operator=(const tvNotesDB&) = delete;
    ~tvNotesDB();

    // Open the file, creating it when missing, and make whichever of the three tables it
    // lacks. -2 for a file that is no notes database (nothing is written to it then).
    int32_t Create();
    int32_t Open();
    int32_t Close();
    int32_t ClearCache();
    int32_t LoadCache();
    int32_t LoadNotes(tvNoteListItems& list);
    int32_t SaveNotes(const tvNoteListItems& list);
    // The notes of these UIDs only, each with the collection's note, or none when it left
    // the collection: a save that costs what changed, not what is stored.
    int32_t SaveChanges(const std::vector<std::pair<QByteArray, const tvOneNote*>>& changes);
    // Writes and deletes the pending entries in one transaction.
    int32_t Flush();
    // The index of the first cache entry with the note's UID, `state` NoteSame or
    // NoteChanged; 0 with `state` NoteNew when there is none.
    int32_t FindNote(const tvOneNote& note, int32_t& state);
    int32_t InsertNote(tvInnerNote& entry);
    int32_t UpdateNote(tvInnerNote& entry);
    int32_t DeleteNote(tvInnerNote& entry);
    int32_t BeginTransaction();
    int32_t CommitTransaction();
    int32_t RollbackTransaction();
    int32_t MakeUID(const tvOneNote& note, QByteArray& uid);

    int32_t WriteOptions(TStream& stream);
    int32_t ReadOptions(TMemoryStream& stream);
    int32_t WriteSettings(TStream& stream);
    int32_t ReadSettings(TMemoryStream& stream);
    int32_t DeleteSettings();

    QString FilePath() const { return Folder + FileName; }

    tvUidScrambler UidKey;
    uint32_t KeySource[4] = {};
    CppSQLite3DB DB;
    std::vector<std::unique_ptr<tvInnerNote>> Cache;
    QByteArray SchemaSql;
    QString Folder;
    QString FileName;
    bool IsOpen = false;
    // The most notes that one save compared, and the most rows that one flush wrote or deleted.
    int64_t MostRowsCompared = 0;
    int64_t MostRowsWritten = 0;
    // SQLite's words for the last statement that failed ("SQLITE_FULL[13]: ..."); empty when
    // none has failed since the store was made.
    QString LastError;

private:
    // Brings one note of the collection into the cache; the entry, queued when it must be written.
    void TakeNote(const tvOneNote& note);
    void Queue(tvInnerNote& entry);
    void RebuildIndex();
    // The first cache entry of each UID.
    QHash<QByteArray, tvInnerNote*> Index;
    // The cache was read since Index was last made.
    bool IndexStale = false;
    // Entries to write (present and dirty) or to delete (not present).
    std::vector<tvInnerNote*> Pending;
    // Every row into the cache and, given `items`, into new elements of the list.
    int32_t ReadRows(tvNoteListItems* items);
    int32_t OpenFile();
    // Ok, ErrNotOpen, or ErrStatement when the statement fails.
    int32_t RunStatement(const char* sql);
    int32_t WriteEntry(tvInnerNote& entry, bool insert);
    bool HoldsOtherData();
    int32_t WriteRow(const char* insertSql, TStream& stream);
    int32_t ReadRow(const char* selectSql, TMemoryStream& stream);
    // Whether the transaction of a flush is still open after a failed statement; SQLite
    // rolls a whole transaction back on some failures (a full disk, an I/O error).
    bool TransactionSurvived();

    const Clock* TheClock;
    // While a flush runs: its two statements, prepared once for all its rows.
    CppSQLite3Statement* FlushInsert = nullptr;
    CppSQLite3Statement* FlushUpdate = nullptr;
};
