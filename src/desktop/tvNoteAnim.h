#pragma once
// The animation worker: every transition of a note window is one request. The fades are
// stepped on the GUI thread by one timer shared by all of them; each other operation is run
// by a short-lived low-priority thread that hands the whole operation to the GUI thread and
// waits for it. An operation looks at the request's stop flag between its steps.
#include <QMutex>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class tvFadeTimer;
class tvGuiHandover;
class tvNoteWindowOps;

enum tvNoteAnimOp : int32_t {
    naNone = -1,
    naFadeToMinimum = 0,
    naShowOpaque = 1,
    naCollapseToEdge = 2,
    naExpandFromEdge = 3,
    naFadeOutAndHide = 4,
    naShrinkAndHide = 5
};

class tvNotesAnim {
public:
    // The options dialog's fastest setting gives 30 steps; a damaged store never gives more.
    static constexpr int32_t MaxFadeSteps = 30;
    static constexpr int32_t FadeStepsWhenZero = 10;    // fade to the lowest opacity
    static constexpr int32_t FadeOutStepsWhenZero = 1;  // fade out and hide
    static constexpr int64_t StepDelay = 50;            // tenths of a millisecond
    static constexpr int32_t HintCaption = 238;
    static constexpr qsizetype MaxHintLength = 600;

    // Not started; the caller starts it. Fades are stepped by `fades`.
    tvNotesAnim(int32_t operation, tvNoteWindowOps* window, tvGuiHandover* handover, tvFadeTimer* fades = nullptr);
    ~tvNotesAnim();
    tvNotesAnim(const tvNotesAnim&) = delete;
    tvNotesAnim& operator=(const tvNotesAnim&) = delete;

    void SetStopped();
    bool IsStopped();
    // The owner is going: the operation stops at its next step.
    void RequestInterruption() { Interrupted = true; }
    bool IsInterruptionRequested() const { return Interrupted; }

    // A fade joins the fade timer; any other operation gets its worker thread.
    void Start();
    // GUI side: the request ends now. A worker's pending call is served and the worker
    // waited for; a fade takes the step it waits for and then its end state. Never for a
    // request whose call runs further up the stack.
    void RunOut();
    // GUI side, the fade timer's round: the fade's next step; false once it has ended.
    bool TimerStep();

    // Without a worker: the operation on the calling thread, now.
    static void RunAtOnce(tvNoteWindowOps* window, int32_t operation);

    // GUI side: the operation is running right now, further up the stack.
    bool InCall() const { return Calling; }
    // GUI side: its operation or its end (with AfterCall) runs further up the stack, so it
    // may be neither waited for nor freed.
    bool OnStack() const { return Calling || Ending; }
    // GUI side: runs after the operation returned, still on the GUI thread.
    std::function<void(tvNotesAnim*)> AfterCall;
    // Set by the worker as its very last act.
    std::atomic<bool> Ended{false};

    int32_t Operation;
    tvNoteWindowOps* Window;

    // The six operations, on the GUI thread.
    void FadeToMinimum();
    void ShowOpaque();
    void CollapseToEdge();
    void ExpandFromEdge();
    void FadeOutAndHide();
    void ShrinkAndHide();

private:
    // The worker thread's body.
    void Run();
    void RunOperation();
    // The window's pending edge animation, with this request as the one its slides watch.
    void RunEdge();
    // Operations 0 and 4 by steps: each step is one call on the GUI thread.
    enum FadePhase { FadeBegin, FadeNext, FadeEnd };
    bool IsFade() const;
    // The step the fade waits for; then its end state when it is done or told to stop.
    bool FadeRound();
    void EndFadeRequest();
    // GUI side: true while more steps are to come.
    bool FadeStep(FadePhase phase);
    bool BeginFade();
    bool NextFadeStep();
    void EndFade();
    // The end state of a fade: faded at the lowest opacity, or hidden.
    void FinishFade(bool hide);
    int32_t FadeOperation = naNone;
    int32_t StepsDone = 0;
    double FadeValue = 0.0;
    double FadeStepSize = 0.0;
    // Without a worker: sets start, start - step, ... while the steps last, waiting on the
    // calling thread between them; stops early on the stop flag.
    void FadeLoop(double start, double step);
    // The fade of operations 0 and 4 from AlphaMax over `range`; settings of 0 steps are
    // stored as `stepsWhenZero`.
    void Fade(int32_t stepsWhenZero, int32_t range);
    int32_t FadeSteps() const;

    bool Stopped = false;
    QMutex StopLock;
    std::atomic<bool> Interrupted{false};
    bool Calling = false;
    bool Ending = false;
    bool FadeBegun = false;
    bool Joined = false;
    tvGuiHandover* Handover;
    tvFadeTimer* Fades;
    std::unique_ptr<QThread> Worker;
};

// One request: a window and an operation, and its runner once started.
class tvSyncNoteAction {
public:
    tvSyncNoteAction() = default;
    ~tvSyncNoteAction();
    tvSyncNoteAction(const tvSyncNoteAction&) = delete;
    tvSyncNoteAction& operator=(const tvSyncNoteAction&) = delete;

    void Start(tvGuiHandover* handover, tvFadeTimer* fades, std::function<void(tvNotesAnim*)> afterCall);
    void Cancel();
    bool TryFinish();

    tvNoteWindowOps* Window = nullptr;
    int32_t Operation = naNone;
    std::unique_ptr<tvNotesAnim> Thread;
    // The running call this request waits for before it starts; null when none.
    tvNotesAnim* After = nullptr;
};

class tvThreadOperations {
public:
    tvThreadOperations();
    ~tvThreadOperations();
    tvThreadOperations(const tvThreadOperations&) = delete;
    tvThreadOperations& operator=(const tvThreadOperations&) = delete;

    // The list index of the new request. Earlier requests on the window are cancelled;
    // one whose operation runs further up the stack is only told to stop, and the new
    // request starts when that operation returns. -1 when the window was removed while
    // the earlier requests ran out: it is about to go, and nothing may reach it.
    int32_t Add(tvNoteWindowOps* window, int32_t operation);
    void Reap();
    // Waits for every request (serving their operations) and frees them.
    void Clear();

    // Before a window is destroyed: its requests are cancelled and removed. True when an
    // operation on the window runs further up the stack; the window must then outlive it:
    // hand its disposal to DisposeAfterCall.
    bool RemoveWindow(tvNoteWindowOps* window);
    // Runs `dispose` once no operation on the window runs any more.
    void DisposeAfterCall(tvNoteWindowOps* window, std::function<void()> dispose);
    // An operation on the window runs further up the stack.
    bool IsRunning(const tvNoteWindowOps* window) const;
    // Fades started and not ended yet, all stepped by the one fade timer.
    int RunningFades() const;

    std::vector<std::unique_ptr<tvSyncNoteAction>> Items;

private:
    void OnCallReturned(tvNotesAnim* thread);

    std::unique_ptr<tvGuiHandover> Handover;
    std::unique_ptr<tvFadeTimer> Fades;
    struct Disposal {
        tvNoteWindowOps* Window;
        std::function<void()> Dispose;
    };
    std::vector<Disposal> Disposals;
    // Adds still cancelling earlier requests, innermost last; RemoveWindow marks theirs.
    struct PendingAdd {
        tvNoteWindowOps* Window;
        bool Removed;
    };
    std::vector<PendingAdd*> Adds;
    // Nested walks (a wait serves operations that add requests) never remove items.
    int32_t Walking = 0;
};
