// The panel's note commands (Hide All, Show All, Show Scheduled, New, Quick and Clipboard
// Note), the list of open note dialogs and the services the other windows call.
#include "Unit1.h"

#include "Clock.h"
#include "MVARS.h"
#include "Note_List.h"
#include "ScreenList.h"
#include "X11WindowState.h"
#include "tvMainLockScope.h"
#include "tvScheduleBlock.h"
#include "tvScheduleEvaluator.h"
#include "tvTVMessageDlg.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QMutexLocker>
#include <QScopedValueRollback>

#include <cmath>
#include <optional>

namespace {

constexpr int32_t SizeClassLimit = tvReminderLoop::SizeClassLimit;
constexpr int32_t QuestionIcon = 1;
constexpr int32_t CaptionShowAllQuestion = 345;
constexpr int32_t CaptionTitle = 0;
constexpr int32_t NoDialogOfNote = -2;
// Spaces before the header's end that a clipboard note's one-line text is cut at.
constexpr int SpacesInHeader = 4;

// 1-based position of `what` from the start, or `missing`.
int64_t Position(const QString& text, QStringView what, int64_t missing)
{
    const qsizetype at = text.indexOf(what);
    return at < 0 ? missing : int64_t(at) + 1;
}

// 1-based position of the nth space, of the last one when there are fewer, or `missing`.
int64_t SpacePosition(const QString& text, int nth, int64_t missing)
{
    qsizetype at = -1, last = -1;
    for (int found = 0; found < nth; ++found) {
        at = text.indexOf(QLatin1Char(' '), at + 1);
        if (at < 0) break;
        last = at;
    }
    return last < 0 ? missing : int64_t(last) + 1;
}

// Characters from..to (1-based, both included) of the text; empty when the range is.
QString Chars(const QString& text, int64_t from, int64_t to)
{
    to = std::min<int64_t>(to, text.size());
    if (from < 1 || to < from) return {};
    return text.mid(qsizetype(from - 1), qsizetype(to - from + 1));
}

QString From(const QString& text, int64_t from) { return Chars(text, from, text.size()); }

void StampChange(tvOneNote& note, TDateTime now)
{
    note.DT_Change.SetDateTime(now);
    note.DT_LastAcc.SetDateTime(now);
}

// The walks go over a snapshot: a tick in their pumps may add or remove notes.
std::vector<QByteArray> NoteUids(const TNote& notes)
{
    std::vector<QByteArray> uids;
    for (const auto& n : notes.Notes) uids.push_back(n->Note.UID);
    return uids;
}

// The window's note comes back from the screen edge, fading again unless it is being edited.
void RestoreWindowFromEdge(tvNoteWindowOps& window)
{
    tvOneNote note;
    window.GetNote(note);
    note.HiddenAtEdge = 0;
    window.SetNote(note);
    window.RestoreFromEdge();
    if (!window.QuickEdit) window.NoFade = false;
    window.ApplyLook();
}

} // namespace

tvClipNoteParts SplitClipboardText(const QString& text, int32_t maxTextLen)
{
    // M may be anything the settings hold; M + 1 must not wrap.
    const int64_t m = maxTextLen;
    const int64_t missing = m + 1;
    const int64_t s = SpacePosition(text, SpacesInHeader, missing);
    const int64_t d = Position(text, u". ", missing);
    const int64_t c = Position(text, u"\r\n", missing);
    int64_t b = Position(text, u"\r", missing);
    if (b == missing) b = Position(text, u"\n", missing);
    if (b == missing) b = Position(text, u"\t", missing);
    if (c < m) return {Chars(text, 1, c - 1), From(text, c + 2)};
    if (b < m) return {Chars(text, 1, b - 1), From(text, b + 1)};
    if (d < m && d < c) return {Chars(text, 1, d), From(text, d + 1)};
    if (s < m) return {Chars(text, 1, s - 1), From(text, s + 1)};
    return {QString(), text};
}

bool SetFormNonTopmost(QWidget* form)
{
    if (!form) return false;
    if (form->windowFlags() & Qt::WindowStaysOnTopHint) {
        if (form->isVisible() && form->windowHandle())
            form->overrideWindowFlags(SetWindowStaysOnTop(form->windowHandle(), form->windowFlags(), false));
        else
            form->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    }
    return true;
}

