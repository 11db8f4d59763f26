#include "tvReminderLoop.h"

#include "Clock.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SoundService.h"
#include "tvGMainVars.h"
#include "tvNoteAnim.h"
#include "tvReminderContext.h"
#include "tvScheduleBlock.h"

#include <QMutexLocker>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace {

constexpr double FourSeconds = double(tvScheduleEvaluator::EqualSeconds) / DateUtils::SecsPerDay;
constexpr int64_t MsPerMinute = 60000;

// Whole seconds between a and b; false when either is no valid moment.
bool SecondsApart(TDateTime a, TDateTime b, int64_t& seconds)
{
    if (!DateUtils::IsValidDateTime(a) || !DateUtils::IsValidDateTime(b)) return false;
    tvScheduleEvaluator::CompareTimes(a, b, seconds);
    return true;
}

} // namespace

// A walk over the collection by index that may let events run. Before the first call that
// may, the walk pins the UIDs still ahead of it; from then on every note is fetched again by
// UID, so that a record freed meanwhile is never touched. Without changes each fetch finds
// its note at the place after the last one.
class tvReminderLoop::NoteWalk {
public:
    explicit NoteWalk(TNote& notes) : Notes(notes) {}

    // Read anew each round until pinned, as a walk by index does.
    size_t Size() const { return Pinned ? Base + Uids.size() : Notes.Notes.size(); }
    QByteArray Uid(size_t k) const { return Pinned ? Uids[k - Base] : Notes.Notes[k]->Note.UID; }

    // From note k on, fetches go by UID.
    void Pin(size_t k)
    {
        if (Pinned) return;
        Pinned = true;
        Base = k;
        Last = k - 1;
        for (size_t i = k; i < Notes.Notes.size(); ++i) Uids.push_back(Notes.Notes[i]->Note.UID);
    }

    tvNoteList* Fetch(size_t k)
    {
        const auto& list = Notes.Notes;
        if (!Pinned) return k < list.size() ? list[k].get() : nullptr;
        const QByteArray& uid = Uids[k - Base];
        for (size_t guess : {Last, Last + 1}) {
            if (guess < list.size() && list[guess]->Note.UID == uid) {
                Last = guess;
                return list[guess].get();
            }
        }
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->Note.UID == uid) {
                Last = i;
                return list[i].get();
            }
        }
        return nullptr;
    }

private:
    TNote& Notes;
    bool Pinned = false;
    size_t Base = 0;
    std::vector<QByteArray> Uids;
    // Wraps to 0 for a walk pinned at its first note.
    size_t Last = 0;
};

namespace {

// TickRunning for the length of a tick, with the stand-in timer for nested ticks.
class TickGuard {
public:
    TickGuard(bool& running, QTimer& nested) : Running(running), Nested(nested)
    {
        Running = true;
        Nested.start();
    }
    ~TickGuard()
    {
        Nested.stop();
        Running = false;
    }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;

private:
    bool& Running;
    QTimer& Nested;
};

} // namespace

tvReminderLoop::tvReminderLoop(tvReminderContext* context) : Context(context), Evaluator(context->TheClock())
{
    Timer1.setInterval(TimerIntervalMs);
    NestedTimer.setInterval(TimerIntervalMs);
    connect(&Timer1, &QTimer::timeout, this, &tvReminderLoop::Timer1Timer);
    connect(&NestedTimer, &QTimer::timeout, this, &tvReminderLoop::Timer1Timer);
}

tvReminderLoop::~tvReminderLoop()
{
    Timer1.stop();
    NestedTimer.stop();
    UnregisterSessionNotification();
    ShuttingDown = true;
    DestroyAnimations();
    if (NoteWindows) DestroyAllNoteWindows();
    NoteWindows.reset();
    OpeningParked.clear();
}

TDateTime tvReminderLoop::Now() const { return Context->TheClock().Now(); }

void tvReminderLoop::ComputeNextReminder(tvNoteList& note, TDateTime t, bool starting)
{
    Evaluator.ComputeNextReminder(note, t, starting);
}

void tvReminderLoop::CreateNoteWindowList()
{
    if (!NoteWindows) NoteWindows = std::make_unique<std::vector<std::unique_ptr<AList>>>();
}

