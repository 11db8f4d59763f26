// The note menu of the desktop note windows and the quick-edit memo's menu: how the note
// menu is prepared each time it opens, its colour, skin, alignment and reminder commands,
// and the hand-over of the other items to the note window.
#include "Unit1.h"

#include "Clock.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "ScreenList.h"
#include "TFRemind.h"
#include "VieF.h"
#include "tvNoteMemo.h"
#include "tvScheduleBlock.h"
#include "tvScheduleEvaluator.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t MsPerMinute = 60000;
constexpr int32_t CaptionDefaultBefore = 44, CaptionDefaultAfter = 45, CaptionRemindLater = 48,
                  CaptionEnabled = 157;
// The reminder dialog stays this far inside the work area's right and bottom edges.
constexpr int64_t RemindInset = 4;

// Leaves a locked mutex for a scope and takes it again on every way out.
class ScopedUnlock {
public:
    explicit ScopedUnlock(QMutexLocker<QRecursiveMutex>& locker) : Locker(locker) { Locker.unlock(); }
    ~ScopedUnlock() { Locker.relock(); }
    ScopedUnlock(const ScopedUnlock&) = delete;
    ScopedUnlock& operator=(const ScopedUnlock&) = delete;

private:
    QMutexLocker<QRecursiveMutex>& Locker;
};

bool SameColors(const tvColorScheme& scheme, const tvOneNote& note)
{
    return scheme.Back == note.BackColor && scheme.Header == note.HeaderColor && scheme.Text == note.TextColor;
}

int32_t Clamped32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

