#pragma once
// What a desktop note window needs of the main panel that opened it.
#include <QByteArray>
#include <cstdint>

class Clock;
class Launcher;
class NoteWindow;
class QRecursiveMutex;
class tvNoteDialogView;
class tvThreadOperations;

class tvNoteWindowHost {
public:
    // The user's requests that the window hands on: its header buttons, double clicks, the
    // context menu and the window manager's close.
    enum Command : int32_t {
        CmdClose = 0,
        CmdHideToEdge,
        CmdRemindLater,
        CmdDelete,
        CmdEditInDialog,
        CmdToggleOnTop,
        CmdQuickEdit,
        CmdContextMenu,
        CmdMemoMenu,
    };

    virtual ~tvNoteWindowHost() = default;

    virtual const Clock& TheClock() = 0;
    // Starts the note's programs and opens its addresses.
    virtual Launcher& ActionLauncher() = 0;
    // The animation worker; null while there is none.
    virtual tvThreadOperations* Animations() = 0;
    // Above 0 the window's user handlers refuse.
    virtual int32_t BusyCount() = 0;
    // The open-window entry of the note starts counting its idle ticks anew.
    virtual void ResetIdleTicks(const QByteArray& uid) = 0;
    virtual void RefreshAllForms() = 0;
    // Shows the turn-off countdown and returns when it closed.
    virtual void RunTurnOffCountdown(bool force) = 0;
    virtual void NoteCommand(NoteWindow& window, Command command) = 0;
    // The note dialog opened from a window that goes; nothing while the program shuts down.
    virtual void CloseNoteDialogOfNote(const QByteArray& uid) = 0;

    // ---- what the window's commands need of the panel ----
    // The main lock; null while there is none.
    virtual QRecursiveMutex* MainLock() = 0;
    // Every shown note window out of the topmost layer around a question box, and back.
    virtual void SuspendTopmost() = 0;
    virtual void RestoreTopmost() = 0;
    // Every open window of the note is to be destroyed by the next sweep, the note removed.
    virtual void MarkNoteWindowsRemoved(const QByteArray& uid) = 0;
    // A sound of the sound scheme (MVARS::SoundVIP and the others).
    virtual bool PlaySchemeSound(int32_t index) = 0;
    // The note the note menu and the memo menu act on.
    virtual void SetCurrentNoteId(const QByteArray& uid) = 0;
    // The panel keeps a note dialog opened from a window in its list.
    virtual int32_t AddNoteDialog(tvNoteDialogView* dialog) = 0;
    // The memo menu's Cut, Copy, Delete and Paste items.
    virtual void EnableMemoMenuItems(bool cut, bool copy, bool del, bool paste) = 0;
};
