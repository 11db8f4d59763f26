#include "Unit1.h"
#include "VieF.h"

#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "SystemFolders.h"
#include "tvImageControl.h"
#include "tvNoteAnim.h"
#include "tvNotesMainClasses.h"
#include "tvPanelSkin.h"
#include "tvScheduleBlock.h"
#include "tvTVMessageDlg.h"
#include "CMSDNHelp.h"
#include "Launcher.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the next platform message box, remembering its text.
class MessageBoxCatcher {
public:
    MessageBoxCatcher()
    {
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Texts << box->text();
                Captions << box->windowTitle();
                box->accept();
            }
        });
        Timer.start();
    }
    QStringList Texts, Captions;

private:
    QTimer Timer;
};

QByteArray FileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class PanelTest : public ::testing::Test {
protected:
    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders Scoped{&Folders};
    std::unique_ptr<TForm1> Panel;
    QString NotesDb;
    QString DataFolder;

    // A first run of the core settles the data folder and counts the first start, so that the
    // panel under test starts as on any later day.
    void SetUp() override
    {
        tvNotesMainClasses core;
        ASSERT_FALSE(core.Vars->QuitRequested);
        NotesDb = core.Vars->NotesDbPath;
        DataFolder = core.Vars->DataFolder;
        UpdateRunCounter();
    }

    void TearDown() override
    {
        Panel.reset();
        Form1 = nullptr;
    }

    // Stores settings as a run of the program would, for the next start to read.
    void Configure(const std::function<void(MVARS&)>& change)
    {
        tvNotesMainClasses core;
        ASSERT_EQ(core.Notes->Load(), 0);
        // The defaults of the panel's place depend on its size, as the panel sets it.
        core.Vars->PanelWidth = TForm1::PanelClientWidth;
        core.Vars->PanelHeight = TForm1::PanelClientHeight;
        core.Vars->OpenUiState();
        core.Vars->OpenSettings();
        core.Vars->LoadSettings();
        change(*core.Vars);
        core.Vars->SaveSettings();
        core.Notes->SaveSettings();
        core.Notes->Close();
    }

    TForm1* Start(const std::function<void(MVARS&)>& settings = {})
    {
        if (settings) Configure(settings);
        Panel = std::make_unique<TForm1>();
        Form1 = Panel.get();
        Panel->FormCreate();
        return Panel.get();
    }

    // Lets the first show's slide run to its end.
    void Settle()
    {
        for (int i = 0; i < 50 && (Panel->BusyCount > 0 || Panel->FirstShow); ++i) QTest::qWait(10);
        QTest::qWait(20);
    }

    QByteArray AddNote(const QString& header)
    {
        tvOneNote note;
        note.Header = header;
        return Panel->Notes()->AddNewNote(note);
    }

    // A note written to the database before the start, due at every start; moved to the
    // trash when asked.
    QByteArray StoreDueNote(const QString& header, bool trashed = false)
    {
        tvNotesMainClasses core;
        EXPECT_EQ(core.Notes->Load(), 0);
        tvOneNote note;
        note.Header = header;
        note.RemindLaterTicks = -1;
        note.Alarm.SetQuickCode(tvQuickAlarm::CodeEveryStartup);
        tvScheduleBlock(note.Alarm.Schedule).SetReminderOn(1);
        const QByteArray uid = core.Notes->AddNewNote(note);
        if (trashed) EXPECT_EQ(core.Notes->MoveToTrash(uid), 0);
        core.Notes->SaveNotes();
        core.Notes->Close();
        return uid;
    }

    // `count` notes due at every start, stored in one save.
    void StoreDueNotes(int count)
    {
        tvNotesMainClasses core;
        ASSERT_EQ(core.Notes->Load(), 0);
        for (int i = 0; i < count; ++i) {
            tvOneNote note;
            note.Header = QStringLiteral("due %1").arg(i);
            note.Left = 20 + (i * 37) % 900;
            note.Top = 20 + (i * 53) % 600;
            note.Width = 160;
            note.Height = 120;
            note.RemindLaterTicks = -1;
            note.Alarm.SetQuickCode(tvQuickAlarm::CodeEveryStartup);
            tvScheduleBlock(note.Alarm.Schedule).SetReminderOn(1);
            core.Notes->AddNewNote(note);
        }
        ASSERT_EQ(core.Notes->SaveNotes(), 0);
        core.Notes->Close();
    }

    int StoredNotes()
    {
        TNote notes(nullptr, QString(), NotesDb);
        if (notes.Load() != 0) return -1;
        return notes.Count();
    }
};