void tvReminderLoop::CreateAnimationsAndLock()
{
    if (!Animations) Animations = std::make_unique<tvThreadOperations>();
    if (!MainLock) MainLock = std::make_unique<QRecursiveMutex>();
}

void tvReminderLoop::DestroyAnimations() { Animations.reset(); }

void tvReminderLoop::FreeMainLock() { MainLock.reset(); }

void tvReminderLoop::RunTickWithoutAnimation()
{
    MVARS* vars = Context->Vars();
    if (!vars) return;
    const bool saved = vars->UseAnimation;
    vars->UseAnimation = false;
    Timer1Timer();
    vars->UseAnimation = saved;
}

void tvReminderLoop::StartTimer() { Timer1.start(); }

void tvReminderLoop::StopTimer() { Timer1.stop(); }

void tvReminderLoop::WaitForRunningTick()
{
    MVARS* vars = Context->Vars();
    for (int32_t round = 0; round < ExitWaitRounds && TickRunning; ++round) {
        Context->ProcessMessages();
        if (vars && vars->GMainVars) vars->GMainVars->Delay(ExitWaitDelay);
    }
}

bool tvReminderLoop::RegisterSessionNotification()
{
    MVARS* vars = Context->Vars();
    if (!vars || !vars->GMainVars) return false;
    SessionNotifyOn =
        vars->GMainVars->RegisterSessionNotification([this](SessionNotifier::Event event) { SessionChanged(event); });
    return SessionNotifyOn;
}

bool tvReminderLoop::UnregisterSessionNotification()
{
    MVARS* vars = Context->Vars();
    if (!SessionNotifyOn || !vars || !vars->GMainVars) return false;
    SessionNotifyOn = false;
    return vars->GMainVars->UnregisterSessionNotification();
}

void tvReminderLoop::SessionChanged(SessionNotifier::Event event)
{
    try {
        if (event == SessionNotifier::SessionResume) Timer1Timer();
        else ResumeShownWindows();
    } catch (...) {
    }
}

// ---- the tick ----

void tvReminderLoop::Timer1Timer()
{
    try {
        const TDateTime now = Now();
        int64_t gap = 0;
        if (!SecondsApart(now, LastTick, gap) || gap > ResumeGapSeconds) {
            ResumeShownWindows();
            UpdateTrayModifyOrAdd();
        }
        LastTick = now;
        if (TickRunning) return;
        TickGuard running(TickRunning, NestedTimer);
        CheckTrayIcon();
        if (!MainLock) return;
        QMutexLocker<QRecursiveMutex> lock(MainLock.get());
        if (++TickCount > SaveThreshold) {
            Context->SaveNotes();
            TickCount = 0;
        }
        RescanAfterClockJump();
        CheckDueReminders();
        CountDownRemindLater();
        SweepNoteWindows();
        UpdateHoverTransparency();
    } catch (...) {
        // A slot lets no exception out; the next tick starts afresh.
    }
}

bool tvReminderLoop::UpdateTrayModifyOrAdd()
{
    return Context->UpdateTrayIcon(tvReminderContext::NIM_MODIFY) || Context->UpdateTrayIcon(tvReminderContext::NIM_ADD);
}

void tvReminderLoop::GiveLayeredStyleBack(AList* entry)
{
    MVARS* vars = Context->Vars();
    QWidget* handle = entry->Window->Handle();
    if (!handle || !vars->GMainVars) return;
    handle->hide();
    vars->GMainVars->ClearLayered(handle);
    vars->GMainVars->SetLayered(handle);
    handle->show();
}

void tvReminderLoop::ResumeShownWindows()
{
    MVARS* vars = Context->Vars();
    TNote* notes = Context->Notes();
    if (!NoteWindows || !vars || !notes) return;
    LockNoteWindows();
    for (size_t i = 0; i < NoteWindows->size(); ++i) {
        AList* entry = (*NoteWindows)[i].get();
        tvNoteWindowOps* window = entry->Window.get();
        tvNoteList record;
        if (notes->GetNote(window->Note.UID, record) != TNote::Ok || !record.Shown) continue;
        if (vars->UseAlpha) GiveLayeredStyleBack(entry);
        window->Opaque = true;
        window->Faded = false;
        entry->IdleTicks = 0;
        window->Alpha = vars->AlphaMax;
        window->LayoutAndPaint();
    }
    UnlockNoteWindows();
}

