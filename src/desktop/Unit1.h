#pragma once
// The main panel: a small frameless toolbar on top of the desktop that owns the application
// core, starts the program up in order and shuts it down in order.
#include "TDateTime.h"
#include "Unit1Reminders.h"
#include "tvReminderLoop.h"
#include "tvMainPanel.h"
#include "tvNoteDialogs.h"
#include "tvOptionsDialog.h"
#include "tvPanelSkinParts.h"

#include <QList>
#include <QPoint>
#include <QRandomGenerator>
#include <QRecursiveMutex>
#include <QString>
#include <QSystemTrayIcon>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QTimer;
class QToolButton;
class ScreenList;
class MLanguage;
class MVARS;
class TNote;
class tvImageControl;
class tvNoteList;
class tvOneNote;

// Windows of later parts of the program; the panel only keeps pointers to them.
class AList;
class TFRemind;
class TFolderSelectF;
class TLangF;
class TFormNew;
class TNotesEditorF;
class TForm2;
class tvThreadOperations;
class HotKeyService;

// One slide step: pixels moved and the wait after it in tenths of a millisecond.
struct tvSlideSteps {
    int Step = 1;
    int WaitTenthsOfMs = 0;
};

// Makes a window topmost at its own bounds without activating it.
bool SetFormTopmost(QWidget* form);
// Takes a window out of the topmost layer in place without activating it.
bool SetFormNonTopmost(QWidget* form);

// The header and the body a clipboard note is made of. Positions are 1-based UTF-16
// positions; a search that finds nothing stands at maxTextLen + 1.
struct tvClipNoteParts {
    QString Header;
    QString Body;
};
tvClipNoteParts SplitClipboardText(const QString& text, int32_t maxTextLen);

class TForm1 : public QWidget, public tvMainPanel {
    Q_OBJECT
public:
    static constexpr int PanelClientWidth = 228;
    static constexpr int PanelClientHeight = 46;
    static constexpr int HelpContext = 9;
    static constexpr int TickIntervalMs = 1000;
    // Rounds of the exit command's wait for a running tick, and the wait of each round.
    static constexpr int TickWaitRounds = 30;
    static constexpr int TickWaitTenthsOfMs = 100;
    // The id standing for the registered close message: the socket's "close" command.
    static constexpr unsigned CloseCommandId = 1;
    static constexpr const char* SkinFailureText = "System files failed, please re-install program";
    // Beside the notes-file message of the language: %1 the file's full path.
    static constexpr const char* LoadFailureFileText =
        "The file %1 was left as it was. Move it elsewhere or repair it to start with a new notes file.";
    // %1 the data folder, %2 the store's reason.
    static constexpr const char* SaveFailureText =
        "The notes could not be saved in the folder %1 (%2). The changes are kept on screen and "
        "saved with the next change and at the exit.";
    static constexpr const char* ExitSaveFailureText =
        "The notes could not be saved in the folder %1 (%2) at the exit. The changes made since the "
        "last save are lost; the notes saved before are kept.";

    explicit TForm1(QWidget* owner = nullptr);
    ~TForm1() override;

    // The panel interface of the program state. Where a member of the panel and an operation
    // of the interface share a name, the member carries the suffix "Ptr".
    QWidget* PanelWidget() override { return this; }
    void Close() override { ClosePanel(); }
    tvNotesMainClasses* MainClasses() override { return MainClassesPtr.get(); }
    std::vector<tvNoteWindowView*> NoteWindows() override;
    bool LockNoteWindows() override { return true; }
    bool UnlockNoteWindows() override { return true; }
    tvNotesEditorView* NotesEditor() override { return NotesEditorPtr; }
    tvPanelWindow* OptionsForm() override { return OptionsFormPtr; }
    tvPanelWindow* RemindForm() override;
    tvPanelWindow* FolderForm() override;
    tvPanelWindow* LangForm() override { return nullptr; }
    void ApplyLanguage() override;
    void ApplyLanguageToNoteDialogs() override;
    void ApplyEditorFontToNoteDialogs() override;
    tvImageControl* Image1() override { return Image1Ptr; }
    tvImageList* ImageList1() override { return &ImageList1Ptr; }
    tvImageList* ImageList2() override { return &ImageList2Ptr; }
    tvImageList* ImageList4() override { return &ImageList4Ptr; }
    tvGlyphBitmap* SpeedButtonGlyph(int32_t number) override;
    QSystemTrayIcon* TrayIcon() override { return TrayIconPtr; }
    tvImageList* ImageList3() override { return &ImageList3Ptr; }

