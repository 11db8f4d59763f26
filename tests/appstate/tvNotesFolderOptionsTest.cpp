#include "tvNotesFolderOptions.h"

#include "CppSQLite3.h"
#include "FileSecurity.h"
#include "FolderTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString Key = QStringLiteral("Software\\Tolvane Soft\\Tolvane Notes");

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

class FolderOptionsTest : public ::testing::Test {
protected:
    std::unique_ptr<tvNotesFolderOptions> MakeRecord()
    {
        return std::make_unique<tvNotesFolderOptions>(&M.Registry, nullptr, &M.Misc, QString(), "notes.lst",
                                                      "notes.pal");
    }

    // The row as another writer would leave it.
    void PutRow(bool common, const QString& path)
    {
        auto writer = MakeRecord();
        writer->IsCommon = common;
        writer->Path = path;
        ASSERT_EQ(writer->OpenDatabase(), 0);
        ASSERT_EQ(writer->WriteDatabase(), 0);
        ASSERT_EQ(writer->CloseDatabase(), 0);
    }
    void PutRowText(const char* encoded)
    {
        CppSQLite3DB db;
        db.Open(M.DatabasePath().toUtf8().constData());
        CppSQLite3Buffer sql;
        db.Execute(sql.Format("INSERT OR REPLACE INTO [ProgramSettings] ([ID], [UID], [DATA]) VALUES (1, 1, %Q)",
                              encoded));
    }
    void PutRowBlob(const QByteArray& blob)
    {
        CppSQLite3Binary binary;
        binary.SetBinary(reinterpret_cast<const uint8_t*>(blob.constData()), int(blob.size()));
        PutRowText(binary.GetEncoded());
    }
    QByteArray RowText()
    {
        CppSQLite3DB db;
        db.Open(M.DatabasePath().toUtf8().constData());
        CppSQLite3Query query = db.Query("SELECT [DATA] FROM [ProgramSettings] WHERE [UID] = 1;");
        return query.Eof() ? QByteArray() : QByteArray(query.FieldValue(0));
    }
    void PutOwnPath(const QString& path)
    {
        auto writer = MakeRecord();
        writer->Path = path;
        ASSERT_EQ(writer->WriteRegistry(), 0);
    }
    void PutRegistryValue(const QString& name, const RegistryValue& value)
    {
        ASSERT_TRUE(M.Store.CreateKey(RegistryRoot::CurrentUser, Key));
        ASSERT_TRUE(M.Store.WriteValue(RegistryRoot::CurrentUser, Key, name, value));
    }
    QByteArray Chunk1()
    {
        RegistryValue value;
        return M.Store.ReadValue(RegistryRoot::CurrentUser, Key, "FolderSettings_0001", value) == RegistryResult::Ok
            ? value.Data
            : QByteArray();
    }
    void MakeRecordFolder() { ASSERT_TRUE(QDir().mkpath(M.RecordFolder())); }

    FolderTestMachine M;
};

} // namespace

TEST_F(FolderOptionsTest, RecordAndRegistryBytes)
{
    auto record = MakeRecord();
    record->IsCommon = true;
    record->Path = "/a/";
    tvExtInfo blob;
    ASSERT_EQ(record->EncodeRecord(blob), 0);
    const QByteArray expected = Hex("01030000002F0061002F00");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(blob.ByteAt(0)), blob.Size), expected);
    ASSERT_EQ(record->Save(), 0);
    CppSQLite3Binary binary;
    binary.SetBinary(reinterpret_cast<const uint8_t*>(expected.constData()), int(expected.size()));
    EXPECT_EQ(RowText(), QByteArray(binary.GetEncoded()));
    EXPECT_TRUE(Chunk1().isEmpty()); // shared: the user's value is left alone

    record->IsCommon = false;
    ASSERT_EQ(record->Save(), 0);
    EXPECT_EQ(Chunk1(), Hex("0E0000000A000000030000002F0061002F00"));
    EXPECT_EQ(RowText().isEmpty(), false);

    record->Path.clear();
    ASSERT_EQ(record->EncodeRecord(blob), 0);
    EXPECT_EQ(blob.Size, 5);
    ASSERT_EQ(record->EncodeRegistryValue(blob), 0);
    EXPECT_EQ(blob.Size, 4);
}

TEST_F(FolderOptionsTest, FirstStartCreatesTheTableAndRecordsNothing)
{
    auto record = MakeRecord();
    EXPECT_EQ(record->Load(), tvNotesFolderOptions::NothingRecorded);
    EXPECT_FALSE(record->DatabaseOpen);
    CppSQLite3DB db;
    db.Open(M.DatabasePath().toUtf8().constData());
    CppSQLite3Query query = db.Query("SELECT count(*) FROM sqlite_master WHERE name = 'ProgramSettings';");
    EXPECT_STREQ(query.FieldValue(0), "1");
}

