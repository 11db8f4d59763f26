#include "tvNotesDB.h"

#include "CppSQLite3.h"
#include "FakeClock.h"
#include "LargestAllocation.h"
#include "NotesDbTestSupport.h"
#include "TStream.h"
#include "tvNoteList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace NotesDbTest;

namespace {

QByteArray Decoded(const QByteArray& encoded)
{
    CppSQLite3Binary binary;
    binary.SetEncoded(encoded.constData());
    const int n = binary.GetBinaryLength();
    return QByteArray(reinterpret_cast<const char*>(binary.GetBinary()), n);
}

QByteArray BlobOf(const tvOneNote& note)
{
    tvExtInfo blob;
    EXPECT_EQ(note.SaveToBlob(blob), 0);
    return QByteArray(reinterpret_cast<const char*>(blob.ByteAt(0)), blob.Size);
}

int64_t UtcSeconds(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch();
}

class NotesDBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.path() + "/notes.db";
    }

    // A note of the list under a new identifier.
    tvNoteList& Add(tvNotesDB& db, tvNoteListItems& list, const QString& header, TDateTime created = At(2020, 1, 1, 9))
    {
        auto item = std::make_unique<tvNoteList>(Clock);
        item->Note = MakeNote(header, header + " text", created);
        EXPECT_EQ(db.MakeUID(item->Note, item->Note.UID), 0);
        list.push_back(std::move(item));
        return *list.back();
    }

    // Stores the headers as notes in a new file and returns the list.
    tvNoteListItems Store(std::initializer_list<QString> headers)
    {
        tvNotesDB db(Path, Path, Clock);
        EXPECT_EQ(db.Create(), 0);
        tvNoteListItems list;
        for (const QString& h : headers) Add(db, list, h);
        EXPECT_EQ(db.SaveNotes(list), 0);
        return list;
    }

    QTemporaryDir Dir;
    QString Path;
    FakeClock Clock{At(2021, 3, 4, 5, 6, 7)};
};

// The statements exactly as the tables are to be made.
const char* const ExpectedSchema[] = {
    "CREATE TABLE IF NOT EXISTS [NotesDB] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,[UID] VARCHAR(48) "
    "NULL,[DT_Create] INTEGER NULL,[DT_Change] INTEGER NULL,[DT_LastAcc] INTEGER NULL,[DATA] BLOB NULL);",
    "CREATE TABLE IF NOT EXISTS [pOptions] ([ID] INTEGER PRIMARY KEY NOT NULL,[DATA] BLOB NULL);",
    "CREATE TABLE IF NOT EXISTS [pSettings] ([ID] INTEGER PRIMARY KEY NOT NULL,[DATA] BLOB NULL);",
};

TEST_F(NotesDBTest, CreatesTheThreeTablesOnceAndOpensOnce)
{
    tvNotesDB db(Path, Path, Clock);
    EXPECT_EQ(db.Folder, Dir.path() + "/");
    EXPECT_EQ(db.FileName, QStringLiteral("notes.db"));
    EXPECT_EQ(db.SchemaSql, QByteArray(ExpectedSchema[0]) + "\r\n" + ExpectedSchema[1] + "\r\n" + ExpectedSchema[2]);
    EXPECT_EQ(db.Close(), -10);
    ASSERT_EQ(db.Create(), 0);
    EXPECT_EQ(db.Create(), -10);
    EXPECT_EQ(db.Open(), -10);

    // SQLite keeps each statement without "IF NOT EXISTS" and without the semicolon.
    QByteArray expected;
    for (const char* statement : ExpectedSchema) {
        QByteArray sql(statement);
        sql.replace("CREATE TABLE IF NOT EXISTS ", "CREATE TABLE ");
        sql.chop(1);
        expected += sql + "\n";
    }
    const char* schemaQuery =
        "SELECT group_concat(sql, char(10)) || char(10) FROM (SELECT sql FROM sqlite_master "
        "WHERE name IN ('NotesDB', 'pOptions', 'pSettings') ORDER BY rowid);";
    {
        RawDb raw(Path);
        EXPECT_EQ(raw.Text(schemaQuery), expected);
        EXPECT_EQ(raw.Text("SELECT group_concat(name) FROM sqlite_master;"),
                  "NotesDB,sqlite_sequence,pOptions,pSettings");
    }
    EXPECT_EQ(db.Close(), 0);
    EXPECT_EQ(db.Close(), -10);

    tvNotesDB again(Path, Path, Clock);
    ASSERT_EQ(again.Open(), 0);
    RawDb raw(Path);
    EXPECT_EQ(raw.Text(schemaQuery), expected);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM sqlite_master;"), 4);
}