    MVARS* Vars() const;
    MLanguage* Language() const;
    TNote* Notes() const;

    // Form events under their form names.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDestroy();
    // F1 on the panel: its help page, never the platform's own.
    bool FormHelp();

    int InitHelpContexts();

    void SlidePanelIn();
    void SlidePanelOut();

    // Tray icon, tray clicks and the panel drag.
    static constexpr int32_t TrayTipLength = 127;
    // The tip the tray shows for `title`: at most TrayTipLength UTF-16 units, never half a pair.
    static QString TrayTip(const QString& title);
    // NIM_ADD, NIM_MODIFY or NIM_DELETE of tvReminderContext.
    bool UpdateTrayIcon(int32_t operation);
    void WMTrayIcon(QSystemTrayIcon::ActivationReason reason);
    // A tray that can hold the icon is running; tests replace it.
    std::function<bool()> TrayHostPresent = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    // Any button on Image1: the panel follows the mouse until the button is released.
    void Label1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    // The other start of the program asked for the panel.
    void RaiseFromSecondStart();
    // The "close" command, a termination signal or the session's end: flush, then close.
    void CloseCommand();
    // The session manager asks for the data to be saved.
    void FlushNotes();
    // Start-up ended the program (data folder not settled, notes or skin not loaded).
    bool EndedAtStartUp() const { return StartAborted || EndAtStartUp; }
    // The process's exit code once the panel has shut down: 1 after an early stop or a failed
    // exit save, else 0.
    int ExitCode() const { return EndedAtStartUp() || ExitSaveFailed ? 1 : 0; }

    int CloseNotesFolder();
    int ReopenNotesFolder();

    // Global hot keys (Unit1HotKeys.cpp): the five records of the settings, each run by id.
    void RegisterHotKeys();
    void UnregisterHotKeys();
    void HotKeyPressed(int32_t id);

    // ---- note commands, the note-dialog list and the services for other windows ----
    // Show All asks first above this many notes, the trash included.
    static constexpr int32_t ShowAllQuestionAbove = 20;
    // Eight colour schemes and the user's own.
    static constexpr int32_t ColorDrawCount = 9;
    int32_t AddNoteDialog(tvNoteDialogView* dialog) override;
    void RemoveNoteDialog(tvNoteDialogView* dialog) override;
    // 0, or -2 when no dialog edits that note.
    int32_t CloseNoteDialogOfNote(const QByteArray& uid, bool close) override;
    void FreeNoteDialogs(bool closeAll);
    int32_t FitNoteDialogPreviews();
    void ApplyNoteFonts();
    void SuspendTopmost() override;
    void RestoreTopmost() override;
    void CheckDueReminders() override;
    QRecursiveMutex* MainLock() override;
    bool HasNoteWindowList() override;
    bool ShuttingDown() override;
    bool DeletingNotes() override;
    const Clock* TheClock() override;
    int32_t SaveSettings() override;
    // The notes editor (Unit1Editor.cpp).
    QAction* EditorAction() override { return Editor; }
    void NotesEditorClosed(tvNotesEditorView* editor) override;
    void OpenNoteWindow(const QByteArray& uid, bool quickEdit) override;
    void NoteOpeningWalk(bool begins) override;
    bool CloseWaiting() override { return CloseDeferred; }
    void SetDeletingNotes(bool on) override { DeletingNotesPtr = on; }
    // Closes the open editor and waits until it has gone, so its layout is stored.
    void CloseNotesEditor();

    // The options dialog (Unit1Options.cpp).
    void ReleaseHotKeysForOptions() override;
    void SetOptionsCommandsEnabled(bool enabled) override;
    void OptionsFormClosed(tvPanelWindow* window) override;
    void PanelSkinApplied(int32_t meanColor) override;
    // Closes the open options dialog as its close box does and waits until it is gone.
    void CloseOptionsForm();

