#include "Unit1.h"

#include "DesktopFakes.h"
#include "NoteDialogFakes.h"

#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "ScreenList.h"
#include "SystemFolders.h"
#include "tvNotesMainClasses.h"
#include "tvScheduleBlock.h"
#include "tvNoteAnim.h"
#include "tvTVMessageDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <tuple>

using namespace DesktopFakes;
using namespace NoteDialogFakes;

namespace {

// ---- the clipboard split ----

struct SplitCase {
    const char* What;
    QString Text;
    int32_t MaxTextLen;
    QString Header;
    QString Body;
};

TEST(ClipboardSplit, Table)
{
    const QString letters35 = QString(35, QLatin1Char('a'));
    const QString longLine = QString(50, QLatin1Char('b'));
    const int32_t most = std::numeric_limits<int32_t>::max();
    const SplitCase cases[] = {
        {"one space", "Hello world", 36, "Hello", "world"},
        {"full stop and space", "Hello. World", 36, "Hello.", " World"},
        {"starts with CR LF", "\r\nabc", 36, "", "abc"},
        {"fourth space", "one two three four five six", 36, "one two three four", "five six"},
        {"tab", "x\ty", 36, "x", "y"},
        {"CR LF at M", letters35 + "\r\nz", 36, "", letters35 + "\r\nz"},
        {"first line", "Buy milk and eggs today\r\nat the store", 36, "Buy milk and eggs today", "at the store"},
        {"lone LF", "ab\ncd", 36, "ab", "cd"},
        {"CR before LF", "ab\rc\nd", 36, "ab", "c\nd"},
        {"no break or space", "abc", 36, "", "abc"},
        {"empty", "", 36, "", ""},
        {"M 0", "Hello world", 0, "", "Hello world"},
        {"M -1", "\r\nHello world", -1, "", "\r\nHello world"},
        {"M 2^31-1, long first line", longLine + "\r\nrest", most, longLine, "rest"},
        {"M 2^31-1, one space", "Hello world", most, "Hello", "world"},
        {"M 2^31-1, nothing found", "abc", most, "", "abc"},
        {"full stop after CR LF", "ab\r\nc. d", 36, "ab", "c. d"},
        {"lone surrogates", QString(QChar(0xD800)) + " " + QChar(0xDC00), 36, QString(QChar(0xD800)),
         QString(QChar(0xDC00))},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.What);
        const tvClipNoteParts parts = SplitClipboardText(c.Text, c.MaxTextLen);
        EXPECT_EQ(parts.Header, c.Header);
        EXPECT_EQ(parts.Body, c.Body);
    }
}

TEST(ClipboardSplit, MegabyteText)
{
    const QString text = QString(1 << 20, QLatin1Char('w')) + " end";
    const tvClipNoteParts parts = SplitClipboardText(text, 36);
    EXPECT_TRUE(parts.Header.isEmpty());
    EXPECT_EQ(parts.Body, text);
}

// ---- the panel ----

struct State {
    uint8_t Shown = 0, InEditor = 0, ClosedByUser = 0, HiddenAtEdge = 0;
    int32_t RemindLater = -1;
    uint8_t DuePending = 0;
    bool Trash = false;
};

// A note as a command left it: its record and the window the panel has for it.
struct Seen {
    State Record;
    bool Window = false;
    uint8_t WindowAtEdge = 0;
    int Opens = 0, Hides = 0, EdgeHides = 0, EdgeRestores = 0, Fronts = 0;

    auto Tie() const
    {
        return std::make_tuple(Record.Shown, Record.InEditor, Record.ClosedByUser, Record.HiddenAtEdge,
                               Record.RemindLater, Record.DuePending, Record.Trash, Window, WindowAtEdge, Opens, Hides,
                               EdgeHides, EdgeRestores, Fronts);
    }
    bool operator==(const Seen& o) const { return Tie() == o.Tie(); }
};

void PrintTo(const Seen& s, std::ostream* os)
{
    *os << "{Shown " << int(s.Record.Shown) << ", InEditor " << int(s.Record.InEditor) << ", ClosedByUser "
        << int(s.Record.ClosedByUser) << ", HiddenAtEdge " << int(s.Record.HiddenAtEdge) << ", RemindLaterTicks "
        << s.Record.RemindLater << ", DuePending " << int(s.Record.DuePending) << ", trash " << s.Record.Trash
        << ", window " << s.Window << " (at edge " << int(s.WindowAtEdge) << ", opens " << s.Opens << ", hides "
        << s.Hides << ", edge hides " << s.EdgeHides << ", edge restores " << s.EdgeRestores << ", fronts "
        << s.Fronts << ")}";
}

