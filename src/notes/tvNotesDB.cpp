#include "tvNotesDB.h"

#include "Clock.h"
#include "LittleEndian.h"
#include "TDateTime.h"
#include "TStream.h"
#include "tvNoteList.h"
#include "tvNoteRowReader.h"


#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <cstring>

namespace {
// The program's fixed key of the identifier scramble; identifiers are never decoded.
constexpr uint32_t UidKeyWords[4] = {0x314E5654u, 0x6E766C6Fu, 0x4E20656Eu, 0x7365746Fu};

constexpr const char* CreateNotesTable =
    "CREATE TABLE IF NOT EXISTS [NotesDB] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "[UID] VARCHAR(48) NULL,[DT_Create] INTEGER NULL,[DT_Change] INTEGER NULL,"
    "[DT_LastAcc] INTEGER NULL,[DATA] BLOB NULL);";
constexpr const char* CreateOptionsTable =
    "CREATE TABLE IF NOT EXISTS [pOptions] ([ID] INTEGER PRIMARY KEY NOT NULL,[DATA] BLOB NULL);";
constexpr const char* CreateSettingsTable =
    "CREATE TABLE IF NOT EXISTS [pSettings] ([ID] INTEGER PRIMARY KEY NOT NULL,[DATA] BLOB NULL);";
constexpr const char* StatementSeparator = "\r\n";

constexpr const char* BeginSql = "BEGIN TRANSACTION;";
constexpr const char* CommitSql = "COMMIT TRANSACTION;";
constexpr const char* RollbackSql = "ROLLBACK TRANSACTION;";
// Bound: ?1 UID, ?2..?4 the times, ?5 the encoded note stream (as text), ?6 the row.
constexpr const char* InsertSql =
    "INSERT INTO [NotesDB] ([UID], [DT_Create], [DT_Change], [DT_LastAcc], [DATA]) "
    "VALUES (?1, ?2, ?3, ?4, ?5);";
constexpr const char* UpdateSql =
    "UPDATE [NotesDB] SET [UID] = ?1, [DT_Create] = ?2, [DT_Change] = ?3, [DT_LastAcc] = ?4, "
    "[DATA] = ?5 WHERE [ID] = ?6;";
enum WriteParameter { ParUID = 1, ParCreate, ParChange, ParLastAcc, ParData, ParRow };
constexpr const char* DeleteSql = "DELETE FROM [NotesDB] WHERE [UID] = %Q;";
constexpr const char* LoadSql =
    "SELECT [ID], [UID], [DT_Create], [DT_Change], [DT_LastAcc], [DATA] FROM [NotesDB];";
constexpr const char* WriteOptionsSql = "INSERT OR REPLACE INTO [pOptions] ([ID], [DATA]) VALUES (1, %Q);";
constexpr const char* ReadOptionsSql = "SELECT [DATA] FROM [pOptions] WHERE [ID] = 1;";
constexpr const char* WriteSettingsSql = "INSERT OR REPLACE INTO [pSettings] ([ID], [DATA]) VALUES (1, %Q);";
constexpr const char* ReadSettingsSql = "SELECT [DATA] FROM [pSettings] WHERE [ID] = 1;";
constexpr const char* DeleteSettingsSql = "DELETE FROM [pSettings] WHERE [ID] = 1;";

constexpr const char* CountAllSql = "SELECT count(*) FROM [sqlite_master];";
// Table names are compared as SQLite compares them, without regard to case.
constexpr const char* CountOursSql =
    "SELECT count(*) FROM [sqlite_master] WHERE [type] = 'table' "
    "AND lower([name]) IN ('notesdb', 'poptions', 'psettings');";

constexpr int64_t SecsPerDay = 86400;
// TDateTime of 1 January 1970.
constexpr int64_t UnixEpochDay = 25569;

// The wall-clock time as if it were UTC; an invalid date counts as 0.0, 30 December 1899.
int64_t UnixSecondsOf(const tvTVDateTime& value)
{
    TDateTime date = 0.0, time = 0.0;
    if (!value.TryGetDate(date)) return -UnixEpochDay * SecsPerDay;
    int64_t seconds = (int64_t(date) - UnixEpochDay) * SecsPerDay;
    if (value.TryGetTime(time)) seconds += value.Hour * 3600 + value.Minute * 60 + value.Second;
    return seconds;
}

// One reading of the clock for all the notes of a load; the system clock is slow to ask.
class ReadingOfClock : public Clock {
public:
    explicit ReadingOfClock(const Clock& clock) : Moment(clock.Now()), Mono(clock.MonotonicMs()) {}
    TDateTime Now() const override { return Moment; }
    int64_t MonotonicMs() const override { return Mono; }

private:
    TDateTime Moment;
    int64_t Mono;
};

bool ParseInt64(const char* text, int64_t& value)
{
    bool ok = false;
    value = QByteArray(text).trimmed().toLongLong(&ok);
    return ok;
}

// What the table columns hold: the note's times.
void TakeTimes(tvInnerNote& entry, const tvOneNote& note)
{
    entry.DT_Create.Assign(&note.DT_Create);
    entry.DT_Change.Assign(&note.DT_Change);
    entry.DT_LastAcc.Assign(&note.DT_LastAcc);
}

// The note stream of a note in the SQL-safe text encoding.
bool EncodeNote(const tvOneNote& note, std::vector<uint8_t>& encoded, int& length)
{
    TMemoryStream stream;
    if (note.WriteToStream(stream) <= 0 || !tvStructs::LengthInRange(stream.Size())) return false;
    const QByteArray& bytes = stream.Bytes();
    encoded.resize(size_t(CppSQLite3::EncodedCapacity(bytes.size())));
    length = CppSQLite3::EncodeBinary(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()),
                                      encoded.data(), int(encoded.size()));
    return length >= 0;
}
} // namespace

