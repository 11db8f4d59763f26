#include "Unit1.h"

#include "HotKeyService.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "SystemFolders.h"
#include "tvNotesMainClasses.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

constexpr int32_t CtrlF10 = 0x790002, ShiftF11 = 0x7A0004, CtrlF11 = 0x7A0002, F10 = 0x790000, CtrlShiftV = 0x560006;

class HotKeysTest : public ::testing::Test {
protected:
    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders Scoped{&Folders};
    FakeHotKeyService Keys;
    ScopedHotKeyService ScopedKeys{&Keys};
    std::unique_ptr<TForm1> Panel;
    // Runs of each action, by its object name.
    std::map<QString, int> Runs;

    // A first run settles the data folder and counts the first start.
    void SetUp() override
    {
        tvNotesMainClasses core;
        ASSERT_FALSE(core.Vars->QuitRequested);
        UpdateRunCounter();
    }

    void TearDown() override
    {
        Panel.reset();
        Form1 = nullptr;
    }

    TForm1* Start(const std::function<void(MVARS&)>& change = {})
    {
        if (change) {
            tvNotesMainClasses core;
            EXPECT_EQ(core.Notes->Load(), 0);
            core.Vars->OpenUiState();
            core.Vars->OpenSettings();
            core.Vars->LoadSettings();
            change(*core.Vars);
            core.Vars->SaveSettings();
            core.Notes->SaveSettings();
            core.Notes->Close();
        }
        Panel = std::make_unique<TForm1>();
        Form1 = Panel.get();
        Panel->FormCreate();
        return Panel.get();
    }

    // The five commands, enabled, counting their runs.
    void Count(bool enable = true)
    {
        for (QAction* a : Actions()) {
            a->setEnabled(enable);
            QObject::connect(a, &QAction::triggered, [this, a] { ++Runs[a->objectName()]; });
        }
    }

    std::vector<QAction*> Actions() const
    {
        return {Panel->NewNote, Panel->Editor, Panel->Options, Panel->NewQNote, Panel->NewCNote};
    }

    int32_t Atom(tvHotKey MVARS::*record) const { return (Panel->Vars()->*record).Atom; }
};

TEST_F(HotKeysTest, RegisteredInOrderAndShownOnTheMenu)
{
    TForm1* panel = Start();
    using Call = FakeHotKeyService::Call;
    const std::vector<Call> order{{Atom(&MVARS::HotKeyOptions), CtrlF11},
                                  {Atom(&MVARS::HotKeyEditor), ShiftF11},
                                  {Atom(&MVARS::HotKeyNewNote), CtrlF10},
                                  {Atom(&MVARS::HotKeyQuickNote), F10},
                                  {Atom(&MVARS::HotKeyClipNote), CtrlShiftV}};
    EXPECT_EQ(Keys.Grabs, order);
    const std::pair<QAction*, const char*> shown[] = {
        {panel->Newnote1, "Ctrl+F10"},    {panel->Quicknote1, "F10"}, {panel->ClipboardNote1, "Ctrl+Shift+V"},
        {panel->EditNotes1, "Shift+F11"}, {panel->Options1, "Ctrl+F11"},
    };
    for (const auto& [item, text] : shown) {
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_EQ(item->shortcut().toString(), text);
    }
    EXPECT_EQ(panel->NewNote->shortcut().toString(), "Ctrl+F10");
}

TEST_F(HotKeysTest, ATakenKeyShowsNoShortcutAndDoesNothing)
{
    Keys.Taken = {F10};
    TForm1* panel = Start();
    Count();
    EXPECT_TRUE(panel->NewQNote->shortcut().isEmpty());
    EXPECT_TRUE(panel->Quicknote1->shortcut().isEmpty());
    EXPECT_EQ(panel->Newnote1->shortcut().toString(), "Ctrl+F10");
    EXPECT_EQ(panel->ClipboardNote1->shortcut().toString(), "Ctrl+Shift+V");
    Keys.Press(F10);
    EXPECT_TRUE(Runs.empty());
}

TEST_F(HotKeysTest, EachPressRunsItsOwnCommandWhileEnabled)
{
    TForm1* panel = Start();
    Count(false);
    const std::pair<int32_t, QAction*> presses[] = {
        {CtrlF10, panel->NewNote}, {ShiftF11, panel->Editor}, {CtrlF11, panel->Options},
        {F10, panel->NewQNote},    {CtrlShiftV, panel->NewCNote},
    };
    for (const auto& [key, action] : presses) {
        SCOPED_TRACE(action->objectName().toStdString());
        Keys.Press(key);
        EXPECT_EQ(Runs[action->objectName()], 0) << "disabled";
        action->setEnabled(true);
        Keys.Press(key);
        EXPECT_EQ(Runs[action->objectName()], 1);
    }
    int total = 0;
    for (const auto& [name, runs] : Runs) total += runs;
    EXPECT_EQ(total, 5);
}

// Editor and New Note on the same key: Editor registers first and holds it; matching by key
// in the other order ran New Note.
TEST_F(HotKeysTest, TwoRecordsOnOneKeyRunTheHolder)
{
    TForm1* panel = Start([](MVARS& v) { v.HotKeyEditor.Combination = CtrlF10; });
    Count();
    EXPECT_EQ(panel->EditNotes1->shortcut().toString(), "Ctrl+F10");
    EXPECT_TRUE(panel->Newnote1->shortcut().isEmpty());
    Keys.Press(CtrlF10);
    EXPECT_EQ(Runs["Editor"], 1);
    EXPECT_EQ(Runs["NewNote"], 0);
}

TEST_F(HotKeysTest, ReleasedInOrderAtShutDown)
{
    Start();
    const std::vector<int32_t> ids{Atom(&MVARS::HotKeyQuickNote), Atom(&MVARS::HotKeyNewNote),
                                   Atom(&MVARS::HotKeyEditor), Atom(&MVARS::HotKeyOptions),
                                   Atom(&MVARS::HotKeyClipNote)};
    Panel->FormDestroy();
    std::vector<int32_t> released;
    for (const auto& call : Keys.Ungrabs) released.push_back(call.Id);
    EXPECT_EQ(released, ids);
    for (const int32_t id : ids) EXPECT_EQ(Keys.Held(id), 0);
}

// Keys reach the commands through the grab alone; typed into the panel or its menu they would
// otherwise run twice.
TEST_F(HotKeysTest, KeysTypedIntoThePanelRunNothing)
{
    TForm1* panel = Start([](MVARS& v) { v.StartInTray = false; });
    Count();
    panel->show();
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_F10, Qt::ControlModifier}, {Qt::Key_F11, Qt::ShiftModifier}, {Qt::Key_F11, Qt::ControlModifier},
        {Qt::Key_F10, Qt::NoModifier},      {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& [key, mods] : keys) QTest::keyClick(panel, key, mods);
    panel->PopupMenu1->popup(panel->geometry().topLeft());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->PopupMenu1));
    for (const auto& [key, mods] : keys) QTest::keyClick(panel->PopupMenu1, key, mods);
    panel->PopupMenu1->close();
    EXPECT_TRUE(Runs.empty());
}

} // namespace
