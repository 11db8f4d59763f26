// The notes editor's commands: show, edit, delete, restore and empty the trash, and the find
// dialog's marks. No row, index or window is held across a pump, a question or a dialog's
// close: each command keeps the UIDs it took and reads every note again.
#include "tvNotesEditorForm.h"

#include "Clock.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "New_Note.h"
#include "New_NoteBase.h"
#include "Note_List.h"
#include "SDialog.h"
#include "tvNoteList.h"
#include "tvScheduleEvaluator.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRecursiveMutex>
#include <QTreeView>

namespace {

// The delete questions.
constexpr int CaptionToTrashOne = 491, CaptionToTrashChecked = 492, DialogLoseOne = 27, CaptionLoseChecked = 252,
              CaptionDeleteChecked = 493, CaptionTitle = 0;

// The panel's main lock for one scope; nothing when the panel has none.
class PanelLock {
public:
    PanelLock() : Lock(Form1 ? Form1->MainLock() : nullptr)
    {
        if (Lock) Lock->lock();
    }
    ~PanelLock()
    {
        if (Lock) Lock->unlock();
    }
    PanelLock(const PanelLock&) = delete;
    PanelLock& operator=(const PanelLock&) = delete;

private:
    QRecursiveMutex* Lock;
};

// The first open window of the note; walked between LockNoteWindows and UnlockNoteWindows.
tvNoteWindowView* WindowOf(const QByteArray& uid)
{
    if (!Form1) return nullptr;
    for (tvNoteWindowView* window : Form1->NoteWindows())
        if (window && window->UID() == uid) return window;
    return nullptr;
}

} // namespace

tvPanelWindow* TNotesEditorF::SearchForm() { return FindDialog.data(); }

void TNotesEditorF::Activate()
{
    activateWindow();
    raise();
}

int TNotesEditorF::Ask(const QString& text)
{
    ++Questions;
    LastQuestion = text;
    if (!QueuedAnswers.empty()) {
        const int answer = QueuedAnswers.front();
        QueuedAnswers.pop_front();
        QPointer<TNotesEditorF> self(this);
        if (WhileAsking) {
            const std::function<void()> hook = WhileAsking;
            hook();
        }
        return self ? answer : int(QMessageBox::Cancel);
    }
    if (Form1) Form1->SuspendTopmost();
    ShowFormTopmost(this);
    QPointer<TNotesEditorF> self(this);
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, Caption(CaptionTitle), text,
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::Cancel);
    const int answer = box->exec();
    if (box) delete box.data();
    // The panel may be gone with the editor; it gives the topmost layer back itself then.
    if (self && Form1) Form1->RestoreTopmost();
    return self ? answer : int(QMessageBox::Cancel);
}

void TNotesEditorF::ShowNoteExecute()
{
    const std::vector<QByteArray> uids = TakeChosen(ShowNote);
    QPointer<TNotesEditorF> self(this);
    {
        const tvNoteOpeningWalk walk;
        for (const QByteArray& uid : uids) {
            if (!Notes || !Form1 || Form1->CloseWaiting()) break;
            const int place = NoteRows->FindRow(uid);
            if (place >= 0 && !CanShowRow(NoteRows->At(place))) continue;
            tvNoteList note;
            if (Notes->GetNote(uid, note) != TNote::Ok || note.Shown || note.InEditor) continue;
            Form1->OpenNoteWindow(uid, false);
            QCoreApplication::processEvents();
            // A close of the editor, the panel or the folder may have come in the pump.
            if (!self) return;
        }
    }
    Activate();
    UpdateActions();
}

void TNotesEditorF::EditNoteExecute()
{
    const std::vector<QByteArray> uids = TakeChosen(EditNote);
    QPointer<TNotesEditorF> self(this);
    for (const QByteArray& uid : uids) {
        if (!Notes || !Form1) break;
        const int place = NoteRows->FindRow(uid);
        if (place >= 0 && !CanEditRow(NoteRows->At(place))) continue;
        tvNoteList note;
        if (Notes->GetNote(uid, note) != TNote::Ok) continue;
        if (note.Shown) {
            const PanelLock lock;
            Form1->LockNoteWindows();
            if (tvNoteWindowView* window = WindowOf(uid)) window->HideNote();
            Form1->UnlockNoteWindows();
        }
        if (!self) return;
        CreateEditorNoteDialog(Form1->PanelWidget(), note.Note);
        if (!self) return;
    }
    UpdateActions();
}

void TNotesEditorF::RemoveOneNote(const QByteArray& uid, bool toTrash)
{
    tvNoteList note;
    if (!Notes || !Form1 || Notes->GetNote(uid, note) != TNote::Ok) return;
    Form1->SetDeletingNotes(true);
    {
        const PanelLock lock;
        Form1->LockNoteWindows();
        tvNoteWindowView* window = note.Shown || note.InEditor ? WindowOf(uid) : nullptr;
        if (window) {
            window->CloseAnimated();
            Form1->CloseNoteDialogOfNote(uid, true);
            Form1->UnlockNoteWindows();
            window->RemoveNote(note, toTrash);
            Form1->LockNoteWindows();
        } else {
            if (note.InEditor || note.Shown) {
                // A note in a dialog without a window: the dialog goes without storing its
                // edit, and the note is removed by its UID with its run-time marks cleared.
                Form1->CloseNoteDialogOfNote(uid, true);
                if (Notes->GetNote(uid, note) == TNote::Ok) {
                    note.InEditor = 0;
                    note.Shown = 0;
                    Notes->UpdateNote(uid, note);
                }
            }
            if (toTrash) Notes->MoveToTrash(uid);
            else Notes->DeleteNote(uid);
        }
        Form1->UnlockNoteWindows();
    }
    Form1->SetDeletingNotes(false);
}