TEST_F(PanelTest, FramelessToolWindowOnTopWithItsControls)
{
    TForm1* panel = Start([](MVARS& v) { v.AskBeforeClose = false; });
    EXPECT_EQ(panel->size(), QSize(TForm1::PanelClientWidth, TForm1::PanelClientHeight));
    const Qt::WindowFlags flags = panel->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "a tool window has no taskbar entry";
    EXPECT_EQ(panel->windowTitle(), "Tolvane Notes");
    struct Place {
        QToolButton* button;
        QAction* action;
        QRect geometry;
    };
    const Place places[] = {
        {panel->SpeedButton1, panel->pMinimize, {194, 3, 14, 14}}, {panel->SpeedButton2, panel->pClose, {210, 3, 14, 14}},
        {panel->SpeedButton3, panel->NewNote, {2, 19, 23, 23}},    {panel->SpeedButton4, panel->NewQNote, {25, 19, 23, 23}},
        {panel->SpeedButton5, panel->NewCNote, {48, 19, 23, 23}},  {panel->SpeedButton6, panel->Scheduled, {79, 19, 23, 23}},
        {panel->SpeedButton7, panel->ShowAll, {102, 19, 23, 23}},  {panel->SpeedButton8, panel->HideAll, {125, 19, 23, 23}},
        {panel->SpeedButton9, panel->Editor, {156, 19, 23, 23}},   {panel->SpeedButton10, panel->Options, {179, 19, 23, 23}},
        {panel->SpeedButton11, panel->About, {202, 19, 23, 23}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.button->objectName().toStdString());
        EXPECT_EQ(p.button->geometry(), p.geometry);
        EXPECT_EQ(p.button->defaultAction(), p.action);
    }
    EXPECT_EQ(panel->Image1()->geometry(), QRect(0, 0, 228, 46));
    EXPECT_EQ(panel->pClose->toolTip(), "Close");
    EXPECT_EQ(panel->NewQNote->toolTip(), "Add Quick Note");
}

TEST_F(PanelTest, PanelMenuInEnglishInOrder)
{
    TForm1* panel = Start();
    Settle();
    auto texts = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions()) out << (a->isSeparator() ? "-" : a->text());
        return out;
    };
    emit panel->PopupMenu1->aboutToShow();
    const QStringList expected{"Add New Note", "'Quick' Note", "'Clipboard' Note", "Notes", "-", "Notes Editor", "Options",
                               "Selecting the folder for notes", "-", "About...", "-", "Minimize To Tray", "Close"};
    EXPECT_EQ(texts(panel->PopupMenu1), expected);
    EXPECT_EQ(texts(panel->Action1),
              QStringList({"Show Currently Scheduled Tasks", "Show All Notes", "Hide All Visible Notes"}));
    // Every command shows its picture from the panel images of the skin.
    for (QAction* a : {panel->Newnote1, panel->Quicknote1, panel->ClipboardNote1, panel->Showscheduled1,
                       panel->ShowALLstickers1, panel->Hideallvisible1, panel->EditNotes1, panel->Options1,
                       panel->NotesFolder1, panel->About1, panel->Close1})
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    EXPECT_EQ(panel->Newnote1->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
              panel->ImageList1()->Images[0].convertToFormat(QImage::Format_ARGB32));
    // Parked, the same item offers to bring the panel back.
    panel->pMinimize->trigger();
    emit panel->PopupMenu1->aboutToShow();
    EXPECT_EQ(panel->ShowPanel1->text(), "Restore");
    // Commands of windows the program does not have yet stay disabled.
    EXPECT_FALSE(panel->Editor->isEnabled());
    for (QAction* a : {panel->Options, panel->About, panel->NewNote, panel->NewQNote, panel->NewCNote, panel->Scheduled, panel->ShowAll, panel->HideAll})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(panel->pClose->isEnabled());
    EXPECT_EQ(panel->Color1->actions().size(), 9);
    EXPECT_EQ(panel->Color1->actions().at(7)->text(), "Violet");
    EXPECT_EQ(panel->Skin1->actions().size(), TNote::BuiltInSkinCount);
}