// What a command does to a note in a state.
struct ModeCase {
    const char* What;
    bool Classic;
    State Before;
    Seen After;
};

QByteArray FileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class CommandsTest : public ::testing::Test {
protected:
    FakeScreenList Screens = FakeScreenList::SingleMonitor(1920, 1080, 40);
    ScopedScreenList RedirectScreens{&Screens};
    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders Scoped{&Folders};
    WindowSet Alive;
    int Pumps = 0;
    std::function<void(int)> OnPump;
    std::unique_ptr<TForm1> Panel;
    QString NotesDb;

    void SetUp() override
    {
        tvNotesMainClasses core;
        ASSERT_FALSE(core.Vars->QuitRequested);
        NotesDb = core.Vars->NotesDbPath;
        UpdateRunCounter();
    }

    void TearDown() override
    {
        Panel.reset();
        Form1 = nullptr;
    }

    // A panel whose note windows are fakes, with the timer stopped: ticks run when a test
    // runs them.
    TForm1* Start(const std::function<void(MVARS&)>& settings = {})
    {
        Panel = std::make_unique<TForm1>();
        Form1 = Panel.get();
        Panel->ReminderSide->WindowMaker = [this] {
            auto window = std::make_unique<FakeNoteWindow>(&Alive);
            window->Vars = Panel->Vars();
            window->Notes = Panel->Notes();
            return window;
        };
        Panel->ReminderSide->AfterPump = [this] {
            ++Pumps;
            if (OnPump) OnPump(Pumps);
        };
        Panel->FormCreate();
        Panel->Timer1->stop();
        MVARS* vars = Panel->Vars();
        vars->AskBeforeClose = false;
        vars->NoteRandColor = false;
        vars->NoteRandPos = false;
        vars->UseAnimation = false;
        if (settings) settings(*vars);
        return Panel.get();
    }

    TNote& Notes() { return *Panel->Notes(); }

    FakeNoteWindow* WindowOf(const QByteArray& uid)
    {
        AList* entry = nullptr;
        if (Panel->Reminders->FindNoteWindow(uid, entry) != tvReminderLoop::Ok || !entry) return nullptr;
        return static_cast<FakeNoteWindow*>(entry->Window.get());
    }

    QByteArray MakeNote(const State& s, const QString& header = "note")
    {
        tvOneNote note;
        note.Header = header;
        note.Width = 200;
        note.Height = 100;
        note.RemindLaterTicks = -1;
        // Never due, so that no due check opens it behind the command's back.
        note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
        tvScheduleBlock(note.Alarm.Schedule).SetQuickSubMode(tvQuickAlarm::SubModeDontShow);
        const QByteArray uid = Notes().AddNewNote(note);
        if (s.Shown) Panel->Reminders->OpenNoteWindow(uid, false);
        tvNoteList record;
        EXPECT_EQ(Notes().GetNote(uid, record), TNote::Ok);
        record.Shown = s.Shown;
        record.InEditor = s.InEditor;
        record.ClosedByUser = s.ClosedByUser;
        record.Note.HiddenAtEdge = s.HiddenAtEdge;
        record.Note.RemindLaterTicks = s.RemindLater;
        record.DuePending = s.DuePending;
        Notes().UpdateNote(uid, record);
        if (FakeNoteWindow* w = WindowOf(uid)) w->SetNote(record.Note);
        if (s.Trash) EXPECT_EQ(Notes().MoveToTrash(uid), 0);
        return uid;
    }

    Seen Observe(const QByteArray& uid)
    {
        Seen seen;
        tvNoteList record;
        if (Notes().GetNote(uid, record) != TNote::Ok) return seen;
        seen.Record = {record.Shown, record.InEditor, record.ClosedByUser, record.Note.HiddenAtEdge,
                       record.Note.RemindLaterTicks, record.DuePending, record.IsInTrash()};
        if (FakeNoteWindow* w = WindowOf(uid)) {
            seen.Window = true;
            seen.WindowAtEdge = w->Note.HiddenAtEdge;
            seen.Opens = w->Opens;
            seen.Hides = w->Hides;
            seen.EdgeHides = w->EdgeHides;
            seen.EdgeRestores = w->EdgeRestores;
            seen.Fronts = w->Fronts;
        }
        return seen;
    }

    // Runs each case on a note of its own, all of them in one command run per mode.
    void RunModes(const std::vector<ModeCase>& cases, void (TForm1::*command)(),
                  bool MVARS::*classic)
    {
        for (const bool mode : {false, true}) {
            Start([&](MVARS& v) { v.*classic = mode; });
            std::vector<std::pair<const ModeCase*, QByteArray>> notes;
            for (const ModeCase& c : cases)
                if (c.Classic == mode) notes.emplace_back(&c, MakeNote(c.Before, c.What));
            (Panel.get()->*command)();
            EXPECT_EQ(Panel->BusyCount, 0);
            for (const auto& [c, uid] : notes) {
                SCOPED_TRACE(std::string(mode ? "classic: " : "edge: ") + c->What);
                EXPECT_EQ(Observe(uid), c->After);
            }
            Panel.reset();
            Form1 = nullptr;
        }
    }

    tvNoteList StoredRecord(const QByteArray& uid)
    {
        Notes().FlushIfDirty();
        TNote stored(nullptr, QString(), NotesDb);
        tvNoteList record;
        EXPECT_EQ(stored.Load(), 0);
        EXPECT_EQ(stored.GetNote(uid, record), TNote::Ok);
        stored.Close();
        return record;
    }

    // The note added last, as the collection holds it.
    QByteArray LastUid() { return Notes().Notes.empty() ? QByteArray() : Notes().Notes.back()->Note.UID; }
};