    // ---- the note menu and the memo menu (Unit1NoteMenu.cpp) ----
    // Images of ImageList4 on the note menu's items.
    static constexpr int32_t ImageClose = 0, ImageHide = 1, ImageRemind = 2, ImageEdit = 3, ImageSaveText = 8,
                             ImageQuickEdit = 9, ImagePrint = 10, ImageDelete = 7, ImageLeft = 11, ImageCentre = 12,
                             ImageRight = 13, ImageMarked = 3;
    // The colour item that stands for the user's own scheme.
    static constexpr int32_t OtherColorTag = 8;
    void PopupMenu2Popup();
    void PopupMenu3Popup() {}
    void RemindExecute() {}
    void ColorItemClick(int32_t tag);
    void SkinItemClick(int32_t tag);
    void AlignLeft1Click();
    void Center1Click();
    void AlignRight1Click();
    void AlignLeft2Click();
    void Center2Click();
    void AlignRight2Click();
    void Customdateandtime1Click();
    void Ontop1Click();
    void Quickedit1Click();
    void Hidenote1Click();
    void Permanentlydelete1Click();
    void Close2Click();
    void stickLTExecute();
    void EditUndo1Execute();
    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    void EditDelete1Execute();
    void EditSelectAll1Execute();
    // The window of the note that was right-clicked last, while it is open; null otherwise.
    tvNoteWindowOps* CurrentNoteWindow();
    // Tests: runs the reminder dialog in place of its modal loop and gives its result.
    std::function<int(TFRemind&)> RemindDialogRunner;
    // PopupMenu3's items.
    QAction* Undo1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* SelectAll1 = nullptr;

    // ---- note text export and printing (Unit1Export.cpp) ----
    void ConnectNoteOutput();
    void Exporttotext1Click();
    void Printnote1Click();
    std::optional<QString> RunSaveDialog(const QString& name) override;
    QPrinter* Printer() override;
    bool RunPrintDialog(QWidget* parent) override;
    // Tests: when set, they answer SaveDialog1 and PrintDialog1 in place of the windows.
    std::function<std::optional<QString>(const QString& folder, const QString& name)> SaveDialogAnswer;
    std::function<bool(QPrinter&)> PrintDialogAnswer;
    // The folder of the last confirmed save; the Documents folder before the first.
    QString SaveFolder;
    std::unique_ptr<QPrinter> PrinterPtr;

    // Components.
    tvImageControl* Image1Ptr = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButton11 = nullptr;

    // ActionList1.
    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* EditSelectAll1 = nullptr;
    QAction* EditDelete1 = nullptr;
    QAction* EditUndo1 = nullptr;
    QAction* NewNote = nullptr;
    QAction* NewQNote = nullptr;
    QAction* NewCNote = nullptr;
    QAction* Scheduled = nullptr;
    QAction* ShowAll = nullptr;
    QAction* HideAll = nullptr;
    QAction* Editor = nullptr;
    QAction* Options = nullptr;
    QAction* About = nullptr;
    QAction* pMinimize = nullptr;
    QAction* pClose = nullptr;
    QAction* pRestore = nullptr;
    QAction* NotesChangeFolder = nullptr;
    // TntActionList1: the note menu's actions.
    QAction* Remind = nullptr;
    QAction* EditNote = nullptr;
    QAction* QEditNote = nullptr;
    QAction* AlLeftH = nullptr;
    QAction* AlCenterH = nullptr;
    QAction* AlRightH = nullptr;
    QAction* AlLeftT = nullptr;
    QAction* AlCenterT = nullptr;
    QAction* AlRightT = nullptr;
    QAction* SaveNoteText = nullptr;
    QAction* PrintNote = nullptr;
    QAction* stickHide = nullptr;
    QAction* stickDelete = nullptr;
    QAction* stickClose = nullptr;
    QAction* stickLT = nullptr;