TEST_F(PanelTest, ParkedBelowTheWorkAreaThenSlidIn)
{
    TForm1* panel = Start();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const int restX = work.width() - TForm1::PanelClientWidth - 4, restY = work.height() - TForm1::PanelClientHeight - 4;
    EXPECT_EQ(panel->y(), work.height() + 10) << "parked just below the work area";
    EXPECT_EQ(panel->PanelTop, restY);
    EXPECT_TRUE(panel->PanelShown);
    Settle();
    EXPECT_EQ(panel->pos(), QPoint(restX, restY));
    EXPECT_TRUE(panel->isVisible());
    panel->pMinimize->trigger();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->y(), QGuiApplication::primaryScreen()->geometry().height() + 10);
    panel->pRestore->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->y(), restY);
}

TEST_F(PanelTest, StartInTrayKeepsThePanelParkedAndHidden)
{
    TForm1* panel = Start([](MVARS& v) { v.StartInTray = true; });
    Settle();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->PanelShown);
    panel->pRestore->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->y(), panel->PanelTop);
}

TEST_F(PanelTest, CloseCommandFlushesANoteTooFreshForTheAutomaticSave)
{
    TForm1* panel = Start();
    Settle();
    ASSERT_FALSE(AddNote("just before close").isEmpty());
    panel->CloseCommand();
    EXPECT_TRUE(panel->ShutDownDone());
    Panel.reset();
    EXPECT_EQ(StoredNotes(), 1);
}

TEST_F(PanelTest, CloseDuringATickIsDeferredNotDropped)
{
    TForm1* panel = Start();
    Settle();
    AddNote("pending");
    panel->TickRunning = true;
    panel->CloseCommand();
    QTest::qWait(60);
    EXPECT_FALSE(panel->ShutDownDone()) << "shut down under a running tick";
    EXPECT_TRUE(panel->ClosePending());
    panel->TickRunning = false;
    for (int i = 0; i < 50 && !panel->ShutDownDone(); ++i) QTest::qWait(10);
    EXPECT_TRUE(panel->ShutDownDone());
    Panel.reset();
    EXPECT_EQ(StoredNotes(), 1);
}

TEST_F(PanelTest, ExitCommandRefusesWhileBusy)
{
    TForm1* panel = Start([](MVARS& v) { v.AskBeforeClose = false; });
    Settle();
    panel->BusyCount = 1;
    panel->pClose->trigger();
    EXPECT_FALSE(panel->ShutDownDone());
    EXPECT_FALSE(panel->ClosePending());
    panel->BusyCount = 0;
    panel->pClose->trigger();
    EXPECT_TRUE(panel->ShutDownDone());
}

TEST_F(PanelTest, ExitQuestionAnswers)
{
    struct Case {
        const char* what;
        int32_t answer;
        bool ticked;
        bool closes;
        bool askAfter;
    };
    const Case cases[] = {
        {"No", tvTVMessageDlg::IdNo, false, false, true},
        {"Cancel", tvTVMessageDlg::IdCancel, false, false, true},
        {"box closed", 0, false, false, true},
        {"ticked and No still switches the question off", tvTVMessageDlg::IdNo, true, false, false},
        {"Yes", tvTVMessageDlg::IdYes, false, true, true},
        {"ticked and Yes", tvTVMessageDlg::IdYes, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1* panel = Start();
        Settle();
        MVARS* vars = panel->Vars();
        ASSERT_TRUE(vars->AskBeforeClose);
        vars->MessageDlg->QueueNextAnswer(c.answer, c.ticked);
        panel->pClose->trigger();
        EXPECT_EQ(panel->ShutDownDone(), c.closes);
        if (!c.closes) {
            EXPECT_EQ(vars->MessageDlg->QueuedAnswers(), 0u) << "closed unasked";
            EXPECT_EQ(vars->AskBeforeClose, c.askAfter);
            vars->AskBeforeClose = true;
            vars->SaveSettings();
        }
        Panel.reset();
        Form1 = nullptr;
        if (c.closes) {
            // What the box said is what the next run finds.
            TForm1* next = Start();
            EXPECT_EQ(next->Vars()->AskBeforeClose, c.askAfter);
            next->Vars()->AskBeforeClose = true;
            next->Vars()->SaveSettings();
            Panel.reset();
            Form1 = nullptr;
        }
    }
}

TEST_F(PanelTest, KeyboardClose)
{
    struct Case {
        const char* what;
        Qt::KeyboardModifier modifier;
        bool ask;
        int32_t answer;
        bool closes;
    };
    const Case cases[] = {
        {"Ctrl+F4 answered Yes", Qt::ControlModifier, true, tvTVMessageDlg::IdYes, true},
        {"Ctrl+F4 answered No", Qt::ControlModifier, true, tvTVMessageDlg::IdNo, false},
        {"Alt+F4 answered No", Qt::AltModifier, true, tvTVMessageDlg::IdNo, false},
        {"Alt+F4 unasked", Qt::AltModifier, false, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1* panel = Start([&c](MVARS& v) { v.AskBeforeClose = c.ask; });
        Settle();
        if (c.answer >= 0) panel->Vars()->MessageDlg->QueueNextAnswer(c.answer);
        QTest::keyClick(panel, Qt::Key_F4, c.modifier);
        EXPECT_EQ(panel->ShutDownDone(), c.closes);
        if (!c.closes) EXPECT_EQ(panel->Vars()->MessageDlg->QueuedAnswers(), 0u) << "the key passed unasked";
        Panel.reset();
        Form1 = nullptr;
    }
}

TEST_F(PanelTest, WindowManagerCloseRequestAsksAsAltF4Does)
{
    TForm1* panel = Start();
    Settle();
    ASSERT_NE(panel->windowHandle(), nullptr);
    panel->Vars()->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdNo);
    panel->windowHandle()->close();
    EXPECT_FALSE(panel->ShutDownDone());
    EXPECT_EQ(panel->Vars()->MessageDlg->QueuedAnswers(), 0u) << "closed unasked";
    panel->Vars()->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdYes);
    panel->windowHandle()->close();
    EXPECT_TRUE(panel->ShutDownDone());
}