// ---- Hide All, Show All, Show Scheduled ----

TEST_F(CommandsTest, HideAllModes)
{
    const State shown{.Shown = 1};
    const State shownAtEdge{.Shown = 1, .HiddenAtEdge = 1};
    const State inEditor{.Shown = 1, .InEditor = 1};
    const State closed{.ClosedByUser = 1};
    RunModes(
        {
            {"shown", true, shown, {{.ClosedByUser = 1}}},
            {"shown in the editor", true, inEditor, {inEditor, true, 0, 1}},
            {"closed", true, closed, {closed}},
            {"shown", false, shown, {{.Shown = 1, .HiddenAtEdge = 1}, true, 1, 1, 0, 1}},
            {"already at the edge", false, shownAtEdge, {shownAtEdge, true, 1, 1}},
            {"shown in the editor", false, inEditor, {inEditor, true, 0, 1}},
            {"closed", false, closed, {closed}},
        },
        &TForm1::HideAllExecute, &MVARS::ClassicHideAll);
}

TEST_F(CommandsTest, ClassicHideAllCancelsTheFadeBeforeTheWindowGoes)
{
    Start([](MVARS& v) { v.ClassicHideAll = true; });
    const QByteArray uid = MakeNote({.Shown = 1});
    FakeNoteWindow* window = WindowOf(uid);
    ASSERT_NE(window, nullptr);
    const std::shared_ptr<bool> gone = window->Gone;
    // A fade as the note window's HideNote asks the worker for.
    Panel->Reminders->Animations->Add(window, naFadeOutAndHide);
    Panel->HideAllExecute();
    EXPECT_TRUE(*gone);
    EXPECT_EQ(WindowOf(uid), nullptr);
    // A fade left running would step on the window that went.
    QTest::qWait(50);
    tvNoteList record;
    ASSERT_EQ(Notes().GetNote(uid, record), TNote::Ok);
    EXPECT_TRUE(record.ClosedByUser);
    EXPECT_FALSE(record.Shown);
}

TEST_F(CommandsTest, EdgeHideAllMakesAFadedWindowOpaqueAndTwiceChangesNothing)
{
    Start();
    const QByteArray uid = MakeNote({.Shown = 1});
    FakeNoteWindow* window = WindowOf(uid);
    window->Opaque = false;
    window->Faded = true;
    window->Alpha = 100.5f;
    Panel->HideAllExecute();
    EXPECT_EQ(window->Alphas, std::vector<int32_t>{255});
    EXPECT_TRUE(window->Opaque);
    EXPECT_FALSE(window->Faded);
    EXPECT_EQ(StoredRecord(uid).Note.HiddenAtEdge, 1) << "comes back collapsed after a restart";
    const int looks = window->Looks;
    Panel->HideAllExecute();
    EXPECT_EQ(window->Looks, looks);
    EXPECT_EQ(window->EdgeHides, 1);
}

TEST_F(CommandsTest, ShowAllModes)
{
    const State shown{.Shown = 1};
    const State shownAtEdge{.Shown = 1, .HiddenAtEdge = 1};
    const State closedAtEdgeLater{.ClosedByUser = 1, .HiddenAtEdge = 1, .RemindLater = 30};
    const State trashed{.RemindLater = 30, .Trash = true};
    const State inEditor{.InEditor = 1};
    RunModes(
        {
            {"closed at the edge, reminding later", false, closedAtEdgeLater, {{.Shown = 1}, true, 0, 1}},
            {"shown at the edge", false, shownAtEdge, {shown, true, 0, 1, 0, 0, 1, 1}},
            {"shown", false, shown, {shown, true, 0, 1, 0, 0, 0, 1}},
            {"in the trash", false, trashed, {trashed}},
            {"in the editor", false, inEditor, {inEditor}},
            {"closed at the edge, reminding later", true, closedAtEdgeLater,
             {{.Shown = 1, .HiddenAtEdge = 1}, true, 1, 1, 0, 0, 0, 1}},
            {"shown at the edge", true, shownAtEdge, {shownAtEdge, true, 1, 1, 0, 0, 0, 1}},
            {"in the trash", true, trashed, {trashed}},
            {"in the editor", true, inEditor, {inEditor}},
        },
        &TForm1::ShowAllExecute, &MVARS::ClassicShowAll);
}

