#pragma once
// The animation worker: every transition of a note window is one request, run by a
// short-lived low-priority thread that hands the whole operation to the GUI thread and
// waits for it. The operation looks at the thread's stop flag between its steps.
#include <QMutex>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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

class tvNotesAnim : public QThread {
public:
    // The options dialog's fastest setting gives 30 steps; a damaged store never gives more.
    static constexpr int32_t MaxFadeSteps = 30;
    static constexpr int32_t FadeStepsWhenZero = 10;    // fade to the lowest opacity
    static constexpr int32_t FadeOutStepsWhenZero = 1;  // fade out and hide
    static constexpr int64_t StepDelay = 50;            // tenths of a millisecond
    static constexpr int32_t HintCaption = 238;
    static constexpr qsizetype MaxHintLength = 600;

    // Not started; the caller starts it.
    tvNotesAnim(int32_t operation, tvNoteWindowOps* window, tvGuiHandover* handover);
    ~tvNotesAnim() override;

    void SetStopped();
    bool IsStopped();

    // Without a worker: the operation on the calling thread, now.
    static void RunAtOnce(tvNoteWindowOps* window, int32_t operation);

    // GUI side: the operation is running right now, further up the stack.
    bool InCall() const { return Calling; }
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

protected:
    void run() override;

private:
    void RunOperation();
    // The window's pending edge animation, with this request as the one its slides watch.
    void RunEdge();
    // Sets start, start - step, ... while the steps last; stops early on the stop flag.
    void FadeLoop(double start, double step);
    // The fade of operations 0 and 4 from AlphaMax over `range`; settings of 0 steps are
    // stored as `stepsWhenZero`.
    void Fade(int32_t stepsWhenZero, int32_t range);
    int32_t FadeSteps() const;

    bool Stopped = false;
    QMutex StopLock;
    bool Calling = false;
    tvGuiHandover* Handover;
};

// One request: a window and an operation, and the thread once started.
class tvSyncNoteAction {
public:
    tvSyncNoteAction() = default;
    ~tvSyncNoteAction();
    tvSyncNoteAction(const tvSyncNoteAction&) = delete;
    tvSyncNoteAction& operator=(const tvSyncNoteAction&) = delete;

    void Start(tvGuiHandover* handover, std::function<void(tvNotesAnim*)> afterCall);
    void Cancel(tvGuiHandover* handover);
    bool TryFinish(tvGuiHandover* handover);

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

    std::vector<std::unique_ptr<tvSyncNoteAction>> Items;

private:
    void OnCallReturned(tvNotesAnim* thread);

    std::unique_ptr<tvGuiHandover> Handover;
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