// With a skin file current, every entry can be drawn: 0 puts the built-in skin back, the last
// entry is drawn as well.
TEST_F(PanelTest, RandomSkinDrawsEveryEntryAndAppliesIt)
{
    QString skinFile;
    {
        TForm1* panel = Start();
        tvPanelSkin* skins = panel->Vars()->PanelSkin.get();
        skinFile = skins->Folder + "copy.tvs";
        ASSERT_EQ(skins->ExportSkin(0, skinFile), 0);
        Panel.reset();
        Form1 = nullptr;
    }
    bool drewBuiltIn = false, drewLast = false;
    for (quint32 seed = 1; seed < 64 && !(drewBuiltIn && drewLast); ++seed) {
        Configure([&skinFile](MVARS& v) {
            v.RandomSkin = true;
            v.SkinFileName = skinFile;
        });
        QRandomGenerator draw(seed);
        Panel = std::make_unique<TForm1>();
        Form1 = Panel.get();
        Panel->SkinDraw = &draw;
        Panel->FormCreate();
        const MVARS* vars = Panel->Vars();
        const tvPanelSkin* skins = vars->PanelSkin.get();
        ASSERT_EQ(skins->Entries.size(), 2u);
        if (skins->CurrentIndex == 0) {
            drewBuiltIn = true;
            EXPECT_TRUE(vars->SkinFileName.isEmpty()) << "the built-in skin was drawn but the file stayed";
            EXPECT_FALSE(skins->Selected);
        } else {
            drewLast = true;
            EXPECT_EQ(skins->CurrentIndex, 1);
            EXPECT_EQ(vars->SkinFileName, skinFile);
        }
        Panel.reset();
        Form1 = nullptr;
    }
    EXPECT_TRUE(drewBuiltIn);
    EXPECT_TRUE(drewLast) << "the last entry is never drawn";
}

TEST_F(PanelTest, DamagedNotesFileEndsTheStartAndStaysUntouched)
{
    {
        QFile f(NotesDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("this is no database, only some text that claims to be one").repeated(100));
    }
    const QByteArray before = FileHash(NotesDb);
    MessageBoxCatcher boxes;
    TForm1* panel = Start();
    EXPECT_TRUE(panel->StartAborted);
    EXPECT_TRUE(panel->EndedAtStartUp());
    ASSERT_EQ(boxes.Texts.size(), 1);
    const QStringList lines = boxes.Texts[0].split('\n');
    EXPECT_EQ(lines.value(0), "Notes file is corrupt. All information was lost. Please restart the program.");
    // The file is named with its full path, so that the user can find it.
    EXPECT_TRUE(boxes.Texts[0].contains(QDir::toNativeSeparators(NotesDb) + " was left as it was"))
        << boxes.Texts[0].toStdString();
    EXPECT_EQ(boxes.Captions[0], panel->Language()->Captions.value(0));
    panel->FormDestroy();
    EXPECT_EQ(panel->ExitCode(), 1);
    Panel.reset();
    EXPECT_EQ(FileHash(NotesDb), before) << "the shut-down wrote into the damaged file";
}

