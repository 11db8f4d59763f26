#include "tvNoteAnim.h"

#include "MLanguage.h"
#include "MVARS.h"
#include "tvFadeTimer.h"
#include "tvGMainVars.h"
#include "tvGuiHandover.h"
#include "tvNoteWindowOps.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>

namespace {

int32_t ClampAlpha(double value)
{
    if (!(value > 0)) return 0;
    if (value > 255) return 255;
    return int32_t(std::trunc(value));
}

} // namespace

// ---- tvNotesAnim ----

tvNotesAnim::tvNotesAnim(int32_t operation, tvNoteWindowOps* window, tvGuiHandover* handover, tvFadeTimer* fades)
    : Operation(operation), Window(window), Handover(handover), Fades(fades)
{
}

tvNotesAnim::~tvNotesAnim()
{
    if (Joined) {
        if (!Ended && !OnStack()) {
            RequestInterruption();
            RunOut();
        }
        Fades->Leave(this);
    }
    if (Worker) {
        if (Worker->isRunning()) {
            RequestInterruption();
            // Its operation may still wait to be served; it runs now, told to stop.
            if (!Calling) Handover->ServeUntil(Ended);
        }
        Worker->wait();
    }
}

void tvNotesAnim::SetStopped()
{
    QMutexLocker lock(&StopLock);
    Stopped = true;
}

bool tvNotesAnim::IsStopped()
{
    QMutexLocker lock(&StopLock);
    return Stopped;
}

bool tvNotesAnim::IsFade() const { return Operation == naFadeToMinimum || Operation == naFadeOutAndHide; }

void tvNotesAnim::Start()
{
    if (Joined || Worker) return;
    if (Window && IsFade() && Fades) {
        Joined = true;
        Fades->Join(this);
        return;
    }
    Worker.reset(QThread::create([this] { Run(); }));
    Worker->start(QThread::LowPriority);
}

void tvNotesAnim::Run()
{
    if (Window && Operation != naNone) Handover->Run([this] { RunOperation(); });
    Operation = naNone;
    SetStopped();
    Handover->MarkEnded(Ended);
}

void tvNotesAnim::RunOut()
{
    if (OnStack()) return;
    if (Worker) {
        Handover->ServeUntil(Ended);
        Worker->wait();
        return;
    }
    if (!Joined || Ended) return;
    // Told to stop, the fade takes the step it waits for and goes to its end state.
    SetStopped();
    FadeRound();
}

bool tvNotesAnim::TimerStep()
{
    if (Ended || OnStack()) return !Ended;
    return FadeRound();
}

void tvNotesAnim::RunAtOnce(tvNoteWindowOps* window, int32_t operation)
{
    if (!window || operation < naFadeToMinimum || operation > naShrinkAndHide) return;
    tvNotesAnim once(operation, window, nullptr);
    once.RunOperation();
}

void tvNotesAnim::RunEdge()
{
    tvNotesAnim* outer = Window->EdgeRequest;
    Window->EdgeRequest = this;
    Window->RunEdgeAnimation();
    Window->EdgeRequest = outer;
}

// The fades take one step per round of the fade timer and wait between steps outside the
// GUI thread's work, so that it serves events, and every other window's fade, meanwhile.
bool tvNotesAnim::FadeRound()
{
    const bool going = FadeStep(FadeBegun ? FadeNext : FadeBegin);
    FadeBegun = true;
    // The owner went while the step ran (it let events run): nothing more is done.
    if (Fades && Fades->IsAbandoned()) return false;
    if (IsInterruptionRequested()) SetStopped();
    if (going && !IsStopped()) return true;
    EndFadeRequest();
    return false;
}

void tvNotesAnim::EndFadeRequest()
{
    Ending = true;
    FadeStep(FadeEnd);
    Ending = false;
    Operation = naNone;
    SetStopped();
    Ended = true;
    if (Fades) Fades->Leave(this);
}

bool tvNotesAnim::FadeStep(FadePhase phase)
{
    Calling = true;
    bool going = false;
    try {
        if (!Window || !Window->Vars) {
            going = false;
        } else if (phase == FadeBegin) {
            going = BeginFade();
        } else if (phase == FadeNext) {
            going = NextFadeStep();
        } else {
            EndFade();
        }
    } catch (...) {
        if (Window) Window->Unlock();
        going = false;
    }
    Calling = false;
    if (phase == FadeEnd) {
        Operation = naNone;
        if (AfterCall) AfterCall(this);
    }
    return going;
}

