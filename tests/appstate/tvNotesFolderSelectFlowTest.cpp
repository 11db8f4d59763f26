#include "tvNotesFolderSelect.h"

#include "FileSecurity.h"
#include "FolderTestSupport.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "StandInPanel.h"
#include "tvNotesFolderOptions.h"
#include "tvNotesMainClasses.h"
#include "tvTVMessageDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using QMB = QMessageBox;

// The wizard run over real files: the program's data folder in the redirected Documents
// folder, the new folder beside it.
class FolderWizardTest : public ::testing::Test {
protected:
    FolderWizardTest()
    {
        Core = std::make_unique<tvNotesMainClasses>();
        Vars = Core->Vars.get();
        Old = Vars->DataFolder;
        New = M.Root() + "/New/";
        NewWizard();
    }
    void NewWizard()
    {
        Wizard = std::make_unique<TFolderSelectF>(&Panel.Panel);
        Wizard->Vars = Vars;
        Wizard->Language = Core->Language.get();
    }
    QString Text(int32_t item) const { return Core->Language->Captions.at(item); }
    static void Put(const QString& folder, const QString& name, const QByteArray& bytes = "old")
    {
        QDir().mkpath(folder);
        ASSERT_TRUE(FolderTestMachine::WriteAll(folder + name, bytes));
    }
    static QStringList Files(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    void Open()
    {
        Wizard->show();
        ASSERT_EQ(Wizard->CurrentStep(), 1);
    }
    void Next() { QTest::mouseClick(Wizard->Button3, Qt::LeftButton); }
    // A fresh wizard shown, the new folder entered (made when missing) and Next pressed;
    // the step it went on to.
    int32_t ToNewFolder()
    {
        NewWizard();
        Open();
        ChooseFolder(New);
        if (!QFileInfo::exists(New)) Wizard->QueueAnswer(QMB::Yes);
        Next();
        return Wizard->CurrentStep();
    }
    void ChooseFolder(const QString& folder)
    {
        Wizard->Edit1->clear();
        QTest::keyClicks(Wizard->Edit1, folder);
    }
    QString Saved()
    {
        tvNotesFolderOptions reader(&M.Registry, nullptr, &M.Misc, QString(), "notes.lst", "notes.pal");
        reader.Load();
        return reader.Path;
    }

    FolderTestMachine M;
    StandInPanel Panel;
    std::unique_ptr<tvNotesMainClasses> Core;
    MVARS* Vars = nullptr;
    QString Old, New;
    std::unique_ptr<TFolderSelectF> Wizard;
};

} // namespace

