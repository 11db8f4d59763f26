#include "DesktopFakes.h"
#include "MLanguage.h"
#include "tvNoteAnim.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>
#include <QThread>
#include <gtest/gtest.h>

using namespace DesktopFakes;

namespace {

class NoteAnimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseDefaults(Vars);
        Window.Vars = &Vars;
        Other.Vars = &Vars;
    }
    // Lets the event loop serve the workers until the condition holds; a bound keeps a
    // fault from hanging the run.
    template <class Done>
    bool Serve(Done done)
    {
        for (int round = 0; round < 20000 && !done(); ++round) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        return done();
    }

    MVARS Vars;
    FakeNoteWindow Window, Other;
    tvThreadOperations Operations;
};

TEST_F(NoteAnimTest, FadesStepTheOpacityAndEndInTheirStates)
{
    struct Case {
        int32_t Operation;
        bool Animate;
        std::vector<int32_t> Alphas;
        int32_t State;
        bool Hidden, Opaque;
    } cases[] = {
        {naFadeToMinimum, true, {255, 247, 239, 231, 224, 216, 208, 200, 193, 185, 177,
                                 169, 162, 154, 146, 138, 131, 123, 115, 107, 100},
         tvNoteWindowOps::StateFaded, false, false},
        {naFadeOutAndHide, true, {255, 242, 229, 216, 204, 191, 178, 165, 153, 140,
                                  127, 114, 102, 89, 76, 63, 51, 38, 25, 12},
         tvNoteWindowOps::StateHidden, true, false},
        {naFadeToMinimum, false, {100}, tvNoteWindowOps::StateFaded, false, false},
        {naFadeOutAndHide, false, {}, tvNoteWindowOps::StateHidden, true, false},
        {naShowOpaque, true, {255}, tvNoteWindowOps::StateShown, false, true},
    };
    for (const Case& c : cases) {
        FakeNoteWindow window;
        window.Vars = &Vars;
        window.Opaque = !c.Opaque;
        Vars.UseAnimation = c.Animate;
        Operations.Add(&window, c.Operation);
        ASSERT_TRUE(Serve([&] { return window.DisplayState == c.State; })) << c.Operation;
        Operations.Clear();
        SCOPED_TRACE(testing::Message() << c.Operation << (c.Animate ? " animated" : " instant"));
        EXPECT_EQ(window.Alphas, c.Alphas);
        EXPECT_EQ(window.Hidden, c.Hidden);
        EXPECT_EQ(window.Opaque, c.Opaque);
        EXPECT_EQ(window.Faded, !c.Opaque);
        EXPECT_EQ(window.Alpha, c.Opaque ? 255.0f : 100.0f);
        EXPECT_FALSE(window.IsBusy());
    }
}

// Many fades at once run side by side, step by step, and the GUI thread serves its events
// between their steps instead of sleeping through them.
TEST_F(NoteAnimTest, ManyFadesRunTogetherWithoutHoldingTheGuiThread)
{
    Vars.UseAnimation = true;
    std::vector<std::unique_ptr<FakeNoteWindow>> windows;
    for (int i = 0; i < 40; ++i) {
        windows.push_back(std::make_unique<FakeNoteWindow>());
        windows.back()->Vars = &Vars;
        Operations.Add(windows.back().get(), naFadeToMinimum);
    }
    // Forty fades of 21 steps of 5 ms one after another would hold the thread for 4 s.
    int served = 0;
    int maxInFlight = 0;
    ASSERT_TRUE(Serve([&] {
        ++served;
        int fading = 0;
        for (const auto& w : windows) fading += w->DisplayState == tvNoteWindowOps::StateFading ? 1 : 0;
        maxInFlight = std::max(maxInFlight, fading);
        for (const auto& w : windows)
            if (w->DisplayState != tvNoteWindowOps::StateFaded) return false;
        return true;
    }));
    Operations.Clear();
    EXPECT_GT(maxInFlight, 1) << "the fades ran one after another";
    for (const auto& w : windows) {
        EXPECT_EQ(w->Alphas.size(), 21u);
        EXPECT_EQ(w->Alphas.back(), 100);
        EXPECT_FALSE(w->IsBusy());
    }
}