bool tvNotesAnim::BeginFade()
{
    MVARS* vars = Window->Vars;
    const bool toMinimum = Operation == naFadeToMinimum;
    if (toMinimum) {
        Window->Lock();
        Window->DisplayState = tvNoteWindowOps::StateFading;
    } else {
        Window->DisplayState = tvNoteWindowOps::StateFading;
        Window->Lock();
    }
    FadeOperation = Operation;
    StepsDone = 0;
    if (!vars->UseAnimation) return false;
    if (vars->AnimationSteps == 0) vars->AnimationSteps = toMinimum ? FadeStepsWhenZero : FadeOutStepsWhenZero;
    const int32_t range = toMinimum ? int32_t(vars->AlphaMax) - int32_t(vars->AlphaMin) : int32_t(vars->AlphaMax);
    const int32_t steps = FadeSteps();
    FadeStepSize = steps != 0 ? double(range) / steps : 0.0;
    if (FadeStepSize == 0) FadeStepSize = 1;
    FadeValue = vars->AlphaMax;
    return NextFadeStep();
}

bool tvNotesAnim::NextFadeStep()
{
    if (StepsDone >= FadeSteps()) return false;
    Window->SetAlpha(ClampAlpha(FadeValue));
    ++StepsDone;
    FadeValue -= FadeStepSize;
    return FadeValue >= 0 && StepsDone < FadeSteps();
}

void tvNotesAnim::EndFade() { FinishFade(FadeOperation == naFadeOutAndHide); }

void tvNotesAnim::FinishFade(bool hide)
{
    MVARS* vars = Window->Vars;
    if (hide) Window->HideWindow();
    else Window->SetAlpha(vars->AlphaMin);
    Window->DisplayState = hide ? tvNoteWindowOps::StateHidden : tvNoteWindowOps::StateFaded;
    Window->Opaque = false;
    Window->Faded = true;
    Window->Alpha = vars->AlphaMin;
    Window->Unlock();
}

void tvNotesAnim::RunOperation()
{
    Calling = true;
    try {
        switch (Window->Vars ? Operation : naNone) {
        case naFadeToMinimum: FadeToMinimum(); break;
        case naShowOpaque: ShowOpaque(); break;
        case naCollapseToEdge: CollapseToEdge(); break;
        case naExpandFromEdge: ExpandFromEdge(); break;
        case naFadeOutAndHide: FadeOutAndHide(); break;
        case naShrinkAndHide: ShrinkAndHide(); break;
        default: break;
        }
    } catch (...) {
        Window->Unlock();
    }
    Calling = false;
    Operation = naNone;
    if (AfterCall) AfterCall(this);
}

int32_t tvNotesAnim::FadeSteps() const { return std::min(Window->Vars->AnimationSteps, MaxFadeSteps); }

void tvNotesAnim::FadeLoop(double start, double step)
{
    double c = start;
    for (int32_t i = 0; i < FadeSteps(); ++i) {
        Window->SetAlpha(ClampAlpha(c));
        c -= step;
        if (c < 0) break;
        if (IsInterruptionRequested()) {
            SetStopped();
            break;
        }
        if (IsStopped()) break;
        if (Window->Vars->GMainVars) Window->Vars->GMainVars->Delay(StepDelay);
    }
}

void tvNotesAnim::Fade(int32_t stepsWhenZero, int32_t range)
{
    MVARS* vars = Window->Vars;
    if (vars->AnimationSteps == 0) vars->AnimationSteps = stepsWhenZero;
    const int32_t steps = FadeSteps();
    double step = steps != 0 ? double(range) / steps : 0.0;
    if (step == 0) step = 1;
    FadeLoop(vars->AlphaMax, step);
}

void tvNotesAnim::FadeToMinimum()
{
    MVARS* vars = Window->Vars;
    Window->Lock();
    Window->DisplayState = tvNoteWindowOps::StateFading;
    if (vars->UseAnimation) Fade(FadeStepsWhenZero, int32_t(vars->AlphaMax) - int32_t(vars->AlphaMin));
    FinishFade(false);
}

