#pragma once
// What the application state needs of the main panel and of the windows it keeps open. The
// main panel implements tvMainPanel and sets Form1 before its creation handler runs; while
// Form1 is null there is no panel yet and nothing here touches a window.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class Clock;
class QPrinter;
class QRecursiveMutex;
class QSystemTrayIcon;
class QAction;
class QByteArray;
class QWidget;
class tvNoteDialogView;
class tvOneNote;
class tvImageControl;
class tvImageList;
class tvNoteList;
class tvNotesMainClasses;
struct mPrintPart;
struct tvGlyphBitmap;

// An open window that re-captions itself from the language lists.
class tvPanelWindow {
public:
    virtual ~tvPanelWindow() = default;
    virtual void ApplyLanguage() = 0;
    // The window's top-level widget; the editor-font walk styles what it owns.
    virtual QWidget* Widget() = 0;
};

// A desktop note window.
class tvNoteWindowView : public tvPanelWindow {
public:
    // Styles the quick-edit memo, when the window has one, with the editor font, the note's
    // text colour and the editor alignment; the memo's background stays.
    virtual void ApplyEditorFont() = 0;
    // The window's working record: read, replaced, and written to the collection.
    virtual void GetNote(tvOneNote&) const {}
    virtual void SetNote(const tvOneNote&) {}
    virtual void StoreNote() {}

    // The notes editor's commands. The UID of the window's note.
    virtual QByteArray UID() const;
    // Fades the window out and stores the note as not shown.
    virtual void HideNote() {}
    // Starts the shrink-and-hide animation.
    virtual void CloseAnimated() {}
    // Marks every window of the note removed, then moves the note to the trash or deletes it.
    virtual void RemoveNote(tvNoteList& record, bool useTrash) { (void)record, (void)useTrash; }
};

// The notes editor with its find dialog.
class tvNotesEditorView : public tvPanelWindow {
public:
    // Null when no find dialog is open.
    virtual tvPanelWindow* SearchForm() = 0;
    // A change notification of the note collection (TNoteChangeKind code).
    virtual int32_t NoteChanged(int32_t, const QByteArray&) { return 0; }
};

class tvMainPanel {
public:
    // Speed buttons are numbered 1 to 11 as on the panel.
    static constexpr int32_t SpeedButtonCount = 11;

    virtual ~tvMainPanel() = default;

    // The panel's own window: the owner of message boxes and of the windows it creates.
    virtual QWidget* PanelWidget() = 0;
    // Closing the panel ends the program.
    virtual void Close() = 0;
    // The application core; null before the panel has made it.
    virtual tvNotesMainClasses* MainClasses() = 0;

    // The open note windows in opening order. Walks are bracketed by LockNoteWindows and
    // UnlockNoteWindows, which take no lock and always succeed.
    virtual std::vector<tvNoteWindowView*> NoteWindows() = 0;
    virtual bool LockNoteWindows() = 0;
    virtual bool UnlockNoteWindows() = 0;

    // Each null while that window is not open.
    virtual tvNotesEditorView* NotesEditor() = 0;
    virtual tvPanelWindow* OptionsForm() = 0;
    virtual tvPanelWindow* RemindForm() = 0;
    virtual tvPanelWindow* FolderForm() = 0;
    virtual tvPanelWindow* LangForm() = 0;

    // Captions and hints of the panel's actions, menus and colour items.
    virtual void ApplyLanguage() = 0;
    // The same on every open note properties dialog, in list order.
    virtual void ApplyLanguageToNoteDialogs() = 0;
    // The editor font on every open note properties dialog, in list order.
    virtual void ApplyEditorFontToNoteDialogs() = 0;

    // The skin targets; the panel owns them for as long as the program state exists.
    virtual tvImageControl* Image1() = 0;
    virtual tvImageList* ImageList1() = 0; // 16 x 16, panel and tray menus
    virtual tvImageList* ImageList2() = 0; // 28 x 14, note header buttons
    virtual tvImageList* ImageList4() = 0; // 14 x 14, note menu
    // The glyph of SpeedButton1 to SpeedButton11; null for other numbers.
    virtual tvGlyphBitmap* SpeedButtonGlyph(int32_t number) = 0;
    virtual QSystemTrayIcon* TrayIcon() = 0;
    virtual tvImageList* ImageList3() { return nullptr; } // 20 x 20, note skin tiles