TEST_F(NotesDBTest, StoredRowHoldsTheTimesAndTheEncodedNoteStream)
{
    tvNotesDB db(Path, Path, Clock);
    ASSERT_EQ(db.Create(), 0);
    tvNoteListItems list;
    tvNoteList& note = Add(db, list, "Shop", At(2020, 1, 1, 9, 0, 0));
    ASSERT_EQ(db.SaveNotes(list), 0);

    RawDb raw(Path);
    EXPECT_EQ(raw.Text("SELECT UID FROM NotesDB;"), note.Note.UID);
    // Wall-clock time taken as UTC, whatever the zone.
    EXPECT_EQ(raw.Int("SELECT DT_Create FROM NotesDB;"), UtcSeconds(2020, 1, 1, 9, 0, 0));
    EXPECT_EQ(raw.Int("SELECT DT_Change FROM NotesDB;"), UtcSeconds(2020, 1, 2, 9, 0, 0));
    EXPECT_EQ(raw.Int("SELECT DT_LastAcc FROM NotesDB;"), UtcSeconds(2020, 1, 3, 9, 0, 0));
    EXPECT_EQ(raw.Text("SELECT typeof(DT_Create) || typeof(DATA) FROM NotesDB;"), "integertext");
    EXPECT_EQ(Decoded(raw.Text("SELECT DATA FROM NotesDB;")), BlobOf(note.Note));
    const int64_t id = raw.Int("SELECT ID FROM NotesDB;");
    ASSERT_EQ(db.Cache.size(), 1u);
    EXPECT_EQ(db.Cache[0]->RowID, id);

    // A change is an UPDATE of the same row.
    note.Note.Text = QStringLiteral("bread");
    ASSERT_EQ(db.SaveNotes(list), 0);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB;"), 1);
    EXPECT_EQ(raw.Int("SELECT ID FROM NotesDB;"), id);
    EXPECT_EQ(Decoded(raw.Text("SELECT DATA FROM NotesDB;")), BlobOf(note.Note));
}

TEST_F(NotesDBTest, SaveWritesOnlyWhatChangedAndDeletesWhatLeft)
{
    tvNoteListItems stored = Store({"a", "b", "c"});
    ConnectionCatcher catcher;
    tvNotesDB db(Path, Path, Clock);
    ASSERT_EQ(db.Open(), 0);
    tvNoteListItems list;
    ASSERT_EQ(db.LoadNotes(list), 0);
    ASSERT_EQ(list.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(list[i]->Note.IsDifferent(&stored[i]->Note));
    EXPECT_EQ(list[0]->NextDue, Clock.Now());

    sqlite3* h = catcher.Handle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(db.SaveNotes(list), 0);
    EXPECT_EQ(sqlite3_total_changes(h), 0);

    list[1]->Note.Header = QStringLiteral("B");
    list.erase(list.begin());
    tvNoteList& added = Add(db, list, "d");
    ASSERT_EQ(db.SaveNotes(list), 0);
    EXPECT_EQ(sqlite3_total_changes(h), 3); // one UPDATE, one DELETE, one INSERT

    RawDb raw(Path);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB;"), 3);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB WHERE UID = '" + stored[0]->Note.UID + "';"), 0);
    // AUTOINCREMENT: the deleted row's id is not given again.
    EXPECT_EQ(raw.Int("SELECT ID FROM NotesDB WHERE UID = '" + added.Note.UID + "';"), 4);
    EXPECT_EQ(db.Cache.size(), 3u);
}