TEST_F(NoteAnimTest, DamagedAnimationSettingsStayInBounds)
{
    struct Case {
        int32_t Steps;
        uint8_t Min, Max;
        int32_t Operation;
        size_t MaxValues;
        int32_t StoredSteps;
    } cases[] = {
        {0, 100, 255, naFadeToMinimum, 11, 10},
        {0, 100, 255, naFadeOutAndHide, 1, 1},
        {5000000, 100, 255, naFadeToMinimum, 31, 5000000},
        {5000000, 100, 255, naFadeOutAndHide, 30, 5000000},
        {-3, 100, 255, naFadeToMinimum, 1, -3},
        {20, 200, 50, naFadeToMinimum, 21, 20},
    };
    for (const Case& c : cases) {
        FakeNoteWindow window;
        window.Vars = &Vars;
        Vars.AnimationSteps = c.Steps;
        Vars.AlphaMin = c.Min;
        Vars.AlphaMax = c.Max;
        Operations.Add(&window, c.Operation);
        Operations.Clear();
        SCOPED_TRACE(testing::Message() << c.Steps << " steps, " << int(c.Min) << ".." << int(c.Max));
        EXPECT_LE(window.Alphas.size(), c.MaxValues);
        for (int32_t a : window.Alphas) {
            EXPECT_GE(a, 0);
            EXPECT_LE(a, 255);
        }
        EXPECT_EQ(Vars.AnimationSteps, c.StoredSteps);
    }
}

TEST_F(NoteAnimTest, NewRequestCancelsTheOneOnTheSameWindowAfterItsFirstStep)
{
    Operations.Add(&Window, naFadeToMinimum);
    Operations.Add(&Window, naShowOpaque);
    EXPECT_EQ(Operations.Items.size(), 1u);
    ASSERT_TRUE(Serve([&] { return Window.DisplayState == tvNoteWindowOps::StateShown; }));
    EXPECT_EQ(Window.Alphas, (std::vector<int32_t>{255, 100, 255}));
    EXPECT_TRUE(Window.Opaque);
    ASSERT_TRUE(Serve([&] { return Operations.Items[0]->Thread->IsStopped(); }));
    Operations.Add(&Other, naShowOpaque);
    EXPECT_EQ(Operations.Items.size(), 1u);
}

TEST_F(NoteAnimTest, RequestsOnDifferentWindowsRunInFull)
{
    Operations.Add(&Window, naFadeToMinimum);
    Operations.Add(&Other, naFadeToMinimum);
    ASSERT_TRUE(Serve([&] {
        return Window.DisplayState == tvNoteWindowOps::StateFaded && Other.DisplayState == tvNoteWindowOps::StateFaded;
    }));
    EXPECT_EQ(Window.Alphas.size(), 21u);
    EXPECT_EQ(Other.Alphas.size(), 21u);
}

TEST_F(NoteAnimTest, ShuttingDownStillRunsAPendingRequestForOneStep)
{
    {
        tvThreadOperations operations;
        operations.Add(&Window, naFadeToMinimum);
    }
    EXPECT_EQ(Window.Alphas, (std::vector<int32_t>{255, 100}));
    EXPECT_EQ(Window.DisplayState, tvNoteWindowOps::StateFaded);
}

TEST_F(NoteAnimTest, RequestsWithoutWindowOrWithAnUnknownOperationDoNothing)
{
    const int32_t none = Operations.Add(nullptr, naFadeToMinimum);
    EXPECT_EQ(Operations.Items[size_t(none)]->Thread, nullptr);
    for (int32_t operation : {6, -1, 1000}) {
        const int32_t index = Operations.Add(&Window, operation);
        EXPECT_EQ(index, int32_t(Operations.Items.size()) - 1);
        EXPECT_EQ(Operations.Items[size_t(index)]->Thread, nullptr);
    }
    Operations.Clear();
    EXPECT_TRUE(Operations.Items.empty());
    EXPECT_TRUE(Window.Alphas.empty());
    EXPECT_EQ(Window.DisplayState, tvNoteWindowOps::StateConstructed);
}

