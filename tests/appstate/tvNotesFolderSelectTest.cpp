#include "tvNotesFolderSelect.h"

#include "FolderTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QStringList DataFiles = {"notes.pal", "notes.lst", "dnote.dat", "syslink.dat", "settings.cfg",
                               "notes.cfg", "notes.lst.bak", "(1) notes.pal", "notes.db"};

class FileEngineTest : public ::testing::Test {
protected:
    QString Folder(const QString& name)
    {
        const QString path = M.Root() + "/" + name + "/";
        QDir().mkpath(path);
        return path;
    }
    static void Put(const QString& folder, const QString& name, const QByteArray& bytes = "data")
    {
        ASSERT_TRUE(FolderTestMachine::WriteAll(folder + name, bytes + name.toUtf8()));
    }
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    std::unique_ptr<tvDataFileList> List()
    {
        std::unique_ptr<tvDataFileList> list;
        EXPECT_EQ(Wizard.BuildDataFileList(list), 0);
        return list;
    }

    FolderTestMachine M;
    TFolderSelectF Wizard;
};

} // namespace

TEST_F(FileEngineTest, NineDataFilesInTheirOrder)
{
    std::unique_ptr<tvDataFileList> list = List();
    ASSERT_EQ(int(list->size()), TFolderSelectF::DataFileCount);
    QStringList names;
    for (const tvCheckFiles& entry : *list) names << entry.FileName;
    EXPECT_EQ(names, DataFiles);
    EXPECT_EQ(Wizard.BuildDataFileList(list), -2);
    EXPECT_EQ(Wizard.FreeDataFileList(list), 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(FileEngineTest, TemporaryNamesSkipAnythingThereAndTheTestLeavesNothing)
{
    const QString folder = Folder("t");
    QString name;
    EXPECT_EQ(Wizard.MakeTempFileName(M.Root() + "/missing/", name), -2);
    Put(folder, "temp0000.tmp");
    // A dangling link takes its name: the access test never writes through one.
    ASSERT_TRUE(QFile::link(M.Root() + "/elsewhere", folder + "temp0001.tmp"));
    ASSERT_EQ(Wizard.MakeTempFileName(folder, name), 0);
    EXPECT_EQ(name, folder + "temp0002.tmp");

    int32_t bits = -1;
    EXPECT_EQ(Wizard.TestFolderAccess(folder, bits), 0);
    EXPECT_EQ(bits, 0);
    EXPECT_EQ(Entries(folder), QStringList({"temp0000.tmp", "temp0001.tmp"}));
    EXPECT_FALSE(QFileInfo::exists(M.Root() + "/elsewhere"));
    EXPECT_EQ(Wizard.TestFolderAccess(folder + "temp0000.tmp/", bits), -2);
}

TEST_F(FileEngineTest, FilesInBothFolders)
{
    struct Case {
        const char* Name;
        QStringList InA, InB;
        int32_t Result;
    };
    const Case cases[] = {
        {"none anywhere", {}, {}, 0},
        {"only in the new folder", {}, {"notes.db"}, 0},
        {"one in both", {"notes.db", "notes.pal"}, {"notes.db"}, 1},
        {"all in both", DataFiles, DataFiles, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(M.Root() + "/a").removeRecursively();
        QDir(M.Root() + "/b").removeRecursively();
        const QString a = Folder("a"), b = Folder("b");
        for (const QString& n : c.InA) Put(a, n);
        for (const QString& n : c.InB) Put(b, n);
        std::unique_ptr<tvDataFileList> list = List();
        EXPECT_EQ(Wizard.CheckFilesInBothFolders(a, b, list.get()), c.Result);
        int32_t marked = 0;
        for (const tvCheckFiles& e : *list) marked += e.InBothFolders;
        EXPECT_EQ(marked == 0, c.Result == 0);
    }
    EXPECT_EQ(Wizard.CheckFilesInBothFolders(M.Root(), M.Root(), nullptr), -2);
}

TEST_F(FileEngineTest, MoveAndCopyNeverReplaceAFile)
{
    const QString source = Folder("s"), target = Folder("d");
    Put(source, "notes.db", "new");
    Put(target, "notes.pal", "kept");
    Put(source, "notes.pal", "new");
    struct Case {
        const char* Name;
        QString Source, File, Target;
        int32_t Code;
    };
    const Case cases[] = {
        {"source folder missing", M.Root() + "/none/", "notes.db", target, -2},
        {"target folder missing", source, "notes.db", M.Root() + "/none/", -4},
        {"file missing", source, "dnote.dat", target, -3},
        {"target file there", source, "notes.pal", target, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Wizard.MoveDataFile(c.Source, c.File, c.Target), c.Code);
        EXPECT_EQ(Wizard.CopyDataFile(c.Source, c.File, c.Target), c.Code);
    }
    EXPECT_EQ(FolderTestMachine::ReadAll(target + "notes.pal"), "keptnotes.pal");
    EXPECT_EQ(Wizard.CopyDataFile(source, "notes.db", target), 0);
    EXPECT_TRUE(QFile::exists(source + "notes.db"));
    EXPECT_EQ(Wizard.CopyDataFile(source, "notes.db", target), -5);
    QFile::remove(target + "notes.db");
    EXPECT_EQ(Wizard.MoveDataFile(source, "notes.db", target), 0);
    EXPECT_FALSE(QFile::exists(source + "notes.db"));
    EXPECT_EQ(FolderTestMachine::ReadAll(target + "notes.db"), "newnotes.db");
}

TEST_F(FileEngineTest, RenameToOldFindsAFreeName)
{
    const QString folder = Folder("r");
    struct Case {
        QStringList Taken;
        const char* Expected;
    };
    const Case cases[] = {
        {{}, "notes.db.old"},
        {{"notes.db.old"}, "0000notes.db.old"},
        {{"notes.db.old", "0000notes.db.old"}, "0001notes.db.old"},
    };
    for (const Case& c : cases) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        Put(folder, "notes.db");
        for (const QString& n : c.Taken) Put(folder, n);
        QString renamed;
        EXPECT_EQ(Wizard.RenameDataFileToOld(folder, "notes.db", renamed), 0);
        EXPECT_EQ(renamed, folder + c.Expected);
        EXPECT_EQ(FolderTestMachine::ReadAll(renamed), "datanotes.db");
    }
    QString renamed;
    EXPECT_EQ(Wizard.RenameDataFileToOld(folder, "notes.db", renamed), -3);
    EXPECT_EQ(Wizard.RenameDataFileToOld(M.Root() + "/none/", "notes.db", renamed), -2);
    EXPECT_EQ(Wizard.DeleteDataFile(folder, "notes.db"), 0);
    EXPECT_EQ(Wizard.DeleteDataFile(M.Root() + "/none/", "notes.db"), -2);
}

TEST_F(FileEngineTest, ProcessCountsDoneFailedAndAbsentFiles)
{
    const QString source = Folder("p"), target = Folder("q");
    std::unique_ptr<tvDataFileList> list = List();
    EXPECT_EQ(Wizard.ProcessDataFiles(source, nullptr, foMove, target), -2);
    EXPECT_EQ(Wizard.ProcessDataFiles(source, list.get(), 4, target), -3);
    EXPECT_EQ(Wizard.ProcessDataFiles(source, list.get(), foMove, QString()), -4);
    // A folder with none of the files passes every operation.
    for (int32_t op : {foRenameToOld, foDelete, foMove, foCopy})
        EXPECT_EQ(Wizard.ProcessDataFiles(source, list.get(), op, target), 0);

    Put(source, "notes.db");
    Put(source, "notes.pal");
    Put(target, "notes.pal", "kept");
    EXPECT_EQ(Wizard.ProcessDataFiles(source, list.get(), foMove, target), 1);
    EXPECT_EQ(list->at(0).Result, -5);
    EXPECT_EQ(list->at(8).Result, 0);
    EXPECT_EQ(Entries(source), QStringList({"notes.pal"}));
    EXPECT_EQ(Wizard.ProcessDataFiles(source, list.get(), foCopy, target), 1);

    std::unique_ptr<tvDataFileList> all = List();
    for (const QString& n : DataFiles) Put(source, n);
    for (const QString& n : DataFiles) QFile::remove(target + n);
    for (const QString& n : DataFiles) Put(target, n, "kept");
    EXPECT_EQ(Wizard.ProcessDataFiles(source, all.get(), foCopy, target), 2);
    EXPECT_EQ(Wizard.ProcessDataFiles(source, all.get(), foRenameToOld, QString()), 0);
    EXPECT_EQ(all->at(8).NewPath, source + "notes.db.old");
    EXPECT_EQ(Wizard.ProcessDataFiles(source, all.get(), foDelete, QString()), 0);
    EXPECT_EQ(Entries(source).size(), DataFiles.size()); // the ".old" files stay
}

TEST_F(FileEngineTest, FoldersCompareByWhereTheyLead)
{
    const QString real = Folder("Real");
    ASSERT_TRUE(QFile::link(M.Root() + "/Real", M.Root() + "/link"));
    EXPECT_TRUE(TFolderSelectF::SameFolder(real, M.Root() + "/Real"));
    EXPECT_TRUE(TFolderSelectF::SameFolder(real, M.Root() + "/x/../Real/"));
    EXPECT_TRUE(TFolderSelectF::SameFolder(real, M.Root() + "/link/"));
    EXPECT_FALSE(TFolderSelectF::SameFolder(real, M.Root() + "/real/"));
    EXPECT_FALSE(TFolderSelectF::SameFolder(real, QString()));
}
