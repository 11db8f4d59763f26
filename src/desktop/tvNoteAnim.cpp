#include "tvNoteAnim.h"

#include "MLanguage.h"
#include "MVARS.h"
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

tvNotesAnim::tvNotesAnim(int32_t operation, tvNoteWindowOps* window, tvGuiHandover* handover)
    : Operation(operation), Window(window), Handover(handover)
{
}

tvNotesAnim::~tvNotesAnim()
{
    if (isRunning()) {
        requestInterruption();
        // Its operation may still wait to be served; it runs now, told to stop.
        if (!Calling) Handover->ServeUntil(Ended);
    }
    wait();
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

void tvNotesAnim::run()
{
    if (Window && Operation != naNone) Handover->Run([this] { RunOperation(); });
    Operation = naNone;
    SetStopped();
    Handover->MarkEnded(Ended);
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
        if (isInterruptionRequested()) {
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
    Window->SetAlpha(vars->AlphaMin);
    Window->DisplayState = tvNoteWindowOps::StateFaded;
    Window->Opaque = false;
    Window->Faded = true;
    Window->Alpha = vars->AlphaMin;
    Window->Unlock();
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
    Window->HideWindow();
    Window->DisplayState = tvNoteWindowOps::StateHidden;
    Window->Opaque = false;
    Window->Faded = true;
    Window->Alpha = vars->AlphaMin;
    Window->Unlock();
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

void tvSyncNoteAction::Start(tvGuiHandover* handover, std::function<void(tvNotesAnim*)> afterCall)
{
    if (Thread || After || !Window || Operation < naFadeToMinimum || Operation > naShrinkAndHide) return;
    Thread = std::make_unique<tvNotesAnim>(Operation, Window, handover);
    Thread->AfterCall = std::move(afterCall);
    Thread->start(QThread::LowPriority);
}

void tvSyncNoteAction::Cancel(tvGuiHandover* handover)
{
    if (!Thread) {
        Window = nullptr;
        Operation = naNone;
        After = nullptr;
        return;
    }
    if (Thread->IsStopped() && !Thread->InCall()) return;
    Thread->SetStopped();
    // Waiting for a call that runs further up this stack would never end.
    if (Thread->InCall()) {
        Window = nullptr;
        Operation = naNone;
        return;
    }
    handover->ServeUntil(Thread->Ended);
    Thread->wait();
    if (Window && Window->IsBusy()) Window->Unlock();
    Window = nullptr;
    Operation = naNone;
    Thread.reset();
}

bool tvSyncNoteAction::TryFinish(tvGuiHandover* handover)
{
    if (Thread) {
        if (Thread->InCall() || !Thread->IsStopped()) return false;
        Operation = naNone;
        Thread->requestInterruption();
        handover->ServeUntil(Thread->Ended);
        Thread->wait();
        if (Window && Window->IsBusy()) Window->Unlock();
        Window = nullptr;
        Thread.reset();
        return true;
    }
    return !(Window && Operation != naNone) || (!After && (Operation < naFadeToMinimum || Operation > naShrinkAndHide));
}

// ---- tvThreadOperations ----

tvThreadOperations::tvThreadOperations() : Handover(std::make_unique<tvGuiHandover>()) {}

tvThreadOperations::~tvThreadOperations()
{
    Clear();
    if (!Items.empty()) {
        // Operations still running further up the stack: freeing their threads or the
        // hand-over under them would crash the return path, so both are left behind.
        for (auto& item : Items) {
            item->Thread->AfterCall = nullptr;
            (void)item.release();
        }
        (void)Handover.release();
    }
}

bool tvThreadOperations::IsRunning(const tvNoteWindowOps* window) const
{
    for (const auto& item : Items) {
        if (item->Thread && item->Thread->InCall() && item->Thread->Window == window) return true;
    }
    return false;
}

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
        item->Cancel(Handover.get());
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
    raw->Start(Handover.get(), [this](tvNotesAnim* thread) { OnCallReturned(thread); });
    return index;
}

void tvThreadOperations::Reap()
{
    if (Walking > 0) return;
    ++Walking;
    for (size_t i = 0; i < Items.size();) {
        if (Items[i]->TryFinish(Handover.get())) Items.erase(Items.begin() + std::ptrdiff_t(i));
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
        if (item->Thread && item->Thread->InCall()) {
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
        item->Cancel(Handover.get());
        if (item->Thread && !item->Thread->InCall()) item->TryFinish(Handover.get());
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
        item->Start(Handover.get(), [this](tvNotesAnim* t) { OnCallReturned(t); });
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
