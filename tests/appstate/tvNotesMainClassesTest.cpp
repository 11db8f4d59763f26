#include "tvNotesMainClasses.h"

#include "CppSQLite3.h"
#include "FileSecurity.h"
#include "FolderTestSupport.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "StandInPanel.h"
#include "tvNotesFolderOptions.h"
#include "tvProgramOptions.h"
#include "tvTVMessageDlg.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Ok = tvTVMessageDlg::IdOk;
constexpr int32_t Cancel = tvTVMessageDlg::IdCancel;
const QString Key = QStringLiteral("Software\\Tolvane Soft\\Tolvane Notes");

class MainClassesTest : public ::testing::Test {
protected:
    QString Standard() const { return M.Folders.DocumentsFolder() + "/TV Tolvane Notes/"; }

    // The record as an earlier run or another user left it.
    void Record(bool common, const QString& path)
    {
        tvNotesFolderOptions writer(&M.Registry, nullptr, &M.Misc, path, "notes.lst", "notes.pal");
        writer.IsCommon = common;
        ASSERT_EQ(writer.OpenDatabase(), 0);
        ASSERT_EQ(writer.WriteDatabase(), 0);
        ASSERT_EQ(writer.CloseDatabase(), 0);
    }
    QByteArray Row() { return FolderTestMachine::ReadAll(M.DatabasePath()); }
    QString OwnPath()
    {
        tvNotesFolderOptions reader(&M.Registry, nullptr, &M.Misc, QString(), "notes.lst", "notes.pal");
        return reader.ReadRegistry() == 0 ? reader.Path : QStringLiteral("<none>");
    }

    // Builds the core with these answers queued for its warnings; what was left unasked stays.
    std::unique_ptr<tvNotesMainClasses> Build(std::initializer_list<int32_t> answers)
    {
        return std::make_unique<tvNotesMainClasses>([&](MVARS& vars) {
            for (int32_t a : answers) vars.MessageDlg->QueueNextAnswer(a);
            // An answer held back shows whether the start asked more than expected.
            vars.MessageDlg->QueueNextAnswer(Cancel);
            Spare = &vars;
        });
    }
    size_t Asked(size_t queued) const { return queued + 1 - Spare->MessageDlg->QueuedAnswers(); }

    FolderTestMachine M;
    StandInPanel Panel;
    MVARS* Spare = nullptr;
};

} // namespace

TEST_F(MainClassesTest, BuildsInOrderAndFirstStartUsesTheStandardFolderWithoutAsking)
{
    bool linked = false, textsLoaded = false, folderUnset = false;
    auto core = std::make_unique<tvNotesMainClasses>([&](MVARS& vars) {
        linked = vars.Language && vars.Language->Vars == &vars;
        textsLoaded = !vars.Language->Captions.isEmpty();
        folderUnset = vars.DataFolder.isEmpty() && !vars.UiState;
        vars.MessageDlg->QueueNextAnswer(Cancel);
        Spare = &vars;
    });
    EXPECT_TRUE(linked);
    EXPECT_TRUE(textsLoaded);
    EXPECT_TRUE(folderUnset);
    EXPECT_EQ(Asked(0), 0u);
    MVARS& vars = *core->Vars;
    EXPECT_FALSE(vars.QuitRequested);
    EXPECT_EQ(vars.DataFolder, Standard());
    EXPECT_EQ(vars.NotesDbPath, Standard() + "notes.db");
    EXPECT_EQ(vars.NotesLstPath, Standard() + "notes.lst");
    EXPECT_EQ(vars.SkinsFolder, Standard() + "Skins/Main/");
    EXPECT_EQ(vars.SettingsCfgPath, Standard() + "settings.cfg");
    EXPECT_TRUE(vars.SysLinkPath.startsWith(vars.ProgramFolder));
    EXPECT_TRUE(QFileInfo(vars.SkinsFolder).isDir());
    EXPECT_TRUE(vars.UiState && vars.Settings);
    ASSERT_NE(core->Notes, nullptr);
    EXPECT_EQ(OwnPath(), Standard());
    EXPECT_FALSE(Row().isEmpty());
}