void TForm1::BuildNoteMenus()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    Remindlater1 = PopupMenu2->addMenu(QString());
    N5min1 = Remindlater1->addAction(QString());
    N10min1 = Remindlater1->addAction(QString());
    N151 = Remindlater1->addAction(QString());
    N30min1 = Remindlater1->addAction(QString());
    Customdateandtime1 = Remindlater1->addAction(QString());
    Ontop1 = PopupMenu2->addAction(QString());
    Quickedit1 = PopupMenu2->addAction(QString());
    PopupMenu2->addSeparator();
    Headalignment1 = PopupMenu2->addMenu(QString());
    AlignLeft1 = Headalignment1->addAction(QString());
    Center1 = Headalignment1->addAction(QString());
    AlignRight1 = Headalignment1->addAction(QString());
    Textalignment1 = PopupMenu2->addMenu(QString());
    AlignLeft2 = Textalignment1->addAction(QString());
    Center2 = Textalignment1->addAction(QString());
    AlignRight2 = Textalignment1->addAction(QString());
    PopupMenu2->addSeparator();
    Exporttotext1 = PopupMenu2->addAction(QString());
    Printnote1 = PopupMenu2->addAction(QString());
    LockTransparency1 = PopupMenu2->addAction(QString());
    LockTransparency1->setCheckable(true);
    PopupMenu2->addSeparator();
    Color1 = PopupMenu2->addMenu(QString());
    Color1->menuAction()->setCheckable(true);
    Skin1 = PopupMenu2->addMenu(QString());
    Skin1->menuAction()->setCheckable(true);
    PopupMenu2->addSeparator();
    Hidenote1 = PopupMenu2->addAction(QString());
    Permanentlydelete1 = PopupMenu2->addAction(QString());
    Close2 = PopupMenu2->addAction(QString());
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TForm1::PopupMenu2Popup);

    // Items run their actions and follow their enabled state.
    const std::pair<QAction*, QAction*> bound[] = {
        {Ontop1, EditNote},          {Quickedit1, QEditNote},   {AlignLeft1, AlLeftH},
        {Center1, AlCenterH},        {AlignRight1, AlRightH},   {AlignLeft2, AlLeftT},
        {Center2, AlCenterT},        {AlignRight2, AlRightT},   {Exporttotext1, SaveNoteText},
        {Printnote1, PrintNote},     {LockTransparency1, stickLT}, {Hidenote1, stickHide},
        {Permanentlydelete1, stickDelete}, {Close2, stickClose},
    };
    for (QAction* action : {Remind, EditNote, QEditNote, AlLeftH, AlCenterH, AlRightH, AlLeftT, AlCenterT, AlRightT,
                            stickHide, stickDelete, stickClose, stickLT})
        action->setEnabled(true);
    for (const auto& [item, action] : bound) {
        item->setEnabled(action->isEnabled());
        connect(action, &QAction::changed, item, [item, action] { item->setEnabled(action->isEnabled()); });
        connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    }
    connect(Remind, &QAction::triggered, this, &TForm1::RemindExecute);
    connect(EditNote, &QAction::triggered, this, &TForm1::Ontop1Click);
    connect(QEditNote, &QAction::triggered, this, &TForm1::Quickedit1Click);
    connect(AlLeftH, &QAction::triggered, this, &TForm1::AlignLeft1Click);
    connect(AlCenterH, &QAction::triggered, this, &TForm1::Center1Click);
    connect(AlRightH, &QAction::triggered, this, &TForm1::AlignRight1Click);
    connect(AlLeftT, &QAction::triggered, this, &TForm1::AlignLeft2Click);
    connect(AlCenterT, &QAction::triggered, this, &TForm1::Center2Click);
    connect(AlRightT, &QAction::triggered, this, &TForm1::AlignRight2Click);
    connect(stickHide, &QAction::triggered, this, &TForm1::Hidenote1Click);
    connect(stickDelete, &QAction::triggered, this, &TForm1::Permanentlydelete1Click);
    connect(stickClose, &QAction::triggered, this, &TForm1::Close2Click);
    connect(stickLT, &QAction::triggered, this, &TForm1::stickLTExecute);
    connect(N5min1, &QAction::triggered, Reminders.get(), &tvReminderLoop::N5min1Click);
    connect(N10min1, &QAction::triggered, Reminders.get(), &tvReminderLoop::N10min1Click);
    connect(N151, &QAction::triggered, Reminders.get(), &tvReminderLoop::N151Click);
    connect(N30min1, &QAction::triggered, Reminders.get(), &tvReminderLoop::N30min1Click);
    connect(Customdateandtime1, &QAction::triggered, this, &TForm1::Customdateandtime1Click);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    struct EditItem {
        QAction* TForm1::*Item;
        QAction* Action;
        const char* Caption;
        const char* Short;
        const char* Long;
        void (TForm1::*Execute)();
    };
    const EditItem items[] = {
        {&TForm1::Undo1, EditUndo1, "&Undo", "Undo", "Reverts the last action", &TForm1::EditUndo1Execute},
        {&TForm1::Cut1, EditCut1, "Cu&t", "Cut", "Cuts the selection and puts it on the Clipboard",
         &TForm1::EditCut1Execute},
        {&TForm1::Copy1, EditCopy1, "&Copy", "Copy", "Copies the selection and puts it on the Clipboard",
         &TForm1::EditCopy1Execute},
        {&TForm1::Paste1, EditPaste1, "&Paste", "Paste", "Inserts Clipboard contents", &TForm1::EditPaste1Execute},
        {&TForm1::Delete1, EditDelete1, "&Delete", "Delete", "Erases the selection", &TForm1::EditDelete1Execute},
        {&TForm1::SelectAll1, EditSelectAll1, "Select &All", "Select All", "Selects the entire document",
         &TForm1::EditSelectAll1Execute},
    };
    for (const EditItem& e : items) {
        if (e.Item == &TForm1::Cut1 || e.Item == &TForm1::SelectAll1) PopupMenu3->addSeparator();
        QAction* item = PopupMenu3->addAction(QString::fromLatin1(e.Caption));
        for (QAction* a : {item, e.Action}) {
            a->setText(QString::fromLatin1(e.Caption));
            a->setToolTip(QString::fromLatin1(e.Short));
            a->setStatusTip(QString::fromLatin1(e.Long));
        }
        e.Action->setEnabled(true);
        // The memo's menu handler enables the actions; the items follow them.
        connect(e.Action, &QAction::changed, item, [item, action = e.Action] { item->setEnabled(action->isEnabled()); });
        connect(item, &QAction::triggered, e.Action, [action = e.Action] { action->trigger(); });
        connect(e.Action, &QAction::triggered, this, e.Execute);
        this->*e.Item = item;
    }
    connect(PopupMenu3, &QMenu::aboutToShow, this, &TForm1::PopupMenu3Popup);
}

tvPanelWindow* TForm1::RemindForm() { return RemindFormPtr; }

tvNoteWindowOps* TForm1::CurrentNoteWindow()
{
    // An empty UID would find a window whose note has none.
    if (CurrentNoteId.isEmpty()) return nullptr;
    AList* entry = nullptr;
    if (Reminders->FindCurrentNoteWindow(entry) != tvReminderLoop::Ok || !entry || !entry->Window) return nullptr;
    tvNoteWindowOps* window = entry->Window.get();
    return window->CloseState == tvNoteWindowOps::CloseOpen ? window : nullptr;
}

