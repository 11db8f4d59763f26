#pragma once
// What the reminder loop needs of the main panel: the core's settings and notes, the clock,
// the note-window factory, the tray, the sounds, the cursor and the other open windows.
#include <QByteArray>
#include <QPoint>
#include <cstdint>
#include <memory>

class Clock;
class MVARS;
class SoundService;
class TNote;
class tvNoteWindowOps;

class tvReminderContext {
public:
    // Tray operations of UpdateTrayIcon.
    static constexpr int32_t NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2;

    virtual ~tvReminderContext() = default;

    virtual MVARS* Vars() = 0;
    virtual TNote* Notes() = 0;
    virtual const Clock& TheClock() = 0;
    virtual SoundService& Sounds() = 0;

    // A new note window, not opened, with its settings, language, notes and glyphs given.
    virtual std::unique_ptr<tvNoteWindowOps> CreateNoteWindow() = 0;
    // Width and height of a default-size class 0..2.
    virtual void GetDefaultNoteSize(int32_t sizeClass, int32_t& width, int32_t& height) = 0;

    // False while the panel is busy or the tray refused.
    virtual bool UpdateTrayIcon(int32_t operation) = 0;
    // The desktop's tray is there to hold the icon.
    virtual bool TaskbarPresent() = 0;
    // False when there is no mouse.
    virtual bool CursorPos(QPoint& pos) = 0;
    // Lets the application process pending events.
    virtual void ProcessMessages() = 0;
    // Writes every note to the database.
    virtual int32_t SaveNotes() = 0;
    // Repaints the notes editor, the options dialog, every note dialog and the panel.
    virtual void RefreshAllForms() = 0;
    // Hands a change of the collection to the notes editor when it is open.
    virtual void ForwardNoteChange(const QByteArray& uid, int32_t kind) = 0;
    // A close of the program waits: a walk of openings stops at its next note.
    virtual bool CloseWaiting() { return false; }
    // A walk that opens window after window begins or ends; only the last window that would
    // take the focus takes it, at the walk's end.
    virtual void OpeningWalk(bool begins) { (void)begins; }
};

// Marks a walk of openings for its scope.
class tvOpeningWalkScope {
public:
    explicit tvOpeningWalkScope(tvReminderContext* context) : Context(context)
    {
        if (Context) Context->OpeningWalk(true);
    }
    ~tvOpeningWalkScope()
    {
        if (Context) Context->OpeningWalk(false);
    }
    tvOpeningWalkScope(const tvOpeningWalkScope&) = delete;
    tvOpeningWalkScope& operator=(const tvOpeningWalkScope&) = delete;

private:
    tvReminderContext* Context;
};
