#include "DesktopFakes.h"
#include "tvNoteAnim.h"
#include "tvReminderLoop.h"
#include "tvScheduleBlock.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <limits>

using namespace DesktopFakes;

namespace {

const QByteArray UidA = QByteArrayLiteral("AAAA");
const QByteArray UidB = QByteArrayLiteral("BBBB");

// A context and a loop of a table case's own, with one note on screen.
struct FreshLoop {
    FreshLoop(int32_t hoverTicks, const QByteArray& shownUid)
    {
        Ctx.Settings.HoverTicks = hoverTicks;
        Loop.CreateNoteWindowList();
        Loop.CreateAnimationsAndLock();
        Ctx.AddNote(shownUid);
        Loop.OpenNoteWindow(shownUid, false);
        Window = Ctx.LiveWindowsOf(shownUid).at(0);
    }
    FakeContext Ctx{At(2021, 3, 1, 8, 0, 0)};
    tvReminderLoop Loop{&Ctx};
    FakeNoteWindow* Window = nullptr;
};

class ReminderLoopTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Loop.CreateNoteWindowList();
        Loop.CreateAnimationsAndLock();
        Loop.LastScan = Ctx.Time.Now();
        // Hover fades have tests of their own.
        Ctx.Settings.HoverTicks = 1000000;
    }

    // Where the clock stands when the test's first tick runs, with no clock jump to scan.
    void StartAt(TDateTime when)
    {
        Ctx.Time.Set(when);
        Loop.LastScan = when;
    }

    void TickAt(TDateTime when)
    {
        Ctx.Time.Set(when);
        Loop.Timer1Timer();
    }
    void Tick(double seconds = 1.0)
    {
        Ctx.Time.AdvanceSeconds(seconds);
        Loop.Timer1Timer();
    }

    tvNoteList& Scheduled(const QByteArray& uid, uint8_t code, TDateTime alarm)
    {
        tvNoteList& note = Ctx.AddNote(uid);
        note.Note.Alarm.SetQuickCode(code);
        note.Note.Alarm.AlarmTime.SetDateTime(alarm);
        tvScheduleEvaluator(Ctx.Time).ComputeNextReminder(note, Ctx.Time.Now(), false);
        return note;
    }

    // A note on screen with its window.
    FakeNoteWindow* Shown(const QByteArray& uid)
    {
        Ctx.AddNote(uid);
        Loop.OpenNoteWindow(uid, false);
        auto windows = Ctx.LiveWindowsOf(uid);
        return windows.empty() ? nullptr : windows.back();
    }

    AList* EntryOf(const QByteArray& uid)
    {
        AList* entry = nullptr;
        Loop.FindNoteWindow(uid, entry);
        return entry;
    }

    FakeContext Ctx{At(2021, 3, 1, 8, 0, 0)};
    tvReminderLoop Loop{&Ctx};
};

TEST_F(ReminderLoopTest, DailyNoteFiresFewerThanFourSecondsEarlyAndOnce)
{
    StartAt(At(2021, 3, 1, 8, 59, 50));
    Scheduled(UidA, tvQuickAlarm::CodeTime, At(2021, 3, 1, 9, 0, 0));
    Loop.Timer1Timer();
    struct Step {
        int Minute, Second, Opens;
    } steps[] = {{59, 55, 0}, {59, 56, 0}, {59, 57, 1}, {59, 58, 1}, {59, 59, 1}};
    for (const Step& s : steps) {
        TickAt(At(2021, 3, 1, 8, s.Minute, s.Second));
        EXPECT_EQ(Ctx.OpensOf(UidA), s.Opens) << "08:" << s.Minute << ":" << s.Second;
    }
    for (int second = 0; second <= 5; ++second) {
        TickAt(At(2021, 3, 1, 9, 0, second));
        EXPECT_EQ(Ctx.Created.size(), 1u) << "09:00:0" << second;
    }
    EXPECT_TRUE(Ctx.Find(UidA)->Shown);
}