TEST_F(NotesDBTest, OptionRowsCarryWholeStreams)
{
    struct Row {
        const char* Table;
        int32_t (tvNotesDB::*Write)(TStream&);
        int32_t (tvNotesDB::*Read)(TMemoryStream&);
    };
    const Row rows[] = {{"pOptions", &tvNotesDB::WriteOptions, &tvNotesDB::ReadOptions},
                        {"pSettings", &tvNotesDB::WriteSettings, &tvNotesDB::ReadSettings}};
    tvNotesDB db(Path, Path, Clock);
    ASSERT_EQ(db.Create(), 0);
    RawDb raw(Path);
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    bytes.append("it's", 4);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.Table);
        const QByteArray select = QByteArray("SELECT DATA FROM ") + row.Table + " WHERE ID = 1;";
        TMemoryStream out(QByteArray("stale"));
        out.Seek(2);
        EXPECT_EQ((db.*row.Read)(out), 0);
        EXPECT_EQ(out.Size(), 0); // no row: an empty stream

        TMemoryStream in(bytes);
        ASSERT_EQ((db.*row.Write)(in), 0);
        EXPECT_EQ(in.Position(), in.Size());
        EXPECT_EQ(Decoded(raw.Text(select.constData())), bytes);
        ASSERT_EQ((db.*row.Read)(out), 0);
        EXPECT_EQ(out.Bytes(), bytes);
        EXPECT_EQ(out.Position(), 0);

        TMemoryStream empty;
        ASSERT_EQ((db.*row.Write)(empty), 0);
        EXPECT_EQ(raw.Text(select.constData()), "x");
        ASSERT_EQ((db.*row.Read)(out), 0);
        EXPECT_EQ(out.Size(), 0);
        EXPECT_EQ(raw.Int((QByteArray("SELECT count(*) FROM ") + row.Table + ";").constData()), 1);
    }
    EXPECT_EQ(db.DeleteSettings(), 0);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM pSettings;"), 0);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM pOptions;"), 1);

    // A NULL row cannot be read and leaves the stream alone.
    raw.Exec("UPDATE pOptions SET DATA = NULL;");
    TMemoryStream kept(QByteArray("kept"));
    EXPECT_EQ(db.ReadOptions(kept), -2);
    EXPECT_EQ(kept.Bytes(), QByteArray("kept"));
    ASSERT_EQ(db.Close(), 0);
    TMemoryStream closed(bytes);
    EXPECT_EQ(db.WriteOptions(closed), -2);
    EXPECT_EQ(db.ReadSettings(kept), -2);
    EXPECT_EQ(db.DeleteSettings(), -3);
}

TEST_F(NotesDBTest, MakeUidGivesFortyEightHexDigitsKeyedToTheCreationTime)
{
    tvNotesDB db(Path, Path, Clock);
    const tvOneNote note = MakeNote("a", "b", At(2019, 5, 6, 7, 8, 9));
    QByteArray first, second;
    ASSERT_EQ(db.MakeUID(note, first), 0);
    Clock.AdvanceSeconds(1);
    ASSERT_EQ(db.MakeUID(note, second), 0);
    const QRegularExpression hex48("^[0-9A-F]{48}$");
    EXPECT_TRUE(hex48.match(QString::fromLatin1(first)).hasMatch()) << first.constData();
    EXPECT_TRUE(hex48.match(QString::fromLatin1(second)).hasMatch()) << second.constData();
    EXPECT_EQ(first.left(16), second.left(16));
    EXPECT_NE(first.mid(16), second.mid(16));
}

// A failed COMMIT is rolled back and reported; the rows of that save are written again by
// the next one: the update, the insert (once) and the delete.
TEST_F(NotesDBTest, FailedCommitIsRolledBackAndRetried)
{
    tvNoteListItems stored = Store({"a", "gone"});
    ConnectionCatcher catcher;
    tvNotesDB db(Path, Path, Clock);
    ASSERT_EQ(db.Open(), 0);
    tvNoteListItems list;
    ASSERT_EQ(db.LoadNotes(list), 0);
    sqlite3_busy_timeout(catcher.Handle(), 0);

    list[0]->Note.Text = QStringLiteral("changed");
    list.pop_back();
    tvNoteList& added = Add(db, list, "new");
    {
        ReaderLock lock(Path);
        EXPECT_EQ(db.SaveNotes(list), -3);
        RawDb raw(Path);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB;"), 2);
        EXPECT_EQ(Decoded(raw.Text("SELECT DATA FROM NotesDB WHERE ID = 1;")), BlobOf(stored[0]->Note));
        EXPECT_EQ(sqlite3_get_autocommit(catcher.Handle()), 1); // no transaction left open
        ASSERT_EQ(db.Cache.size(), 3u);
        EXPECT_TRUE(db.Cache[0]->Dirty);
        EXPECT_TRUE(db.Cache[2]->Dirty);
        EXPECT_EQ(db.Cache[2]->RowID, -1);
    }
    // Nothing changed since: the same list is written now.
    ASSERT_EQ(db.SaveNotes(list), 0);
    RawDb raw(Path);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB;"), 2);
    EXPECT_EQ(Decoded(raw.Text("SELECT DATA FROM NotesDB WHERE ID = 1;")), BlobOf(list[0]->Note));
    EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB WHERE UID = '" + added.Note.UID + "';"), 1);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB WHERE UID = '" + stored[1]->Note.UID + "';"), 0);
    EXPECT_EQ(db.Cache.size(), 2u);
}

