#pragma once
// The notes editor: every note of the collection on two pages, the notes outside the trash
// and the trash, in sortable lists with check boxes that follow the collection's changes.
#include "tvMainPanel.h"
#include "tvNotesEditorFactory.h"
#include "tvNotesEditorRows.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <vector>

class Clock;
class MLanguage;
class MVARS;
class QAction;
class QHeaderView;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class TNote;
class TSearch;
class tvNoteList;

class TNotesEditorF : public QWidget, public tvNotesEditorView {
    Q_OBJECT
public:
    static constexpr int32_t HelpContextId = 11;
    static constexpr int MinimumSize = 200;
    static constexpr int HintLength = 600;
    static constexpr int NoteColumns = 5;
    static constexpr int TrashColumns = 2;
    // Status codes.
    static constexpr int32_t StatusOk = 0, StatusEditing = 1, StatusDesktop = 2, StatusLater = 3;

    explicit TNotesEditorF(QWidget* owner = nullptr);
    ~TNotesEditorF() override;

    // tvNotesEditorView
    void ApplyLanguage() override;
    QWidget* Widget() override { return this; }
    tvPanelWindow* SearchForm() override;
    int32_t NoteChanged(int32_t code, const QByteArray& uid) override;

    void InitWindow();
    void DoneWindow();
    void InitHelpContexts();
    void LoadLayout();
    void SaveLayout();
    int32_t FillNoteRow(const QByteArray& uid, const tvNoteList& note, tvNoteItem& row) const;
    int32_t FillTrashRow(const QByteArray& uid, const tvNoteList& note, tvNoteItem& row) const;
    QString NoteCellText(const tvNoteItem& row, int column) const;
    QString TrashCellText(const tvNoteItem& row, int column) const;
    static int32_t StatusColor(const tvNoteItem& row);
    static int32_t TrashTextColor(const tvNoteItem& row);
    // Header, CR LF, text; cut to HintLength units with "..." appended.
    static QString RowHint(const tvNoteItem& row);
    int32_t FillNotesList();
    int32_t FillTrashList();
    void AddNoteRow(const QByteArray& uid);
    void AddTrashRow(const QByteArray& uid);
    void RemoveNoteRow(const QByteArray& uid);
    void RemoveTrashRow(const QByteArray& uid);
    void RefreshNoteRow(const QByteArray& uid);
    void RefreshTrashRow(const QByteArray& uid);
    bool HasNoteRow(const QByteArray& uid) const;
    bool HasTrashRow(const QByteArray& uid) const;
    static int MaxRowNumber(const tvNoteRowsModel& rows);
    int32_t UpdateActions();
    bool CanEditRow(const tvNoteItem* row) const;
    bool CanShowRow(const tvNoteItem* row) const;
    // The header click of a list: the same column flips the direction.
    void HeaderClick(QTreeView* list, int column);
    // The UIDs a command of the current page acts on, taken when it starts.
    std::vector<QByteArray> ChosenUIDs() const;
    // The list of the current page and its rows.
    QTreeView* CurrentList() const;
    tvNoteRowsModel* CurrentRows() const;
    // The selected row of a list; null when none.
    tvNoteItem* SelectedRow(QTreeView* list) const;
    // The context menu of a list at a point of its viewport.
    void ShowListMenu(QTreeView* list, const QPoint& pos);
    // The column menu of a list's header.
    void ShowColumnMenu(QTreeView* list, const QPoint& pos);

    // The commands (tvNotesEditorCommands.cpp). Each takes its rows when it starts and reads
    // every note again by UID; a close of the editor while one pumps events ends it there.
    void NewNoteExecute();
    void ShowNoteExecute();
    void EditNoteExecute();
    void DeleteNoteExecute();
    void RestoreExecute();
    void EmptyTrashExecute();
    void SearchNoteExecute();
    // Save and Print (tvNotesEditorOutput.cpp): every chosen note as a text file, or printed.
    void SaveNoteExecute();
    void PrintNoteExecute();
    std::vector<QByteArray> TakeChosen(QAction* command);
    // Tests: the rows each command took.
    std::function<void(QAction* command, const std::vector<QByteArray>& uids)> ChosenTaken;
    // The delete question: Yes, No or Cancel. Tests queue their answers; the text asked last.
    int Ask(const QString& text);
    std::deque<int> QueuedAnswers;
    // Tests: what happens elsewhere while a queued answer is given.
    std::function<void()> WhileAsking;
    QString LastQuestion;
    int Questions = 0;

