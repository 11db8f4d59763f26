#pragma once
// The main panel's side of the reminder loop and of its note windows: what they need of the
// core, the clock, the sounds, the tray and the desktop.
#include "Launcher.h"
#include "tvNoteWindowHost.h"
#include "tvReminderContext.h"

#include <functional>

class TForm1;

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

    // Tests: the windows the panel opens, and what runs after each round of pending events.
    std::function<std::unique_ptr<tvNoteWindowOps>()> WindowMaker;
    std::function<void()> AfterPump;

private:
    TForm1* Panel;
    DesktopLauncher OwnLauncher;
};