int32_t tvReminderLoop::CheckTrayIcon()
{
    if (Context->TaskbarPresent()) {
        if (TrayLost) UpdateTrayModifyOrAdd();
    } else {
        TrayLost = true;
    }
    return 0;
}

void tvReminderLoop::RescanAfterClockJump()
{
    TNote* notes = Context->Notes();
    const TDateTime t = Now();
    int64_t seconds = 0;
    const int32_t result = tvScheduleEvaluator::CompareTimes(LastScan, t, seconds);
    if (notes && result != 0 && seconds > ClockJumpSeconds) {
        for (int32_t j = 0; j < notes->Count(); ++j) {
            tvNoteList* note = notes->Notes[size_t(j)].get();
            if (note->Shown) continue;
            note->ClosedByUser = 0;
            ComputeNextReminder(*note, t, note->DueHasDate || note->DueHasTime);
            const TDateTime now = Now();
            note->Note.DT_Change.SetDateTime(now);
            note->Note.DT_LastAcc.SetDateTime(now);
            const QByteArray uid = note->Note.UID;
            notes->UpdateNote(uid, *note);
        }
    }
    LastScan = t;
}

void tvReminderLoop::CheckDueReminders()
{
    TNote* notes = Context->Notes();
    if (!notes) return;
    const TDateTime t0 = Now();
    NoteWalk walk(*notes);
    for (size_t k = 0; k < walk.Size(); ++k) {
        if (ShuttingDown) return;
        tvNoteList* note = walk.Fetch(k);
        if (!note || note->IsInTrash()) continue;
        // Its dialog's close decides; a window opened now would close the dialog on its edits.
        if (note->InEditor) continue;
        if (note->DueNow) {
            FireNote(walk, k, note);
            continue;
        }
        if (!note->DuePending) continue;
        TDateTime c = 0.0;
        if (note->DueHasDate) c = DateUtils::DateOf(t0);
        if (note->DueHasTime) c += DateUtils::TimeOf(t0);
        int64_t seconds = 0;
        const int32_t e = tvScheduleEvaluator::CompareTimes(note->NextDue, c, seconds);
        if (e == 0) {
            if (note->HasLastFired && note->DueHasDate &&
                tvScheduleEvaluator::CompareTimes(note->NextDue, note->LastFired, seconds) == 0) {
                const TDateTime after = note->NextDue + (note->DueHasTime ? FourSeconds : 1.0);
                ComputeNextReminder(*note, after, false);
                notes->UpdateNote(walk.Uid(k), *note);
            } else {
                FireNote(walk, k, note);
            }
        } else if (e < 0 && note->DueHasDate) {
            ComputeNextReminder(*note, t0, true);
            notes->UpdateNote(walk.Uid(k), *note);
        }
    }
}

void tvReminderLoop::FireNote(NoteWalk& walk, size_t k, tvNoteList* note)
{
    TNote* notes = Context->Notes();
    note->DueNow = 0;
    note->DuePending = 0;
    tvScheduleBlock block(note->Note.Alarm.Schedule);
    if (block.ReminderOn() == 1) block.SetReminderOn(0);
    if (note->DueHasDate) {
        note->HasLastFired = 1;
        note->LastFired = note->NextDue;
    }
    const bool late = note->DueLate;
    walk.Pin(k);
    const QByteArray uid = walk.Uid(k);
    notes->UpdateNote(uid, *note);
    if (!ShuttingDown) {
        OpenNoteWindow(uid, false);
        Context->ProcessMessages();
    }
    if (late) {
        PlaySchemeSound(MVARS::SoundLate);
        // The record held before the events ran may be gone.
        if (tvNoteList* again = walk.Fetch(k)) again->DueLate = 0;
    }
}