TEST_F(ReminderLoopTest, PassedOnceOnlyNoteIsRecomputedThenOpensLate)
{
    StartAt(At(2021, 3, 1, 9, 59, 50));
    tvNoteList& once = Ctx.AddNote(UidA);
    tvScheduleBlock block(once.Note.Alarm.Schedule);
    block.SetReminderOn(1);
    block.SetReminderDate(DateUtils::EncodeDate(2021, 3, 1));
    block.SetReminderTime(DateUtils::EncodeTime(10, 0, 0, 0));
    tvScheduleEvaluator(Ctx.Time).ComputeNextReminder(once, Ctx.Time.Now(), false);
    ASSERT_TRUE(once.DuePending);
    Loop.Timer1Timer();
    Ctx.Changes.clear();

    TickAt(At(2021, 3, 1, 10, 0, 30));
    const tvNoteList* note = Ctx.Find(UidA);
    EXPECT_TRUE(Ctx.Created.empty());
    EXPECT_TRUE(note->DueNow);
    EXPECT_TRUE(note->DueLate);
    EXPECT_TRUE(Ctx.Sound.Played.empty());

    Tick();
    EXPECT_EQ(Ctx.OpensOf(UidA), 1);
    ASSERT_EQ(Ctx.Sound.Played.size(), 1u);
    EXPECT_EQ(Ctx.Sound.Played[0], Ctx.Settings.Sounds[MVARS::SoundLate]);
    EXPECT_FALSE(note->DueLate);
    EXPECT_FALSE(note->DuePending);
    EXPECT_EQ(tvScheduleBlockView(note->Note.Alarm.Schedule).ReminderOn(), 0);
}

TEST_F(ReminderLoopTest, ClockJumpsRescanHiddenNotesAndResumeShownWindows)
{
    struct Case {
        double Seconds;
        bool Rescan;
    } cases[] = {{60, false}, {61, true}, {-120, true}};
    for (const Case& c : cases) {
        FreshLoop fresh(1000000, UidB);
        FakeContext& ctx = fresh.Ctx;
        tvReminderLoop& loop = fresh.Loop;
        FakeNoteWindow* window = fresh.Window;
        loop.Timer1Timer();
        tvNoteList& hidden = ctx.AddNote(UidA);
        hidden.ClosedByUser = 1;
        const TDateTime changed = hidden.Note.DT_Change.GetDateTime();
        window->Alpha = 100;
        ctx.Tray.clear();

        ctx.Time.AdvanceSeconds(c.Seconds);
        loop.Timer1Timer();
        SCOPED_TRACE(c.Seconds);
        EXPECT_EQ(!hidden.ClosedByUser, c.Rescan);
        EXPECT_EQ(hidden.Note.DT_Change.GetDateTime() != changed, c.Rescan);
        if (c.Rescan) EXPECT_NEAR(hidden.Note.DT_Change.GetDateTime(), ctx.Time.Now(), 1.0 / 86400);
        EXPECT_EQ(window->Alpha, 255.0f);
        EXPECT_EQ(ctx.Tray, std::vector<int32_t>{tvReminderContext::NIM_MODIFY});
    }
}

TEST_F(ReminderLoopTest, ResumeHandlingNeedsMoreThanThreeWholeSeconds)
{
    struct Case {
        double Gap;
        bool Resumed;
    } cases[] = {{3.0, false}, {3.9, false}, {4.0, true}, {-4.0, true}};
    FakeNoteWindow* window = Shown(UidA);
    ASSERT_NE(window, nullptr);
    Loop.Timer1Timer();
    for (const Case& c : cases) {
        window->Alpha = 100;
        window->Opaque = false;
        window->Faded = true;
        Ctx.Tray.clear();
        Tick(c.Gap);
        SCOPED_TRACE(c.Gap);
        EXPECT_EQ(window->Alpha, c.Resumed ? 255.0f : 100.0f);
        EXPECT_EQ(window->Opaque, c.Resumed);
        EXPECT_EQ(window->Faded, !c.Resumed);
        EXPECT_EQ(Ctx.Tray.empty(), !c.Resumed);
    }
}

TEST_F(ReminderLoopTest, FailedTrayModifyAddsTheIconAgain)
{
    Ctx.TrayModifies = false;
    Loop.Timer1Timer();
    EXPECT_EQ(Ctx.Tray, (std::vector<int32_t>{tvReminderContext::NIM_MODIFY, tvReminderContext::NIM_ADD}));
}