TEST_F(CommandsTest, ScheduledModes)
{
    const State shownAtEdge{.Shown = 1, .HiddenAtEdge = 1};
    const State closedAtEdge{.ClosedByUser = 1, .HiddenAtEdge = 1, .RemindLater = 30, .DuePending = 1};
    const State trashed{.RemindLater = 30, .Trash = true};
    RunModes(
        {
            {"closed at the edge", false, closedAtEdge, {{}}},
            {"shown at the edge", false, shownAtEdge, {{.Shown = 1}, true, 0, 1, 0, 0, 1, 1}},
            {"in the trash", false, trashed, {trashed}},
            {"closed at the edge", true, closedAtEdge, {{.HiddenAtEdge = 1}}},
            {"shown at the edge", true, shownAtEdge, {shownAtEdge, true, 1, 1, 0, 0, 0, 1}},
        },
        &TForm1::ScheduledExecute, &MVARS::ClassicScheduled);
}

TEST_F(CommandsTest, ScheduledOpensANoteDueAsAtStartUp)
{
    Start();
    const QByteArray uid = MakeNote({.ClosedByUser = 1});
    tvNoteList record;
    Notes().GetNote(uid, record);
    record.Note.Alarm.SetQuickCode(tvQuickAlarm::CodeEveryStartup);
    tvScheduleBlock(record.Note.Alarm.Schedule).SetReminderOn(1);
    Notes().UpdateNote(uid, record);
    Panel->ScheduledExecute();
    ASSERT_NE(WindowOf(uid), nullptr);
    EXPECT_EQ(WindowOf(uid)->Opens, 1);
    Notes().GetNote(uid, record);
    EXPECT_TRUE(record.Shown);
}

TEST_F(CommandsTest, ShowAllAsksAboveTwentyNotesTheTrashIncluded)
{
    for (const int count : {20, 21}) {
        SCOPED_TRACE(count);
        Start();
        for (int i = 0; i < count; ++i) MakeNote({.ClosedByUser = 1, .Trash = i == count - 1});
        Notes().FlushIfDirty();
        const QByteArray before = FileHash(NotesDb);
        MVARS* vars = Panel->Vars();
        vars->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdNo);
        Panel->ShowAllExecute();
        const bool asked = vars->MessageDlg->QueuedAnswers() == 0;
        EXPECT_EQ(asked, count > TForm1::ShowAllQuestionAbove);
        EXPECT_EQ(Panel->BusyCount, 0);
        if (asked) {
            EXPECT_TRUE(Panel->NoteWindows().empty());
            Notes().FlushIfDirty();
            EXPECT_EQ(FileHash(NotesDb), before) << "declined, yet the notes changed";
        } else {
            EXPECT_EQ(Alive.size(), size_t(count - 1)) << "every note but the trashed one opens";
        }
        Panel.reset();
        Form1 = nullptr;
    }
}

TEST_F(CommandsTest, ShowAllCancelAndYes)
{
    Start();
    for (int i = 0; i < 21; ++i) MakeNote({.ClosedByUser = 1});
    Panel->Vars()->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdCancel);
    Panel->ShowAllExecute();
    EXPECT_TRUE(Alive.empty());
    Panel->Vars()->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdYes);
    Panel->ShowAllExecute();
    EXPECT_EQ(Alive.size(), 21u);
}

TEST_F(CommandsTest, PanelQuestionsTakeTheNotesOutOfTheTopmostLayer)
{
    Start();
    const QByteArray shown = MakeNote({.Shown = 1});
    for (int i = 0; i < 21; ++i) MakeNote({.ClosedByUser = 1});
    MVARS* vars = Panel->Vars();
    // The exit question, refused, and the Show All question, declined.
    vars->AskBeforeClose = true;
    vars->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdNo);
    Panel->pCloseExecute();
    ASSERT_FALSE(Panel->ShutDownDone());
    EXPECT_EQ(WindowOf(shown)->NonTopmost, 2) << "out of the layer for the question and back (not on top)";
    vars->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdNo);
    Panel->ShowAllExecute();
    EXPECT_EQ(WindowOf(shown)->NonTopmost, 4);
}

