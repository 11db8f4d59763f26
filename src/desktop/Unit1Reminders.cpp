#include "Unit1Reminders.h"

#include "Clock.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SoundService.h"
#include "TCloseForm.h"
#include "Unit1.h"
#include "VieF.h"
#include "tvNotesMainClasses.h"
#include "tvReminderLoop.h"
#include "tvScheduleEvaluator.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTimer>

TDateTime tvPanelClock::Now() const { return Use ? Use->Now() : SystemClock::Instance().Now(); }

int64_t tvPanelClock::MonotonicMs() const { return Use ? Use->MonotonicMs() : SystemClock::Instance().MonotonicMs(); }

const Clock& tvPanelReminderSide::TheClock() { return OwnClock; }

void tvPanelReminderSide::RefreshAllForms() { Panel->update(); }

MVARS* tvPanelReminderSide::Vars() { return Panel->Vars(); }

TNote* tvPanelReminderSide::Notes() { return Panel->Notes(); }

SoundService& tvPanelReminderSide::Sounds() { return SoundService::Current(); }

std::unique_ptr<tvNoteWindowOps> tvPanelReminderSide::CreateNoteWindow()
{
    if (WindowMaker) return WindowMaker();
    return tvMakeNoteWindow(Panel->Vars(), Panel->Language(), Panel->Notes(), this, &Panel->ImageList2Ptr,
                            &Panel->ImageList3Ptr);
}

void tvPanelReminderSide::GetDefaultNoteSize(int32_t sizeClass, int32_t& width, int32_t& height)
{
    if (MVARS* vars = Panel->Vars()) vars->GetDefaultNoteSize(sizeClass, width, height);
}

bool tvPanelReminderSide::UpdateTrayIcon(int32_t operation) { return Panel->UpdateTrayIcon(operation); }

bool tvPanelReminderSide::TaskbarPresent() { return Panel->TrayHostPresent && Panel->TrayHostPresent(); }

bool tvPanelReminderSide::CursorPos(QPoint& pos)
{
    pos = QCursor::pos();
    return true;
}

void tvPanelReminderSide::ProcessMessages()
{
    QCoreApplication::processEvents();
    if (AfterPump) AfterPump();
}

int32_t tvPanelReminderSide::SaveNotes()
{
    TNote* notes = Panel->Notes();
    return notes ? notes->SaveNotes() : 0;
}

void tvPanelReminderSide::ForwardNoteChange(const QByteArray&, int32_t) {}

Launcher& tvPanelReminderSide::ActionLauncher()
{
    MVARS* vars = Panel->Vars();
    if (vars && vars->LinkLauncher) return *vars->LinkLauncher;
    return OwnLauncher;
}

tvThreadOperations* tvPanelReminderSide::Animations() { return Panel->Reminders->Animations.get(); }

int32_t tvPanelReminderSide::BusyCount() { return Panel->Reminders->BusyCount; }

void tvPanelReminderSide::ResetIdleTicks(const QByteArray& uid)
{
    AList* entry = nullptr;
    if (Panel->Reminders->FindNoteWindow(uid, entry) == tvReminderLoop::Ok && entry) entry->IdleTicks = 0;
}

// One countdown at a time: a note that comes due while one counts turns nothing off. The
// dialog runs its own loop inside the caller (often the tick), so it is freed right after,
// never later from a loop that may outlive the panel.
void tvPanelReminderSide::RunTurnOffCountdown(bool force)
{
    if (CountdownForm) return;
    auto form = std::make_unique<TCloseForm>(nullptr, Panel->Language(), Panel->Vars());
    form->Force = force;
    if (form->isVisible()) form->hide();
    CountdownForm = form.get();
    if (OnCountdown) {
        QTimer::singleShot(0, form.get(), [this, f = form.get()] {
            if (OnCountdown) OnCountdown(*f);
        });
    }
    form->exec();
    CountdownForm = nullptr;
}

// Close puts a note that comes again away until its next occurrence; a note with no further
// occurrence is asked about and removed by the note commands, not here.
void tvPanelReminderSide::NoteCommand(NoteWindow& window, Command command)
{
    if (command == CmdEditInDialog) {
        window.EditInDialog();
        return;
    }
    if (command == CmdContextMenu) {
        Panel->PopNoteMenu(window.Note.UID, QCursor::pos());
        return;
    }
    TNote* notes = Panel->Notes();
    if (command != CmdClose || !notes) return;
    tvNoteList record;
    if (notes->GetNote(window.Note.UID, record) != TNote::Ok || record.Finished) return;
    window.HideNote();
    tvScheduleEvaluator(TheClock()).ComputeNextReminder(record, TheClock().Now(), false);
    if (record.Note.PlaySound) Sounds().Stop();
    record.InEditor = 0;
    record.Shown = 0;
    record.ClosedByUser = 1;
    window.SetNote(record.Note);
    notes->UpdateNote(record.Note.UID, record);
    QRecursiveMutex* lock = Panel->Reminders->MainLock.get();
    if (lock) lock->lock();
    window.CloseState = tvNoteWindowOps::CloseAgain;
    if (lock) lock->unlock();
}

void tvPanelReminderSide::CloseNoteDialogOfNote(const QByteArray& uid)
{
    if (!Panel->Reminders->ShuttingDown) Panel->CloseNoteDialogOfNote(uid, true);
}
