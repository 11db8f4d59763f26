#include "Unit1Reminders.h"

#include "Clock.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SoundService.h"
#include "Unit1.h"
#include "VieF.h"
#include "tvNotesMainClasses.h"
#include "tvReminderLoop.h"
#include "tvScheduleEvaluator.h"

#include <QCoreApplication>
#include <QCursor>

const Clock& tvPanelReminderSide::TheClock() { return SystemClock::Instance(); }

void tvPanelReminderSide::RefreshAllForms()
{
    if (tvNotesEditorView* editor = Panel->NotesEditor()) editor->Widget()->update();
    Panel->update();
}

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

void tvPanelReminderSide::ForwardNoteChange(const QByteArray& uid, int32_t kind)
{
    if (tvNotesEditorView* editor = Panel->NotesEditor()) editor->NoteChanged(kind, uid);
}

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

// The countdown dialog is not there yet; without it nothing turns the computer off.
void tvPanelReminderSide::RunTurnOffCountdown(bool) {}

// Close puts a note that comes again away until its next occurrence; a note with no further
// occurrence is asked about and removed by the note commands, not here.
void tvPanelReminderSide::NoteCommand(NoteWindow& window, Command command)
{
    if (command == CmdEditInDialog) {
        window.EditInDialog();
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