tvNotesDB::tvNotesDB(const QString& folderPath, const QString& fileName)
    : tvNotesDB(folderPath, fileName, SystemClock::Instance())
{
}

tvNotesDB::tvNotesDB(const QString& folderPath, const QString& fileName, const Clock& clock)
    : TheClock(&clock)
{
    Folder = folderPath.left(folderPath.lastIndexOf(QLatin1Char('/')) + 1);
    FileName = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    SchemaSql = QByteArray(CreateNotesTable) + StatementSeparator + CreateOptionsTable + StatementSeparator
        + CreateSettingsTable;
    uint8_t key[tvUidScrambler::KeySize];
    for (int i = 0; i < 4; ++i) {
        KeySource[i] = UidKeyWords[i];
        LittleEndian::PutUInt32(key + 4 * i, KeySource[i]);
    }
    UidKey.SetKey(key);
}

tvNotesDB::~tvNotesDB()
{
    if (IsOpen) Close();
    ClearCache();
    Cache.clear();
}

int32_t tvNotesDB::Create() { return OpenFile(); }

int32_t tvNotesDB::Open() { return OpenFile(); }

int32_t tvNotesDB::OpenFile()
{
    if (IsOpen) return ErrNotOpen;
    try {
        DB.Open(FilePath().toUtf8().constData());
        if (HoldsOtherData()) {
            DB.Close();
            return ErrStatement;
        }
        // One transaction, so that a cut-off start never leaves a part of the tables.
        DB.Execute(BeginSql);
        try {
            DB.Execute(SchemaSql.constData());
            DB.Execute(CommitSql);
        } catch (const CppSQLite3Exception&) {
            try { DB.Execute(RollbackSql); } catch (const CppSQLite3Exception&) {}
            throw;
        }
        IsOpen = true;
        return Ok;
    } catch (const CppSQLite3Exception&) {
        try { DB.Close(); } catch (const CppSQLite3Exception&) {}
        return ErrStatement;
    }
}