    // PopupMenu1: the panel and tray menu.
    QMenu* PopupMenu1 = nullptr;
    QAction* Newnote1 = nullptr;
    QAction* Quicknote1 = nullptr;
    QAction* ClipboardNote1 = nullptr;
    QMenu* Action1 = nullptr;
    QAction* Showscheduled1 = nullptr;
    QAction* ShowALLstickers1 = nullptr;
    QAction* Hideallvisible1 = nullptr;
    QAction* EditNotes1 = nullptr;
    QAction* Options1 = nullptr;
    QAction* NotesFolder1 = nullptr;
    QAction* About1 = nullptr;
    QAction* ShowPanel1 = nullptr;
    QAction* Close1 = nullptr;
    // PopupMenu2: the note menu; PopupMenu3: the quick-edit memo menu.
    QMenu* PopupMenu2 = nullptr;
    QMenu* Remindlater1 = nullptr;
    QAction* N5min1 = nullptr;
    QAction* N10min1 = nullptr;
    QAction* N151 = nullptr;
    QAction* N30min1 = nullptr;
    QAction* Customdateandtime1 = nullptr;
    QMenu* Color1 = nullptr;
    QMenu* Skin1 = nullptr;
    QMenu* Headalignment1 = nullptr;
    QMenu* Textalignment1 = nullptr;
    QAction* AlignLeft1 = nullptr;
    QAction* Center1 = nullptr;
    QAction* AlignRight1 = nullptr;
    QAction* AlignLeft2 = nullptr;
    QAction* Center2 = nullptr;
    QAction* AlignRight2 = nullptr;
    QAction* Ontop1 = nullptr;
    QAction* Quickedit1 = nullptr;
    QAction* Exporttotext1 = nullptr;
    QAction* Printnote1 = nullptr;
    QAction* Hidenote1 = nullptr;
    QAction* Permanentlydelete1 = nullptr;
    QAction* Close2 = nullptr;
    QAction* LockTransparency1 = nullptr;
    QMenu* PopupMenu3 = nullptr;

    // The reminder loop keeps the tick's state; the panel's names below refer to it.
    std::unique_ptr<tvPanelReminderSide> ReminderSide = std::make_unique<tvPanelReminderSide>(this);
    std::unique_ptr<tvReminderLoop> Reminders = std::make_unique<tvReminderLoop>(ReminderSide.get());
    QTimer* Timer1 = &Reminders->Timer1;
    tvImageList ImageList1Ptr{16, 16};
    tvImageList ImageList2Ptr{28, 14};
    tvImageList ImageList3Ptr{20, 20};
    tvImageList ImageList4Ptr{14, 14};
    std::array<tvGlyphBitmap, SpeedButtonCount> Glyphs;

    // Members in the panel's order.
    TDateTime& LastTick = Reminders->LastTick;
    int32_t& TickCount = Reminders->TickCount;
    int32_t& SaveThreshold = Reminders->SaveThreshold;
    QByteArray& CurrentNoteId = Reminders->CurrentNoteId;
    QString CloseMessageName = QStringLiteral("TVTN_CLOSE");
    unsigned CloseMessage = 0;
    std::unique_ptr<tvNotesMainClasses> MainClassesPtr;
    TFRemind* RemindFormPtr = nullptr;
    TFolderSelectF* FolderFormPtr = nullptr;
    TLangF* LangFormPtr = nullptr;
    // The X11 window that had the focus when the panel was made.
    quint64 PrevForeground = 0;
    bool StartAborted = false;
    bool PanelShown = false;
    bool DeletingNotesPtr = false;
    TDateTime& LastScan = Reminders->LastScan;
    bool& TrayLost = Reminders->TrayLost;
    QSystemTrayIcon* TrayIconPtr = nullptr;
    int PanelTop = 0;
    bool FirstShow = false;
    bool& TickRunning = Reminders->TickRunning;
    int32_t& BusyCount = Reminders->BusyCount;
    bool& SessionNotifyOn = Reminders->SessionNotifyOn;
    // The open note dialogs; gone once the shut-down has freed them.
    std::unique_ptr<QList<tvNoteDialogView*>> NoteDialogs = std::make_unique<QList<tvNoteDialogView*>>();
    bool& ShuttingDownPtr = Reminders->ShuttingDown;
    tvNotesEditorView* NotesEditorPtr = nullptr;
    tvOptionsWindow* OptionsFormPtr = nullptr;
    // The generator of the random skin; not owned.
    QRandomGenerator* SkinDraw = QRandomGenerator::global();
    // The generator of new notes' colours; not owned.
    QRandomGenerator* ColorDraw = QRandomGenerator::global();
    // The panel's background colour (TColor), the mean of the skin's background.
    int32_t PanelColor = 0;

