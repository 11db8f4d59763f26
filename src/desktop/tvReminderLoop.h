#pragma once
// The one-second reminder loop of the main panel: the tick, the due check, the clock-jump
// rescan, the remind-later countdown, the list of open note windows with the operations
// that open and close them, hover fades and the tray watch. The main panel owns one and
// forwards its operations of the same names to it. GUI thread only.
#include "AList.h"
#include "SessionNotifier.h"
#include "TDateTime.h"
#include "tvScheduleEvaluator.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QRecursiveMutex>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

class tvNoteList;
class tvReminderContext;
class tvThreadOperations;

class tvReminderLoop : public QObject {
    Q_OBJECT
public:
    // Codes of the window list operations.
    static constexpr int32_t Ok = 0;
    static constexpr int32_t ErrRaised = -1;
    static constexpr int32_t ErrNoList = -3;
    static constexpr int32_t ErrNotFound = -4;

    static constexpr int32_t TimerIntervalMs = 1000;
    static constexpr int32_t SaveThresholdTicks = 60;
    static constexpr int64_t ResumeGapSeconds = 3;    // more than this between ticks
    static constexpr int64_t ClockJumpSeconds = 60;   // more than this between scans
    static constexpr int32_t SizeClassLimit = 3;       // a Height below this is a size class
    static constexpr int32_t ExitWaitRounds = 30;
    static constexpr int64_t ExitWaitDelay = 100;      // tenths of a millisecond
    // Remind-later items of the note menu, in minutes.
    static constexpr int32_t N10min1Minutes = 5, N151Minutes = 15, N30min1Minutes = 30;

    explicit tvReminderLoop(tvReminderContext* context);
    ~tvReminderLoop() override;

    // Start-up: the note-window list, then the worker and the main lock.
    void CreateNoteWindowList();
    void CreateAnimationsAndLock();
    // One tick with animations off (start-up, reopening the notes folder).
    void RunTickWithoutAnimation();
    void StartTimer();
    void StopTimer();
    // The exit command's wait: at most 30 rounds of pending events and 10 ms.
    void WaitForRunningTick();
    // Shut-down, in the panel's order: the worker goes before the windows.
    void DestroyAnimations();
    void FreeMainLock();

    // Session notice: lock and unlock give shown windows their layered style back; a
    // resume runs a tick at once.
    bool RegisterSessionNotification();
    bool UnregisterSessionNotification();
    void SessionChanged(SessionNotifier::Event event);

    // ---- the tick and the due check ----
    void Timer1Timer();
    void CheckDueReminders();
    void RescanAfterClockJump();
    int32_t CheckTrayIcon();
    void UpdateHoverTransparency();

    // ---- note windows ----
    // Every list operation answers ErrNoList before the list exists and ErrRaised on an
    // exception; lookups take the first window whose note has the UID.
    void OpenNoteWindow(const QByteArray& uid, bool quickEdit);
    void CloseNoteWindow(const QByteArray& uid);
    // The index of the new entry.
    int32_t AddNoteWindow(std::unique_ptr<AList> entry);
    // Takes the entry out into `taken` without destroying it; `taken` stays empty when the
    // entry is not listed.
    int32_t RemoveNoteWindow(AList* entry, std::unique_ptr<AList>& taken);
    int32_t DeleteNoteWindow(const QByteArray& uid);
    int32_t FindNoteWindow(const QByteArray& uid, AList*& entry);
    int32_t DestroyAllNoteWindows();
    int32_t FindCurrentNoteWindow(AList*& entry);
    bool LockNoteWindows() { return true; }
    bool UnlockNoteWindows() { return true; }
    // Every road that destroys an entry goes through here: its requests go first, and a
    // window whose operation runs, or that is opening, is destroyed once that returns.
    void DestroyEntry(std::unique_ptr<AList> entry);

    // ---- remind later ----
    void RemindLater(int32_t minutes, AList* entry);
    void N5min1Click();
    void N10min1Click();
    void N151Click();
    void N30min1Click();

    // ---- helpers ----
    bool PlaySchemeSound(int32_t index);
    void RefreshAllForms();
    void NotesChanged(const QByteArray& uid, int32_t kind, tvNoteList* note);

    TDateTime LastTick = 0.0;
    TDateTime LastScan = 0.0;
    int32_t TickCount = 0;
    int32_t SaveThreshold = SaveThresholdTicks;
    bool TickRunning = false;
    int32_t BusyCount = 0;
    bool ShuttingDown = false;
    bool TrayLost = false;
    // Session notices reach this loop; unregistered at the latest when it goes.
    bool SessionNotifyOn = false;
    QByteArray CurrentNoteId;
    std::unique_ptr<QRecursiveMutex> MainLock;
    std::unique_ptr<tvThreadOperations> Animations;
    std::unique_ptr<std::vector<std::unique_ptr<AList>>> NoteWindows;
    QTimer Timer1;
    // Qt does not deliver a timer again while its own handler runs; this one stands in
    // while a tick runs, so that nested ticks still update LastTick.
    QTimer NestedTimer;

private:
    class NoteWalk;
    TDateTime Now() const;
    void ComputeNextReminder(tvNoteList& note, TDateTime t, bool starting);
    void FireNote(NoteWalk& walk, size_t k, tvNoteList* note);
    void CountDownRemindLater();
    // RemindLater on the window of CurrentNoteId, when it has one.
    void RemindCurrentLater(int32_t minutes);
    void SweepNoteWindows();
    void ResumeShownWindows();
    void GiveLayeredStyleBack(AList* entry);
    bool UpdateTrayModifyOrAdd();

    // After an entry left the list: the index forgets it.
    void UnindexWindow(AList* entry);
    // The first listed window of each note's UID.
    QHash<QByteArray, AList*> WindowsByUID;
    tvReminderContext* Context;
    tvScheduleEvaluator Evaluator;
    std::vector<std::unique_ptr<AList>> OpeningParked;
};

// Raises a counter for a scope.
class tvBusyGuard {
public:
    explicit tvBusyGuard(int32_t& count) : Count(count) { ++Count; }
    ~tvBusyGuard() { --Count; }
    tvBusyGuard(const tvBusyGuard&) = delete;
    tvBusyGuard& operator=(const tvBusyGuard&) = delete;

private:
    int32_t& Count;
};