void tvReminderLoop::CountDownRemindLater()
{
    TNote* notes = Context->Notes();
    if (!notes) return;
    NoteWalk walk(*notes);
    for (size_t k = 0; k < walk.Size(); ++k) {
        tvNoteList* note = walk.Fetch(k);
        if (!note) continue;
        const int32_t ticks = note->Note.RemindLaterTicks;
        if (ticks < 0) continue;
        walk.Pin(k);
        const QByteArray uid = walk.Uid(k);
        if (ticks > 0) {
            if (note->Shown) {
                CloseNoteWindow(uid);
                note = walk.Fetch(k);
                if (!note) continue;
                // Left set, the count would end on a note that looks shown and never reopen.
                note->Shown = 0;
            }
            if (note->Note.RemindLaterTicks > 0) --note->Note.RemindLaterTicks;
            notes->UpdateNote(uid, *note);
        } else {
            if (note->InEditor) continue;
            note->Note.RemindLaterTicks = -1;
            if (!note->Shown) {
                OpenNoteWindow(uid, false);
                note = walk.Fetch(k);
                if (!note) continue;
            }
            note->Note.DT_Change.SetDateTime(Now());
            notes->UpdateNote(uid, *note);
            PlaySchemeSound(MVARS::SoundRemind);
        }
    }
}

void tvReminderLoop::SweepNoteWindows()
{
    TNote* notes = Context->Notes();
    if (!NoteWindows || !notes) return;
    LockNoteWindows();
    for (size_t i = 0; i < NoteWindows->size();) {
        AList* entry = (*NoteWindows)[i].get();
        tvNoteWindowOps* window = entry->Window.get();
        if (window->CloseState == tvNoteWindowOps::CloseOpen && window->Note.VIP && !window->QuickEdit) {
            tvNoteList record;
            if (notes->GetNote(window->Note.UID, record) == TNote::Ok && record.Shown && !record.InEditor)
                window->Blink();
        }
        if (i >= NoteWindows->size() || (*NoteWindows)[i].get() != entry) continue;
        const bool closed =
            window->CloseState == tvNoteWindowOps::CloseAgain || window->CloseState == tvNoteWindowOps::CloseRemoved;
        // A window in the middle of an operation or of its opening goes at a later sweep.
        if (closed && !window->IsBusy() && !entry->Opening) {
            std::unique_ptr<AList> taken = std::move((*NoteWindows)[i]);
            NoteWindows->erase(NoteWindows->begin() + std::ptrdiff_t(i));
            DestroyEntry(std::move(taken));
            continue;
        }
        ++i;
    }
    UnlockNoteWindows();
    for (size_t i = 0; i < OpeningParked.size();) {
        const AList* parked = OpeningParked[i].get();
        if (parked->Opening || (parked->Window && parked->Window->Asking > 0)) {
            ++i;
            continue;
        }
        std::unique_ptr<AList> taken = std::move(OpeningParked[i]);
        OpeningParked.erase(OpeningParked.begin() + std::ptrdiff_t(i));
        DestroyEntry(std::move(taken));
    }
}

void tvReminderLoop::UpdateHoverTransparency()
{
    MVARS* vars = Context->Vars();
    TNote* notes = Context->Notes();
    if (!vars || !notes || !vars->UseAlpha || !NoteWindows) return;
    QPoint cursor(-1, -1);
    if (!Context->CursorPos(cursor)) cursor = QPoint(-1, -1);
    const int64_t x = cursor.x(), y = cursor.y();
    LockNoteWindows();
    for (size_t i = 0; i < NoteWindows->size(); ++i) {
        AList* entry = (*NoteWindows)[i].get();
        tvNoteWindowOps* window = entry->Window.get();
        if (window->IsBusy()) continue;
        if (window->DisplayState == tvNoteWindowOps::StateShown && entry->IdleTicks < vars->HoverTicks)
            ++entry->IdleTicks;
        tvNoteList record;
        if (notes->GetNote(window->Note.UID, record) != TNote::Ok || !record.Shown) continue;
        if (window->Note.VIP || window->NoFade || window->LockTransparency ||
            window->DisplayState != tvNoteWindowOps::StateShown)
            continue;
        const tvOneNote& n = window->Note;
        const bool inside = n.Left <= x && x <= int64_t(n.Left) + n.Width && n.Top <= y && y <= int64_t(n.Top) + n.Height;
        if (inside) {
            if (!window->Opaque && Animations) Animations->Add(window, naShowOpaque);
        } else if (entry->IdleTicks >= vars->HoverTicks) {
            entry->IdleTicks = 0;
            if (Animations) Animations->Add(window, naFadeToMinimum);
        }
    }
    UnlockNoteWindows();
}