void TForm1::PumpMessages() { ReminderSide->ProcessMessages(); }

void TForm1::WalkNotesOutsideTrash(TNote& notes, const std::function<void(const QByteArray&, tvNoteList&)>& step)
{
    for (const QByteArray& uid : NoteUids(notes)) {
        tvNoteList record;
        if (notes.GetNote(uid, record) != TNote::Ok) continue;
        if (!record.IsInTrash()) step(uid, record);
        PumpMessages();
    }
}

// ---- Hide All, Show All, Show Scheduled ----

void TForm1::HideAllExecute()
{
    TNote* notes = Notes();
    MVARS* vars = Vars();
    if (BusyCount > 0 || !notes || !vars || !Reminders->NoteWindows) return;
    const tvBusyGuard busy(BusyCount);
    PumpMessages();
    const MainLockScope lock(MainLock());
    const tvScheduleEvaluator evaluator(ReminderSide->TheClock());
    // Pumps let a tick close and sweep windows: the walk goes by the UIDs it started with
    // and looks each window up again.
    std::vector<QByteArray> uids;
    for (const auto& entry : *Reminders->NoteWindows) uids.push_back(entry->Window->Note.UID);
    for (const QByteArray& uid : uids) {
        AList* entry = nullptr;
        if (Reminders->FindNoteWindow(uid, entry) != tvReminderLoop::Ok || !entry) continue;
        tvNoteWindowOps* window = entry->Window.get();
        tvNoteList record;
        if (notes->GetNote(uid, record) != TNote::Ok || !record.Shown || record.InEditor) continue;
        if (vars->ClassicHideAll) {
            window->HideNote();
            if (notes->GetNote(uid, record) == TNote::Ok) {
                const TDateTime now = ReminderSide->TheClock().Now();
                evaluator.ComputeNextReminder(record, now, false);
                record.InEditor = 0;
                record.Shown = 0;
                record.ClosedByUser = 1;
                StampChange(record.Note, now);
                notes->UpdateNote(uid, record);
            }
            // The window's fade request is cancelled before the window goes.
            std::unique_ptr<AList> taken;
            Reminders->RemoveNoteWindow(entry, taken);
            Reminders->DestroyEntry(std::move(taken));
        } else {
            if (window->Note.HiddenAtEdge) continue;
            tvOneNote note;
            window->GetNote(note);
            note.HiddenAtEdge = 1;
            window->SetNote(note);
            window->StoreNote();
            if (vars->GMainVars && vars->UseAlpha && !(window->Opaque && !window->Faded)) {
                entry->IdleTicks = 0;
                window->Alpha = vars->AlphaMax;
                window->SetAlpha(int32_t(std::ceil(window->Alpha)));
                window->Opaque = true;
                window->Faded = false;
            }
            window->ApplyLook();
        }
        PumpMessages();
    }
}

void TForm1::ShowAllExecute()
{
    TNote* notes = Notes();
    MVARS* vars = Vars();
    if (BusyCount > 0 || !notes || !vars) return;
    const tvBusyGuard busy(BusyCount);
    PumpMessages();
    const MainLockScope lock(MainLock());
    if (notes->Count() > ShowAllQuestionAbove) {
        if (!vars->MessageDlg) return;
        SuspendTopmost();
        const int32_t answer =
            vars->MessageDlg->Show(this, QuestionIcon, Caption(CaptionTitle), Caption(CaptionShowAllQuestion),
                                   tvSMButtonSet{tvTVMessageDlg::SetYesNoCancel}, tvTVMessageDlg::IdYes);
        RestoreTopmost();
        if (answer != tvTVMessageDlg::IdYes) return;
    }
    WalkNotesOutsideTrash(*notes, [&](const QByteArray& uid, tvNoteList& record) {
        bool changed = record.Note.RemindLaterTicks != -1;
        record.Note.RemindLaterTicks = -1;
        const bool open = !record.Shown && !record.InEditor;
        if (vars->ClassicShowAll) {
            if (open && record.ClosedByUser) {
                record.ClosedByUser = 0;
                StampChange(record.Note, ReminderSide->TheClock().Now());
                changed = true;
            }
            if (changed) notes->UpdateNote(uid, record);
            if (open) Reminders->OpenNoteWindow(uid, false);
            AList* entry = nullptr;
            if (notes->GetNote(uid, record) == TNote::Ok && record.Shown && !record.InEditor &&
                Reminders->FindNoteWindow(uid, entry) == tvReminderLoop::Ok && entry)
                entry->Window->BringToFront();
        } else if (!open) {
            AList* entry = nullptr;
            if (Reminders->FindNoteWindow(uid, entry) == tvReminderLoop::Ok && entry) {
                tvNoteWindowOps* window = entry->Window.get();
                if (record.Note.HiddenAtEdge) {
                    record.Note.HiddenAtEdge = 0;
                    RestoreWindowFromEdge(*window);
                    changed = true;
                }
                if (changed) notes->UpdateNote(uid, record);
                window->BringToFront();
            } else if (changed) {
                notes->UpdateNote(uid, record);
            }
        } else {
            if (record.ClosedByUser || record.Note.HiddenAtEdge) changed = true;
            record.ClosedByUser = 0;
            record.Note.HiddenAtEdge = 0;
            if (changed) notes->UpdateNote(uid, record);
            Reminders->OpenNoteWindow(uid, false);
        }
    });
}