// A refused INSERT or UPDATE leaves its entry waiting; the statements that worked are kept
// unless SQLite rolled the transaction back.
TEST_F(NotesDBTest, FailedWriteIsRetriedWithoutAFurtherChange)
{
    struct Case {
        const char* Trigger;
        int64_t RowsAfterFailure;
        bool UpdateKept;
    };
    const Case cases[] = {
        {"CREATE TRIGGER refuse BEFORE INSERT ON NotesDB BEGIN SELECT RAISE(ABORT, 'refused'); END;", 1, true},
        {"CREATE TRIGGER refuse BEFORE UPDATE ON NotesDB BEGIN SELECT RAISE(ABORT, 'refused'); END;", 2, false},
        // The failure ends the whole transaction; the insert after it still goes in once.
        {"CREATE TRIGGER refuse BEFORE UPDATE ON NotesDB BEGIN SELECT RAISE(ROLLBACK, 'refused'); END;", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Trigger);
        QFile::remove(Path);
        tvNoteListItems stored = Store({"a"});
        tvNotesDB db(Path, Path, Clock);
        ASSERT_EQ(db.Open(), 0);
        tvNoteListItems list;
        ASSERT_EQ(db.LoadNotes(list), 0);
        list[0]->Note.Text = QStringLiteral("changed");
        Add(db, list, "new");

        RawDb raw(Path);
        ASSERT_TRUE(raw.Exec(c.Trigger));
        EXPECT_EQ(db.SaveNotes(list), -3);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB;"), c.RowsAfterFailure);
        EXPECT_EQ(Decoded(raw.Text("SELECT DATA FROM NotesDB WHERE ID = 1;")) == BlobOf(list[0]->Note), c.UpdateKept);

        ASSERT_TRUE(raw.Exec("DROP TRIGGER refuse;"));
        ASSERT_EQ(db.SaveNotes(list), 0);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB;"), 2);
        EXPECT_EQ(Decoded(raw.Text("SELECT DATA FROM NotesDB WHERE ID = 1;")), BlobOf(list[0]->Note));
        EXPECT_EQ(Decoded(raw.Text("SELECT DATA FROM NotesDB WHERE ID = 2;")), BlobOf(list[1]->Note));
    }
}

// Every outside value is quoted as an SQL string: deletes work without SQLite's fallback
// from double-quoted identifiers to strings, and a UID cannot change the statement.
TEST_F(NotesDBTest, IdentifiersGoInQuotedAsStrings)
{
    Store({});
    ConnectionCatcher catcher;
    tvNotesDB db(Path, Path, Clock);
    ASSERT_EQ(db.Open(), 0);
    for (int option : {SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL})
        ASSERT_EQ(sqlite3_db_config(catcher.Handle(), option, 0, nullptr), SQLITE_OK);

    tvNoteListItems list;
    tvNoteList& plain = Add(db, list, "plain");
    tvNoteList& odd = Add(db, list, "odd");
    odd.Note.UID = QByteArray("AB'C\"); DROP TABLE [NotesDB]; --");
    ASSERT_EQ(db.SaveNotes(list), 0);
    RawDb raw(Path);
    EXPECT_EQ(raw.Text("SELECT UID FROM NotesDB WHERE ID = 2;"), odd.Note.UID);

    odd.Note.Text = QStringLiteral("changed");
    ASSERT_EQ(db.SaveNotes(list), 0);
    EXPECT_EQ(Decoded(raw.Text("SELECT DATA FROM NotesDB WHERE ID = 2;")), BlobOf(odd.Note));

    EXPECT_EQ(raw.Text("SELECT UID FROM NotesDB WHERE ID = 1;"), plain.Note.UID);
    list.clear();
    ASSERT_EQ(db.SaveNotes(list), 0);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB;"), 0);
    EXPECT_TRUE(db.Cache.empty());
}