    // Search marks of the current page's list, for the find dialog.
    void ClearSearchMarks();
    void MarkSearchResult(const QByteArray& uid, bool mark, bool select);
    void SelectFirstMark();
    // The open find dialog; null when none.
    QPointer<TSearch> FindDialog;

    // Components.
    QTabWidget* TntPageControl1 = nullptr;
    QWidget* TntTabSheet1 = nullptr;
    QWidget* TrashTab = nullptr;
    QTreeView* DBList = nullptr;
    QTreeView* TrashList = nullptr;
    QToolBar* TntToolBar1 = nullptr;
    QToolBar* TntToolBar2 = nullptr;
    QToolButton* TntToolButton1 = nullptr;
    QToolButton* TntToolButton2 = nullptr;
    QToolButton* TntToolButton3 = nullptr;
    QToolButton* TntToolButton12 = nullptr;
    QToolButton* TntToolButton4 = nullptr;
    QToolButton* TntToolButton13 = nullptr;
    QToolButton* TntToolButton5 = nullptr;
    QToolButton* TntToolButton6 = nullptr;
    QToolButton* TntToolButton7 = nullptr;
    QAction* TntToolButton10 = nullptr; // the separator before Restore
    QWidget* TntPanel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* TntButton1 = nullptr;
    QAction* NewNote = nullptr;
    QAction* ShowNote = nullptr;
    QAction* EditNote = nullptr;
    QAction* DeleteNote = nullptr;
    QAction* SaveNote = nullptr;
    QAction* PrintNote = nullptr;
    QAction* SearchNote = nullptr;
    QAction* Restore = nullptr;
    QAction* EmptyTrash = nullptr;
    QMenu* TntPopupMenu1 = nullptr;
    QMenu* TntPopupMenu2 = nullptr;
    // The open column menu; null when none is open.
    QPointer<QMenu> VTHeaderPopupMenu1;

    // Members.
    tvNoteRowsModel* NoteRows = nullptr;
    tvNoteRowsModel* TrashRows = nullptr;
    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;
    TNote* Notes = nullptr;
    bool AskBeforeDelete = true;
    bool ApplyToSelected = false;
    bool IgnoreNotifications = false;

    tvEditorTimeFormat TimeFormat;
    // Tests: the clock when the panel has none.
    const Clock* ClockSource = nullptr;
    // The rows follow the collection from InitWindow to DoneWindow only.
    bool RowsLive() const { return Live; }
    bool Done() const { return CloseDone; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QTreeView* BuildList(QWidget* page, tvNoteRowsModel* rows);
    QAction* MakeAction(const char* name);
    QToolButton* AddButton(QToolBar* bar, QAction* action, const char* name);
    void LoadListLayout(QTreeView* list, const char* prefix, const std::vector<const char*>& columns);
    void SaveListLayout(QTreeView* list, const char* prefix, const std::vector<const char*>& columns);
    int32_t ReadInt(const QString& key, int32_t current) const;
    void WriteInt(const QString& key, int32_t value) const;
    void AddRow(tvNoteRowsModel* rows, const QByteArray& uid, bool trash);
    void RemoveRow(QTreeView* list, tvNoteRowsModel* rows, const QByteArray& uid);
    void RefreshRow(tvNoteRowsModel* rows, const QByteArray& uid, bool trash);
    int32_t FillList(tvNoteRowsModel* rows, bool trash);
    tvNoteRowsModel::Comparison NoteComparison(const std::vector<const tvNoteItem*>& rows, int column) const;
    tvNoteRowsModel::Comparison TrashComparison(const std::vector<const tvNoteItem*>& rows, int column) const;
    void PageChanged();
    // Removes one note under the main lock, through its window when it has one.
    void RemoveOneNote(const QByteArray& uid, bool toTrash);
    void Activate();
    void SelectRow(QTreeView* list, int row);
    void RepaintMarks();
    bool MarksRepaintQueued = false;
    void ListKey(QTreeView* list, QKeyEvent* event, bool& handled);
    const Clock& TheClock() const;
    void SetCaptions(bool starred);
    QString Caption(int n) const;
    QString DialogText(int n) const;
    QString Hint(int n) const;

    // Widths of the columns as the user left them; a hidden column reports none.
    std::array<int, NoteColumns> NoteWidths{};
    std::array<int, TrashColumns> TrashWidths{};
    bool Live = false;
    bool ShowDone = false;
    bool CloseDone = false;
    bool Counted = false;
};

// The panel's factory of notes editors.
class tvNotesEditorMaker : public tvNotesEditorFactory {
public:
    tvNotesEditorView* CreateNotesEditor(QWidget* owner) override;
};