// ---- note windows ----

void tvReminderLoop::OpenNoteWindow(const QByteArray& uid, bool quickEdit)
{
    TNote* notes = Context->Notes();
    if (!notes) return;
    const QByteArray key = uid; // the caller's text may live in a record that goes
    tvNoteList record;
    if (notes->GetNote(key, record) != TNote::Ok) return;
    if (record.Note.RemindLaterTicks >= 0) record.Note.RemindLaterTicks = -1;
    AList* found = nullptr;
    if (FindNoteWindow(key, found) == Ok) {
        const int32_t state = found->Window->CloseState;
        if (state == tvNoteWindowOps::CloseAgain || state == tvNoteWindowOps::CloseRemoved) {
            std::unique_ptr<AList> taken;
            RemoveNoteWindow(found, taken);
            DestroyEntry(std::move(taken));
            return;
        }
        CloseNoteWindow(key);
        record.ClosedByUser = 0;
        record.InEditor = 0;
    }
    auto entry = std::make_unique<AList>(Context->CreateNoteWindow());
    if (!entry->Window) return;
    if (record.Note.Height < SizeClassLimit) {
        int32_t width = 0, height = 0;
        Context->GetDefaultNoteSize(std::clamp(record.Note.Height, 0, SizeClassLimit - 1), width, height);
        record.Note.Width = width;
        record.Note.Height = height;
    }
    record.Shown = 1;
    notes->UpdateNote(key, record);
    entry->Window->SetNote(record.Note);
    AList* opened = entry.get();
    if (AddNoteWindow(std::move(entry)) < 0) return;
    if (record.Note.PlaySound) Context->Sounds().Play(record.Note.SoundFile);
    opened->Opening = true;
    opened->Window->Open();
    opened->Opening = false;
    // Unlisted while it opened: it goes now.
    for (auto it = OpeningParked.begin(); it != OpeningParked.end(); ++it) {
        if (it->get() != opened) continue;
        std::unique_ptr<AList> parked = std::move(*it);
        OpeningParked.erase(it);
        DestroyEntry(std::move(parked));
        return;
    }
    if (quickEdit) opened->Window->StartQuickEdit();
}

void tvReminderLoop::CloseNoteWindow(const QByteArray& uid) { DeleteNoteWindow(uid); }

void tvReminderLoop::DestroyEntry(std::unique_ptr<AList> entry)
{
    if (!entry) return;
    if (entry->Window) entry->Window->Unlisted = true;
    // A window whose own code waits (its opening, a question box) goes once that returned.
    if (entry->Opening || (entry->Window && entry->Window->Asking > 0)) {
        OpeningParked.push_back(std::move(entry));
        return;
    }
    tvNoteWindowOps* window = entry->Window.get();
    if (Animations && Animations->RemoveWindow(window)) {
        std::shared_ptr<AList> held(std::move(entry));
        Animations->DisposeAfterCall(window, [held]() mutable { held.reset(); });
        return;
    }
    entry.reset();
}

int32_t tvReminderLoop::AddNoteWindow(std::unique_ptr<AList> entry)
{
    if (!NoteWindows) return ErrNoList;
    try {
        NoteWindows->push_back(std::move(entry));
        return int32_t(NoteWindows->size()) - 1;
    } catch (...) {
        return ErrRaised;
    }
}

int32_t tvReminderLoop::RemoveNoteWindow(AList* entry, std::unique_ptr<AList>& taken)
{
    if (!NoteWindows) return ErrNoList;
    try {
        auto it = std::find_if(NoteWindows->begin(), NoteWindows->end(),
                               [entry](const std::unique_ptr<AList>& e) { return e.get() == entry; });
        // An entry no longer listed leaves nothing to take out.
        if (it == NoteWindows->end()) return Ok;
        taken = std::move(*it);
        NoteWindows->erase(it);
        return Ok;
    } catch (...) {
        return ErrRaised;
    }
}