// Times are 64-bit: a date after 2038, a cleared date or one beyond any range still loads.
TEST_F(NotesDBTest, TimesOutsideThirtyTwoBitsLoad)
{
    tvNotesDB db(Path, Path, Clock);
    ASSERT_EQ(db.Create(), 0);
    tvNoteListItems list;
    tvNoteList& note = Add(db, list, "late", At(2040, 6, 1, 12, 0, 0));
    note.Note.DT_Change.Clear();
    note.Note.DT_LastAcc.SetDateTime(At(1850, 7, 8, 1, 2, 3));
    ASSERT_EQ(db.SaveNotes(list), 0);
    {
        RawDb raw(Path);
        EXPECT_EQ(raw.Int("SELECT DT_Create FROM NotesDB;"), UtcSeconds(2040, 6, 1, 12, 0, 0));
        EXPECT_EQ(raw.Int("SELECT DT_Change FROM NotesDB;"), UtcSeconds(1899, 12, 30, 0, 0, 0));
        EXPECT_EQ(raw.Int("SELECT DT_LastAcc FROM NotesDB;"), UtcSeconds(1850, 7, 8, 1, 2, 3));
    }
    ASSERT_EQ(db.Close(), 0);

    tvNotesDB again(Path, Path, Clock);
    ASSERT_EQ(again.Open(), 0);
    tvNoteListItems back;
    ASSERT_EQ(again.LoadNotes(back), 0);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FALSE(back[0]->Note.IsDifferent(&note.Note));
    EXPECT_FALSE(again.Cache[0]->DT_Create.IsDifferent(&note.Note.DT_Create));
    EXPECT_FALSE(again.Cache[0]->DT_LastAcc.IsDifferent(&note.Note.DT_LastAcc));

    RawDb raw(Path);
    tvOneNote far = MakeNote("far", "", At(2000, 1, 1));
    far.UID = "F";
    CppSQLite3Binary data;
    const QByteArray blob = BlobOf(far);
    data.SetBinary(reinterpret_cast<const uint8_t*>(blob.constData()), blob.size());
    ASSERT_TRUE(raw.Exec((QByteArray("INSERT INTO NotesDB (UID, DT_Create, DT_Change, DT_LastAcc, DATA) VALUES "
                                     "('F', 9223372036854775807, -9223372036854775808, 253402300800, '")
                          + data.GetEncoded() + "');")
                             .constData()));
    back.clear();
    ASSERT_EQ(again.LoadNotes(back), 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(back[1]->Note.IsDifferent(&far));
    tvTVDateTime cleared;
    EXPECT_FALSE(again.Cache[1]->DT_Create.IsDifferent(&cleared));
    EXPECT_FALSE(again.Cache[1]->DT_Change.IsDifferent(&cleared));
    EXPECT_FALSE(again.Cache[1]->DT_LastAcc.IsDifferent(&cleared)); // year 10000
}

// Rows that cannot be read: skipped ones (-3, reading goes on) and ones that end the reading.
TEST_F(NotesDBTest, UnreadableRowsGiveMinusThreeAndLoadNothing)
{
    tvNoteListItems stored = Store({"first"});
    const tvOneNote last = MakeNote("last", "", At(2001, 1, 1));
    CppSQLite3Binary good;
    const QByteArray blob = BlobOf(last);
    good.SetBinary(reinterpret_cast<const uint8_t*>(blob.constData()), blob.size());
    const QByteArray goodRow = QByteArray("INSERT INTO NotesDB (UID, DATA) VALUES ('L', '") + good.GetEncoded() + "');";
    struct Case {
        const char* Name;
        const char* Insert;
        size_t CachedEntries;
    };
    const Case cases[] = {
        {"NULL data", "INSERT INTO NotesDB (UID, DATA) VALUES ('N', NULL);", 2},
        {"not a note stream", "INSERT INTO NotesDB (UID, DATA) VALUES ('S', 'xabc');", 2},
        {"bad escape", "INSERT INTO NotesDB (UID, DATA) VALUES ('E', 'x' || char(1) || char(4));", 1},
        {"time not a number", "INSERT INTO NotesDB (UID, DT_Create, DATA) VALUES ('T', 'soon', 'x');", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            RawDb raw(Path);
            raw.Exec("DELETE FROM NotesDB WHERE ID > 1;");
            ASSERT_TRUE(raw.Exec(c.Insert));
            ASSERT_TRUE(raw.Exec(goodRow.constData()));
        }
        const QByteArray before = FileBytes(Path);
        {
            tvNotesDB db(Path, Path, Clock);
            ASSERT_EQ(db.Open(), 0);
            tvNoteListItems list;
            EXPECT_EQ(db.LoadNotes(list), -3);
            EXPECT_TRUE(list.empty());
            EXPECT_EQ(db.Cache.size(), c.CachedEntries);
        }
        EXPECT_EQ(FileBytes(Path), before);
    }
}

// Rows whose note stream claims a blob of 100,000,000 bytes that it does not hold: the load
// refuses them without a block of that size for any of them.
TEST_F(NotesDBTest, BlobLengthsLongerThanTheirRowsAllocateNothingOfTheirSize)
{
    Store({"first"});
    tvOneNote note = MakeNote("claims", "", At(2001, 1, 1));
    ASSERT_EQ(note.ExtInfo.SetSize(4), 0);
    std::memcpy(note.ExtInfo.ByteAt(0), "WXYZ", 4);
    QByteArray blob = BlobOf(note);
    const qsizetype at = blob.indexOf(QByteArray::fromHex("04000000") + "WXYZ");
    ASSERT_GT(at, 0);
    blob = blob.left(at) + QByteArray::fromHex("00e1f505");
    CppSQLite3Binary damaged;
    damaged.SetBinary(reinterpret_cast<const uint8_t*>(blob.constData()), blob.size());
    {
        RawDb raw(Path);
        raw.Exec("BEGIN;");
        for (int i = 0; i < 200; ++i) {
            const QByteArray row = QByteArray("INSERT INTO NotesDB (UID, DATA) VALUES ('D") + QByteArray::number(i)
                + "', '" + damaged.GetEncoded() + "');";
            ASSERT_TRUE(raw.Exec(row.constData()));
        }
        raw.Exec("COMMIT;");
    }
    const QByteArray before = FileBytes(Path);
    {
        tvNotesDB db(Path, Path, Clock);
        ASSERT_EQ(db.Open(), 0);
        tvNoteListItems list;
        LargestAllocation::Probe probe;
        EXPECT_EQ(db.LoadNotes(list), -3);
        EXPECT_LT(probe.Bytes(), 4u << 20);
        EXPECT_TRUE(list.empty());
    }
    EXPECT_EQ(FileBytes(Path), before);
}

// Files that are no notes database are refused without a byte of them changed.
TEST_F(NotesDBTest, ForeignFilesAreRefusedUnchanged)
{
    struct Case {
        const char* Name;
        std::function<void(const QString&)> Make;
    };
    const Case cases[] = {
        {"text file", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(QByteArray(4096, 'n')); }},
        {"other program's database", [](const QString& p) { RawDb(p).Exec("CREATE TABLE Other (x);"); }},
        {"other program's database with an index", [](const QString& p) {
             RawDb raw(p);
             raw.Exec("CREATE TABLE Other (ID INTEGER PRIMARY KEY AUTOINCREMENT, x);");
             raw.Exec("CREATE INDEX OtherX ON Other (x);");
             raw.Exec("INSERT INTO Other (x) VALUES ('theirs');");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(Path);
        c.Make(Path);
        const QByteArray before = FileBytes(Path);
        ASSERT_FALSE(before.isEmpty());
        {
            tvNotesDB db(Path, Path, Clock);
            EXPECT_EQ(db.Open(), -2);
            EXPECT_FALSE(db.IsOpen);
            EXPECT_EQ(db.Close(), -10);
        }
        EXPECT_EQ(FileBytes(Path), before);
        EXPECT_FALSE(QFile::exists(Path + "-journal"));
    }
}

// Files of older or newer builds are ours: an extra table (and SQLite's sqlite_sequence)
// is left alone, a missing option table is made, and the stored notes load.
TEST_F(NotesDBTest, FilesOfOtherBuildsOpen)
{
    struct Case {
        const char* Name;
        const char* Change;
        const char* LeftAlone;
    };
    const Case cases[] = {
        {"an extra table", "CREATE TABLE Later (x); INSERT INTO Later VALUES ('kept');",
         "SELECT x FROM Later;"},
        {"no option tables", "DROP TABLE pOptions; DROP TABLE pSettings;", nullptr},
        {"no settings table, an option row", "DROP TABLE pSettings; INSERT INTO pOptions VALUES (1, 'xAB');",
         "SELECT DATA FROM pOptions;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(Path);
        tvNoteListItems stored = Store({"a", "b"});
        QByteArray leftAlone;
        {
            RawDb raw(Path);
            ASSERT_TRUE(raw.Exec(c.Change));
            if (c.LeftAlone) leftAlone = raw.Text(c.LeftAlone);
        }
        tvNotesDB db(Path, Path, Clock);
        ASSERT_EQ(db.Open(), 0);
        tvNoteListItems list;
        ASSERT_EQ(db.LoadNotes(list), 0);
        ASSERT_EQ(list.size(), 2u);
        for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(list[i]->Note.IsDifferent(&stored[i]->Note));
        list[0]->Note.Text = QStringLiteral("changed");
        ASSERT_EQ(db.SaveNotes(list), 0);

        RawDb raw(Path);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM sqlite_master WHERE name IN "
                          "('NotesDB', 'sqlite_sequence', 'pOptions', 'pSettings');"),
                  4);
        EXPECT_EQ(Decoded(raw.Text("SELECT DATA FROM NotesDB WHERE ID = 1;")), BlobOf(list[0]->Note));
        if (c.LeftAlone) {
            EXPECT_EQ(raw.Text(c.LeftAlone), leftAlone);
        }
        TMemoryStream settings;
        EXPECT_EQ(db.ReadSettings(settings), 0);
    }
    // An empty file is a new database.
    QFile::remove(Path);
    {
        QFile empty(Path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    tvNotesDB db(Path, Path, Clock);
    ASSERT_EQ(db.Open(), 0);
    RawDb raw(Path);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM sqlite_master;"), 4);
}

// ---------------------------------------------------------------- a save cut off by a kill

constexpr int CrashNoteCount = 30;
constexpr const char* CrashDbVariable = "TV_NOTESDB_CRASH_DB";
constexpr const char* SavedMark = "saved ";

QString CrashText(int generation, int index)
{
    // Lengths that move rows across overflow pages from one save to the next.
    const int length = 50 + (generation * 977 + index * 131) % 6000;
    return QString(length, QChar(u'a' + (generation + index) % 26));
}

void SetGeneration(tvOneNote& note, int generation)
{
    note.Header = QStringLiteral("gen %1").arg(generation);
    note.Text = CrashText(generation, note.OldNumber);
}

int GenerationOf(const tvOneNote& note)
{
    bool ok = false;
    const int g = note.Header.mid(4).toInt(&ok);
    return ok && note.Text == CrashText(g, note.OldNumber) ? g : -1;
}

// Runs only inside the child that the crash test starts.
TEST(NotesDBCrashChild, SavesUntilKilled)
{
    const QString path = qEnvironmentVariable(CrashDbVariable);
    if (path.isEmpty()) GTEST_SKIP() << "started by NotesDBCrash.KilledSavesLeaveWholeNotes";
    tvNotesDB db(path, path);
    ASSERT_EQ(db.Open(), 0);
    tvNoteListItems list;
    ASSERT_EQ(db.LoadNotes(list), 0);
    ASSERT_FALSE(list.empty());
    for (int generation = GenerationOf(list[0]->Note) + 1;; ++generation) {
        for (auto& item : list) SetGeneration(item->Note, generation);
        ASSERT_EQ(db.SaveNotes(list), 0);
        std::printf("%s%d\n", SavedMark, generation);
        std::fflush(stdout);
    }
}

TEST(NotesDBCrash, KilledSavesLeaveWholeNotes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/notes.db";
    ASSERT_TRUE(QDir(dir.path()).mkpath("tmp"));
    {
        tvNotesDB db(path, path);
        ASSERT_EQ(db.Create(), 0);
        tvNoteListItems list;
        for (int i = 0; i < CrashNoteCount; ++i) {
            auto item = std::make_unique<tvNoteList>();
            item->Note = MakeNote("", "", At(2020, 1, 1));
            item->Note.OldNumber = i;
            SetGeneration(item->Note, 0);
            ASSERT_EQ(db.MakeUID(item->Note, item->Note.UID), 0);
            list.push_back(std::move(item));
        }
        ASSERT_EQ(db.SaveNotes(list), 0);
    }

    const uint32_t seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(CrashDbVariable, path);
    env.insert("TMPDIR", dir.path() + "/tmp"); // the killed child's own temporary home stays in here
    int stored = 0;
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NotesDBCrashChild.SavesUntilKilled"});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains(SavedMark) && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains(SavedMark)) << out.constData() << child.readAllStandardError().constData();
        QThread::usleep(random.bounded(20000u));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        out += child.readAllStandardOutput();

        int lastSaved = -1;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith(SavedMark)) lastSaved = line.mid(int(strlen(SavedMark))).toInt();
        ASSERT_GT(lastSaved, stored);

        {
            RawDb raw(path);
            ASSERT_EQ(raw.Text("PRAGMA integrity_check;"), "ok");
        }
        tvNotesDB db(path, path);
        ASSERT_EQ(db.Open(), 0);
        tvNoteListItems list;
        ASSERT_EQ(db.LoadNotes(list), 0);
        ASSERT_EQ(list.size(), size_t(CrashNoteCount));
        const int generation = GenerationOf(list[0]->Note);
        for (const auto& item : list) ASSERT_EQ(GenerationOf(item->Note), generation);
        // The last reported save, or the one after it when the kill came after its commit.
        ASSERT_TRUE(generation == lastSaved || generation == lastSaved + 1) << generation << " vs " << lastSaved;
        stored = generation;
    }
}

} // namespace