void TForm1::ScheduledExecute()
{
    TNote* notes = Notes();
    MVARS* vars = Vars();
    if (BusyCount > 0 || !notes || !vars) return;
    const tvBusyGuard busy(BusyCount);
    PumpMessages();
    const MainLockScope lock(MainLock());
    const tvScheduleEvaluator evaluator(ReminderSide->TheClock());
    WalkNotesOutsideTrash(*notes, [&](const QByteArray& uid, tvNoteList& record) {
        record.Note.RemindLaterTicks = -1;
        if (!record.Shown && !record.InEditor && record.ClosedByUser) {
            record.ClosedByUser = 0;
            if (!vars->ClassicScheduled) record.Note.HiddenAtEdge = 0;
        }
        AList* entry = nullptr;
        if (record.Shown && !record.InEditor && Reminders->FindNoteWindow(uid, entry) == tvReminderLoop::Ok &&
            entry) {
            tvNoteWindowOps* window = entry->Window.get();
            if (!vars->ClassicScheduled && (record.Note.HiddenAtEdge || window->Note.HiddenAtEdge)) {
                record.Note.HiddenAtEdge = 0;
                RestoreWindowFromEdge(*window);
            }
            window->BringToFront();
        }
        record.DuePending = 0;
        record.HasLastFired = 0;
        const TDateTime now = ReminderSide->TheClock().Now();
        evaluator.ComputeNextReminder(record, now, true);
        StampChange(record.Note, now);
        notes->UpdateNote(uid, record);
    });
    // Notes whose time has come, evaluated as at start-up, open at once.
    Reminders->CheckDueReminders();
}

// ---- New, Quick and Clipboard Note ----

void TForm1::PlaceNewNote(tvOneNote& note)
{
    MVARS* vars = Vars();
    if (!vars) return;
    if (vars->NoteRandColor) {
        const int r = int(ColorDraw->bounded(ColorDrawCount));
        const tvColorScheme& scheme = r < MVARS::ColorSchemeCount ? vars->ColorSchemes[size_t(r)] : vars->CustomScheme;
        note.BackColor = scheme.Back;
        note.HeaderColor = scheme.Header;
        note.TextColor = scheme.Text;
    }
    // A size class stays in Height until the window opens; only the place is worked out here.
    int32_t width = note.Width, height = note.Height;
    if (note.Height < SizeClassLimit) vars->GetDefaultNoteSize(note.Height, width, height);
    if (vars->NoteRandPos) vars->GetRandomNotePos(note.Top, note.Left, width, height);
    else vars->FindFreeNotePlace(note.Top, note.Left, width, height);
}

bool TForm1::MakeNewNoteRecord(tvNoteList& record)
{
    MVARS* vars = Vars();
    if (!vars || !vars->DefaultNote) return false;
    const TDateTime now = ReminderSide->TheClock().Now();
    record = tvNoteList(ReminderSide->TheClock());
    record.Note.Assign(vars->DefaultNote.get());
    if (record.Note.Alarm.Block().AddModificationDate() == 1)
        tvScheduleBlock(record.Note.Alarm.Schedule).SetModificationTime(now);
    PlaceNewNote(record.Note);
    record.Note.DT_Create.SetDateTime(now);
    StampChange(record.Note, now);
    return true;
}