void tvNotesAnim::ShowOpaque()
{
    MVARS* vars = Window->Vars;
    Window->Lock();
    Window->Alpha = vars->AlphaMax;
    Window->SetAlpha(vars->AlphaMax);
    Window->Opaque = true;
    Window->Faded = false;
    Window->DisplayState = tvNoteWindowOps::StateShown;
    Window->Unlock();
}

void tvNotesAnim::CollapseToEdge()
{
    Window->Lock();
    RunEdge();
    Window->SetEdgeControlsVisible(false);
    QString hint;
    if (Window->Language) hint = Window->Language->Captions.value(HintCaption);
    hint += QStringLiteral("\r\n\r\n") + Window->Note.Header + QStringLiteral("\r\n") + Window->Note.Text;
    if (hint.size() > MaxHintLength) hint = hint.left(MaxHintLength) + QStringLiteral("...");
    Window->SetPanelHint(hint);
    Window->SetTopmost();
    Window->DisplayState = tvNoteWindowOps::StateHidden;
    Window->StoreNote();
    Window->Unlock();
}

void tvNotesAnim::ExpandFromEdge()
{
    Window->Lock();
    Window->SetPanelHint(QString());
    Window->KeepOnMonitor();
    Window->PrepareSlideBack();
    Window->SetEdgeControlsVisible(true);
    RunEdge();
    if (!Window->QuickEdit) Window->NoFade = false;
    Window->DisplayState = tvNoteWindowOps::StateShown;
    Window->StoreNote();
    Window->Unlock();
}

void tvNotesAnim::FadeOutAndHide()
{
    MVARS* vars = Window->Vars;
    Window->DisplayState = tvNoteWindowOps::StateFading;
    Window->Lock();
    if (vars->UseAnimation) Fade(FadeOutStepsWhenZero, vars->AlphaMax);
    FinishFade(true);
}

void tvNotesAnim::ShrinkAndHide()
{
    Window->Lock();
    RunEdge();
    Window->HideWindow();
    Window->StoreNote();
    Window->Unlock();
}

// ---- tvSyncNoteAction ----

tvSyncNoteAction::~tvSyncNoteAction() = default;

void tvSyncNoteAction::Start(tvGuiHandover* handover, tvFadeTimer* fades, std::function<void(tvNotesAnim*)> afterCall)
{
    if (Thread || After || !Window || Operation < naFadeToMinimum || Operation > naShrinkAndHide) return;
    Thread = std::make_unique<tvNotesAnim>(Operation, Window, handover, fades);
    Thread->AfterCall = std::move(afterCall);
    Thread->Start();
}

void tvSyncNoteAction::Cancel()
{
    if (!Thread) {
        Window = nullptr;
        Operation = naNone;
        After = nullptr;
        return;
    }
    if (Thread->IsStopped() && !Thread->OnStack()) return;
    Thread->SetStopped();
    // Waiting for a call that runs further up this stack would never end.
    if (Thread->OnStack()) {
        Window = nullptr;
        Operation = naNone;
        return;
    }
    Thread->RunOut();
    if (Window && Window->IsBusy()) Window->Unlock();
    Window = nullptr;
    Operation = naNone;
    Thread.reset();
}

bool tvSyncNoteAction::TryFinish()
{
    if (Thread) {
        if (Thread->OnStack() || !Thread->IsStopped()) return false;
        Operation = naNone;
        Thread->RequestInterruption();
        Thread->RunOut();
        if (Window && Window->IsBusy()) Window->Unlock();
        Window = nullptr;
        Thread.reset();
        return true;
    }
    return !(Window && Operation != naNone) || (!After && (Operation < naFadeToMinimum || Operation > naShrinkAndHide));
}

// ---- tvThreadOperations ----

tvThreadOperations::tvThreadOperations()
    : Handover(std::make_unique<tvGuiHandover>()),
      Fades(std::make_unique<tvFadeTimer>(std::chrono::microseconds(tvNotesAnim::StepDelay * 100)))
{
}

tvThreadOperations::~tvThreadOperations()
{
    Clear();
    if (!Items.empty() || Fades->IsWalking()) {
        // Operations still running further up the stack: freeing their threads, the
        // hand-over or the fade timer under them would crash the return path, so all are
        // left behind, and the timer steps nothing more.
        for (auto& item : Items) {
            if (item->Thread) item->Thread->AfterCall = nullptr;
            (void)item.release();
        }
        (void)Handover.release();
        Fades->Abandon();
        (void)Fades.release();
    }
}