// A table of many rows is read in stretches, side by side: the notes still come in row
// order, a row that is skipped leaves the others, and a row that ends the reading keeps
// exactly the rows before it, whichever stretch they were in.
TEST_F(NotesDBTest, ManyRowsLoadInRowOrderAndStopWhereTheyShould)
{
    constexpr int Rows = 1000;
    {
        tvNotesDB db(Path, Path, Clock);
        ASSERT_EQ(db.Create(), 0);
        tvNoteListItems list;
        for (int i = 0; i < Rows; ++i) Add(db, list, QStringLiteral("note %1").arg(i));
        ASSERT_EQ(db.SaveNotes(list), 0);
    }
    auto headers = [](const tvNoteListItems& list) {
        QStringList out;
        for (const auto& item : list) out << item->Note.Header;
        return out;
    };
    QStringList expected;
    for (int i = 0; i < Rows; ++i) expected << QStringLiteral("note %1").arg(i);
    {
        tvNotesDB db(Path, Path, Clock);
        ASSERT_EQ(db.Open(), 0);
        tvNoteListItems list;
        ASSERT_EQ(db.LoadNotes(list), 0);
        EXPECT_EQ(headers(list), expected);
        ASSERT_EQ(db.Cache.size(), size_t(Rows));
        for (int i = 0; i < Rows; ++i) {
            ASSERT_EQ(db.Cache[size_t(i)]->RowID, i + 1);
            ASSERT_EQ(db.Cache[size_t(i)]->UID, list[size_t(i)]->Note.UID);
            ASSERT_FALSE(db.Cache[size_t(i)]->Note.IsDifferent(&list[size_t(i)]->Note));
        }
        // The entries are the store's own copies: a change to the list is seen by a save.
        list[500]->Note.Text = "changed";
        list[501]->Note.HeaderFont.Font.Name = "Arial";
        EXPECT_EQ(db.SaveNotes(list), 0);
        EXPECT_EQ(db.MostRowsWritten, 2);
    }
    {
        RawDb raw(Path);
        ASSERT_TRUE(raw.Exec("UPDATE NotesDB SET DATA = 'xabc' WHERE ID = 301;"));
        ASSERT_TRUE(raw.Exec("UPDATE NotesDB SET DT_Change = 'later' WHERE ID = 701;"));
    }
    const QByteArray before = FileBytes(Path);
    {
        tvNotesDB db(Path, Path, Clock);
        ASSERT_EQ(db.Open(), 0);
        tvNoteListItems list;
        EXPECT_EQ(db.LoadNotes(list), -3);
        EXPECT_TRUE(list.empty());
        ASSERT_EQ(db.Cache.size(), size_t(699));
        for (size_t i = 0; i < db.Cache.size(); ++i) ASSERT_EQ(db.Cache[i]->RowID, int64_t(i < 300 ? i + 1 : i + 2));
        EXPECT_EQ(db.LoadCache(), -3);
        EXPECT_EQ(db.Cache.size(), size_t(699));
    }
    EXPECT_EQ(FileBytes(Path), before);
}
