#pragma once
// The main panel's side of the reminder loop and of its note windows: what they need of the
// core, the clock, the sounds, the tray and the desktop.
#include "Clock.h"
#include "Launcher.h"
#include "tvNoteWindowHost.h"
#include "tvReminderContext.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TCloseForm;
class TForm1;

// The panel's clock: the system's, or the one a test sets.
class tvPanelClock : public Clock {
public:
    TDateTime Now() const override;
    int64_t MonotonicMs() const override;
    const Clock* Use = nullptr;
};

class tvPanelReminderSide : public tvReminderContext, public tvNoteWindowHost {
public:
    explicit tvPanelReminderSide(TForm1* panel) : Panel(panel) {}

    // Both interfaces.
    const Clock& TheClock() override;
    void RefreshAllForms() override;

    // tvReminderContext
    MVARS* Vars() override;
    TNote* Notes() override;
    SoundService& Sounds() override;
    std::unique_ptr<tvNoteWindowOps> CreateNoteWindow() override;
    void GetDefaultNoteSize(int32_t sizeClass, int32_t& width, int32_t& height) override;
    bool UpdateTrayIcon(int32_t operation) override;
    bool TaskbarPresent() override;
    bool CursorPos(QPoint& pos) override;
    void ProcessMessages() override;
    int32_t SaveNotes() override;
    void ForwardNoteChange(const QByteArray& uid, int32_t kind) override;

    // tvNoteWindowHost
    Launcher& ActionLauncher() override;
    tvThreadOperations* Animations() override;
    int32_t BusyCount() override;
    void ResetIdleTicks(const QByteArray& uid) override;
    void RunTurnOffCountdown(bool force) override;
    void NoteCommand(NoteWindow& window, Command command) override;
    void CloseNoteDialogOfNote(const QByteArray& uid) override;
    QRecursiveMutex* MainLock() override;
    void SuspendTopmost() override;
    void RestoreTopmost() override;
    void MarkNoteWindowsRemoved(const QByteArray& uid) override;
    bool PlaySchemeSound(int32_t index) override;
    void SetCurrentNoteId(const QByteArray& uid) override;
    int32_t AddNoteDialog(tvNoteDialogView* dialog) override;
    void EnableMemoMenuItems(bool cut, bool copy, bool del, bool paste) override;
    bool DeferActivation(QWidget* window) override;
    bool CloseWaiting() override;
    void OpeningWalk(bool begins) override;

    // Tests: the windows the panel opens, and what runs after each round of pending events.
    std::function<std::unique_ptr<tvNoteWindowOps>()> WindowMaker;
    std::function<void()> AfterPump;
    // Tests: every "now" of the panel, its loop and its windows; not owned.
    void SetClock(const Clock* clock) { OwnClock.Use = clock; }
    // Tests: the countdown is shown; it returns once the dialog has closed.
    std::function<void(TCloseForm&)> OnCountdown;
    // The countdown dialog while one is open.
    TCloseForm* Countdown() const { return CountdownForm; }

private:
    TForm1* Panel;
    DesktopLauncher OwnLauncher;
    tvPanelClock OwnClock;
    TCloseForm* CountdownForm = nullptr;
    // A menu handler of a window passed its guard and set the current note.
    bool CurrentNoteSet = false;
    int32_t OpeningWalks = 0;
    QPointer<QWidget> LastToActivate;
};