TEST_F(FolderWizardTest, MovesCopiesOrDeletesTheOldData)
{
    struct Case {
        const char* Name;
        int32_t Choice;
        QStringList InOld, InNew;
    };
    const Case cases[] = {
        {"move", 0, {}, {"notes.db", "notes.pal"}},
        {"copy", 1, {"notes.db", "notes.pal"}, {"notes.db", "notes.pal"}},
        {"leave", 2, {"notes.db", "notes.pal"}, {}},
        {"delete", 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(New).removeRecursively();
        for (const char* n : {"notes.db", "notes.pal"}) Put(Old, n);
        Panel.CloseCalls = 0;
        const QString before = Vars->FolderOptions->Path;
        ASSERT_EQ(ToNewFolder(), 3);
        EXPECT_EQ(Wizard->Edit3->text(), Old);
        EXPECT_EQ(Wizard->Edit4->text(), New);
        Wizard->RadioGroup3->ClickItem(c.Choice);
        Wizard->QueueAnswer(QMB::Ok);
        Next();
        EXPECT_EQ(Wizard->result(), QDialog::Accepted);
        EXPECT_EQ(Panel.CloseCalls, 1);
        EXPECT_EQ(Files(New), c.InNew);
        QStringList old = Files(Old);
        EXPECT_EQ(old, c.InOld);
        EXPECT_EQ(Saved(), New);
        EXPECT_EQ(Wizard->ShownMessages.last(), Text(438) + "\n" + Text(439));
        for (const QString& n : old) QFile::remove(Old + n);
        Vars->FolderOptions->Path = before;
    }
}

TEST_F(FolderWizardTest, FilesAlreadyInTheNewFolderAreUsedRenamedOrMovedAside)
{
    Put(Old, "notes.db", "old");
    Put(New, "notes.db", "new");
    Put(New, "dnote.dat", "new");
    ASSERT_EQ(ToNewFolder(), 2);
    EXPECT_EQ(Wizard->MoveTarget, New + "_old notes/");
    EXPECT_FALSE(Wizard->Button3->isEnabled());

    // Move aside into the default target, then Back and Cancel: everything returns.
    Wizard->RadioGroup2->ClickItem(1);
    Next();
    ASSERT_EQ(Wizard->CurrentStep(), 3);
    EXPECT_EQ(Files(New + "_old notes/"), QStringList({"dnote.dat", "notes.db"}));
    QTest::mouseClick(Wizard->Button2, Qt::LeftButton);
    EXPECT_EQ(Wizard->CurrentStep(), 1);
    QTest::mouseClick(Wizard->Button4, Qt::LeftButton);
    EXPECT_EQ(Wizard->result(), QDialog::Rejected);
    EXPECT_EQ(Files(New), QStringList({"dnote.dat", "notes.db"}));
    EXPECT_EQ(FolderTestMachine::ReadAll(New + "notes.db"), "new");
    EXPECT_EQ(Files(Old), QStringList({"notes.db"}));
    EXPECT_EQ(Saved(), Old);

    // Renamed to ".old", then the old data moves in.
    ASSERT_EQ(ToNewFolder(), 2);
    Wizard->RadioGroup2->ClickItem(2);
    Next();
    ASSERT_EQ(Wizard->CurrentStep(), 3);
    Wizard->RadioGroup3->ClickItem(0);
    Next();
    EXPECT_EQ(Wizard->result(), QDialog::Accepted);
    EXPECT_EQ(Files(New), QStringList({"dnote.dat.old", "notes.db", "notes.db.old"}));
    EXPECT_EQ(FolderTestMachine::ReadAll(New + "notes.db"), "old");
}

TEST_F(FolderWizardTest, UsingTheFilesThereFinishesAndLeavesBothFolders)
{
    Put(Old, "notes.db", "old");
    Put(New, "notes.db", "new");
    ASSERT_EQ(ToNewFolder(), 2);
    Wizard->RadioGroup2->ClickItem(0);
    Next();
    EXPECT_EQ(Wizard->result(), QDialog::Accepted);
    EXPECT_EQ(FolderTestMachine::ReadAll(Old + "notes.db"), "old");
    EXPECT_EQ(FolderTestMachine::ReadAll(New + "notes.db"), "new");
    EXPECT_EQ(Saved(), New);
}

TEST_F(FolderWizardTest, MoveFailingHalfWayPutsBackOnlyWhatItMoved)
{
    for (const char* n : {"notes.pal", "notes.lst", "notes.db"}) Put(Old, n);
    // Already in the new folder: a file of its own and a dangling link that blocks one move.
    Put(New, "syslink.dat", "new");
    ASSERT_TRUE(QFile::link(M.Root() + "/nowhere", New + "notes.lst"));
    ASSERT_EQ(ToNewFolder(), 3);
    Wizard->RadioGroup3->ClickItem(0);
    Next();
    EXPECT_EQ(Wizard->CurrentStep(), 3);
    EXPECT_EQ(Wizard->ShownMessages.last(), Text(457));
    EXPECT_EQ(Files(Old), QStringList({"notes.db", "notes.lst", "notes.pal"}));
    EXPECT_EQ(Files(New), QStringList({"notes.lst", "syslink.dat"}));
    EXPECT_EQ(Saved(), Old);
}

TEST_F(FolderWizardTest, FailedSaveKeepsTheOldPathAndMode)
{
    Put(Old, "notes.db");
    FailingRegistryStore failing(&M.Store);
    tvTVRegistry registry(false, &failing);
    Vars->FolderOptions->Registry = &registry;
    ASSERT_EQ(ToNewFolder(), 3);
    Wizard->RadioGroup3->ClickItem(0);
    failing.FailWrites = true;
    Next();
    EXPECT_EQ(Wizard->ShownMessages.last(), Text(437));
    EXPECT_EQ(Vars->FolderOptions->Path, Old);
    EXPECT_FALSE(Vars->FolderOptions->IsCommon);
    EXPECT_EQ(Wizard->CurrentStep(), 3);
    // Cancel now brings the moved data home again.
    QTest::mouseClick(Wizard->Button4, Qt::LeftButton);
    EXPECT_EQ(Files(Old), QStringList({"notes.db"}));
    EXPECT_TRUE(Files(New).isEmpty());
    Vars->FolderOptions->Registry = Vars->Registry.get();
}

TEST_F(FolderWizardTest, StepOneRefusals)
{
    const int32_t before = Vars->OpenDialogCount;
    Open();
    EXPECT_EQ(Vars->OpenDialogCount, before + 1);
    // The current folder again, the same mode.
    Next();
    EXPECT_EQ(Wizard->ShownMessages.last(), Text(433));
    // A folder that does not exist, creation declined.
    ChooseFolder(New);
    Wizard->QueueAnswer(QMB::No);
    Next();
    EXPECT_EQ(Wizard->ShownMessages.last(), Text(441));
    EXPECT_EQ(Wizard->CurrentStep(), 1);
    EXPECT_TRUE(Wizard->Edit1->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(New));
    // A relative folder is refused before anything is made.
    const QString startedIn = QDir::currentPath();
    QDir::setCurrent(M.Root());
    ChooseFolder("relative/");
    Next();
    QDir::setCurrent(startedIn);
    EXPECT_EQ(Wizard->ShownMessages.last(), Text(442));
    EXPECT_EQ(Wizard->CurrentStep(), 1);
    EXPECT_TRUE(Wizard->Edit1->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(M.Root() + "/relative"));
    // Back from step 3 starts over, without counting the wizard again.
    for (int i = 0; i < 2; ++i) {
        ChooseFolder(New);
        if (!QFileInfo::exists(New)) Wizard->QueueAnswer(QMB::Yes);
        Next();
        ASSERT_EQ(Wizard->CurrentStep(), 3);
        QTest::mouseClick(Wizard->Button2, Qt::LeftButton);
        EXPECT_EQ(Wizard->CurrentStep(), 1);
        EXPECT_EQ(Wizard->NewFolder, Old);
        EXPECT_FALSE(Wizard->Button2->isEnabled());
    }
    EXPECT_EQ(Vars->OpenDialogCount, before + 1);
}

TEST_F(FolderWizardTest, SharedModeNeedsAFolderOnlyTheGroupCanChange)
{
    ASSERT_TRUE(FileSecurity::SetMode(M.Folders.CommonDataFolder(), FileSecurity::GroupFolderMode));
    ASSERT_TRUE(QDir().mkpath(New));
    ASSERT_TRUE(FileSecurity::SetMode(New, 0777));
    Open();
    Wizard->RadioGroup1->ClickItem(1);
    ChooseFolder(New);
    Next();
    EXPECT_EQ(Wizard->CurrentStep(), 1);
    EXPECT_TRUE(Wizard->ShownMessages.last().contains("cannot be shared"));

    ASSERT_TRUE(FileSecurity::SetMode(New, FileSecurity::GroupFolderMode));
    Next();
    ASSERT_EQ(Wizard->CurrentStep(), 3);
    Wizard->RadioGroup3->ClickItem(2);
    Next();
    EXPECT_EQ(Wizard->result(), QDialog::Accepted);
    tvNotesFolderOptions reader(&M.Registry, nullptr, &M.Misc, QString(), "notes.lst", "notes.pal");
    EXPECT_EQ(reader.Load(), 0);
    EXPECT_TRUE(reader.IsCommon);
    EXPECT_EQ(reader.Path, New);
}

TEST_F(FolderWizardTest, ModeOnlyChangeAsksSavesAndClosesWithoutTouchingFiles)
{
    Put(Old, "notes.db");
    ASSERT_TRUE(FileSecurity::SetMode(M.Folders.CommonDataFolder(), FileSecurity::GroupFolderMode));
    ASSERT_TRUE(FileSecurity::SetMode(Old, FileSecurity::GroupFolderMode));
    Open();
    Wizard->RadioGroup1->ClickItem(1);
    Wizard->QueueAnswer(QMB::Yes);
    Wizard->QueueAnswer(QMB::Ok);
    Next();
    EXPECT_EQ(Wizard->result(), QDialog::Accepted);
    EXPECT_EQ(Panel.CloseCalls, 1);
    EXPECT_TRUE(Wizard->ShownMessages.first().startsWith(Text(434) + "\n\"" + Old + "\" " + Text(435)));
    EXPECT_TRUE(Vars->FolderOptions->IsCommon);
    EXPECT_EQ(Files(Old), QStringList({"notes.db"}));
}