TEST_F(CommandsTest, BusyPanelRefusesTheCommands)
{
    Start([](MVARS& v) { v.ClassicHideAll = true; });
    const QByteArray shown = MakeNote({.Shown = 1});
    const QByteArray closed = MakeNote({.ClosedByUser = 1});
    QApplication::clipboard()->setText("Hello world");
    const int32_t count = Notes().Count();
    Panel->BusyCount = 1;
    for (void (TForm1::*command)() : {&TForm1::HideAllExecute, &TForm1::ShowAllExecute, &TForm1::ScheduledExecute,
                                       &TForm1::NewQNoteExecute, &TForm1::NewCNoteExecute})
        (Panel.get()->*command)();
    Panel->BusyCount = 0;
    EXPECT_NE(WindowOf(shown), nullptr);
    EXPECT_EQ(WindowOf(closed), nullptr);
    EXPECT_EQ(Notes().Count(), count);
}

// A tick in a command's pump sweeps a window the walk has passed: the walk goes on with
// every other note.
TEST_F(CommandsTest, TickInAPumpRemovingAWindowSkipsNone)
{
    Start();
    const QByteArray a = MakeNote({.Shown = 1}, "a"), b = MakeNote({.Shown = 1}, "b"), c = MakeNote({.Shown = 1}, "c");
    OnPump = [&](int pump) {
        // The first pump comes before the walk, the second after the first window.
        if (pump != 2) return;
        if (FakeNoteWindow* w = WindowOf(a)) w->CloseState = tvNoteWindowOps::CloseAgain;
        Panel->Reminders->Timer1Timer();
    };
    Panel->HideAllExecute();
    EXPECT_EQ(WindowOf(a), nullptr) << "the tick did not sweep";
    for (const QByteArray& uid : {b, c}) {
        ASSERT_NE(WindowOf(uid), nullptr);
        EXPECT_EQ(WindowOf(uid)->Note.HiddenAtEdge, 1);
        EXPECT_EQ(WindowOf(uid)->EdgeHides, 1);
    }
}

TEST_F(CommandsTest, NoteDeletedInAPumpSkipsNoOtherNote)
{
    for (void (TForm1::*command)() : {&TForm1::ShowAllExecute, &TForm1::ScheduledExecute}) {
        Start();
        const QByteArray a = MakeNote({.ClosedByUser = 1, .RemindLater = 5}, "a");
        const QByteArray b = MakeNote({.ClosedByUser = 1, .RemindLater = 5}, "b");
        const QByteArray c = MakeNote({.ClosedByUser = 1, .RemindLater = 5}, "c");
        Pumps = 0;
        OnPump = [&](int pump) {
            if (pump == 2) Notes().DeleteNote(a);
        };
        (Panel.get()->*command)();
        OnPump = nullptr;
        for (const QByteArray& uid : {b, c}) {
            tvNoteList record;
            ASSERT_EQ(Notes().GetNote(uid, record), TNote::Ok);
            EXPECT_EQ(record.Note.RemindLaterTicks, -1);
            EXPECT_FALSE(record.ClosedByUser);
        }
        Panel.reset();
        Form1 = nullptr;
    }
}

// ---- New, Quick and Clipboard Note ----

TEST_F(CommandsTest, NewNoteOpensACentredDialogOnAPlacedCopyOfTheTemplate)
{
    FakeNoteDialogFactory factory;
    const ScopedNoteDialogFactory scoped(&factory);
    Start();
    MVARS* vars = Panel->Vars();
    vars->DefaultNote->Height = 1;
    vars->DefaultNote->Width = 0;
    const QPoint templatePlace(vars->DefaultNote->Left, vars->DefaultNote->Top);
    int32_t width = 0, height = 0, top = 0, left = 0;
    vars->GetDefaultNoteSize(1, width, height);
    vars->FindFreeNotePlace(top, left, width, height);
    Panel->NewNote->trigger();
    ASSERT_EQ(factory.Made.size(), 1u);
    FakeNoteDialog& dialog = *factory.Made[0];
    EXPECT_EQ(factory.Owners[0], Panel.get());
    EXPECT_EQ(dialog.Mode, nfmNew);
    EXPECT_EQ(dialog.Note.Height, 1) << "the size class stays until the window opens";
    EXPECT_EQ(dialog.Note.Width, 0);
    EXPECT_EQ(dialog.Note.Top, top);
    EXPECT_EQ(dialog.Note.Left, left);
    const QRect area = Screens.PrimaryWorkArea();
    EXPECT_EQ(dialog.Window.pos(), QPoint(area.left() + (area.width() - FakeNoteDialog::Width) / 2,
                                          area.top() + (area.height() - FakeNoteDialog::Height) / 2));
    EXPECT_EQ(dialog.Shows, 1);
    EXPECT_EQ(dialog.Fronts, 1);
    ASSERT_EQ(Panel->NoteDialogs->size(), 1);
    EXPECT_EQ(Panel->NoteDialogs->at(0), &dialog);
    EXPECT_EQ(QPoint(vars->DefaultNote->Left, vars->DefaultNote->Top), templatePlace) << "the template itself was placed";
}