TEST_F(ReminderLoopTest, TaskbarOnceLostModifiesTheTrayOnEveryTick)
{
    Loop.Timer1Timer();
    Ctx.Taskbar = false;
    Tick();
    EXPECT_TRUE(Loop.TrayLost);
    Ctx.Taskbar = true;
    for (int i = 0; i < 2; ++i) {
        Ctx.Tray.clear();
        Tick();
        EXPECT_EQ(Ctx.Tray, std::vector<int32_t>{tvReminderContext::NIM_MODIFY});
    }
}

TEST_F(ReminderLoopTest, NotesAreSavedOnEverySixtyFirstTickNestedTicksNotCounted)
{
    tvNoteList& due = Ctx.AddNote(UidA);
    due.DueNow = 1;
    due.Note.Alarm.SetQuickCode(tvQuickAlarm::CodeNow);
    int nested = 0;
    Ctx.OnOpen = [&](FakeNoteWindow&) {
        for (int i = 0; i < 3; ++i) {
            Ctx.Time.AdvanceSeconds(1);
            Loop.Timer1Timer();
            ++nested;
        }
    };
    std::vector<int> savedAt;
    Loop.RunTickWithoutAnimation();
    for (int tick = 2; tick <= 130; ++tick) {
        const int before = Ctx.Saves;
        Tick();
        if (Ctx.Saves != before) savedAt.push_back(tick);
    }
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(savedAt, (std::vector<int>{61, 122}));
}

TEST_F(ReminderLoopTest, StartUpTickRunsWithoutAnimationAndRestoresIt)
{
    bool animatedDuringTick = true;
    tvNoteList& due = Ctx.AddNote(UidA);
    due.DueNow = 1;
    Ctx.OnOpen = [&](FakeNoteWindow&) { animatedDuringTick = Ctx.Settings.UseAnimation; };
    Loop.RunTickWithoutAnimation();
    EXPECT_FALSE(animatedDuringTick);
    EXPECT_TRUE(Ctx.Settings.UseAnimation);
    EXPECT_EQ(Loop.TickCount, 1);
}

TEST_F(ReminderLoopTest, RemindLaterItemsArmTheCountdownInTicks)
{
    struct Case {
        void (tvReminderLoop::*Handler)();
        int32_t RemindInterval;
        int32_t TickInterval;
        int32_t Ticks;
    } cases[] = {
        {&tvReminderLoop::N5min1Click, 900000, 1000, 900}, {&tvReminderLoop::N5min1Click, 90000, 1000, 60},
        {&tvReminderLoop::N10min1Click, 900000, 1000, 300}, {&tvReminderLoop::N151Click, 900000, 1000, 900},
        {&tvReminderLoop::N30min1Click, 900000, 1000, 1800}, {&tvReminderLoop::N30min1Click, 900000, 0, 1800000},
    };
    for (const Case& c : cases) {
        FreshLoop fresh(1000000, UidA);
        FakeContext& ctx = fresh.Ctx;
        tvReminderLoop& loop = fresh.Loop;
        ctx.Settings.RemindInterval = c.RemindInterval;
        ctx.Settings.TickInterval = c.TickInterval;
        loop.CurrentNoteId = UidA;
        (loop.*c.Handler)();
        FakeNoteWindow* window = fresh.Window;
        const tvNoteList* record = ctx.Find(UidA);
        SCOPED_TRACE(c.Ticks);
        EXPECT_EQ(record->Note.RemindLaterTicks, c.Ticks);
        EXPECT_EQ(window->Note.RemindLaterTicks, c.Ticks);
        EXPECT_TRUE(record->ClosedByUser);
        EXPECT_FALSE(record->Shown);
        EXPECT_EQ(window->Hides, 1);
    }
}