TEST_F(NoteAnimTest, EdgeOperations)
{
    MLanguage language;
    language.Captions = QStringList(300, QString());
    language.Captions[tvNotesAnim::HintCaption] = QStringLiteral("Click");
    Window.Language = &language;
    Window.Note.Header = QStringLiteral("H");
    Window.Note.Text = QString(700, QLatin1Char('t'));
    Window.NoFade = true;

    Operations.Add(&Window, naCollapseToEdge);
    ASSERT_TRUE(Serve([&] { return Window.DisplayState == tvNoteWindowOps::StateHidden; }));
    EXPECT_EQ(Window.EdgeRuns, 1);
    EXPECT_FALSE(Window.ControlsVisible);
    EXPECT_EQ(Window.Topmost, 1);
    EXPECT_EQ(Window.Hint.size(), tvNotesAnim::MaxHintLength + 3);
    EXPECT_TRUE(Window.Hint.startsWith(QStringLiteral("Click\r\n\r\nH\r\nttt")));
    EXPECT_TRUE(Window.Hint.endsWith(QStringLiteral("t...")));

    Operations.Add(&Window, naExpandFromEdge);
    ASSERT_TRUE(Serve([&] { return Window.DisplayState == tvNoteWindowOps::StateShown; }));
    EXPECT_EQ(Window.EdgeRuns, 2);
    EXPECT_EQ(Window.SlideBacks, 1);
    EXPECT_TRUE(Window.ControlsVisible);
    EXPECT_TRUE(Window.Hint.isEmpty());
    EXPECT_FALSE(Window.NoFade);

    Operations.Add(&Window, naShrinkAndHide);
    ASSERT_TRUE(Serve([&] { return Window.Hidden; }));
    EXPECT_EQ(Window.EdgeRuns, 3);
    EXPECT_EQ(Window.DisplayState, tvNoteWindowOps::StateShown);
}

// A request made while an operation on the same window runs further up the stack (Show
// All during a slide that lets events run) must not wait for it.
TEST_F(NoteAnimTest, RequestDuringAPumpingOperationRunsAfterItWithoutHanging)
{
    Window.OnEdge = [&](FakeNoteWindow& w) {
        if (w.EdgeRuns != 1) return;
        Operations.Add(&w, naExpandFromEdge);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.IsBusy());
    };
    Operations.Add(&Window, naCollapseToEdge);
    ASSERT_TRUE(Serve([&] { return Window.EdgeRuns == 2 && !Window.IsBusy(); }));
    Operations.Clear();
    EXPECT_EQ(Window.DisplayState, tvNoteWindowOps::StateShown);
    EXPECT_EQ(Window.Topmost, 1);
    EXPECT_TRUE(Window.ControlsVisible);
}

TEST_F(NoteAnimTest, WindowRemovedDuringItsOperationIsDisposedWhenItReturns)
{
    bool running = false, disposed = false, disposedEarly = true;
    Window.OnEdge = [&](FakeNoteWindow& w) {
        running = Operations.RemoveWindow(&w);
        Operations.DisposeAfterCall(&w, [&] { disposed = true; });
        disposedEarly = disposed;
    };
    Operations.Add(&Window, naShrinkAndHide);
    ASSERT_TRUE(Serve([&] { return disposed; }));
    EXPECT_TRUE(running);
    EXPECT_FALSE(disposedEarly);
    EXPECT_FALSE(Operations.IsRunning(&Window));
}