TEST_F(MainClassesTest, StopsWithoutDefaultsOrNotes)
{
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::initializer_list<int32_t> Answers;
        size_t Warnings;
    };
    const QString file = M.Root() + "/a-file";
    const QString startedIn = QDir::currentPath();
    const Case cases[] = {
        {"damaged record declined", [&] {
             QDir().mkpath(M.RecordFolder());
             FolderTestMachine::WriteAll(M.DatabasePath(), QByteArray(600, 'x'));
         }, {Cancel}, 1},
        // The data folder and the skins folder below it are named one after the other.
        {"recorded folder is a file", [&] {
             FolderTestMachine::WriteAll(file, "x");
             Record(false, file + "/");
             tvNotesFolderOptions own(&M.Registry, nullptr, &M.Misc, file + "/", "notes.lst", "notes.pal");
             own.WriteRegistry();
         }, {Ok, Ok}, 2},
        // Nothing is made relative to where the program was started.
        {"recorded path is empty", [&] {
             Record(false, QString());
             tvNotesFolderOptions own(&M.Registry, nullptr, &M.Misc, QString(), "notes.lst", "notes.pal");
             own.WriteRegistry();
             QDir::setCurrent(M.Root());
         }, {Ok, Ok}, 2},
        // Modes do not hold root back.
        {"recorded folder not writable", FileSecurity::CurrentUser() == 0 ? std::function<void()>() : std::function<void()>([&] {
             const QString locked = M.Root() + "/locked/";
             QDir().mkpath(locked);
             FileSecurity::SetMode(locked, 0500);
             Record(false, locked);
             tvNotesFolderOptions own(&M.Registry, nullptr, &M.Misc, locked, "notes.lst", "notes.pal");
             own.WriteRegistry();
         }), {Ok, Ok}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Prepare) continue;
        QDir(M.RecordFolder()).removeRecursively();
        c.Prepare();
        const QByteArray rowBefore = Row();
        const QString ownBefore = OwnPath();
        {
            auto core = Build(c.Answers);
            EXPECT_TRUE(core->Vars->QuitRequested);
            EXPECT_EQ(core->Notes, nullptr);
            EXPECT_EQ(Asked(c.Answers.size()), c.Warnings);
            EXPECT_FALSE(QFileInfo::exists(Standard()));
        }
        // A stopped start writes nothing back.
        EXPECT_EQ(Row(), rowBefore);
        EXPECT_EQ(OwnPath(), ownBefore);
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("Skins")));
    }
    QDir::setCurrent(startedIn);
}

TEST_F(MainClassesTest, DamagedRecordAcceptedRecordsTheStandardFolderPerUser)
{
    QDir().mkpath(M.RecordFolder());
    CppSQLite3DB db;
    db.Open(M.DatabasePath().toUtf8().constData());
    db.Execute("CREATE TABLE IF NOT EXISTS [ProgramSettings] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
               "[UID] INTEGER NULL,[DATA] BLOB NULL);");
    db.Execute("INSERT INTO [ProgramSettings] VALUES (1, 1, 'A\x01\x05');");
    db.Close();
    auto core = Build({Ok});
    EXPECT_EQ(Asked(1), 1u);
    EXPECT_FALSE(core->Vars->QuitRequested);
    EXPECT_EQ(core->Vars->DataFolder, Standard());
    tvNotesFolderOptions reader(&M.Registry, nullptr, &M.Misc, QString(), "notes.lst", "notes.pal");
    EXPECT_EQ(reader.Load(), 0);
    EXPECT_FALSE(reader.IsCommon);
    EXPECT_EQ(reader.Path, Standard());
}

TEST_F(MainClassesTest, SharedFolderOnlyWhenOnlyTheGroupCanChangeIt)
{
    const QString shared = M.Root() + "/shared/";
    ASSERT_TRUE(FileSecurity::MakeFolders(shared, FileSecurity::GroupFolderMode));
    // As the installer makes it: the machine-wide folder belongs to the group the test runs in.
    ASSERT_TRUE(FileSecurity::SetMode(M.Folders.CommonDataFolder(), FileSecurity::GroupFolderMode));
    Record(true, shared);
    {
        auto core = Build({});
        EXPECT_EQ(Asked(0), 0u);
        EXPECT_EQ(core->Vars->DataFolder, shared);
        ASSERT_NE(core->Notes, nullptr);
    }

    ASSERT_TRUE(FileSecurity::SetMode(shared, 0777));
    const QByteArray row = Row();
    auto core = Build({Ok});
    EXPECT_EQ(Asked(1), 1u);
    EXPECT_TRUE(Spare->MessageDlg->QueuedAnswers() == 1);
    EXPECT_FALSE(core->Vars->QuitRequested);
    EXPECT_EQ(core->Vars->DataFolder, Standard());
    EXPECT_FALSE(core->Vars->FolderOptions->IsCommon);
    core.reset();
    EXPECT_EQ(Row(), row);
    EXPECT_EQ(OwnPath(), Standard());
}

TEST_F(MainClassesTest, WithoutADocumentsFolderTheHomeFolderHoldsTheStandardFolder)
{
    class NoDocuments : public RedirectedSystemFolders {
    public:
        using RedirectedSystemFolders::RedirectedSystemFolders;
        QString DocumentsFolder() const override { return {}; }
    } folders(M.Root());
    ScopedSystemFolders scope(&folders);
    auto core = Build({});
    EXPECT_EQ(core->Vars->DataFolder, QDir::homePath() + "/TV Tolvane Notes/");
    EXPECT_TRUE(QDir::homePath().startsWith(qEnvironmentVariable("TV_TEST_HOME")));
}