bool TForm1::AddAndOpenNewNote(tvNoteList& record, bool quickEdit)
{
    TNote* notes = Notes();
    if (!notes) return false;
    const QByteArray uid = notes->AddNote(record);
    if (uid.isEmpty()) return false;
    const tvScheduleEvaluator evaluator(ReminderSide->TheClock());
    evaluator.ComputeNextReminder(record, ReminderSide->TheClock().Now(), true);
    // The new note does not wait for the due check.
    record.DuePending = 0;
    record.DueNow = 0;
    notes->UpdateNote(uid, record);
    Reminders->OpenNoteWindow(uid, quickEdit);
    return true;
}

void TForm1::NewNoteExecute()
{
    MVARS* vars = Vars();
    if (!NoteDialogFactory || !vars || !vars->DefaultNote) return;
    const tvOneNote& templ = *vars->DefaultNote;
    tvOneNote note(templ);
    PlaceNewNote(note);
    tvNoteDialogView* dialog = NoteDialogFactory->CreateNoteDialog(this, nfmNew, note);
    if (!dialog) return;
    if (QWidget* w = dialog->Widget()) {
        std::optional<MonitorInfo> monitor;
        vars->MonitorAtPoint(templ.Left, templ.Top, monitor);
        const QRect area = monitor ? monitor->WorkArea : ScreenList::Current().PrimaryWorkArea();
        w->move(area.left() + (area.width() - w->width()) / 2, area.top() + (area.height() - w->height()) / 2);
    }
    {
        const MainLockScope lock(MainLock());
        AddNoteDialog(dialog);
    }
    dialog->ShowModeless();
    dialog->BringToFront();
}

void TForm1::NewQNoteExecute()
{
    if (BusyCount > 0 || !Notes()) return;
    const MainLockScope lock(MainLock());
    tvNoteList record;
    if (!MakeNewNoteRecord(record)) return;
    AddAndOpenNewNote(record, true);
}

void TForm1::NewCNoteExecute()
{
    MVARS* vars = Vars();
    if (BusyCount > 0 || !Notes() || !vars) return;
    // A close asked for in the pumps waits until the note is made.
    const QScopedValueRollback<bool> running(ClipNoteRunning, true);
    PumpMessages();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return;
    QString text = data->text();
    // The clipboard's text ends at its first NUL, as a C string does.
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0) text.truncate(nul);
    const tvClipNoteParts parts = SplitClipboardText(text, vars->NoteMaxTextLen);
    tvNoteList record;
    if (!MakeNewNoteRecord(record)) return;
    const MainLockScope lock(MainLock());
    record.Note.Header = parts.Header;
    record.Note.Text = parts.Body;
    if (AddAndOpenNewNote(record, vars->ClipNoteEditable)) PumpMessages();
}

// ---- the note-dialog list ----

int32_t TForm1::AddNoteDialog(tvNoteDialogView* dialog)
{
    if (!NoteDialogs || !dialog) return -1;
    NoteDialogs->append(dialog);
    return int32_t(NoteDialogs->size()) - 1;
}

void TForm1::RemoveNoteDialog(tvNoteDialogView* dialog)
{
    if (NoteDialogs) NoteDialogs->removeOne(dialog);
}

int32_t TForm1::CloseNoteDialogOfNote(const QByteArray& uid, bool close)
{
    if (!NoteDialogs) return NoDialogOfNote;
    for (tvNoteDialogView* dialog : *NoteDialogs) {
        if (dialog->NoteUID() != uid) continue;
        // Unlisted first: a dialog that frees itself on close must not stay in the list.
        NoteDialogs->removeOne(dialog);
        if (close) {
            dialog->SetClosedByMainForm();
            dialog->CloseDialog();
        }
        return 0;
    }
    return NoDialogOfNote;
}

void TForm1::CloseAllNoteDialogs()
{
    // Each dialog leaves the list before its close, so the loop ends whatever the close does.
    while (NoteDialogs && !NoteDialogs->isEmpty()) {
        tvNoteDialogView* dialog = NoteDialogs->takeFirst();
        dialog->SetClosedByMainForm();
        dialog->CloseDialog();
    }
}

void TForm1::FreeNoteDialogs(bool closeAll)
{
    if (closeAll) CloseAllNoteDialogs();
    NoteDialogs.reset();
}