// A database with contents but none of our tables belongs to another program and is
// refused rather than changed. One of ours that lacks a table (an older build) or has more
// (a newer build, sqlite_sequence) opens, and the missing tables are made.
bool tvNotesDB::HoldsOtherData()
{
    auto count = [this](const char* sql) {
        CppSQLite3Query query = DB.Query(sql);
        int64_t n = 0;
        if (query.Eof() || !ParseInt64(query.FieldValue(0), n)) n = -1;
        return n;
    };
    if (count(CountAllSql) == 0) return false;
    return count(CountOursSql) <= 0;
}

int32_t tvNotesDB::Close()
{
    if (!IsOpen) return ErrNotOpen;
    ClearCache();
    try {
        DB.Close();
    } catch (const CppSQLite3Exception&) {
        return ErrStatement;
    }
    IsOpen = false;
    return Ok;
}

int32_t tvNotesDB::ClearCache()
{
    if (!IsOpen) return ErrNotOpen;
    Pending.clear();
    Index.clear();
    IndexStale = false;
    Cache.clear();
    return Ok;
}

void tvNotesDB::RebuildIndex()
{
    IndexStale = false;
    Index.clear();
    Index.reserve(qsizetype(Cache.size()));
    // From the back, so that the first entry of a UID is the one that stays.
    for (auto entry = Cache.rbegin(); entry != Cache.rend(); ++entry) Index.insert((*entry)->UID, entry->get());
}

void tvNotesDB::Queue(tvInnerNote& entry)
{
    if (entry.Queued) return;
    entry.Queued = true;
    Pending.push_back(&entry);
}

void tvNotesDB::TakeNote(const tvOneNote& note)
{
    const auto found = Index.constFind(note.UID);
    if (found == Index.cend()) {
        auto entry = std::make_unique<tvInnerNote>();
        entry->Note.Assign(&note);
        entry->UID = note.UID;
        TakeTimes(*entry, note);
        entry->Dirty = entry->Present = true;
        Index.insert(entry->UID, entry.get());
        Queue(*entry);
        Cache.push_back(std::move(entry));
        return;
    }
    tvInnerNote& entry = **found;
    // A clean entry stays as it is; a dirty one keeps waiting for its write.
    if (entry.Note.IsDifferent(&note)) {
        entry.Note.Assign(&note);
        TakeTimes(entry, note);
        entry.Dirty = true;
    }
    entry.Present = true;
    if (entry.Dirty) Queue(entry);
}

int32_t tvNotesDB::LoadCache() { return ReadRows(nullptr); }

int32_t tvNotesDB::ReadRows(tvNoteListItems* items)
{
    if (!IsOpen) return ErrNotOpen;
    // Filled aside, so that a failed read leaves the cache as it was.
    std::vector<std::unique_ptr<tvInnerNote>> loaded;
    int32_t result = Ok;
    try {
        CppSQLite3Statement rows(DB, LoadSql);
        const ReadingOfClock now(*TheClock);
        tvNoteRowReader reader(loaded, items, now);
        while (!reader.Stopped() && rows.Step()) {
            const int32_t rc = reader.Take(rows);
            if (rc == tvNoteRowReader::ErrData) result = ErrData;
            if (rc == tvNoteRowReader::ErrEndOfRows) {
                result = ErrData;
                break;
            }
        }
        if (reader.Finish() != Ok) result = ErrData;
    } catch (const CppSQLite3Exception&) {
        return ErrStatement;
    }
    ClearCache();
    Cache = std::move(loaded);
    // Made by the first save that needs it, after the start-up rather than in it.
    IndexStale = true;
    return result;
}

int32_t tvNotesDB::LoadNotes(tvNoteListItems& list)
{
    tvNoteListItems loaded;
    if (const int32_t rc = ReadRows(&loaded); rc != Ok) return rc;
    list.reserve(list.size() + loaded.size());
    for (auto& item : loaded) list.push_back(std::move(item));
    return Ok;
}