    // A close asked for while a tick or a busy pass runs; it runs once both have ended.
    bool ClosePending() const { return CloseDeferred; }
    // The shut-down sequence has run.
    bool ShutDownDone() const { return Destroyed; }

signals:
    // The panel has closed and shut down: the program ends.
    void PanelClosed();

public slots:
    void pCloseExecute();
    void pRestoreExecute();
    void pMinimizeExecute();
    void NotesChangeFolderExecute();
    void PopupMenu1Popup();
    void HideAllExecute();
    void ShowAllExecute();
    void ScheduledExecute();
    void NewNoteExecute() override;
    void EditorExecute();
    void NewQNoteExecute();
    void NewCNoteExecute();
    void OptionsExecute();
    void AboutExecute();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void BuildMenus();
    void BuildNoteMenus();
    // Copies the current window's note, lets `change` edit the copy, and gives it back to the
    // window and the collection; false when there is no current window.
    bool EditCurrentNote(const std::function<void(tvOneNote&, tvNoteWindowOps&)>& change);
    void SetAlignment(bool header, uint8_t alignment);
    void MarkColorItems(int32_t tag);
    void MarkSkinItems(int32_t tileIndex);
    QAction* MakeAction(const char* name, bool enabled);
    bool AskExitQuestion();
    // Closes the panel on a path that has already asked, or needs no question.
    void ClosePanel();
    void TryDeferredClose();
    void ApplyTaskbarRule();
    int WorkAreaHeight() const;
    int DesktopHeight() const;
    void SetTop(int top);
    void PlacePanel(QPoint place);
    // The place the program last gave the panel. A window manager reports its own moves late
    // (while it maps the panel, or when it keeps a mapped window on the screen), so slides
    // count from this, not from the reported position.
    QPoint Placed;
    void RunStartUp();
    void RunShutDown();
    bool ApplyPanelSkin();
    void SetPanelColor(int32_t color);
    void BuildNoteSubmenus();
    void RunLanguageDialog();
    void RecomputeAllReminders(bool starting);
    bool AskBeforeClose() const;
    tvSlideSteps SlideSteps(int distance) const;
    void SlideWait(int tenthsOfMs);
    // At most TickWaitRounds rounds of pending messages and a short wait while a tick runs.
    void WaitForRunningTick();
    template <class Window>
    int ExecWithState(Window& dialog);
    void RefreshGlyphs();
    void ShowFatalLoadError();
    // A failed save of the notes: on stderr, and in a box unless an unattended close asked.
    void ReportSaveFailure(const QString& reason, bool atExit);
    bool ExitSaveFailed = false;
    // The close came from a signal, the socket's command or the session's end.
    bool CloseUnattended = false;
    QString Caption(int n) const;
    QString Dialog(int n) const;
    QString Hint(int n) const;
    // Pending events, as the note commands let them run between notes.
    void PumpMessages();
    // Show All and Show Scheduled: each note outside the trash, fetched anew from a snapshot of
    // the UIDs, with pending messages processed after every note.
    void WalkNotesOutsideTrash(TNote& notes, const std::function<void(const QByteArray&, tvNoteList&)>& step);
    // Colours, size class and place of a new note from the template.
    void PlaceNewNote(tvOneNote& note);
    // A new record from the template, placed and dated; false without a template.
    bool MakeNewNoteRecord(tvNoteList& record);
    // Adds, arms and opens a new note; the caller holds the main lock. False when the
    // collection gave it no UID.
    bool AddAndOpenNewNote(tvNoteList& record, bool quickEdit);
    void CloseAllNoteDialogs();

    bool CloseApproved = false;
    // The notes could not be loaded: the shut-down leaves the database file alone.
    bool NotesLoadFailed = false;
    bool CloseDeferred = false;
    bool Destroyed = false;
    bool EndAtStartUp = false;
    // A close cannot run under the start-up or a modal window of the panel's own.
    bool StartingUp = false;
    int ModalDepth = 0;
    bool CloseMustWait() const
    {
        return TickRunning || BusyCount > 0 || StartingUp || ModalDepth > 0 || ClipNoteRunning ||
               ReminderSide->Countdown();
    }
    // A clipboard note pumps events without the busy count, holding the settings and the lock.
    bool ClipNoteRunning = false;
    QTimer* DeferredCloseTimer = nullptr;
    // The service the hot keys were registered with; not owned.
    HotKeyService* HotKeys = nullptr;
    // Brings the parked panel to its place once the window manager has let it go.
    QTimer* ParkTimer = nullptr;
    int ParkChecks = 0;

    // Tray, window-manager minimize and screen changes, panel drag.
    void MinimizedByWindowManager();
    void ScreensChanged();
    void EndPanelDrag();
    bool TrayAdded = false;
    bool UndoingMinimize = false;
    bool PanelDragging = false;
    QPoint DragGrip;
    // The list the screen handler was given to, not owned.
    ScreenList* ScreenHandlerList = nullptr;
    int32_t ScreenHandlerId = 0;
};

// The one panel of the program.
extern TForm1* MainPanel;