// A data folder that cannot be made: the core warns, whichever button is pressed the panel
// ends the start before the notes, without touching the collection it never made.
TEST_F(PanelTest, StartStoppedByTheDataFolderEndsWithAFailureCode)
{
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        QDir(DataFolder).removeRecursively();
        {
            QFile blocker(QDir::cleanPath(DataFolder));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        QStringList warnings;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                warnings << box->windowTitle();
                accept ? box->accept() : box->reject();
            }
        });
        answer.start();
        TForm1* panel = Start();
        EXPECT_TRUE(panel->EndedAtStartUp());
        EXPECT_EQ(panel->Notes(), nullptr);
        EXPECT_GE(warnings.size(), 1);
        EXPECT_FALSE(panel->isVisible());
        panel->FormDestroy();
        EXPECT_EQ(panel->ExitCode(), 1);
        Panel.reset();
        Form1 = nullptr;
        QFile::remove(QDir::cleanPath(DataFolder));
        QDir().mkpath(DataFolder);
    }
}

// A full disk: the first failed save is told once with the folder and SQLite's reason, the
// notes stored before stay, the changes wait on screen, and a failed exit save fails the run.
TEST_F(PanelTest, FullDiskIsToldOnceKeepsTheStoredNotesAndFailsTheExit)
{
    TForm1* panel = Start([](MVARS& v) { v.AskBeforeClose = false; });
    Settle();
    for (int i = 0; i < TNote::DefaultAutoSaveThreshold; ++i) AddNote(QStringLiteral("stored %1").arg(i));
    ASSERT_EQ(StoredNotes(), TNote::DefaultAutoSaveThreshold);
    TNote* notes = panel->Notes();
    // The file may grow no more: SQLite answers as it does on a full disk.
    notes->Database->DB.Execute("PRAGMA max_page_count = 1;");
    MessageBoxCatcher boxes;
    for (int i = 0; i < 3 * TNote::DefaultAutoSaveThreshold; ++i) {
        tvOneNote note;
        note.Header = QStringLiteral("lost %1").arg(i);
        note.Text = QString(3000, QChar('a' + i % 26));
        ASSERT_FALSE(notes->AddNewNote(note).isEmpty());
    }
    QTest::qWait(100);
    ASSERT_EQ(boxes.Texts.size(), 1) << "told at every failed save";
    EXPECT_TRUE(boxes.Texts[0].contains(QDir::toNativeSeparators(DataFolder))) << boxes.Texts[0].toStdString();
    EXPECT_TRUE(boxes.Texts[0].contains("full", Qt::CaseInsensitive)) << boxes.Texts[0].toStdString();
    EXPECT_EQ(StoredNotes(), TNote::DefaultAutoSaveThreshold);
    EXPECT_EQ(notes->Count(), 4 * TNote::DefaultAutoSaveThreshold);
    panel->pCloseExecute();
    EXPECT_TRUE(panel->ShutDownDone());
    ASSERT_EQ(boxes.Texts.size(), 2) << "the failed exit save was not told";
    EXPECT_TRUE(boxes.Texts[1].contains("at the exit")) << boxes.Texts[1].toStdString();
    EXPECT_EQ(panel->ExitCode(), 1);
    Panel.reset();
    EXPECT_EQ(StoredNotes(), TNote::DefaultAutoSaveThreshold);
}

TEST_F(PanelTest, FailedReopenOfTheNotesFolderEndsTheProgram)
{
    TForm1* panel = Start([](MVARS& v) { v.AskBeforeClose = false; });
    Settle();
    AddNote("kept");
    ASSERT_EQ(panel->CloseNotesFolder(), 0);
    EXPECT_EQ(StoredNotes(), 1);
    {
        QFile f(NotesDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, '\x5a'));
    }
    const QByteArray before = FileHash(NotesDb);
    MessageBoxCatcher boxes;
    panel->ReopenNotesFolder();
    EXPECT_EQ(boxes.Texts.size(), 1);
    EXPECT_TRUE(panel->ShutDownDone()) << "ran on without a database";
    Panel.reset();
    EXPECT_EQ(FileHash(NotesDb), before);
}

