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

#include <QAction>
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

void tvPanelReminderSide::NoteCommand(NoteWindow& window, Command command) { window.RunCommand(command); }

void tvPanelReminderSide::CloseNoteDialogOfNote(const QByteArray& uid)
{
    if (!Panel->Reminders->ShuttingDown) Panel->CloseNoteDialogOfNote(uid, true);
}

QRecursiveMutex* tvPanelReminderSide::MainLock() { return Panel->Reminders->MainLock.get(); }

void tvPanelReminderSide::SuspendTopmost() { Panel->SuspendTopmost(); }

void tvPanelReminderSide::RestoreTopmost() { Panel->RestoreTopmost(); }

void tvPanelReminderSide::MarkNoteWindowsRemoved(const QByteArray& uid)
{
    tvReminderLoop& loop = *Panel->Reminders;
    if (!loop.NoteWindows) return;
    loop.LockNoteWindows();
    for (size_t i = 0; i < loop.NoteWindows->size(); ++i) {
        tvNoteWindowOps* window = (*loop.NoteWindows)[i]->Window.get();
        if (window && window->Note.UID == uid) window->CloseState = tvNoteWindowOps::CloseRemoved;
    }
    loop.UnlockNoteWindows();
}

bool tvPanelReminderSide::PlaySchemeSound(int32_t index) { return Panel->Reminders->PlaySchemeSound(index); }

void tvPanelReminderSide::SetCurrentNoteId(const QByteArray& uid) { Panel->Reminders->CurrentNoteId = uid; }

int32_t tvPanelReminderSide::AddNoteDialog(tvNoteDialogView* dialog) { return Panel->AddNoteDialog(dialog); }

void tvPanelReminderSide::EnableMemoMenuItems(bool cut, bool copy, bool del, bool paste)
{
    const std::pair<QAction*, bool> items[] = {
        {Panel->EditCut1, cut}, {Panel->EditCopy1, copy}, {Panel->EditDelete1, del}, {Panel->EditPaste1, paste}};
    for (const auto& [action, enabled] : items)
        if (action) action->setEnabled(enabled);
}