int32_t tvNotesDB::FindNote(const tvOneNote& note, int32_t& state)
{
    if (!IsOpen) return ErrNotOpen;
    for (size_t i = 0; i < Cache.size(); ++i) {
        if (Cache[i]->UID != note.UID) continue;
        state = Cache[i]->Note.IsDifferent(&note) ? NoteChanged : NoteSame;
        return int32_t(i);
    }
    state = NoteNew;
    return 0;
}

int32_t tvNotesDB::SaveNotes(const tvNoteListItems& list)
{
    if (!IsOpen) return ErrNotOpen;
    if (IndexStale) RebuildIndex();
    for (const auto& entry : Cache) entry->Present = false;
    for (const auto& item : list) TakeNote(item->Note);
    // What the list no longer holds is deleted; a second entry of one UID goes with it.
    for (const auto& entry : Cache)
        if (!entry->Present) Queue(*entry);
    MostRowsCompared = std::max<int64_t>(MostRowsCompared, int64_t(list.size()));
    return Flush();
}

int32_t tvNotesDB::SaveChanges(const std::vector<std::pair<QByteArray, const tvOneNote*>>& changes)
{
    if (!IsOpen) return ErrNotOpen;
    if (IndexStale) RebuildIndex();
    for (const auto& [uid, note] : changes) {
        if (note) {
            TakeNote(*note);
            continue;
        }
        if (tvInnerNote* entry = Index.value(uid, nullptr)) {
            entry->Present = false;
            Queue(*entry);
        }
    }
    MostRowsCompared = std::max<int64_t>(MostRowsCompared, int64_t(changes.size()));
    return Flush();
}

int32_t tvNotesDB::Flush()
{
    if (!IsOpen) return ErrNotOpen;
    if (IndexStale) RebuildIndex();
    // Outside a transaction every statement would commit on its own.
    if (BeginTransaction() != Ok) return ErrData;

    struct Written {
        tvInnerNote* Entry;
        bool Inserted;
    };
    std::vector<Written> written;
    // Only the pending entries are looked at: a flush costs what changed.
    const std::vector<tvInnerNote*> work = Pending;
    std::vector<char> deleted(work.size(), 0);
    // What the transaction did is gone: its rows wait for the next save again.
    auto forgetTransaction = [&] {
        for (const Written& w : written) {
            w.Entry->Dirty = true;
            if (w.Inserted) w.Entry->RowID = -1;
        }
        written.clear();
        std::fill(deleted.begin(), deleted.end(), 0);
    };

    // Prepared once for all the rows of this flush, finalized before it ends.
    std::unique_ptr<CppSQLite3Statement> insert, update;
    auto prepare = [this](std::unique_ptr<CppSQLite3Statement>& statement, const char* sql) {
        if (statement) return;
        try {
            statement = std::make_unique<CppSQLite3Statement>(DB, sql);
        } catch (const CppSQLite3Exception&) {
        }
    };
    int32_t result = Ok;
    try {
        for (size_t i = 0; i < work.size(); ++i) {
            tvInnerNote& entry = *work[i];
            int32_t rc = Ok;
            if (entry.Present) {
                if (!entry.Dirty) continue;
                const bool inserting = entry.RowID <= 0;
                prepare(inserting ? insert : update, inserting ? InsertSql : UpdateSql);
                FlushInsert = insert.get();
                FlushUpdate = update.get();
                rc = inserting ? InsertNote(entry) : UpdateNote(entry);
                if (rc == Ok) written.push_back({&entry, inserting});
            } else {
                rc = DeleteNote(entry);
                if (rc == Ok) deleted[i] = 1;
            }
            if (rc != Ok) {
                result = ErrData;
                if (!TransactionSurvived()) forgetTransaction();
            }
        }
    } catch (...) {
        // An allocation failure passes on to the caller, but no transaction is left open:
        // one left open would refuse every later flush and lose its rows at the close.
        FlushInsert = FlushUpdate = nullptr;
        insert.reset();
        update.reset();
        RollbackTransaction();
        forgetTransaction();
        throw;
    }

    FlushInsert = FlushUpdate = nullptr;
    insert.reset();
    update.reset();
    if (CommitTransaction() != Ok) {
        RollbackTransaction();
        forgetTransaction();
        return ErrData;
    }
    MostRowsWritten = std::max<int64_t>(
        MostRowsWritten, int64_t(written.size()) + std::count(deleted.begin(), deleted.end(), char(1)));
    // What still waits (a failed write, a failed delete) stays pending for the next flush.
    std::vector<tvInnerNote*> still;
    bool anyDeleted = false;
    for (size_t i = 0; i < work.size(); ++i) {
        tvInnerNote* entry = work[i];
        if (deleted[i]) {
            anyDeleted = true;
            if (Index.value(entry->UID, nullptr) == entry) Index.remove(entry->UID);
            entry->Queued = false;
            continue;
        }
        if (entry->Present && !entry->Dirty) {
            entry->Queued = false;
            continue;
        }
        still.push_back(entry);
    }
    Pending = std::move(still);
    if (anyDeleted) {
        size_t keep = 0;
        for (size_t i = 0; i < Cache.size(); ++i) {
            tvInnerNote* entry = Cache[i].get();
            const bool gone = !entry->Present && !entry->Queued;
            if (!gone) Cache[keep++] = std::move(Cache[i]);
        }
        Cache.resize(keep);
        // A second entry of a deleted UID was deleted with it; the index keeps only live ones.
        RebuildIndex();
    }
    return result;
}