TEST_F(CommandsTest, NewNoteWithoutADialogLibraryDoesNothing)
{
    Start();
    Panel->NewNoteExecute();
    EXPECT_TRUE(Panel->NoteDialogs->isEmpty());
}

TEST_F(CommandsTest, RandomColourDrawsEveryScheme)
{
    FakeNoteDialogFactory factory;
    const ScopedNoteDialogFactory scoped(&factory);
    Start([](MVARS& v) { v.NoteRandColor = true; });
    MVARS* vars = Panel->Vars();
    for (int i = 0; i < MVARS::ColorSchemeCount; ++i) vars->ColorSchemes[size_t(i)] = {i + 1, 100 + i, 200 + i};
    vars->CustomScheme = {9, 108, 208};
    QRandomGenerator draw(7), expected(7);
    Panel->ColorDraw = &draw;
    std::set<int32_t> backs;
    for (int i = 0; i < 200; ++i) {
        Panel->NewNoteExecute();
        const tvOneNote& note = factory.Made.back()->Note;
        const int32_t r = int32_t(expected.bounded(TForm1::ColorDrawCount));
        EXPECT_EQ(note.BackColor, r + 1);
        EXPECT_EQ(note.HeaderColor, 100 + r);
        EXPECT_EQ(note.TextColor, 200 + r);
        backs.insert(note.BackColor);
    }
    EXPECT_EQ(backs.size(), 9u) << "a scheme is never drawn";
}

TEST_F(CommandsTest, QuickNoteAddsArmsAndOpensANoteWithQuickEditAsked)
{
    Start();
    MVARS* vars = Panel->Vars();
    vars->DefaultNote->Height = 2;
    tvScheduleBlock(vars->DefaultNote->Alarm.Schedule).SetAddModificationDate(1);
    const int32_t count = Notes().Count();
    Panel->NewQNote->trigger();
    ASSERT_EQ(Notes().Count(), count + 1);
    const QByteArray uid = LastUid();
    FakeNoteWindow* window = WindowOf(uid);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Opens, 1);
    EXPECT_EQ(window->QuickEdits, 1);
    const tvNoteList stored = StoredRecord(uid);
    EXPECT_GT(stored.Note.Alarm.Block().ModificationTime(), 0.0);
    EXPECT_GT(stored.Note.DT_Create.GetDateTime(), 0.0);
    int32_t width = 0, height = 0;
    vars->GetDefaultNoteSize(2, width, height);
    EXPECT_EQ(stored.Note.Height, height) << "the window resolved the size class";
    EXPECT_EQ(Panel->BusyCount, 0);
}

struct ClipCase {
    const char* What;
    QString Text;
    QString Header;
    QString Body;
};

TEST_F(CommandsTest, ClipboardNoteStoresTheParts)
{
    Start();
    const QString big = QString(5000, QLatin1Char('x'));
    const ClipCase cases[] = {
        {"first line", "Buy milk and eggs today\r\nat the store", "Buy milk and eggs today", "at the store"},
        {"one space", "Hello world", "Hello", "world"},
        {"NUL ends the text", QString("Hello world") + QChar(0) + "\r\nnot this", "Hello", "world"},
        {"empty", "", "", ""},
        {"over the memo's 4096 characters", big, "", big},
        {"lone surrogate", QString("ab") + QChar(0xDC00) + "\tz", QString("ab") + QChar(0xDC00), "z"},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.What);
        QApplication::clipboard()->setText(c.Text);
        const int32_t count = Notes().Count();
        Panel->NewCNote->trigger();
        ASSERT_EQ(Notes().Count(), count + 1);
        const tvNoteList stored = StoredRecord(LastUid());
        EXPECT_EQ(stored.Note.Header, c.Header);
        EXPECT_EQ(stored.Note.Text, c.Body);
        ASSERT_NE(WindowOf(LastUid()), nullptr);
        EXPECT_EQ(WindowOf(LastUid())->QuickEdits, 0) << "quick edit without ClipNoteEditable";
    }
    Panel->Vars()->ClipNoteEditable = true;
    QApplication::clipboard()->setText("editable");
    Panel->NewCNoteExecute();
    EXPECT_EQ(WindowOf(LastUid())->QuickEdits, 1);
}