bool tvThreadOperations::IsRunning(const tvNoteWindowOps* window) const
{
    for (const auto& item : Items) {
        if (item->Thread && item->Thread->InCall() && item->Thread->Window == window) return true;
    }
    return false;
}

int tvThreadOperations::RunningFades() const { return Fades->Count(); }

int32_t tvThreadOperations::Add(tvNoteWindowOps* window, int32_t operation)
{
    tvNotesAnim* running = nullptr;
    // A cancelled request is served first; what it lets run may remove the window.
    PendingAdd self{window, false};
    Adds.push_back(&self);
    ++Walking;
    for (size_t i = 0; i < Items.size(); ++i) {
        tvSyncNoteAction* item = Items[i].get();
        const bool onWindow = item->Window == window || (item->Thread && item->Thread->Window == window);
        if (!window || !onWindow) continue;
        if (item->Thread && item->Thread->InCall()) running = item->Thread.get();
        item->Cancel();
    }
    --Walking;
    Adds.erase(std::find(Adds.begin(), Adds.end(), &self));
    Reap();
    if (self.Removed) return -1;
    auto request = std::make_unique<tvSyncNoteAction>();
    request->Window = window;
    request->Operation = operation;
    request->After = running;
    tvSyncNoteAction* raw = request.get();
    Items.push_back(std::move(request));
    const int32_t index = int32_t(Items.size()) - 1;
    raw->Start(Handover.get(), Fades.get(), [this](tvNotesAnim* thread) { OnCallReturned(thread); });
    return index;
}

void tvThreadOperations::Reap()
{
    if (Walking > 0) return;
    ++Walking;
    for (size_t i = 0; i < Items.size();) {
        if (Items[i]->TryFinish()) Items.erase(Items.begin() + std::ptrdiff_t(i));
        else ++i;
    }
    --Walking;
}

void tvThreadOperations::Clear()
{
    ++Walking;
    for (size_t i = 0; i < Items.size(); ++i) {
        tvSyncNoteAction* item = Items[i].get();
        item->After = nullptr;
        if (item->Thread && item->Thread->OnStack()) {
            item->Thread->SetStopped();
            continue;
        }
        item->Thread.reset();
        item->Window = nullptr;
        item->Operation = naNone;
    }
    --Walking;
    if (Walking > 0) return;
    Items.erase(std::remove_if(Items.begin(), Items.end(),
                               [](const std::unique_ptr<tvSyncNoteAction>& item) { return !item->Thread; }),
                Items.end());
}

bool tvThreadOperations::RemoveWindow(tvNoteWindowOps* window)
{
    if (!window) return false;
    for (PendingAdd* add : Adds) {
        if (add->Window == window) add->Removed = true;
    }
    ++Walking;
    for (size_t i = 0; i < Items.size(); ++i) {
        tvSyncNoteAction* item = Items[i].get();
        const bool onWindow = item->Window == window || (item->Thread && item->Thread->Window == window);
        if (!onWindow) continue;
        item->Cancel();
        if (item->Thread && !item->Thread->OnStack()) item->TryFinish();
        // Nothing that outlives this call may reach the window again.
        item->Window = nullptr;
        item->Operation = naNone;
        item->After = nullptr;
    }
    --Walking;
    Reap();
    return IsRunning(window);
}

void tvThreadOperations::DisposeAfterCall(tvNoteWindowOps* window, std::function<void()> dispose)
{
    if (!IsRunning(window)) {
        dispose();
        return;
    }
    Disposals.push_back({window, std::move(dispose)});
}

void tvThreadOperations::OnCallReturned(tvNotesAnim* thread)
{
    for (size_t i = 0; i < Items.size(); ++i) {
        tvSyncNoteAction* item = Items[i].get();
        if (item->After != thread) continue;
        item->After = nullptr;
        item->Start(Handover.get(), Fades.get(), [this](tvNotesAnim* t) { OnCallReturned(t); });
    }
    for (size_t i = 0; i < Disposals.size();) {
        if (IsRunning(Disposals[i].Window)) {
            ++i;
            continue;
        }
        std::function<void()> dispose = std::move(Disposals[i].Dispose);
        Disposals.erase(Disposals.begin() + std::ptrdiff_t(i));
        dispose();
    }
}