bool tvNotesDB::TransactionSurvived()
{
    try {
        DB.Execute(BeginSql);
    } catch (const CppSQLite3Exception&) {
        return true; // still inside the flush's transaction
    }
    return false; // the old one was gone; the rest of the flush runs in this new one
}

int32_t tvNotesDB::InsertNote(tvInnerNote& entry) { return WriteEntry(entry, true); }

int32_t tvNotesDB::UpdateNote(tvInnerNote& entry) { return WriteEntry(entry, false); }

int32_t tvNotesDB::WriteEntry(tvInnerNote& entry, bool insert)
{
    if (!IsOpen) return ErrNotOpen;
    try {
        std::vector<uint8_t> encoded;
        int length = 0;
        if (!EncodeNote(entry.Note, encoded, length)) return ErrStatement;
        std::unique_ptr<CppSQLite3Statement> own;
        CppSQLite3Statement* statement = insert ? FlushInsert : FlushUpdate;
        if (!statement) {
            own = std::make_unique<CppSQLite3Statement>(DB, insert ? InsertSql : UpdateSql);
            statement = own.get();
        }
        statement->BindText(ParUID, entry.UID.constData(), int(entry.UID.size()));
        statement->BindInt64(ParCreate, UnixSecondsOf(entry.DT_Create));
        statement->BindInt64(ParChange, UnixSecondsOf(entry.DT_Change));
        statement->BindInt64(ParLastAcc, UnixSecondsOf(entry.DT_LastAcc));
        statement->BindText(ParData, reinterpret_cast<const char*>(encoded.data()), length);
        if (!insert) statement->BindInt64(ParRow, entry.RowID);
        statement->Run();
        if (insert) entry.RowID = DB.LastInsertRowId();
        entry.Dirty = false;
        return Ok;
    } catch (const CppSQLite3Exception& e) {
        LastError = QString::fromUtf8(e.ErrorMessage());
        return ErrStatement;
    }
}

int32_t tvNotesDB::DeleteNote(tvInnerNote& entry)
{
    if (!IsOpen) return ErrNotOpen;
    CppSQLite3Buffer sql;
    const char* text = sql.Format(DeleteSql, entry.UID.constData());
    return text && RunStatement(text) == Ok ? Ok : ErrDelete;
}