TEST_F(FolderOptionsTest, LoadReadsSharedRowOrTheUsersOwnPath)
{
    struct Case {
        const char* Name;
        bool Row;
        bool RowCommon;
        bool OwnValue;
        int32_t Code;
        bool Common;
        const char* Path;
    };
    // A missing row used to give -4 without asking the user's value.
    const Case cases[] = {
        {"shared row wins", true, true, true, 0, true, "/shared/"},
        {"per-user row, own value", true, false, true, 0, false, "/own/"},
        {"per-user row, no own value", true, false, false, -4, false, ""},
        {"no row, own value", false, false, true, 0, false, "/own/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(M.DatabasePath());
        M.Registry.OpenKey(RegistryRoot::CurrentUser, Key, true);
        M.Registry.DeleteBlob("FolderSettings");
        M.Registry.CloseKey();
        if (c.Row) PutRow(c.RowCommon, "/shared/");
        if (c.OwnValue) PutOwnPath("/own/");
        auto record = MakeRecord();
        EXPECT_EQ(record->Load(), c.Code);
        if (c.Code == 0) {
            EXPECT_EQ(record->IsCommon, c.Common);
            EXPECT_EQ(record->Path, QString::fromLatin1(c.Path));
        }
    }
}

TEST_F(FolderOptionsTest, DamagedRecordsGiveTheirCodesAndStayUntouched)
{
    struct Case {
        const char* Name;
        std::function<void()> Damage;
        int32_t Code;
    };
    const Case cases[] = {
        {"DATA that does not decode", [&] { MakeRecordFolder(); PutRow(false, "/x/"); PutRowText("A\x01\x05"); }, -2},
        {"row with an overstated count", [&] { MakeRecordFolder(); PutRow(false, "/x/");
                                                PutRowBlob(Hex("01FF0000002F00")); }, -3},
        {"not a database", [&] { MakeRecordFolder();
                                 FolderTestMachine::WriteAll(M.DatabasePath(), QByteArray(600, 'x')); }, -2},
        {"another program's database", [&] {
             MakeRecordFolder();
             CppSQLite3DB db;
             db.Open(M.DatabasePath().toUtf8().constData());
             db.Execute("CREATE TABLE Other (a INTEGER);");
         }, -2},
        {"own value of the wrong type", [&] {
             PutRow(false, "/x/");
             PutRegistryValue("FolderSettings_0001", {RegistryValueType::String, QByteArray("abc")});
         }, -3},
        {"own value with an overstated count", [&] {
             PutRow(false, "/x/");
             PutRegistryValue("FolderSettings_0001",
                              {RegistryValueType::Binary, Hex("0A000000060000000900000041004100")});
         }, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(M.RecordFolder()).removeRecursively();
        M.Store.DeleteValue(RegistryRoot::CurrentUser, Key, "FolderSettings_0001");
        c.Damage();
        const QByteArray before = FolderTestMachine::ReadAll(M.DatabasePath());
        RegistryValue ownBefore;
        M.Store.ReadValue(RegistryRoot::CurrentUser, Key, "FolderSettings_0001", ownBefore);
        auto record = MakeRecord();
        EXPECT_EQ(record->Load(), c.Code);
        EXPECT_FALSE(record->DatabaseOpen);
        EXPECT_EQ(FolderTestMachine::ReadAll(M.DatabasePath()), before);
        RegistryValue ownAfter;
        M.Store.ReadValue(RegistryRoot::CurrentUser, Key, "FolderSettings_0001", ownAfter);
        EXPECT_EQ(ownAfter.Data, ownBefore.Data);
    }
}

TEST_F(FolderOptionsTest, UnreachableDatabaseRecordsNothingAndIsNeverRewritten)
{
    // Obstacles in place of the file or of its folder stand for a "settings.db" this user
    // cannot open or whose folder this user cannot make.
    const QString toolFolder = M.Folders.CommonDataFolder() + "/Tolvane Soft";
    struct Case {
        const char* Name;
        std::function<void()> Block;
        std::function<void()> Clear;
    };
    const Case cases[] = {
        {"folder in place of the file", [&] { ASSERT_TRUE(QDir().mkpath(M.DatabasePath())); },
         [&] { QDir().rmdir(M.DatabasePath()); }},
        {"file in place of its folder", [&] { ASSERT_TRUE(FolderTestMachine::WriteAll(toolFolder, "x")); },
         [&] { QFile::remove(toolFolder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(toolFolder).removeRecursively();
        c.Block();
        PutOwnPath("/own/");
        auto record = MakeRecord();
        EXPECT_EQ(record->Load(), 0);
        EXPECT_EQ(record->Path, "/own/");
        EXPECT_FALSE(record->IsCommon);

        // Per user, the user's own value is still written.
        record->Path = "/moved/";
        EXPECT_EQ(record->Save(), 0);
        auto again = MakeRecord();
        EXPECT_EQ(again->ReadRegistry(), 0);
        EXPECT_EQ(again->Path, "/moved/");

        auto fresh = MakeRecord();
        c.Clear();
        EXPECT_EQ(fresh->Load(), 0);
        EXPECT_EQ(fresh->Path, "/moved/");
    }
}

TEST_F(FolderOptionsTest, SharedRowIsNotRewrittenAfterAFallBack)
{
    PutRow(true, "/shared/");
    PutOwnPath("/own/");
    auto record = MakeRecord();
    ASSERT_EQ(record->Load(), 0);
    const QByteArray row = RowText();
    ASSERT_EQ(record->FallBackToOwnPath(), 0);
    EXPECT_EQ(record->Path, "/own/");
    record->Path = "/own2/";
    EXPECT_EQ(record->Save(), 0);
    EXPECT_EQ(RowText(), row);
}

TEST_F(FolderOptionsTest, FailedOwnValueWriteKeepsTheOldValue)
{
    PutOwnPath("/old/");
    auto record = MakeRecord();
    record->Path = "/a-much-longer-new-path/";
    M.Failing.FailWrites = true;
    EXPECT_EQ(record->Save(), tvNotesFolderOptions::Damaged);
    M.Failing.FailWrites = false;
    auto reader = MakeRecord();
    EXPECT_EQ(reader->ReadRegistry(), 0);
    EXPECT_EQ(reader->Path, "/old/");
    EXPECT_FALSE(record->DatabaseOpen);
    EXPECT_EQ(record->Save(), 0);
}

TEST_F(FolderOptionsTest, OlderFileIsTakenOverOnceAndNeverReplacesARow)
{
    MakeRecordFolder();
    const QByteArray old = Hex("0300000041424300");
    ASSERT_TRUE(FolderTestMachine::WriteAll(M.OldFilePath(), Hex("03000000414243")));
    PutOwnPath("/own/");
    auto record = MakeRecord();
    EXPECT_EQ(record->Load(), 0);
    EXPECT_EQ(record->Path, "/own/");
    EXPECT_FALSE(QFile::exists(M.OldFilePath()));
    EXPECT_TRUE(QFile::exists(M.OldFilePath() + ".oldformat"));
    EXPECT_FALSE(RowText().isEmpty());
    EXPECT_EQ(record->MigrateOldFile(), tvNotesFolderOptions::NothingRecorded);

    // With a shared row in place, a late older file changes nothing in it.
    QFile::remove(M.OldFilePath() + ".oldformat");
    PutRow(true, "/shared/");
    const QByteArray row = RowText();
    ASSERT_TRUE(FolderTestMachine::WriteAll(M.OldFilePath(), Hex("00000000")));
    auto second = MakeRecord();
    EXPECT_EQ(second->Load(), 0);
    EXPECT_EQ(second->Path, "/shared/");
    EXPECT_EQ(RowText(), row);

    // A taken name: the older file goes and the start goes on without it.
    ASSERT_TRUE(FolderTestMachine::WriteAll(M.OldFilePath(), Hex("00000000")));
    auto third = MakeRecord();
    EXPECT_EQ(third->Load(), 0);
    EXPECT_FALSE(QFile::exists(M.OldFilePath()));

    // An older file that does not hold one sized blob.
    QFile::remove(M.OldFilePath() + ".oldformat");
    ASSERT_TRUE(FolderTestMachine::WriteAll(M.OldFilePath(), Hex("FFFFFF7F00")));
    EXPECT_EQ(MakeRecord()->Load(), -2);
    EXPECT_EQ(RowText(), row);
}

TEST_F(FolderOptionsTest, DatabaseStepsRefuseWrongStates)
{
    auto record = MakeRecord();
    EXPECT_EQ(record->ReadDatabase(), -10);
    EXPECT_EQ(record->WriteDatabase(), -10);
    EXPECT_EQ(record->CloseDatabase(), -10);
    ASSERT_EQ(record->OpenDatabase(), 0);
    EXPECT_EQ(record->OpenDatabase(), -10);
    EXPECT_EQ(record->ReadDatabase(), -4);
    EXPECT_EQ(record->CloseDatabase(), 0);
    // Created for the group, never for everybody.
    EXPECT_EQ(FileSecurity::Inspect(M.DatabasePath()).Mode & 0007u, 0u);
}