TEST_F(ReminderLoopTest, RemindLaterReopensOnTheTickAfterTheCountReachedZero)
{
    Shown(UidA);
    Loop.Timer1Timer();
    Loop.RemindLater(5, EntryOf(UidA));
    EXPECT_EQ(Ctx.Find(UidA)->Note.RemindLaterTicks, 300);
    for (int tick = 1; tick <= 300; ++tick) Tick();
    EXPECT_EQ(Ctx.Created.size(), 1u);
    EXPECT_EQ(Ctx.Find(UidA)->Note.RemindLaterTicks, 0);
    EXPECT_TRUE(Ctx.Sound.Played.empty());

    Tick();
    EXPECT_EQ(Ctx.Created.size(), 2u);
    EXPECT_EQ(Ctx.OpensOf(UidA), 1);
    EXPECT_EQ(Ctx.LiveWindowsOf(UidA).size(), 1u);
    EXPECT_EQ(Ctx.Find(UidA)->Note.RemindLaterTicks, -1);
    EXPECT_TRUE(Ctx.Find(UidA)->Shown);
    EXPECT_EQ(Ctx.Sound.Played, std::vector<QString>{Ctx.Settings.Sounds[MVARS::SoundRemind]});
}

TEST_F(ReminderLoopTest, CountdownOnAShownNoteClosesItsWindowAndStillReopens)
{
    Shown(UidA);
    tvNoteList* note = Ctx.Find(UidA);
    note->Note.RemindLaterTicks = 2;
    Loop.Timer1Timer();
    EXPECT_TRUE(Ctx.LiveWindowsOf(UidA).empty());
    EXPECT_FALSE(note->Shown);
    EXPECT_EQ(note->Note.RemindLaterTicks, 1);
    Tick();
    Tick();
    EXPECT_EQ(Ctx.LiveWindowsOf(UidA).size(), 1u);
    EXPECT_TRUE(note->Shown);
    EXPECT_EQ(note->Note.RemindLaterTicks, -1);
}

TEST_F(ReminderLoopTest, NoteInItsDialogWaitsUntilTheDialogCloses)
{
    tvNoteList& due = Ctx.AddNote(UidA);
    due.DueNow = 1;
    due.InEditor = 1;
    tvNoteList& later = Ctx.AddNote(UidB);
    later.Note.RemindLaterTicks = 0;
    later.InEditor = 1;
    Loop.Timer1Timer();
    Tick();
    EXPECT_TRUE(Ctx.Created.empty());
    EXPECT_TRUE(due.DueNow);
    EXPECT_EQ(later.Note.RemindLaterTicks, 0);

    due.InEditor = 0;
    later.InEditor = 0;
    Tick();
    EXPECT_EQ(Ctx.OpensOf(UidA), 1);
    EXPECT_EQ(Ctx.OpensOf(UidB), 1);
}

TEST_F(ReminderLoopTest, LateNoteDeletedWhileItsWindowOpensIsNotTouchedAgain)
{
    tvNoteList& due = Ctx.AddNote(UidA);
    due.DueNow = 1;
    due.DueLate = 1;
    Ctx.AddNote(UidB).DueNow = 1;
    Ctx.OnOpen = [&](FakeNoteWindow& window) {
        if (window.Note.UID == UidA) Ctx.Collection.DeleteNote(UidA);
    };
    Loop.Timer1Timer();
    EXPECT_EQ(Ctx.Find(UidA), nullptr);
    EXPECT_EQ(Ctx.Sound.Played, std::vector<QString>{Ctx.Settings.Sounds[MVARS::SoundLate]});
    EXPECT_EQ(Ctx.OpensOf(UidB), 1);
}

TEST_F(ReminderLoopTest, FiredNoteIsMovedPastTheMomentItFiredAt)
{
    StartAt(At(2021, 3, 1, 10, 0, 0));
    tvNoteList& note = Scheduled(UidA, tvQuickAlarm::CodeDateAndTime, At(2021, 3, 1, 10, 0, 0));
    note.DueNow = 0;
    note.DuePending = 1;
    note.HasLastFired = 1;
    note.LastFired = note.NextDue;
    Loop.Timer1Timer();
    EXPECT_TRUE(Ctx.Created.empty());
}