bool TForm1::EditCurrentNote(const std::function<void(tvOneNote&, tvNoteWindowOps&)>& change)
{
    tvNoteWindowOps* window = CurrentNoteWindow();
    if (!window) return false;
    LockNoteWindows();
    tvOneNote note;
    window->GetNote(note);
    change(note, *window);
    window->SetNote(note);
    window->StoreNote();
    UnlockNoteWindows();
    return true;
}

void TForm1::MarkColorItems(int32_t tag)
{
    for (QAction* item : Color1->actions()) item->setChecked(item->data().toInt() == tag);
}

void TForm1::MarkSkinItems(int32_t tileIndex)
{
    for (QAction* item : Skin1->actions()) item->setChecked(item->data().toInt() == tileIndex);
}

void TForm1::PopupMenu2Popup()
{
    MVARS* vars = Vars();
    if (!vars) return;
    N5min1->setText(Caption(CaptionDefaultBefore) + QString::number(vars->RemindInterval / MsPerMinute) + " " +
                    Caption(CaptionDefaultAfter));
    const auto image = [this](int32_t index) {
        return index >= 0 && index < ImageList4Ptr.Count()
                   ? QIcon(QPixmap::fromImage(ImageList4Ptr.Images[size_t(index)]))
                   : QIcon();
    };
    const std::pair<QAction*, int32_t> images[] = {
        {Remindlater1->menuAction(), ImageRemind}, {Ontop1, ImageEdit},        {Quickedit1, ImageQuickEdit},
        {Exporttotext1, ImageSaveText},            {Printnote1, ImagePrint},   {Hidenote1, ImageHide},
        {Permanentlydelete1, ImageDelete},         {Close2, ImageClose},
    };
    for (const auto& [item, index] : images) item->setIcon(image(index));

    TNote* notes = Notes();
    // Without a current window the menu keeps the marks of its last opening.
    EditCurrentNote([&](tvOneNote& note, tvNoteWindowOps& window) {
        tvScheduleBlock block = note.Alarm.Block();
        if (block.AlignmentValid() != 1) {
            block.SetAlignmentValid(1);
            block.SetHeaderAlignment(tvScheduleBlockView::AlignCentre);
            block.SetTextAlignment(tvScheduleBlockView::AlignLeft);
        }
        // Left, centre, right: the plain image, and the marked one three places on.
        QAction* headerItems[] = {AlignLeft1, Center1, AlignRight1};
        QAction* textItems[] = {AlignLeft2, Center2, AlignRight2};
        for (int32_t i = 0; i < 3; ++i) {
            headerItems[i]->setIcon(image(ImageLeft + i));
            textItems[i]->setIcon(image(ImageLeft + i));
        }
        const uint8_t h = block.HeaderAlignment();
        const int32_t headerMark = h == tvScheduleBlockView::AlignLeft ? 0 : h == tvScheduleBlockView::AlignRight ? 2 : 1;
        const uint8_t t = block.TextAlignment();
        const int32_t textMark = t == tvScheduleBlockView::AlignCentre ? 1 : t == tvScheduleBlockView::AlignRight ? 2 : 0;
        headerItems[headerMark]->setIcon(image(ImageLeft + headerMark + ImageMarked));
        textItems[textMark]->setIcon(image(ImageLeft + textMark + ImageMarked));

        Quickedit1->setEnabled(!window.QuickEdit && QEditNote->isEnabled());
        if (block.ReminderOn() == 1) {
            PopupMenu2->setDefaultAction(Remindlater1->menuAction());
            Remindlater1->setDefaultAction(Customdateandtime1);
            Remindlater1->setTitle(Caption(CaptionRemindLater) + " " + Caption(CaptionEnabled));
        } else {
            PopupMenu2->setDefaultAction(nullptr);
            Remindlater1->setDefaultAction(nullptr);
            Remindlater1->setTitle(Caption(CaptionRemindLater));
        }

        if (block.UseSkin() != 0) {
            Color1->menuAction()->setChecked(false);
            MarkColorItems(-1);
            Skin1->menuAction()->setChecked(true);
            const int32_t index = block.SkinIndex();
            const bool known = notes && index >= 0 && size_t(index) < notes->Skins.size();
            MarkSkinItems(known ? notes->Skins[size_t(index)]->TileIndex : -1);
        } else {
            Color1->menuAction()->setChecked(true);
            Skin1->menuAction()->setChecked(false);
            MarkSkinItems(-1);
            int32_t scheme = OtherColorTag;
            for (int32_t s = 0; s < MVARS::ColorSchemeCount; ++s) {
                if (SameColors(vars->ColorSchemes[size_t(s)], note)) {
                    scheme = s;
                    break;
                }
            }
            MarkColorItems(scheme);
        }
        LockTransparency1->setChecked(window.LockTransparency);
    });
}

