#include "Unit1.h"

#include "NoteDialogFakes.h"
#include "ScreenList.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "SessionNotifier.h"
#include "SystemFolders.h"
#include "tvImageControl.h"
#include "tvNoteWindowOps.h"
#include "tvNotesMainClasses.h"
#include "tvProgramOptions.h"
#include "tvReminderContext.h"
#include "tvScheduleBlock.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int32_t Add = tvReminderContext::NIM_ADD;
constexpr int32_t Modify = tvReminderContext::NIM_MODIFY;
constexpr int32_t Delete = tvReminderContext::NIM_DELETE;

class PanelTrayTest : public ::testing::Test {
protected:
    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders Scoped{&Folders};
    FakeSessionNotifier Logind;
    ScopedSessionNotifier RedirectLogind{&Logind};
    FakeScreenList Screens = FakeScreenList::SingleMonitor(1920, 1080);
    ScopedScreenList RedirectScreens{&Screens};
    std::unique_ptr<TForm1> Panel;
    bool Host = true;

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

    // A note due at every start, so that the first tick opens its window.
    void StoreDueNote()
    {
        tvNotesMainClasses core;
        ASSERT_EQ(core.Notes->Load(), 0);
        tvOneNote note;
        note.Header = "Due";
        note.RemindLaterTicks = -1;
        note.Alarm.SetQuickCode(tvQuickAlarm::CodeEveryStartup);
        tvScheduleBlock(note.Alarm.Schedule).SetReminderOn(1);
        core.Notes->AddNewNote(note);
        core.Notes->SaveNotes();
        core.Notes->Close();
    }

    TForm1* Start()
    {
        Panel = std::make_unique<TForm1>();
        Form1 = Panel.get();
        Panel->TrayHostPresent = [this] { return Host; };
        Panel->FormCreate();
        Settle();
        return Panel.get();
    }

    void Settle()
    {
        for (int i = 0; i < 50 && (Panel->BusyCount > 0 || Panel->FirstShow); ++i) QTest::qWait(10);
        QTest::qWait(20);
    }

    QSystemTrayIcon* Icon() { return Panel->TrayIcon(); }