TEST_F(ReminderLoopTest, TickHeldByAPumpingOpenGetsNoResumeHandlingAfterwards)
{
    Ctx.AddNote(UidA).DueNow = 1;
    Loop.Timer1Timer();
    FakeNoteWindow* shown = Shown(UidB);
    Ctx.AddNote(QByteArrayLiteral("CCCC")).DueNow = 1;
    bool nestedTimerActive = false;
    Ctx.OnOpen = [&](FakeNoteWindow& window) {
        if (window.Note.UID != "CCCC") return;
        nestedTimerActive = Loop.NestedTimer.isActive();
        for (int i = 0; i < 5; ++i) {
            Ctx.Time.AdvanceSeconds(1);
            Loop.Timer1Timer();
        }
    };
    Tick();
    EXPECT_TRUE(nestedTimerActive);
    EXPECT_FALSE(Loop.NestedTimer.isActive());
    shown->Alpha = 100;
    Ctx.Tray.clear();
    Tick();
    EXPECT_EQ(shown->Alpha, 100.0f);
    EXPECT_TRUE(Ctx.Tray.empty());
}

TEST_F(ReminderLoopTest, SessionNoticesFromLogind)
{
    FakeSessionNotifier logind;
    ScopedSessionNotifier redirect(&logind);
    ASSERT_TRUE(Loop.RegisterSessionNotification());
    FakeNoteWindow* window = Shown(UidA);
    Loop.Timer1Timer();
    const int ticks = Loop.TickCount;

    for (SessionNotifier::Event event : {SessionNotifier::SessionLock, SessionNotifier::SessionUnlock}) {
        window->Alpha = 100;
        window->Opaque = false;
        Ctx.Tray.clear();
        logind.Send(event);
        EXPECT_EQ(window->Alpha, 255.0f);
        EXPECT_TRUE(window->Opaque);
        EXPECT_TRUE(Ctx.Tray.empty());
    }
    EXPECT_EQ(Loop.TickCount, ticks);

    Ctx.Time.AdvanceSeconds(1);
    logind.Send(SessionNotifier::SessionResume);
    EXPECT_EQ(Loop.TickCount, ticks + 1);
    EXPECT_EQ(Loop.LastTick, Ctx.Time.Now());
    EXPECT_TRUE(Loop.UnregisterSessionNotification());
}

TEST_F(ReminderLoopTest, ResumeGivesARealWindowItsLayeredStyleBack)
{
    QWidget widget;
    FakeNoteWindow* window = Shown(UidA);
    window->Widget = &widget;
    widget.setWindowOpacity(0.4);
    Loop.Timer1Timer();
    EXPECT_TRUE(tvGMainVars::IsLayered(&widget));
    EXPECT_DOUBLE_EQ(widget.windowOpacity(), 1.0);
}

TEST_F(ReminderLoopTest, HoverFadesIdleWindowsAndMakesHoveredOnesOpaque)
{
    Ctx.Settings.HoverTicks = 3;
    FakeNoteWindow* window = Shown(UidA);
    Ctx.Cursor = QPoint(500, 500);
    Loop.Timer1Timer();
    Tick();
    EXPECT_EQ(EntryOf(UidA)->IdleTicks, 2);
    EXPECT_TRUE(Loop.Animations->Items.empty());
    Tick();
    ASSERT_EQ(Loop.Animations->Items.size(), 1u);
    EXPECT_EQ(Loop.Animations->Items[0]->Operation, naFadeToMinimum);
    EXPECT_EQ(EntryOf(UidA)->IdleTicks, 0);
    Loop.Animations->Clear();
    EXPECT_EQ(window->DisplayState, tvNoteWindowOps::StateFaded);

    Ctx.Cursor = QPoint(window->Note.Left + window->Note.Width, window->Note.Top);
    window->DisplayState = tvNoteWindowOps::StateShown;
    Tick();
    ASSERT_EQ(Loop.Animations->Items.size(), 1u);
    EXPECT_EQ(Loop.Animations->Items[0]->Operation, naShowOpaque);
    Loop.Animations->Clear();
    EXPECT_TRUE(window->Opaque);
}