    // Services of the panel for the note dialogs. The defaults stand for a panel without
    // note windows.
    // The list of open modeless note dialogs; Add returns the dialog's index.
    virtual int32_t AddNoteDialog(tvNoteDialogView*) { return -1; }
    // A dialog not in the list is ignored.
    virtual void RemoveNoteDialog(tvNoteDialogView*) {}
    // Every note window, the notes editor and the options dialog out of the topmost layer
    // before a message box or common dialog, and back afterwards.
    virtual void SuspendTopmost() {}
    virtual void RestoreTopmost() {}
    // The reminder loop's due check, run under the main lock.
    virtual void CheckDueReminders() {}
    // Re-entrant; null while there is none.
    virtual QRecursiveMutex* MainLock() { return nullptr; }
    // The note-window list exists (from the panel's creation to its shut-down).
    virtual bool HasNoteWindowList() { return false; }
    virtual bool ShuttingDown() { return false; }
    virtual bool DeletingNotes() { return false; }
    // Null while the panel has none.
    virtual const Clock* TheClock() { return nullptr; }
    // MVARS::SaveSettings; 0.
    virtual int32_t SaveSettings() { return 0; }

    // Services of the panel for the options dialog.
    // The five global hot keys registered from the settings, with their action shortcuts;
    // released in the order new note, editor, options, quick note, clipboard note.
    virtual void RegisterHotKeys() {}
    virtual void ReleaseHotKeysForOptions() {}
    // The Options and About commands.
    virtual void SetOptionsCommandsEnabled(bool) {}
    // The note fonts of the settings on every shown note window.
    virtual void ApplyNoteFonts() {}
    // The options dialog has gone (OptionsForm is null from now on).
    virtual void OptionsFormClosed(tvPanelWindow*) {}
    // A panel skin was applied: glyphs, background and the panel's mean colour (TColor) on
    // screen, the note windows' header buttons repainted.
    virtual void PanelSkinApplied(int32_t) {}

    // Services of the panel for the notes editor. The defaults stand for a panel without an
    // Editor command.
    virtual void NewNoteExecute() {}
    // The panel's Editor action; the open editor keeps it disabled.
    virtual QAction* EditorAction() { return nullptr; }
    // The editor has closed: the panel forgets it at once.
    virtual void NotesEditorClosed(tvNotesEditorView*) {}
    // Opens the note's desktop window and marks it shown.
    virtual void OpenNoteWindow(const QByteArray& uid, bool quickEdit) { (void)uid, (void)quickEdit; }
    // Brackets a walk that opens window after window: only the last one that would take the
    // focus takes it, at the walk's end. True while a close of the program waits, which stops
    // a walk at its next note.
    virtual void NoteOpeningWalk(bool begins) { (void)begins; }
    virtual bool CloseWaiting() { return false; }
    // Closes (when `close`) and unlists the dialog that edits the note; 0, -2 when none does.
    virtual int32_t CloseNoteDialogOfNote(const QByteArray& uid, bool close) { return (void)uid, (void)close, -2; }
    // Set while the editor removes one note under the main lock.
    virtual void SetDeletingNotes(bool on) { (void)on; }

    // Note text export and printing. The texts come from the core's language and "now" from
    // the panel's clock.
    virtual void BuildNoteTextLines(const tvNoteList& note, QStringList* lines, QString* fileName);
    virtual void BuildPrintLines(const tvNoteList& note, const std::vector<mPrintPart>& parts, QStringList& lines);
    virtual void BuildReminderText(const tvNoteList& note, QString& text);
    // SaveDialog1 proposing `name`: the chosen path, nothing when cancelled.
    virtual std::optional<QString> RunSaveDialog(const QString& name) { (void)name; return std::nullopt; }
    // The panel's one printer, which every print uses; null while there is none.
    virtual QPrinter* Printer() { return nullptr; }
    // PrintDialog1 on Printer(); true when the user confirmed.
    virtual bool RunPrintDialog(QWidget* parent) { (void)parent; return false; }
};

// The one main panel; null until it exists.
extern tvMainPanel* Form1;

// Marks a walk of openings on the panel for its scope; a panel gone meanwhile is left alone.
class tvNoteOpeningWalk {
public:
    tvNoteOpeningWalk() : Panel(Form1)
    {
        if (Panel) Panel->NoteOpeningWalk(true);
    }
    ~tvNoteOpeningWalk()
    {
        if (Panel && Panel == Form1) Panel->NoteOpeningWalk(false);
    }
    tvNoteOpeningWalk(const tvNoteOpeningWalk&) = delete;
    tvNoteOpeningWalk& operator=(const tvNoteOpeningWalk&) = delete;

private:
    tvMainPanel* Panel;
};