void TForm1::ColorItemClick(int32_t tag)
{
    MVARS* vars = Vars();
    if (!vars || tag < 0 || tag > OtherColorTag) return;
    const bool found = EditCurrentNote([&](tvOneNote& note, tvNoteWindowOps&) {
        Color1->menuAction()->setChecked(true);
        Skin1->menuAction()->setChecked(false);
        MarkSkinItems(-1);
        const tvColorScheme& scheme = tag == OtherColorTag ? vars->CustomScheme : vars->ColorSchemes[size_t(tag)];
        note.BackColor = scheme.Back;
        note.HeaderColor = scheme.Header;
        note.TextColor = scheme.Text;
        note.Alarm.Block().SetUseSkin(0);
        MarkColorItems(tag);
    });
    if (found)
        if (auto* window = dynamic_cast<NoteWindow*>(CurrentNoteWindow())) window->ApplyColors();
}

void TForm1::SkinItemClick(int32_t tag)
{
    TNote* notes = Notes();
    if (!notes) return;
    const bool found = EditCurrentNote([&](tvOneNote& note, tvNoteWindowOps&) {
        Color1->menuAction()->setChecked(false);
        MarkColorItems(-1);
        Skin1->menuAction()->setChecked(true);
        tvScheduleBlock block = note.Alarm.Block();
        block.SetUseSkin(1);
        block.SetSkinIndex(tag);
        const bool known = tag >= 0 && size_t(tag) < notes->Skins.size();
        MarkSkinItems(known ? notes->Skins[size_t(tag)]->TileIndex : -1);
    });
    if (found)
        if (auto* window = dynamic_cast<NoteWindow*>(CurrentNoteWindow())) window->ApplyColors();
}

void TForm1::SetAlignment(bool header, uint8_t alignment)
{
    EditCurrentNote([&](tvOneNote& note, tvNoteWindowOps& window) {
        tvScheduleBlock block = note.Alarm.Block();
        block.SetAlignmentValid(1);
        if (header) block.SetHeaderAlignment(alignment);
        else block.SetTextAlignment(alignment);
        auto* noteWindow = dynamic_cast<NoteWindow*>(&window);
        QLabel* label = !noteWindow ? nullptr : header ? noteWindow->HeaderLabel : noteWindow->TextLabel;
        if (!label) return;
        const Qt::Alignment h = alignment == tvScheduleBlockView::AlignLeft    ? Qt::AlignLeft
                                : alignment == tvScheduleBlockView::AlignRight ? Qt::AlignRight
                                                                               : Qt::AlignHCenter;
        label->setAlignment(h | Qt::AlignTop);
        label->update();
    });
}

void TForm1::AlignLeft1Click() { SetAlignment(true, tvScheduleBlockView::AlignLeft); }
void TForm1::Center1Click() { SetAlignment(true, tvScheduleBlockView::AlignCentre); }
void TForm1::AlignRight1Click() { SetAlignment(true, tvScheduleBlockView::AlignRight); }
void TForm1::AlignLeft2Click() { SetAlignment(false, tvScheduleBlockView::AlignLeft); }
void TForm1::Center2Click() { SetAlignment(false, tvScheduleBlockView::AlignCentre); }
void TForm1::AlignRight2Click() { SetAlignment(false, tvScheduleBlockView::AlignRight); }