TEST_F(ReminderLoopTest, HoverLeavesWindowsThatMustNotFade)
{
    struct Case {
        const char* Why;
        std::function<void(FakeNoteWindow&, tvNoteList&)> Set;
    } cases[] = {
        {"VIP", [](FakeNoteWindow& w, tvNoteList&) { w.Note.VIP = 1; }},
        {"no fade", [](FakeNoteWindow& w, tvNoteList&) { w.NoFade = true; }},
        {"locked", [](FakeNoteWindow& w, tvNoteList&) { w.LockTransparency = true; }},
        {"busy", [](FakeNoteWindow& w, tvNoteList&) { w.Lock(); }},
        {"not shown", [](FakeNoteWindow&, tvNoteList& n) { n.Shown = 0; }},
        {"collapsed", [](FakeNoteWindow& w, tvNoteList&) { w.DisplayState = tvNoteWindowOps::StateHidden; }},
    };
    for (const Case& c : cases) {
        FreshLoop fresh(1, UidA);
        FakeContext& ctx = fresh.Ctx;
        tvReminderLoop& loop = fresh.Loop;
        c.Set(*fresh.Window, *ctx.Find(UidA));
        for (int i = 0; i < 3; ++i) {
            ctx.Time.AdvanceSeconds(1);
            loop.Timer1Timer();
        }
        EXPECT_TRUE(loop.Animations->Items.empty()) << c.Why;
        fresh.Window->Unlock();
    }
}

TEST_F(ReminderLoopTest, SweepDestroysClosedWindowsAndBlinksShownVipNotes)
{
    FakeNoteWindow* vip = Shown(UidA);
    vip->Note.VIP = 1;
    FakeNoteWindow* closed = Shown(UidB);
    closed->CloseState = tvNoteWindowOps::CloseRemoved;
    Loop.Timer1Timer();
    EXPECT_EQ(vip->Blinks, 1);
    EXPECT_TRUE(Ctx.LiveWindowsOf(UidB).empty());
    vip->QuickEdit = true;
    Tick();
    EXPECT_EQ(vip->Blinks, 1);
    vip->QuickEdit = false;
    Ctx.Find(UidA)->InEditor = 1;
    Tick();
    EXPECT_EQ(vip->Blinks, 1);
}

TEST_F(ReminderLoopTest, SweepSkipsABusyWindowUntilItsOperationEnds)
{
    FakeNoteWindow* window = Shown(UidA);
    window->CloseState = tvNoteWindowOps::CloseAgain;
    window->Lock();
    Loop.Timer1Timer();
    EXPECT_EQ(Ctx.LiveWindowsOf(UidA).size(), 1u);
    window->Unlock();
    Tick();
    EXPECT_TRUE(Ctx.LiveWindowsOf(UidA).empty());
}

TEST_F(ReminderLoopTest, OpeningAWindowMarkedForTheSweepShowsNothing)
{
    FakeNoteWindow* window = Shown(UidA);
    window->CloseState = tvNoteWindowOps::CloseAgain;
    Loop.OpenNoteWindow(UidA, false);
    EXPECT_TRUE(Ctx.LiveWindowsOf(UidA).empty());
    EXPECT_EQ(Ctx.Created.size(), 1u);
}

TEST_F(ReminderLoopTest, OpeningReplacesAnOpenWindowAndCancelsTheCountdown)
{
    std::shared_ptr<bool> firstGone = Shown(UidA)->Gone;
    tvNoteList* note = Ctx.Find(UidA);
    note->Note.RemindLaterTicks = 50;
    note->ClosedByUser = 1;
    note->Note.Height = 1;
    note->Note.PlaySound = 1;
    note->Note.SoundFile = QStringLiteral("own.wav");
    Loop.OpenNoteWindow(UidA, true);
    ASSERT_EQ(Ctx.LiveWindowsOf(UidA).size(), 1u);
    FakeNoteWindow* second = Ctx.LiveWindowsOf(UidA)[0];
    EXPECT_TRUE(*firstGone);
    EXPECT_EQ(Ctx.Created.size(), 2u);
    EXPECT_EQ(note->Note.RemindLaterTicks, -1);
    EXPECT_FALSE(note->ClosedByUser);
    EXPECT_EQ(note->Note.Width, 200);
    EXPECT_EQ(note->Note.Height, 100);
    EXPECT_EQ(second->QuickEdits, 1);
    EXPECT_EQ(Ctx.Sound.Played, std::vector<QString>{QStringLiteral("own.wav")});
}