TEST_F(PanelTest, NotesFolderChangeIsRefusedWhileATickOrABusyPassRuns)
{
    TForm1* panel = Start();
    Settle();
    AddNote("walked by the tick");
    MessageBoxCatcher boxes;
    for (const bool tick : {true, false}) {
        panel->TickRunning = tick;
        panel->BusyCount = tick ? 0 : 1;
        panel->NotesChangeFolder->trigger();
        EXPECT_TRUE(boxes.Texts.isEmpty()) << "asked while refused";
        EXPECT_TRUE(panel->Notes()->Loaded) << "the database closed under the tick";
        EXPECT_TRUE(panel->isEnabled());
    }
    panel->TickRunning = false;
    panel->BusyCount = 0;
}

TEST_F(PanelTest, ReopenedNotesFolderRunsOn)
{
    TForm1* panel = Start();
    Settle();
    AddNote("kept");
    panel->CloseNotesFolder();
    EXPECT_FALSE(panel->isEnabled());
    panel->ReopenNotesFolder();
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(panel->Notes()->Count(), 1);
    EXPECT_TRUE(panel->Timer1->isActive()) << "reminders stopped after the reopen";
    EXPECT_FALSE(panel->ShutDownDone());
}

TEST_F(PanelTest, DueNoteOpensOnTheFirstTickAndExitClosesItInOrder)
{
    const QByteArray due = StoreDueNote("due");
    const QByteArray trashed = StoreDueNote("in the trash", true);
    TForm1* panel = Start();
    ASSERT_FALSE(panel->EndedAtStartUp());
    EXPECT_TRUE(panel->Timer1->isActive());
    AList* entry = nullptr;
    ASSERT_GE(panel->Reminders->FindNoteWindow(due, entry), 0);
    ASSERT_NE(entry->Window->Handle(), nullptr);
    EXPECT_TRUE(entry->Window->Handle()->isVisible());
    EXPECT_EQ(panel->Reminders->FindNoteWindow(trashed, entry), tvReminderLoop::ErrNotFound);
    ASSERT_EQ(panel->NoteWindows().size(), 1u);

    panel->CloseCommand();
    ASSERT_TRUE(panel->ShutDownDone());
    EXPECT_FALSE(panel->Timer1->isActive());
    EXPECT_EQ(panel->Reminders->Animations, nullptr);
    EXPECT_EQ(panel->Reminders->MainLock, nullptr);
    EXPECT_TRUE(panel->NoteWindows().empty());
    Panel.reset();
    EXPECT_EQ(StoredNotes(), 2);
}

TEST_F(PanelTest, NotesFolderChangeKeepsTheOpenWindowsState)
{
    const QByteArray due = StoreDueNote("due");
    TForm1* panel = Start();
    AList* entry = nullptr;
    ASSERT_GE(panel->Reminders->FindNoteWindow(due, entry), 0);
    tvOneNote atEdge;
    entry->Window->GetNote(atEdge);
    atEdge.HiddenAtEdge = 1;
    entry->Window->SetNote(atEdge);
    ASSERT_EQ(panel->CloseNotesFolder(), 0);
    EXPECT_TRUE(panel->NoteWindows().empty());
    TNote stored(nullptr, QString(), NotesDb);
    ASSERT_EQ(stored.Load(), 0);
    tvNoteList record;
    ASSERT_EQ(stored.GetNote(due, record), TNote::Ok);
    EXPECT_EQ(record.Note.HiddenAtEdge, 1) << "the window's edge state was lost with the folder";
    stored.Close();
    panel->ReopenNotesFolder();
}