    void Mouse(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* image = Panel->Image1();
        QMouseEvent event(type, QPointF(image->mapFromGlobal(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(image, &event);
    }
};

TEST(TrayTip, CutTo127UnitsWithoutHalfAPair)
{
    const QString pair = QString::fromUtf16(u"\U0001F4DD"); // two units
    struct Case {
        const char* name;
        QString title;
        QString tip;
    };
    const Case cases[] = {
        {"short", "Tolvane Notes 3.69", "Tolvane Notes 3.69"},
        {"exactly 127", QString(127, 'a'), QString(127, 'a')},
        {"longer", QString(300, 'b'), QString(127, 'b')},
        {"pair across the cut", QString(126, 'c') + pair + "d", QString(126, 'c')},
        {"pair just inside", QString(125, 'e') + pair + "f", QString(125, 'e') + pair},
        {"lone surrogate", QString("x") + QChar(0xD800) + "y", "x?y"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tip = TForm1::TrayTip(c.title);
        EXPECT_EQ(tip, c.tip);
        EXPECT_LE(tip.size(), TForm1::TrayTipLength);
        EXPECT_FALSE(!tip.isEmpty() && tip.back().isHighSurrogate());
    }
}

TEST_F(PanelTrayTest, StartUpAddsTheIconWithItsTipAndShutDownRemovesIt)
{
    TForm1* panel = Start();
    ASSERT_NE(Icon(), nullptr);
    EXPECT_TRUE(Icon()->isVisible());
    EXPECT_EQ(Icon()->toolTip(), "Tolvane Notes 3.69");
    EXPECT_FALSE(Icon()->icon().isNull());
    panel->FormDestroy();
    EXPECT_FALSE(Icon()->isVisible());
    EXPECT_TRUE(Icon()->toolTip().isEmpty());
}

TEST_F(PanelTrayTest, OperationsByHostAndIcon)
{
    TForm1* panel = Start();
    EXPECT_TRUE(panel->UpdateTrayIcon(Delete));
    EXPECT_FALSE(panel->UpdateTrayIcon(Delete)) << "no icon to delete";
    EXPECT_FALSE(panel->UpdateTrayIcon(Modify)) << "the icon is in no tray";
    EXPECT_FALSE(Icon()->isVisible());
    Host = false;
    EXPECT_FALSE(panel->UpdateTrayIcon(Add)) << "no tray to hold it";
    EXPECT_FALSE(Icon()->isVisible());
    Host = true;
    EXPECT_TRUE(panel->UpdateTrayIcon(Add));
    EXPECT_TRUE(panel->UpdateTrayIcon(Modify));
    Host = false;
    EXPECT_FALSE(panel->UpdateTrayIcon(Modify)) << "the tray went with the icon";
    EXPECT_FALSE(panel->UpdateTrayIcon(7));
}

TEST_F(PanelTrayTest, EveryOperationRefusedWhileBusy)
{
    TForm1* panel = Start();
    Icon()->setToolTip("kept");
    ++panel->BusyCount;
    for (int32_t operation : {Add, Modify, Delete}) {
        SCOPED_TRACE(operation);
        EXPECT_FALSE(panel->UpdateTrayIcon(operation));
        EXPECT_TRUE(Icon()->isVisible());
        EXPECT_EQ(Icon()->toolTip(), "kept");
    }
    --panel->BusyCount;
    EXPECT_TRUE(panel->UpdateTrayIcon(Modify));
    EXPECT_EQ(Icon()->toolTip(), "Tolvane Notes 3.69");
}

TEST_F(PanelTrayTest, StartedBeforeItsTrayTheIconComesWithTheTray)
{
    Host = false;
    TForm1* panel = Start();
    EXPECT_FALSE(Icon()->isVisible());
    EXPECT_TRUE(panel->TrayLost);
    panel->Reminders->Timer1Timer();
    EXPECT_FALSE(Icon()->isVisible());
    Host = true;
    panel->Reminders->Timer1Timer();
    EXPECT_TRUE(Icon()->isVisible());
    EXPECT_EQ(Icon()->toolTip(), "Tolvane Notes 3.69");
}

TEST_F(PanelTrayTest, LeftClickSlidesOutAndIn)
{
    TForm1* panel = Start();
    const QPoint rest = panel->pos();
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        SCOPED_TRACE(reason);
        panel->WMTrayIcon(reason);
        EXPECT_FALSE(panel->PanelShown);
        EXPECT_FALSE(panel->isVisible());
        panel->WMTrayIcon(reason);
        EXPECT_TRUE(panel->PanelShown);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->pos(), rest);
    }
}

TEST_F(PanelTrayTest, LeftClickDuringASlideClearsTheStateOnly)
{
    TForm1* panel = Start();
    const QPoint rest = panel->pos();
    ++panel->BusyCount; // a slide runs
    panel->WMTrayIcon(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(panel->PanelShown);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), rest);
    --panel->BusyCount;
    panel->WMTrayIcon(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(panel->PanelShown);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), rest);
}

TEST_F(PanelTrayTest, RightClickPopsThePanelMenu)
{
    TForm1* panel = Start();
    panel->WMTrayIcon(QSystemTrayIcon::Context);
    EXPECT_TRUE(panel->PopupMenu1->isVisible());
    EXPECT_EQ(panel->ShowPanel1->text(), "Minimize To Tray");
    panel->PopupMenu1->close();
}

TEST_F(PanelTrayTest, WindowManagersMinimizeSlidesThePanelOutAndRestoreIn)
{
    TForm1* panel = Start();
    const QPoint rest = panel->pos();
    panel->setWindowState(Qt::WindowMinimized);
    QTest::qWait(20);
    EXPECT_FALSE(panel->windowState() & Qt::WindowMinimized) << "left iconified";
    EXPECT_FALSE(panel->PanelShown);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->y(), 1080 + 10);
    // The window manager brings it back before the minimize was handled.
    panel->setWindowState(Qt::WindowMinimized);
    panel->setWindowState(Qt::WindowNoState);
    QTest::qWait(20);
    EXPECT_TRUE(panel->PanelShown);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), rest);
}