void TNotesEditorF::DeleteNoteExecute()
{
    const std::vector<QByteArray> uids = TakeChosen(DeleteNote);
    const bool trashPage = CurrentList() == TrashList;
    const bool toTrash = !trashPage && Vars && Vars->UseTrash;
    const bool selectedOnly = ApplyToSelected || !CurrentRows()->HasChecked();
    QString text;
    if (trashPage) text = selectedOnly ? DialogText(DialogLoseOne) : Caption(CaptionDeleteChecked);
    else if (toTrash) text = Caption(selectedOnly ? CaptionToTrashOne : CaptionToTrashChecked);
    else text = selectedOnly ? DialogText(DialogLoseOne) : Caption(CaptionLoseChecked);
    QPointer<TNotesEditorF> self(this);
    // Changes while the question is open still reach the lists.
    if (Vars && Vars->WarnOnDel && AskBeforeDelete && Ask(text) != QMessageBox::Yes) {
        if (self) AskBeforeDelete = true;
        return;
    }
    if (!self) return;
    IgnoreNotifications = true;
    AskBeforeDelete = true;
    for (const QByteArray& uid : uids) RemoveOneNote(uid, toTrash);
    if (!self) return;
    FillNotesList();
    FillTrashList();
    Activate();
    UpdateActions();
    IgnoreNotifications = false;
}

void TNotesEditorF::RestoreExecute()
{
    const std::vector<QByteArray> uids = TakeChosen(Restore);
    IgnoreNotifications = true;
    const TDateTime now = TheClock().Now();
    const tvScheduleEvaluator evaluator(TheClock());
    for (const QByteArray& uid : uids) {
        tvNoteList note;
        if (!Notes || Notes->GetNote(uid, note) != TNote::Ok) continue;
        note.SetInTrash(false);
        note.ClosedByUser = 0;
        note.Shown = 0;
        note.HasLastFired = 0;
        note.DuePending = 0;
        evaluator.ComputeNextReminder(note, now, true);
        note.Note.DT_Change.SetDateTime(now);
        note.Note.DT_LastAcc.SetDateTime(now);
        Notes->UpdateNote(uid, note);
    }
    QPointer<TNotesEditorF> self(this);
    if (Form1) {
        const PanelLock lock;
        Form1->CheckDueReminders();
    }
    if (!self) return;
    FillNotesList();
    FillTrashList();
    Activate();
    UpdateActions();
    IgnoreNotifications = false;
}

void TNotesEditorF::EmptyTrashExecute()
{
    QPointer<TNotesEditorF> self(this);
    if (Vars && Vars->WarnOnDel && AskBeforeDelete && Ask(Caption(CaptionDeleteChecked)) != QMessageBox::Yes) return;
    if (!self) return;
    IgnoreNotifications = true;
    AskBeforeDelete = true;
    std::vector<QByteArray> uids;
    uids.reserve(TrashRows->Rows().size());
    for (const auto& row : TrashRows->Rows()) uids.push_back(row->UID);
    for (const QByteArray& uid : uids) RemoveOneNote(uid, false);
    if (!self) return;
    FillTrashList();
    Activate();
    UpdateActions();
    IgnoreNotifications = false;
}

void TNotesEditorF::SearchNoteExecute()
{
    // One find dialog: a second Search brings the open one forward.
    if (FindDialog) {
        FindDialog->raise();
        FindDialog->activateWindow();
        return;
    }
    auto* dialog = new TSearch(this);
    dialog->Vars = Vars;
    dialog->Language = Language;
    dialog->Notes = Notes;
    dialog->TrashMode = CurrentList() == TrashList ? 1 : 0;
    FindDialog = dialog;
    dialog->show();
    dialog->activateWindow();
    UpdateActions();
}

// ---- search marks ----

void TNotesEditorF::ClearSearchMarks()
{
    // A mark is drawn only: the rows are painted again, no cell's data changes.
    for (const auto& row : CurrentRows()->Rows()) row->SearchMark = false;
    RepaintMarks();
}

void TNotesEditorF::RepaintMarks()
{
    // Select All marks thousands of rows: one repaint once it is done.
    if (MarksRepaintQueued) return;
    MarksRepaintQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            MarksRepaintQueued = false;
            DBList->viewport()->update();
            TrashList->viewport()->update();
        },
        Qt::QueuedConnection);
}

void TNotesEditorF::SelectRow(QTreeView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 1);
    list->scrollTo(index, QAbstractItemView::PositionAtCenter);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TNotesEditorF::MarkSearchResult(const QByteArray& uid, bool mark, bool select)
{
    tvNoteRowsModel* rows = CurrentRows();
    const int place = rows->FindRow(uid);
    if (place < 0) return;
    rows->At(place)->SearchMark = mark;
    RepaintMarks();
    if (select) SelectRow(CurrentList(), place);
}

void TNotesEditorF::SelectFirstMark()
{
    tvNoteRowsModel* rows = CurrentRows();
    for (size_t i = 0; i < rows->Rows().size(); ++i)
        if (rows->Rows()[i]->SearchMark) return SelectRow(CurrentList(), int(i));
}