TEST_F(NoteAnimTest, RemovingAWindowCancelsItsPendingRequestFirst)
{
    Operations.Add(&Window, naFadeOutAndHide);
    EXPECT_FALSE(Operations.RemoveWindow(&Window));
    EXPECT_EQ(Window.Alphas, std::vector<int32_t>{255});
    EXPECT_TRUE(Window.Hidden);
    for (const auto& item : Operations.Items) EXPECT_NE(item->Window, &Window);
}

} // namespace

namespace {

// A new request's wait serves the pending one; a slide that lets events run may remove
// the window meanwhile, and then no request may be left on it.
TEST_F(NoteAnimTest, WindowRemovedWhileANewRequestWaitsGetsNoRequest)
{
    auto window = std::make_unique<FakeNoteWindow>();
    window->Vars = &Vars;
    FakeNoteWindow* raw = window.get();
    raw->OnEdge = [&](FakeNoteWindow& w) {
        if (Operations.RemoveWindow(&w)) Operations.DisposeAfterCall(&w, [&] { window.reset(); });
    };
    Operations.Add(raw, naExpandFromEdge);
    EXPECT_EQ(Operations.Add(raw, naShowOpaque), -1);
    EXPECT_EQ(window, nullptr);
    for (const auto& item : Operations.Items) {
        EXPECT_NE(item->Window, raw);
        if (item->Thread) EXPECT_NE(item->Thread->Window, raw);
    }
    Operations.Clear();
}

} // namespace