TEST_F(PanelTrayTest, LockAndUnlockGiveShownWindowsFullOpacityAndResumeRunsATick)
{
    StoreDueNote();
    TForm1* panel = Start();
    ASSERT_EQ(panel->Reminders->NoteWindows->size(), 1u);
    tvNoteWindowOps* window = (*panel->Reminders->NoteWindows)[0]->Window.get();
    for (SessionNotifier::Event event : {SessionNotifier::SessionLock, SessionNotifier::SessionUnlock}) {
        SCOPED_TRACE(event);
        window->Alpha = 90;
        window->Opaque = false;
        window->Faded = true;
        (*panel->Reminders->NoteWindows)[0]->IdleTicks = 3;
        Logind.Send(event);
        EXPECT_EQ(window->Alpha, float(panel->Vars()->AlphaMax));
        EXPECT_TRUE(window->Opaque);
        EXPECT_FALSE(window->Faded);
        EXPECT_EQ((*panel->Reminders->NoteWindows)[0]->IdleTicks, 0);
    }
    const int32_t ticks = panel->TickCount;
    Logind.Send(SessionNotifier::SessionResume);
    EXPECT_EQ(panel->TickCount, ticks + 1);
}

TEST_F(PanelTrayTest, ScreenChangesFitTheNoteDialogPreviews)
{
    TForm1* panel = Start();
    NoteDialogFakes::FakeNoteDialog dialog(tvOneNote{});
    ASSERT_EQ(panel->AddNoteDialog(&dialog), 0);
    Screens.SetMonitors({{0, QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1000), true}});
    ASSERT_EQ(dialog.Ratios.size(), 1u);
    EXPECT_DOUBLE_EQ(dialog.Ratios[0], 1280 / (1024 + 0.1));
    Screens.AddMonitor(QRect(1280, 0, 800, 600), QRect(1280, 0, 800, 600), false);
    EXPECT_EQ(dialog.Ratios.size(), 2u);
    panel->RemoveNoteDialog(&dialog);
}

TEST_F(PanelTrayTest, DragMovesThePanelAndStoresItsPlace)
{
    TForm1* panel = Start();
    const QPoint rest = panel->pos();
    const QPoint grip = rest + QPoint(100, 8);
    Mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, grip + QPoint(-50, -20), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, grip + QPoint(-300, -200), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(panel->pos(), rest + QPoint(-300, -200)) << "follows the mouse";
    Mouse(QEvent::MouseButtonRelease, grip + QPoint(-300, -200), Qt::LeftButton, Qt::NoButton);
    const QPoint moved = rest + QPoint(-300, -200);
    MVARS* vars = panel->Vars();
    EXPECT_EQ(QPoint(vars->PanelX, vars->PanelY), moved);
    int32_t x = 0, y = 0;
    EXPECT_EQ(vars->Settings->GetInt32("P_X", x), 0);
    EXPECT_EQ(vars->Settings->GetInt32("P_Y", y), 0);
    EXPECT_EQ(QPoint(x, y), moved) << "saved";
    EXPECT_FALSE(vars->Settings->NeedsSave());
    // Moves after the release leave the panel alone; slides start from the new place.
    Mouse(QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(panel->pos(), moved);
    panel->pMinimize->trigger();
    panel->pRestore->trigger();
    EXPECT_EQ(panel->pos(), moved);
}

TEST_F(PanelTrayTest, DragByAnyButtonEndsWhenItsReleaseWentElsewhere)
{
    TForm1* panel = Start();
    const QPoint grip = panel->pos() + QPoint(60, 10);
    Mouse(QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseMove, grip + QPoint(-40, -30), Qt::NoButton, Qt::RightButton);
    const QPoint moved = panel->pos();
    EXPECT_NE(moved, grip - QPoint(60, 10));
    // A menu took the release: the next plain move ends the drag where it was.
    Mouse(QEvent::MouseMove, grip + QPoint(-400, -300), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(panel->pos(), moved);
    EXPECT_EQ(QPoint(panel->Vars()->PanelX, panel->Vars()->PanelY), moved);
}

} // namespace