int32_t tvNotesDB::BeginTransaction() { return RunStatement(BeginSql); }

int32_t tvNotesDB::CommitTransaction() { return RunStatement(CommitSql); }

// -2 also when SQLite had rolled the transaction back already.
int32_t tvNotesDB::RollbackTransaction() { return RunStatement(RollbackSql); }

int32_t tvNotesDB::RunStatement(const char* sql)
{
    if (!IsOpen) return ErrNotOpen;
    try {
        DB.Execute(sql);
        return Ok;
    } catch (const CppSQLite3Exception& e) {
        LastError = QString::fromUtf8(e.ErrorMessage());
        return ErrStatement;
    }
}

int32_t tvNotesDB::MakeUID(const tvOneNote& note, QByteArray& uid)
{
    constexpr int32_t RawSize = 24;
    tvExtInfo raw;
    tvExtInfo scrambled;
    if (raw.SetSize(RawSize) != 0) return -1;
    uint8_t* p = raw.ByteAt(0);
    LittleEndian::PutUInt64(p, note.DT_Create.Pack());
    LittleEndian::PutUInt32(p + 8, QRandomGenerator::global()->generate());
    tvTVDateTime now;
    now.SetDateTime(TheClock->Now());
    LittleEndian::PutUInt64(p + 12, now.Pack());
    LittleEndian::PutUInt32(p + 20, tvUidScrambler::Crc32(p, 20));
    if (UidKey.ScrambleBuffer(raw, scrambled) != 0) return -1;
    return tvStructs::BytesToHex(scrambled, uid);
}

int32_t tvNotesDB::WriteRow(const char* insertSql, TStream& stream)
{
    tvExtInfo bytes;
    const int64_t size = stream.Size();
    if (size < 0 || size > INT32_MAX || !stream.Seek(0) || bytes.SetSize(int32_t(size)) != 0) return ErrData;
    if (size > 0 && !stream.ReadExact(bytes.ByteAt(0), int32_t(size))) return ErrData;
    try {
        CppSQLite3Binary binary;
        binary.SetBinary(size > 0 ? bytes.ByteAt(0) : nullptr, bytes.Size);
        CppSQLite3Buffer sql;
        DB.Execute(sql.Format(insertSql, binary.GetEncoded()));
        return Ok;
    } catch (const CppSQLite3Exception&) {
        return ErrStatement;
    }
}

int32_t tvNotesDB::ReadRow(const char* selectSql, TMemoryStream& stream)
{
    tvExtInfo bytes;
    try {
        CppSQLite3Query query = DB.Query(selectSql);
        if (!query.Eof()) {
            CppSQLite3Binary binary;
            binary.SetEncoded(query.FieldValue(0));
            const int length = binary.GetBinaryLength();
            if (bytes.SetSize(length) != 0) return ErrStatement;
            if (length > 0) std::memcpy(bytes.ByteAt(0), binary.GetBinary(), size_t(length));
        }
    } catch (const CppSQLite3Exception&) {
        return ErrStatement;
    }
    stream.Clear();
    if (bytes.Size > 0 && !stream.WriteExact(bytes.ByteAt(0), bytes.Size)) return ErrData;
    stream.Seek(0);
    return Ok;
}

int32_t tvNotesDB::WriteOptions(TStream& stream) { return WriteRow(WriteOptionsSql, stream); }
int32_t tvNotesDB::ReadOptions(TMemoryStream& stream) { return ReadRow(ReadOptionsSql, stream); }
int32_t tvNotesDB::WriteSettings(TStream& stream) { return WriteRow(WriteSettingsSql, stream); }
int32_t tvNotesDB::ReadSettings(TMemoryStream& stream) { return ReadRow(ReadSettingsSql, stream); }

int32_t tvNotesDB::DeleteSettings()
{
    try {
        DB.Execute(DeleteSettingsSql);
        return Ok;
    } catch (const CppSQLite3Exception&) {
        return ErrData;
    }
}