TEST_F(ReminderLoopTest, WindowRegistryCodes)
{
    AList* entry = nullptr;
    tvReminderLoop bare(&Ctx);
    EXPECT_EQ(bare.FindNoteWindow(UidA, entry), tvReminderLoop::ErrNoList);
    EXPECT_EQ(bare.DeleteNoteWindow(UidA), tvReminderLoop::ErrNoList);
    EXPECT_EQ(bare.AddNoteWindow(std::make_unique<AList>(Ctx.CreateNoteWindow())), tvReminderLoop::ErrNoList);
    EXPECT_EQ(bare.DestroyAllNoteWindows(), tvReminderLoop::ErrNoList);

    EXPECT_EQ(Loop.FindNoteWindow(UidA, entry), tvReminderLoop::ErrNotFound);
    EXPECT_EQ(Loop.DeleteNoteWindow(UidA), tvReminderLoop::ErrNotFound);
    // Two windows of one note: every lookup takes the first.
    Shown(UidA);
    auto extra = std::make_unique<AList>(Ctx.CreateNoteWindow());
    extra->Window->Note.UID = UidA;
    EXPECT_EQ(Loop.AddNoteWindow(std::move(extra)), 1);
    EXPECT_EQ(Loop.FindNoteWindow(UidA, entry), tvReminderLoop::Ok);
    EXPECT_EQ(entry, (*Loop.NoteWindows)[0].get());
    EXPECT_EQ(Loop.DeleteNoteWindow(UidA), tvReminderLoop::Ok);
    EXPECT_EQ(Loop.NoteWindows->size(), 1u);
    Loop.CurrentNoteId = UidA;
    EXPECT_EQ(Loop.FindCurrentNoteWindow(entry), tvReminderLoop::Ok);
    std::unique_ptr<AList> taken;
    EXPECT_EQ(Loop.RemoveNoteWindow(entry, taken), tvReminderLoop::Ok);
    EXPECT_EQ(taken.get(), entry);
    EXPECT_EQ(Loop.RemoveNoteWindow(entry, taken), tvReminderLoop::ErrNotFound);
    EXPECT_EQ(Loop.DestroyAllNoteWindows(), tvReminderLoop::Ok);
}