TEST_F(CommandsTest, ClipboardWithoutTextMakesNoNote)
{
    Start();
    QApplication::clipboard()->clear();
    auto* data = new QMimeData;
    data->setData("image/png", QByteArray("not text"));
    QApplication::clipboard()->setMimeData(data);
    const int32_t count = Notes().Count();
    Panel->NewCNoteExecute();
    EXPECT_EQ(Notes().Count(), count);
    QApplication::clipboard()->clear();
    Panel->NewCNoteExecute();
    EXPECT_EQ(Notes().Count(), count);
}

TEST_F(CommandsTest, ClipboardNoteOfAMegabyteStaysWhole)
{
    Start();
    const QString text = "Header line\r\n" + QString(1 << 20, QLatin1Char('m')) + QChar(0xD800);
    QApplication::clipboard()->setText(text);
    Panel->NewCNoteExecute();
    const tvNoteList stored = StoredRecord(LastUid());
    EXPECT_EQ(stored.Note.Header, "Header line");
    EXPECT_EQ(stored.Note.Text.size(), (1 << 20) + 1);
}

// A close asked for in the command's pumps (the session's end, a termination signal) waits
// for the note: the shut-down would free the settings and the lock the command still holds.
TEST_F(CommandsTest, CloseDuringAClipboardNoteWaitsForIt)
{
    for (const int closeAt : {1, 2}) {
        SCOPED_TRACE(closeAt);
        Start();
        QApplication::clipboard()->setText("Hello world");
        Pumps = 0;
        OnPump = [&](int pump) {
            if (pump == closeAt) Panel->CloseCommand();
        };
        Panel->NewCNoteExecute();
        OnPump = nullptr;
        EXPECT_FALSE(Panel->ShutDownDone()) << "shut down under the running command";
        const QByteArray uid = Panel->Notes() ? LastUid() : QByteArray();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Panel->ShutDownDone(); }, 2000)) << "the close was lost";
        TNote stored(nullptr, QString(), NotesDb);
        ASSERT_EQ(stored.Load(), 0);
        tvNoteList record;
        EXPECT_EQ(stored.GetNote(uid, record), TNote::Ok);
        EXPECT_EQ(record.Note.Header, "Hello");
        stored.Close();
        Panel.reset();
        Form1 = nullptr;
    }
}

// ---- the note-dialog list ----

TEST_F(CommandsTest, CloseNoteDialogOfNote)
{
    Start();
    tvOneNote a, b;
    a.UID = "uid-a";
    b.UID = "uid-b";
    FakeNoteDialog first(a), second(b);
    EXPECT_EQ(Panel->AddNoteDialog(&first), 0);
    EXPECT_EQ(Panel->AddNoteDialog(&second), 1);
    EXPECT_EQ(Panel->CloseNoteDialogOfNote("uid-none", true), -2);
    EXPECT_EQ(Panel->CloseNoteDialogOfNote("uid-b", false), 0);
    EXPECT_EQ(second.Closes, 0);
    EXPECT_EQ(Panel->NoteDialogs->size(), 1);
    // A window that goes closes the dialog opened from it.
    Panel->ReminderSide->CloseNoteDialogOfNote("uid-a");
    EXPECT_EQ(first.Closes, 1);
    EXPECT_TRUE(first.ClosedByMainForm);
    EXPECT_TRUE(Panel->NoteDialogs->isEmpty());
    Panel->RemoveNoteDialog(&first);
    EXPECT_TRUE(Panel->NoteDialogs->isEmpty());
}

TEST_F(CommandsTest, FreeNoteDialogsEndsWithADialogThatNeverUnlistsItself)
{
    Start();
    FakeNoteDialog good(tvOneNote{}), broken(tvOneNote{});
    broken.UnlistsOnClose = false;
    Panel->AddNoteDialog(&broken);
    Panel->AddNoteDialog(&good);
    Panel->FreeNoteDialogs(true);
    EXPECT_EQ(broken.Closes, 1);
    EXPECT_EQ(good.Closes, 1);
    EXPECT_TRUE(broken.ClosedByMainForm);
    EXPECT_EQ(Panel->NoteDialogs, nullptr);
    EXPECT_EQ(Panel->AddNoteDialog(&good), -1);
}

TEST_F(CommandsTest, ShutDownClosesTheDialogsBeforeShuttingDownIsSet)
{
    Start();
    FakeNoteDialog dialog(tvOneNote{});
    Panel->AddNoteDialog(&dialog);
    Panel->CloseCommand();
    ASSERT_TRUE(Panel->ShutDownDone());
    EXPECT_EQ(dialog.Closes, 1);
    EXPECT_FALSE(dialog.ShuttingDownAtClose);
}