namespace {

using SteadyClock = std::chrono::steady_clock;

// A window that notes when each opacity was set.
class TimedWindow : public FakeNoteWindow {
public:
    void SetAlpha(int32_t alpha) override
    {
        FakeNoteWindow::SetAlpha(alpha);
        Times.push_back(SteadyClock::now());
    }
    std::vector<SteadyClock::time_point> Times;
};

int ThreadsOfThisProcess() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

const std::vector<int32_t> ToMinimum{255, 247, 239, 231, 224, 216, 208, 200, 193, 185, 177,
                                     169, 162, 154, 146, 138, 131, 123, 115, 107, 100};
const std::vector<int32_t> OutAndHide{255, 242, 229, 216, 204, 191, 178, 165, 153, 140,
                                      127, 114, 102, 89, 76, 63, 51, 38, 25, 12};

// Hundreds of fades at once share one timer on the GUI thread: no thread each, every window
// gets the written values at least the step delay apart, and each ends in its state.
TEST_F(NoteAnimTest, ManyWindowsFadeOnOneTimerWithTheWrittenSteps)
{
    constexpr int Count = 200;
    Vars.UseAnimation = true;
    std::vector<std::unique_ptr<TimedWindow>> windows;
    const int threadsBefore = ThreadsOfThisProcess();
    for (int i = 0; i < Count; ++i) {
        windows.push_back(std::make_unique<TimedWindow>());
        windows.back()->Vars = &Vars;
        Operations.Add(windows.back().get(), i % 2 == 0 ? naFadeToMinimum : naFadeOutAndHide);
    }
    EXPECT_EQ(Operations.RunningFades(), Count);
    int mostThreads = 0;
    ASSERT_TRUE(Serve([&] {
        mostThreads = std::max(mostThreads, ThreadsOfThisProcess());
        return std::all_of(windows.begin(), windows.end(), [](const auto& w) {
            return w->DisplayState == tvNoteWindowOps::StateFaded || w->DisplayState == tvNoteWindowOps::StateHidden;
        });
    }));
    EXPECT_LE(mostThreads, threadsBefore + 2) << "the fades ran on threads of their own";
    EXPECT_EQ(Operations.RunningFades(), 0);
    const auto delay = std::chrono::microseconds(tvNotesAnim::StepDelay * 100);
    for (int i = 0; i < Count; ++i) {
        const TimedWindow& w = *windows[size_t(i)];
        const bool out = i % 2 == 1;
        SCOPED_TRACE(i);
        EXPECT_EQ(w.Alphas, out ? OutAndHide : ToMinimum);
        EXPECT_EQ(w.DisplayState, out ? tvNoteWindowOps::StateHidden : tvNoteWindowOps::StateFaded);
        EXPECT_EQ(w.Hidden, out);
        EXPECT_TRUE(w.Faded);
        EXPECT_FALSE(w.IsBusy());
        // The end value of the fade to the minimum follows its last step at once.
        const size_t steps = out ? w.Times.size() : w.Times.size() - 1;
        for (size_t k = 1; k < steps; ++k) EXPECT_GE(w.Times[k] - w.Times[k - 1], delay) << "step " << k;
    }
}

// A fade told to stop, cancelled by a newer request or left by its owner takes the step it
// waits for, then goes to its end state; nothing else is set afterwards.
TEST_F(NoteAnimTest, FadeStoppedMidwayTakesItsNextStepThenEnds)
{
    Vars.UseAnimation = true;
    struct Case {
        const char* Name;
        int32_t Operation;
        int Action; // 0 stop flag, 1 newer request, 2 owner goes
        std::vector<int32_t> Alphas;
        int32_t State;
    } cases[] = {
        {"stop flag", naFadeToMinimum, 0, {255, 247, 239, 231, 100}, tvNoteWindowOps::StateFaded},
        {"stop flag, fade-out", naFadeOutAndHide, 0, {255, 242, 229, 216}, tvNoteWindowOps::StateHidden},
        {"newer request", naFadeToMinimum, 1, {255, 247, 239, 231, 100, 255}, tvNoteWindowOps::StateShown},
        {"owner goes", naFadeToMinimum, 2, {255, 247, 239, 231, 100}, tvNoteWindowOps::StateFaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeNoteWindow window;
        window.Vars = &Vars;
        auto operations = std::make_unique<tvThreadOperations>();
        const int32_t index = operations->Add(&window, c.Operation);
        ASSERT_TRUE(Serve([&] { return window.Alphas.size() == 3; }));
        if (c.Action == 0) operations->Items[size_t(index)]->Thread->SetStopped();
        if (c.Action == 1) operations->Add(&window, naShowOpaque);
        if (c.Action == 2) operations.reset();
        ASSERT_TRUE(Serve([&] { return window.DisplayState == c.State && !window.IsBusy(); }));
        // Further rounds of the timer would show here.
        QTest::qWait(30);
        EXPECT_EQ(window.Alphas, c.Alphas);
        EXPECT_EQ(window.DisplayState, c.State);
        if (operations) {
            EXPECT_EQ(operations->RunningFades(), 0);
        }
    }
}

// A window that goes in the middle of its fade (the sweep destroys it) gets its end state
// before it goes and is not reached afterwards; the other windows' fades run on.
TEST_F(NoteAnimTest, WindowGoneMidFadeIsLeftAlone)
{
    Vars.UseAnimation = true;
    auto gone = std::make_unique<FakeNoteWindow>();
    gone->Vars = &Vars;
    FakeNoteWindow* raw = gone.get();
    Operations.Add(raw, naFadeToMinimum);
    Operations.Add(&Other, naFadeToMinimum);
    ASSERT_TRUE(Serve([&] { return raw->Alphas.size() == 3; }));
    EXPECT_FALSE(Operations.RemoveWindow(raw));
    EXPECT_EQ(raw->Alphas, (std::vector<int32_t>{255, 247, 239, 231, 100}));
    EXPECT_EQ(raw->DisplayState, tvNoteWindowOps::StateFaded);
    EXPECT_FALSE(raw->IsBusy());
    gone.reset();
    for (const auto& item : Operations.Items) {
        EXPECT_NE(item->Window, raw);
        if (item->Thread) {
            EXPECT_NE(item->Thread->Window, raw);
        }
    }
    EXPECT_EQ(Operations.RunningFades(), 1);
    ASSERT_TRUE(Serve([&] { return Other.DisplayState == tvNoteWindowOps::StateFaded; }));
    EXPECT_EQ(Other.Alphas, ToMinimum);
}

} // namespace