TEST_F(PanelTest, F1OpensTheHelpFile)
{
    class RecordingLauncher : public Launcher {
    public:
        QList<QUrl> Opened;
        bool StartDetached(const QString&, const QStringList&) override { return false; }
        bool OpenUrl(const QUrl& url) override
        {
            Opened.append(url);
            return true;
        }
    } launcher;
    TForm1* panel = Start();
    Settle();
    MVARS* vars = panel->Vars();
    QTemporaryDir helpDir;
    vars->HelpFile = helpDir.filePath("help.html");
    {
        QFile f(vars->HelpFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    vars->Help = std::make_unique<TCMSDNHelp>(&launcher);
    QTest::keyClick(panel, Qt::Key_F1);
    ASSERT_EQ(launcher.Opened.size(), 1);
    EXPECT_EQ(launcher.Opened[0].toLocalFile(), vars->HelpFile);
    vars->Help.reset();
}

TEST_F(PanelTest, ClosedNoteWindowGoesAtTheNextTickAndStaysAway)
{
    const QByteArray due = StoreDueNote("due");
    TForm1* panel = Start();
    AList* entry = nullptr;
    ASSERT_GE(panel->Reminders->FindNoteWindow(due, entry), 0);
    panel->ReminderSide->NoteCommand(*static_cast<NoteWindow*>(entry->Window.get()), tvNoteWindowHost::CmdClose);
    panel->Reminders->Timer1Timer();
    EXPECT_EQ(panel->Reminders->FindNoteWindow(due, entry), tvReminderLoop::ErrNotFound);
    tvNoteList record;
    ASSERT_EQ(panel->Notes()->GetNote(due, record), TNote::Ok);
    EXPECT_FALSE(record.Shown);
    EXPECT_TRUE(record.ClosedByUser);
    panel->Reminders->Timer1Timer();
    EXPECT_EQ(panel->Reminders->FindNoteWindow(due, entry), tvReminderLoop::ErrNotFound) << "reopened at once";
}

TEST_F(PanelTest, DeleteMarksEveryWindowOfTheNoteAndTheMenusActOnIt)
{
    const QByteArray due = StoreDueNote("due");
    TForm1* panel = Start();
    AList* entry = nullptr;
    ASSERT_GE(panel->Reminders->FindNoteWindow(due, entry), 0);
    auto* window = static_cast<NoteWindow*>(entry->Window.get());
    // A second window of the same note in the list.
    auto second = std::make_unique<AList>(panel->ReminderSide->CreateNoteWindow());
    tvOneNote note;
    window->GetNote(note);
    second->Window->SetNote(note);
    tvNoteWindowOps* other = second->Window.get();
    ASSERT_GE(panel->Reminders->AddNoteWindow(std::move(second)), 0);

    panel->ReminderSide->NoteCommand(*window, tvNoteWindowHost::CmdContextMenu);
    EXPECT_EQ(panel->Reminders->CurrentNoteId, due);

    panel->Vars()->WarnOnDel = false;
    panel->ReminderSide->NoteCommand(*window, tvNoteWindowHost::CmdDelete);
    EXPECT_EQ(window->CloseState, tvNoteWindowOps::CloseRemoved);
    EXPECT_EQ(other->CloseState, tvNoteWindowOps::CloseRemoved);
    tvNoteList record;
    ASSERT_EQ(panel->Notes()->GetNote(due, record), TNote::Ok);
    EXPECT_TRUE(record.IsInTrash());
    panel->Reminders->Timer1Timer();
    EXPECT_EQ(panel->Reminders->FindNoteWindow(due, entry), tvReminderLoop::ErrNotFound);
}

} // namespace

// Opening a thousand due notes at the start saves every fifth change, and no save looks at
// more notes than were changed since the one before.
TEST_F(PanelTest, SavesDuringTheOpeningOfManyDueNotesCostWhatChanged)
{
    constexpr int Count = 1000;
    StoreDueNotes(Count);
    TForm1* panel = Start([](MVARS& v) { v.AskBeforeClose = false; });
    ASSERT_FALSE(panel->EndedAtStartUp());
    ASSERT_EQ(int(panel->NoteWindows().size()), Count);
    TNote* notes = panel->Notes();
    EXPECT_GT(notes->MostChangesSaved, 0) << "no automatic save ran";
    EXPECT_LE(notes->MostChangesSaved, TNote::DefaultAutoSaveThreshold);
    EXPECT_LE(notes->Database->MostRowsCompared, notes->MostChangesSaved);
    EXPECT_LE(notes->Database->MostRowsWritten, notes->MostChangesSaved);
    panel->CloseCommand();
    EXPECT_TRUE(panel->ShutDownDone());
    EXPECT_EQ(panel->ExitCode(), 0);
    Panel.reset();
    EXPECT_EQ(StoredNotes(), Count);
}

// A walk of openings shows every window without taking the focus; the last one takes it at
// the end, as it would have after activating each in turn.
TEST_F(PanelTest, DueNotesAtStartActivateOnlyTheLastWindow)
{
    StoreDueNotes(6);
    // The panel's own first show would take the focus after the walk.
    TForm1* panel = Start([](MVARS& v) { v.StartInTray = true; });
    ASSERT_EQ(panel->Reminders->NoteWindows->size(), 6u);
    for (const auto& entry : *panel->Reminders->NoteWindows) {
        ASSERT_TRUE(entry->Window->Handle()->isVisible());
        EXPECT_TRUE(entry->Window->Handle()->testAttribute(Qt::WA_ShowWithoutActivating));
    }
    QWidget* last = panel->Reminders->NoteWindows->back()->Window->Handle();
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), last);
}