TEST_F(CommandsTest, DialogServices)
{
    Start();
    FakeNoteDialog dialog(tvOneNote{});
    Panel->AddNoteDialog(&dialog);
    EXPECT_EQ(Panel->FitNoteDialogPreviews(), 0);
    ASSERT_EQ(dialog.Ratios.size(), 1u);
    const QRect desktop = Screens.PrimaryBounds();
    EXPECT_DOUBLE_EQ(dialog.Ratios[0], desktop.width() / (desktop.height() + 0.1));
    Panel->ApplyLanguageToNoteDialogs();
    EXPECT_EQ(dialog.Languages, 1);
    Panel->RemoveNoteDialog(&dialog);
}

// The previews show the whole desktop, every monitor, as the dialog's own preview does.
TEST_F(CommandsTest, PreviewsFitTheWholeDesktop)
{
    Screens.AddMonitor(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), false);
    Start();
    FakeNoteDialog dialog(tvOneNote{});
    Panel->AddNoteDialog(&dialog);
    Panel->FitNoteDialogPreviews();
    ASSERT_EQ(dialog.Ratios.size(), 1u);
    const QRect desktop = Screens.VirtualDesktop();
    ASSERT_EQ(desktop.width(), 3200);
    EXPECT_DOUBLE_EQ(dialog.Ratios[0], desktop.width() / (desktop.height() + 0.1));
    Panel->RemoveNoteDialog(&dialog);
}

// ---- fonts and topmost ----

TEST_F(CommandsTest, NoteFontsAndTopmostReachShownWindowsOnly)
{
    Start();
    const QByteArray onTop = MakeNote({.Shown = 1}), plain = MakeNote({.Shown = 1});
    const QByteArray hidden = MakeNote({.Shown = 1});
    tvNoteList record;
    Notes().GetNote(onTop, record);
    record.Note.OnTop = 1;
    Notes().UpdateNote(onTop, record);
    WindowOf(onTop)->SetNote(record.Note);
    WindowOf(hidden)->HideNote();
    const QByteArray closing = MakeNote({.Shown = 1});
    WindowOf(closing)->CloseState = tvNoteWindowOps::CloseAgain;

    Panel->SuspendTopmost();
    for (const QByteArray& uid : {onTop, plain}) EXPECT_EQ(WindowOf(uid)->NonTopmost, 1);
    for (const QByteArray& uid : {hidden, closing}) EXPECT_EQ(WindowOf(uid)->NonTopmost, 0);
    const int topmostBefore = WindowOf(onTop)->Topmost;
    Panel->RestoreTopmost();
    EXPECT_EQ(WindowOf(onTop)->Topmost, topmostBefore + 1);
    EXPECT_EQ(WindowOf(plain)->NonTopmost, 2);
    EXPECT_EQ(WindowOf(hidden)->NonTopmost, 0);

    MVARS* vars = Panel->Vars();
    vars->HeaderFont.Font.Name = "Tahoma";
    vars->TextFont.Font.Name = "Courier New";
    Panel->ApplyNoteFonts();
    for (const QByteArray& uid : {onTop, plain}) {
        EXPECT_EQ(WindowOf(uid)->Note.HeaderFont.Font.Name, "Tahoma");
        EXPECT_EQ(WindowOf(uid)->Looks, 1);
        Notes().GetNote(uid, record);
        EXPECT_EQ(record.Note.TextFont.Font.Name, "Courier New") << "not stored";
    }
    EXPECT_EQ(WindowOf(hidden)->Looks, 0);
    EXPECT_EQ(WindowOf(closing)->Looks, 0);
}

TEST_F(CommandsTest, PanelServices)
{
    Start();
    EXPECT_NE(Panel->MainLock(), nullptr);
    EXPECT_TRUE(Panel->HasNoteWindowList());
    EXPECT_FALSE(Panel->ShuttingDown());
    EXPECT_FALSE(Panel->DeletingNotes());
    EXPECT_NE(Panel->TheClock(), nullptr);
    EXPECT_EQ(Panel->SaveSettings(), 0);
}

} // namespace

TEST(FormTopmost, ChangesTheLayerInPlace)
{
    // Hidden and shown again, a window would flicker and take the focus.
    struct HideCounter : QObject {
        int Hides = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide) ++Hides;
            return false;
        }
    } counter;
    QWidget form(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    form.show();
    form.installEventFilter(&counter);
    ASSERT_TRUE(SetFormNonTopmost(&form));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(SetFormTopmost(&form));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(counter.Hides, 0);
}