int32_t tvReminderLoop::DeleteNoteWindow(const QByteArray& uid)
{
    if (!NoteWindows) return ErrNoList;
    try {
        LockNoteWindows();
        for (size_t i = 0; i < NoteWindows->size(); ++i) {
            if ((*NoteWindows)[i]->Window->Note.UID != uid) continue;
            std::unique_ptr<AList> taken = std::move((*NoteWindows)[i]);
            NoteWindows->erase(NoteWindows->begin() + std::ptrdiff_t(i));
            UnlockNoteWindows();
            DestroyEntry(std::move(taken));
            return Ok;
        }
        UnlockNoteWindows();
        return ErrNotFound;
    } catch (...) {
        return ErrRaised;
    }
}

int32_t tvReminderLoop::FindNoteWindow(const QByteArray& uid, AList*& entry)
{
    entry = nullptr;
    if (!NoteWindows) return ErrNoList;
    for (const auto& e : *NoteWindows) {
        if (e->Window->Note.UID == uid) {
            entry = e.get();
            return Ok;
        }
    }
    return ErrNotFound;
}

int32_t tvReminderLoop::DestroyAllNoteWindows()
{
    if (!NoteWindows) return ShuttingDown ? Ok : ErrNoList;
    try {
        while (!NoteWindows->empty()) {
            std::unique_ptr<AList> taken = std::move(NoteWindows->front());
            NoteWindows->erase(NoteWindows->begin());
            DestroyEntry(std::move(taken));
        }
        return Ok;
    } catch (...) {
        return ShuttingDown ? Ok : ErrRaised;
    }
}

int32_t tvReminderLoop::FindCurrentNoteWindow(AList*& entry) { return FindNoteWindow(CurrentNoteId, entry); }

// ---- remind later ----

void tvReminderLoop::RemindLater(int32_t minutes, AList* entry)
{
    MVARS* vars = Context->Vars();
    TNote* notes = Context->Notes();
    if (!entry || !entry->Window || !vars || !notes) return;
    tvNoteWindowOps* window = entry->Window.get();
    tvOneNote copy;
    window->GetNote(copy);
    tvNoteList record;
    if (notes->GetNote(copy.UID, record) != TNote::Ok) return;
    const int64_t ticks64 = int64_t(minutes) * MsPerMinute / std::max<int64_t>(1, vars->TickInterval);
    const int32_t ticks = int32_t(std::clamp<int64_t>(ticks64, 0, std::numeric_limits<int32_t>::max()));
    copy.RemindLaterTicks = ticks;
    window->SetNote(copy);
    window->StoreNote();
    record.Note.RemindLaterTicks = ticks;
    record.ClosedByUser = 1;
    const TDateTime now = Now();
    record.Note.DT_Change.SetDateTime(now);
    record.Note.DT_LastAcc.SetDateTime(now);
    notes->UpdateNote(copy.UID, record);
    window->HideNote();
}

void tvReminderLoop::RemindCurrentLater(int32_t minutes)
{
    AList* entry = nullptr;
    if (FindCurrentNoteWindow(entry) != Ok) return;
    LockNoteWindows();
    RemindLater(minutes, entry);
    UnlockNoteWindows();
}

void tvReminderLoop::N5min1Click()
{
    if (MVARS* vars = Context->Vars()) RemindCurrentLater(int32_t(vars->RemindInterval / MsPerMinute));
}

void tvReminderLoop::N10min1Click() { RemindCurrentLater(N10min1Minutes); }

void tvReminderLoop::N151Click() { RemindCurrentLater(N151Minutes); }

void tvReminderLoop::N30min1Click() { RemindCurrentLater(N30min1Minutes); }

// ---- helpers ----

bool tvReminderLoop::PlaySchemeSound(int32_t index)
{
    MVARS* vars = Context->Vars();
    if (!vars || index < 0 || index >= MVARS::SoundCount) return false;
    return Context->Sounds().Play(vars->Sounds[size_t(index)]);
}

void tvReminderLoop::RefreshAllForms() { Context->RefreshAllForms(); }

void tvReminderLoop::NotesChanged(const QByteArray& uid, int32_t kind, tvNoteList*)
{
    Context->ForwardNoteChange(uid, kind);
}