int32_t TForm1::FitNoteDialogPreviews()
{
    // The preview shows every monitor.
    const QRect desktop = ScreenList::Current().VirtualDesktop();
    double ratio = desktop.width() / (desktop.height() + 0.1);
    if (ratio == 0.0) ratio = 1.0;
    if (!NoteDialogs) return 0;
    for (qsizetype i = 0; i < NoteDialogs->size(); ++i) (*NoteDialogs)[i]->FitPreview(ratio);
    return 0;
}

void TForm1::ApplyLanguageToNoteDialogs()
{
    if (!NoteDialogs) return;
    for (qsizetype i = 0; i < NoteDialogs->size(); ++i) (*NoteDialogs)[i]->ApplyLanguage();
}

void TForm1::ApplyEditorFontToNoteDialogs()
{
    MVARS* vars = Vars();
    if (!NoteDialogs || !vars) return;
    for (qsizetype i = 0; i < NoteDialogs->size(); ++i) vars->ApplyEditorFontToForm((*NoteDialogs)[i]->Widget());
}

// ---- fonts and topmost bracketing ----

void TForm1::ApplyNoteFonts()
{
    TNote* notes = Notes();
    MVARS* vars = Vars();
    if (!notes || !vars || !Reminders->NoteWindows) return;
    LockNoteWindows();
    for (size_t i = 0; i < Reminders->NoteWindows->size(); ++i) {
        tvNoteWindowOps* window = (*Reminders->NoteWindows)[i]->Window.get();
        tvNoteList record;
        if (window->CloseState != tvNoteWindowOps::CloseOpen || notes->GetNote(window->Note.UID, record) != TNote::Ok ||
            !record.Shown)
            continue;
        tvOneNote note;
        window->GetNote(note);
        note.HeaderFont = vars->HeaderFont;
        note.TextFont = vars->TextFont;
        window->SetNote(note);
        window->StoreNote();
        window->ApplyLook();
    }
    UnlockNoteWindows();
}

void TForm1::SuspendTopmost()
{
    TNote* notes = Notes();
    if (notes && Reminders->NoteWindows) {
        for (size_t i = 0; i < Reminders->NoteWindows->size(); ++i) {
            tvNoteWindowOps* window = (*Reminders->NoteWindows)[i]->Window.get();
            tvNoteList record;
            if (window->CloseState == tvNoteWindowOps::CloseOpen &&
                notes->GetNote(window->Note.UID, record) == TNote::Ok && record.Shown)
                window->SetNonTopmost();
        }
    }
    if (tvNotesEditorView* editor = NotesEditor()) SetFormNonTopmost(editor->Widget());
    if (tvPanelWindow* options = OptionsForm()) SetFormNonTopmost(options->Widget());
}

void TForm1::RestoreTopmost()
{
    TNote* notes = Notes();
    if (notes && Reminders->NoteWindows) {
        for (size_t i = 0; i < Reminders->NoteWindows->size(); ++i) {
            tvNoteWindowOps* window = (*Reminders->NoteWindows)[i]->Window.get();
            tvNoteList record;
            if (window->CloseState != tvNoteWindowOps::CloseOpen ||
                notes->GetNote(window->Note.UID, record) != TNote::Ok || !record.Shown)
                continue;
            if (window->Note.OnTop) window->SetTopmost();
            else window->SetNonTopmost();
        }
    }
    if (tvNotesEditorView* editor = NotesEditor()) SetFormTopmost(editor->Widget());
    if (tvPanelWindow* options = OptionsForm()) SetFormTopmost(options->Widget());
    SetFormTopmost(this);
}

// ---- services ----

void TForm1::CheckDueReminders()
{
    const MainLockScope lock(MainLock());
    Reminders->CheckDueReminders();
}

QRecursiveMutex* TForm1::MainLock() { return Reminders->MainLock.get(); }

bool TForm1::HasNoteWindowList() { return Reminders->NoteWindows != nullptr; }

bool TForm1::ShuttingDown() { return Reminders->ShuttingDown; }

bool TForm1::DeletingNotes() { return DeletingNotesPtr; }

const Clock* TForm1::TheClock() { return &ReminderSide->TheClock(); }

int32_t TForm1::SaveSettings()
{
    if (MVARS* vars = Vars()) vars->SaveSettings();
    return 0;
}