void TForm1::Customdateandtime1Click()
{
    tvNoteWindowOps* window = CurrentNoteWindow();
    MVARS* vars = Vars();
    TNote* notes = Notes();
    if (!window || !vars || !notes || RemindFormPtr) return;
    LockNoteWindows();
    tvOneNote note;
    window->GetNote(note);
    UnlockNoteWindows();
    // The tick goes on during the dialog and may replace or destroy this window.
    const QByteArray uid = note.UID;
    window = nullptr;

    QMutexLocker<QRecursiveMutex> locker(MainLock());
    auto dialog = std::make_unique<TFRemind>(this);
    RemindFormPtr = dialog.get();
    dialog->Vars = vars;
    dialog->Language = Language();
    dialog->TheClock = &ReminderSide->TheClock();
    dialog->Note->Assign(&note);
    SuspendTopmost();

    const QRect area = ScreenList::Current().PrimaryWorkArea();
    int64_t top = note.Top, left = note.Left;
    if (!area.isEmpty()) {
        const int64_t h = dialog->height(), w = dialog->width();
        if (top + h > area.height()) top = area.height() - h - RemindInset;
        if (left + w > area.width()) left = area.width() - w - RemindInset;
    }
    dialog->move(Clamped32(left), Clamped32(top));

    int result = QDialog::Rejected;
    {
        const ScopedUnlock unlocked(locker);
        const QScopedValueRollback<int> modal(ModalDepth, ModalDepth + 1);
        result = RemindDialogRunner ? RemindDialogRunner(*dialog) : dialog->exec();
    }
    RestoreTopmost();

    if (result == QDialog::Accepted) {
        tvNoteList record;
        if (notes->GetNote(uid, record) == TNote::Ok) {
            record.Note.Alarm.Schedule = dialog->Note->Alarm.Schedule;
            record.InEditor = 0;
            record.Shown = 0;
            record.ClosedByUser = 0;
            record.DuePending = 0;
            record.HasLastFired = 0;
            const Clock& clock = ReminderSide->TheClock();
            tvScheduleEvaluator(clock).ComputeNextReminder(record, clock.Now(), false);
            const TDateTime now = clock.Now();
            record.Note.DT_Change.SetDateTime(now);
            record.Note.DT_LastAcc.SetDateTime(now);
            notes->UpdateNote(uid, record);
        }
        // Out of the list at once: a window left for the sweep would make the next tick's
        // opening of a reminder already due destroy it instead of showing the note.
        AList* entry = nullptr;
        if (Reminders->FindNoteWindow(uid, entry) == tvReminderLoop::Ok && entry) {
            std::unique_ptr<AList> taken;
            Reminders->RemoveNoteWindow(entry, taken);
            Reminders->DestroyEntry(std::move(taken));
        }
    }
    RemindFormPtr = nullptr;
    dialog.reset();
}

// ---- window commands ----
// The window's operations apply their own guards and questions.

void TForm1::Ontop1Click()
{
    if (tvNoteWindowOps* window = CurrentNoteWindow()) window->EditInDialog();
}

void TForm1::Quickedit1Click()
{
    tvNoteWindowOps* window = CurrentNoteWindow();
    if (!window) return;
    LockNoteWindows();
    window->StartQuickEdit();
    UnlockNoteWindows();
}

void TForm1::Hidenote1Click()
{
    tvNoteWindowOps* window = CurrentNoteWindow();
    if (!window) return;
    LockNoteWindows();
    window->ToggleHideToEdge();
    UnlockNoteWindows();
}

void TForm1::Permanentlydelete1Click()
{
    if (tvNoteWindowOps* window = CurrentNoteWindow()) window->DeleteNote();
}

void TForm1::Close2Click()
{
    if (tvNoteWindowOps* window = CurrentNoteWindow()) window->CloseNote();
}

void TForm1::stickLTExecute()
{
    tvNoteWindowOps* window = CurrentNoteWindow();
    if (!window) return;
    window->ToggleLockTransparency();
    // The toggle may let events run; the window is found again.
    if ((window = CurrentNoteWindow())) LockTransparency1->setChecked(window->LockTransparency);
}

// ---- the memo's edit commands ----

namespace {

void OnMemo(tvNoteWindowOps* window, void (*apply)(QPlainTextEdit&))
{
    auto* noteWindow = dynamic_cast<NoteWindow*>(window);
    if (noteWindow && noteWindow->Memo) apply(*noteWindow->Memo);
}

} // namespace

void TForm1::EditUndo1Execute()
{
    LockNoteWindows();
    OnMemo(CurrentNoteWindow(), [](QPlainTextEdit& memo) { memo.undo(); });
    UnlockNoteWindows();
}

void TForm1::EditCut1Execute()
{
    LockNoteWindows();
    OnMemo(CurrentNoteWindow(), [](QPlainTextEdit& memo) { memo.cut(); });
    UnlockNoteWindows();
}

void TForm1::EditCopy1Execute()
{
    LockNoteWindows();
    OnMemo(CurrentNoteWindow(), [](QPlainTextEdit& memo) { memo.copy(); });
    UnlockNoteWindows();
}

void TForm1::EditPaste1Execute()
{
    LockNoteWindows();
    OnMemo(CurrentNoteWindow(), [](QPlainTextEdit& memo) { memo.paste(); });
    UnlockNoteWindows();
}

void TForm1::EditDelete1Execute()
{
    LockNoteWindows();
    OnMemo(CurrentNoteWindow(), [](QPlainTextEdit& memo) { memo.textCursor().removeSelectedText(); });
    UnlockNoteWindows();
}

void TForm1::EditSelectAll1Execute()
{
    LockNoteWindows();
    OnMemo(CurrentNoteWindow(), [](QPlainTextEdit& memo) { memo.selectAll(); });
    UnlockNoteWindows();
}
