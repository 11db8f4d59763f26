#include "Unit1.h"
#include "HotKeyService.h"
#include "MVARS.h"
#include "ScreenList.h"
#include "SelLang.h"
#include "SystemFolders.h"
#include "tvNotesMainClasses.h"
#include "tvOptionsDialog.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

namespace {

// An options dialog that only keeps the panel's side of its life.
class FakeOptions : public tvOptionsWindow {
public:
    explicit FakeOptions(std::vector<std::string>& log) : Log(log) {}
    void ApplyLanguage() override {}
    QWidget* Widget() override { return &Window; }
    void SelectPage(int32_t page) override { Page = page; }
    void ShowModeless() override
    {
        Log.push_back("show");
        if (Form1) Form1->ReleaseHotKeysForOptions();
        if (DuringShow) DuringShow();
    }
    void PageControl1Change() override { Log.push_back("page change"); }
    bool NoteDialogOpen() const override { return NoteDialogShown; }
    bool NoteDialogShown = false;
    void CloseWindow() override
    {
        Log.push_back("close");
        if (Form1) {
            Form1->RegisterHotKeys();
            Form1->SetOptionsCommandsEnabled(true);
            Form1->OptionsFormClosed(this);
        }
    }
    QWidget Window;
    int32_t Page = -1;
    std::function<void()> DuringShow;
    std::vector<std::string>& Log;
};

class FakeOptionsFactory : public tvOptionsDialogFactory {
public:
    tvOptionsWindow* CreateOptionsDialog() override
    {
        Made.push_back(std::make_unique<FakeOptions>(Log));
        Made.back()->DuringShow = DuringShow;
        return Made.back().get();
    }
    std::vector<std::unique_ptr<FakeOptions>> Made;
    std::vector<std::string> Log;
    std::function<void()> DuringShow;
};

class PanelOptionsTest : public ::testing::Test {
protected:
    FakeScreenList Screens = FakeScreenList::SingleMonitor(1920, 1080, 40);
    ScopedScreenList RedirectScreens{&Screens};
    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders Scoped{&Folders};
    FakeHotKeyService Keys;
    ScopedHotKeyService KeysScope{&Keys};
    FakeOptionsFactory Factory;
    std::unique_ptr<TForm1> Panel;

    void SetUp() override
    {
        {
            tvNotesMainClasses core;
            ASSERT_FALSE(core.Vars->QuitRequested);
        }
        UpdateRunCounter();
        OptionsDialogFactory = &Factory;
        Panel = std::make_unique<TForm1>();
        Form1 = Panel.get();
        Panel->FormCreate();
        Panel->Timer1->stop();
        Panel->Vars()->AskBeforeClose = false;
    }
    void TearDown() override
    {
        Panel.reset();
        Form1 = nullptr;
        OptionsDialogFactory = nullptr;
    }
};

TEST_F(PanelOptionsTest, OptionsKeyDuringTheShowMakesNoSecondDialog)
{
    Panel->Vars()->OptionsLastTab = 2;
    // The Options key pressed while the show asks its question.
    Factory.DuringShow = [this] { Panel->Options->trigger(); };
    Panel->SpeedButton10->click();
    ASSERT_EQ(Factory.Made.size(), 1u);
    EXPECT_EQ(Factory.Made[0]->Page, 2);
    EXPECT_EQ(Panel->OptionsForm(), Factory.Made[0].get());
    EXPECT_FALSE(Panel->Options->isEnabled());
    EXPECT_FALSE(Panel->About->isEnabled());
    Panel->About->trigger();
    EXPECT_EQ(Factory.Made.size(), 1u);
    Factory.Made[0]->CloseWindow();
    EXPECT_EQ(Panel->OptionsForm(), nullptr);
    EXPECT_TRUE(Panel->Options->isEnabled());

    Factory.DuringShow = nullptr;
    Panel->SpeedButton11->click();
    ASSERT_EQ(Factory.Made.size(), 2u);
    EXPECT_EQ(Factory.Made[1]->Page, tvOptionsWindow::PageAbout);
    EXPECT_EQ(Factory.Log.back(), "page change");
}

TEST_F(PanelOptionsTest, ShutDownClosesTheDialogBeforeTheKeysAreReleased)
{
    MVARS* vars = Panel->Vars();
    const int32_t atom = vars->HotKeyOptions.Atom;
    Panel->OptionsExecute();
    EXPECT_EQ(Keys.Held(atom), 0);
    Panel->FormDestroy();
    EXPECT_EQ(Factory.Log.back(), "close");
    EXPECT_EQ(Panel->OptionsForm(), nullptr);
    // Its close registered the keys again; the shut-down then released every one.
    ASSERT_FALSE(Keys.Grabs.empty());
    EXPECT_EQ(Keys.Held(atom), 0);
    EXPECT_FALSE(Keys.Ungrabs.empty());
    EXPECT_EQ(Keys.Ungrabs.back().Id != 0, true);
}

TEST_F(PanelOptionsTest, NotesFolderWaitsForTheDefaultNoteDialog)
{
    Panel->OptionsExecute();
    ASSERT_EQ(Factory.Made.size(), 1u);
    emit Panel->PopupMenu1->aboutToShow();
    EXPECT_TRUE(Panel->NotesFolder1->isEnabled());
    Factory.Made[0]->NoteDialogShown = true;
    emit Panel->PopupMenu1->aboutToShow();
    EXPECT_FALSE(Panel->NotesFolder1->isEnabled());
}

} // namespace