// A close asked for while the start opens its due notes stops the walk at the note it is at,
// then runs the whole shut-down; the notes not reached are stored, still due.
TEST_F(PanelTest, CloseDuringTheStartsOpeningsStopsTheWalk)
{
    constexpr int Count = 40;
    StoreDueNotes(Count);
    Configure([](MVARS& v) { v.AskBeforeClose = false; });
    Panel = std::make_unique<TForm1>();
    Form1 = Panel.get();
    int pumps = 0;
    Panel->ReminderSide->AfterPump = [&] {
        if (++pumps == 5) Panel->CloseCommand();
    };
    Panel->FormCreate();
    for (int i = 0; i < 100 && !Panel->ShutDownDone(); ++i) QTest::qWait(10);
    EXPECT_TRUE(Panel->ShutDownDone());
    EXPECT_LE(pumps, 7) << "the walk went on after the close";
    EXPECT_EQ(Panel->ExitCode(), 0);
    Panel.reset();
    Form1 = nullptr;
    EXPECT_EQ(StoredNotes(), Count);
    // The notes the walk did not reach come due at the next start.
    Start();
    EXPECT_GE(int(Panel->NoteWindows().size()), Count - 7);
}

// With animation on, a close asked for during Show All while the windows it opened fade
// stops the walk at its next note; the shut-down ends the running fades and stores every note.
TEST_F(PanelTest, CloseDuringShowAllWhileWindowsFadeStopsTheWalk)
{
    constexpr int Count = 40;
    TForm1* panel = Start([](MVARS& v) {
        v.AskBeforeClose = false;
        v.UseAnimation = true;
        v.UseAlpha = true;
    });
    Settle();
    for (int i = 0; i < Count; ++i) {
        tvOneNote note;
        note.Header = QStringLiteral("closed %1").arg(i);
        note.Left = 20 + (i * 37) % 900;
        note.Top = 20 + (i * 53) % 600;
        note.Width = 160;
        note.Height = 120;
        ASSERT_FALSE(panel->Notes()->AddNewNote(note).isEmpty());
    }
    panel->Vars()->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdYes);
    int pumps = 0, fadingAtClose = 0;
    panel->ReminderSide->AfterPump = [&] {
        ++pumps;
        if (pumps == 10) {
            // The hover fades of the windows opened so far come due, as at a tick in the walk.
            for (const auto& entry : *panel->Reminders->NoteWindows) entry->IdleTicks = panel->Vars()->HoverTicks;
            panel->Reminders->UpdateHoverTransparency();
        }
        if (pumps == 13) {
            fadingAtClose = panel->Reminders->Animations->RunningFades();
            panel->CloseCommand();
        }
    };
    panel->ShowAllExecute();
    EXPECT_GT(fadingAtClose, 0) << "no fade ran when the close came";
    EXPECT_LE(pumps, 15) << "the walk went on after the close";
    EXPECT_LT(int(panel->NoteWindows().size()), Count);
    for (int i = 0; i < 100 && !panel->ShutDownDone(); ++i) QTest::qWait(10);
    EXPECT_TRUE(panel->ShutDownDone());
    EXPECT_EQ(panel->ExitCode(), 0);
    Panel.reset();
    Form1 = nullptr;
    EXPECT_EQ(StoredNotes(), Count);
}

// A close by a signal or the session's end with a full disk asks nothing, since nobody may be
// there to answer: the failure goes to standard error and into the exit code.
TEST_F(PanelTest, FullDiskAtAnUnattendedCloseShowsNoBoxAndFailsTheExit)
{
    TForm1* panel = Start([](MVARS& v) { v.AskBeforeClose = false; });
    Settle();
    AddNote("stored");
    ASSERT_EQ(panel->Notes()->Flush(), 0);
    panel->Notes()->Database->DB.Execute("PRAGMA max_page_count = 1;");
    tvOneNote note;
    note.Text = QString(20000, QChar('x'));
    ASSERT_FALSE(panel->Notes()->AddNewNote(note).isEmpty());
    MessageBoxCatcher boxes;
    panel->CloseCommand();
    EXPECT_TRUE(panel->ShutDownDone());
    QTest::qWait(100);
    EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join(" | ").toStdString();
    EXPECT_EQ(panel->ExitCode(), 1);
    Panel.reset();
    EXPECT_EQ(StoredNotes(), 1);
}