// Every road that destroys a window takes its requests with it: nothing touches the
// window afterwards (the sanitizers see any such touch).
TEST_F(ReminderLoopTest, RequestsGoBeforeTheirWindow)
{
    struct Road {
        const char* Name;
        std::function<void(ReminderLoopTest&, FakeNoteWindow&)> Destroy;
    } roads[] = {
        {"sweep",
         [](ReminderLoopTest& t, FakeNoteWindow& w) {
             w.CloseState = tvNoteWindowOps::CloseAgain;
             t.Tick();
         }},
        {"delete", [](ReminderLoopTest& t, FakeNoteWindow&) { t.Loop.DeleteNoteWindow(UidA); }},
        {"reopen", [](ReminderLoopTest& t, FakeNoteWindow&) { t.Loop.OpenNoteWindow(UidA, false); }},
        {"all", [](ReminderLoopTest& t, FakeNoteWindow&) { t.Loop.DestroyAllNoteWindows(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.Name);
        Loop.DestroyAllNoteWindows();
        Ctx.Collection.Notes.clear();
        FakeNoteWindow* window = Shown(UidA);
        Loop.Timer1Timer();
        Loop.Animations->Add(window, naFadeOutAndHide);
        std::shared_ptr<bool> gone = window->Gone;
        road.Destroy(*this, *window);
        EXPECT_TRUE(*gone);
        for (const auto& item : Loop.Animations->Items) EXPECT_NE(item->Window, window);
        Loop.Animations->Add(nullptr, naShowOpaque);
        Loop.Animations->Clear();
    }
}

TEST_F(ReminderLoopTest, DueCheckStopsWhenShuttingDown)
{
    Ctx.AddNote(UidA).DueNow = 1;
    Ctx.AddNote(UidB).DueNow = 1;
    Ctx.OnOpen = [&](FakeNoteWindow&) { Loop.ShuttingDown = true; };
    Loop.CheckDueReminders();
    EXPECT_EQ(Ctx.Created.size(), 1u);
    EXPECT_TRUE(Ctx.Find(UidB)->DueNow);
}

TEST_F(ReminderLoopTest, DamagedValuesAreSurvived)
{
    tvNoteList& longest = Ctx.AddNote(QByteArrayLiteral("LONG"));
    longest.Note.RemindLaterTicks = std::numeric_limits<int32_t>::max();
    tvNoteList& negative = Ctx.AddNote(QByteArrayLiteral("NEG"));
    negative.Note.RemindLaterTicks = -5;
    for (TDateTime due : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e9}) {
        tvNoteList& odd = Ctx.AddNote(QByteArray::number(due));
        odd.DuePending = 1;
        odd.DueHasDate = 1;
        odd.DueHasTime = 1;
        odd.NextDue = due;
    }
    FakeNoteWindow* orphan = Shown(QByteArrayLiteral("GONE"));
    orphan->Note.VIP = 1;
    Ctx.Collection.DeleteNote(QByteArrayLiteral("GONE"));

    Loop.Timer1Timer();
    Ctx.Time.Set(At(2035, 6, 1, 12, 0, 0));
    Loop.Timer1Timer();
    Ctx.Time.Set(At(1990, 1, 1, 12, 0, 0));
    Loop.Timer1Timer();
    EXPECT_EQ(longest.Note.RemindLaterTicks, std::numeric_limits<int32_t>::max() - 3);
    EXPECT_EQ(negative.Note.RemindLaterTicks, -5);
    EXPECT_EQ(orphan->Blinks, 0);
    EXPECT_EQ(orphan->Paints, 0);
}

TEST_F(ReminderLoopTest, ChangesGoToTheNotesEditor)
{
    Loop.NotesChanged(UidA, 7, nullptr);
    Loop.RefreshAllForms();
    ASSERT_EQ(Ctx.Changes.size(), 1u);
    EXPECT_EQ(Ctx.Changes[0].Uid, UidA);
    EXPECT_EQ(Ctx.Changes[0].Kind, 7);
    EXPECT_EQ(Ctx.Refreshes, 1);
}

TEST_F(ReminderLoopTest, TickWithoutTheMainLockOnlyResumesAndWatchesTheTray)
{
    tvReminderLoop early(&Ctx);
    early.CreateNoteWindowList();
    Ctx.AddNote(UidA).DueNow = 1;
    Ctx.Taskbar = false;
    early.Timer1Timer();
    EXPECT_TRUE(Ctx.Created.empty());
    EXPECT_EQ(early.TickCount, 0);
    EXPECT_TRUE(early.TrayLost);
    EXPECT_EQ(early.LastTick, Ctx.Time.Now());
    EXPECT_FALSE(early.TickRunning);
}

} // namespace

namespace {

// A window that a road destroys while its operation or its opening runs stays alive
// until that returns, and goes then.
TEST_F(ReminderLoopTest, WindowInUseGoesWhenItsOperationOrOpeningReturns)
{
    bool unlisted = false, aliveInside = false;
    std::shared_ptr<bool> gone;
    auto destroyInside = [&](FakeNoteWindow& window) {
        gone = window.Gone;
        Loop.DeleteNoteWindow(UidA);
        AList* entry = nullptr;
        unlisted = Loop.FindNoteWindow(UidA, entry) == tvReminderLoop::ErrNotFound;
        aliveInside = !*gone;
    };

    Ctx.OnOpen = destroyInside;
    Ctx.AddNote(UidA);
    Loop.OpenNoteWindow(UidA, true);
    EXPECT_TRUE(unlisted);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(*gone);

    Ctx.OnOpen = nullptr;
    unlisted = aliveInside = false;
    Loop.OpenNoteWindow(UidA, false);
    FakeNoteWindow* window = Ctx.LiveWindowsOf(UidA).at(0);
    window->OnEdge = destroyInside;
    const std::shared_ptr<bool> windowGone = window->Gone;
    Loop.Animations->Add(window, naShrinkAndHide);
    for (int round = 0; round < 20000 && !*windowGone; ++round) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    EXPECT_TRUE(unlisted);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(*gone);
}

} // namespace
