#pragma once
// What the reminder loop and the animation worker need of a desktop note window. The note
// window implements the behaviour; the state they share with it lives here. Everything is
// used on the GUI thread only.
#include "tvOneNote.h"

#include <QString>
#include <cstdint>

class MLanguage;
class MVARS;
class QWidget;
class TNote;
class tvNoteList;
class tvNotesAnim;

class tvNoteWindowOps {
public:
    // DisplayState values.
    static constexpr int32_t StateConstructed = 0, StateFading = 1, StateFaded = 2, StateHidden = 3,
                             StateShown = 4;
    // CloseState: open, or to be destroyed by the next sweep (0 the note comes again, 1 it was removed).
    static constexpr int32_t CloseOpen = -1, CloseAgain = 0, CloseRemoved = 1;

    tvNoteWindowOps() = default;
    virtual ~tvNoteWindowOps() = default;
    tvNoteWindowOps(const tvNoteWindowOps&) = delete;
    tvNoteWindowOps& operator=(const tvNoteWindowOps&) = delete;

    // The window's own copy of its note.
    void GetNote(tvOneNote& note) const { note.Assign(&Note); }
    void SetNote(const tvOneNote& note) { Note.Assign(&note); }
    // Writes the window's note into the collection with the record's run-time state
    // unchanged; nothing when the note is no longer there.
    void StoreNote();

    // A flag, not a mutex: an operation that pumps events holds it while user handlers run,
    // and a cancelled request clears it from outside.
    void Lock() { Busy = true; }
    void Unlock() { Busy = false; }
    bool IsBusy() const { return Busy; }

    // The top-level widget; null until the window opened.
    virtual QWidget* Handle() const = 0;
    // Makes, fills and shows the window; may process events (the turn-off countdown).
    virtual void Open() = 0;
    virtual void StartQuickEdit() = 0;
    // Requests the fade-out; the collection's record loses Shown.
    virtual void HideNote() = 0;
    virtual void Blink() = 0;
    virtual void LayoutAndPaint() = 0;
    // Opacity 0..255 of a layered window.
    virtual void SetAlpha(int32_t alpha) = 0;
    // Hides the window without destroying it.
    virtual void HideWindow() = 0;
    // Runs the pending edge animation (slide to the edge, slide back or shrink); the slides
    // process events.
    virtual void RunEdgeAnimation() = 0;
    // Hides or shows the header buttons and labels around a collapse to the edge; on showing,
    // the labels stay hidden during quick edit.
    virtual void SetEdgeControlsVisible(bool visible) = 0;
    // The hint of the collapsed box; an empty text switches hints off.
    virtual void SetPanelHint(const QString& hint) = 0;
    virtual void SetTopmost() = 0;
    virtual void KeepOnMonitor() = 0;
    // Before the slide back: the next edge animation slides back, none ran last, and the
    // saved rectangle is the note's.
    virtual void PrepareSlideBack() = 0;

    // What the panel's note commands ask of a window.
    // Colours, layout, opacity and topmost state from the window's note; a note marked
    // hidden at the edge collapses there.
    virtual void ApplyLook() = 0;
    virtual void SetNonTopmost() = 0;
    virtual void HideToEdge() = 0;
    virtual void RestoreFromEdge() = 0;
    virtual void BringToFront() = 0;

    // The window's commands that the note menu and the notes editor call. A window that has
    // no such command does nothing.
    virtual void CloseNote() {}
    virtual void DeleteNote() {}
    // Marks every open window of the record's note for destruction, then moves the note to
    // the trash or out of the collection.
    virtual void RemoveNote(tvNoteList& record, bool useTrash) { (void)record, (void)useTrash; }
    virtual void RemindLater() {}
    virtual void ToggleHideToEdge() {}
    virtual void ToggleOnTop() {}
    virtual void ToggleLockTransparency() {}
    virtual void EditInDialog() {}
    // Requests the shrink that ends in a hidden window.
    virtual void CloseAnimated() {}

    // The edge operation running on the window was told to stop (a newer request, or the
    // window went): its slide makes its final move at once.
    bool EdgeStopped() const;

    tvOneNote Note;
    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;
    TNote* Notes = nullptr;
    bool Busy = false;
    int32_t DisplayState = StateConstructed;
    int32_t CloseState = CloseOpen;
    bool QuickEdit = false;
    bool LockTransparency = false;
    bool NoFade = false;
    bool Opaque = true;
    bool Faded = false;
    float Alpha = 0.0f;
    // Taken out of the list of open windows: it is about to go, and stores nothing more.
    bool Unlisted = false;
    // Above 0 while a command of the window waits for an answer: a window taken out of the
    // list meanwhile is destroyed only after that returns.
    int32_t Asking = 0;
    // The request whose edge operation runs on the window; null when none.
    tvNotesAnim* EdgeRequest = nullptr;
};
