// The panel's Options and About commands and its side of the options dialog's life.
#include "Unit1.h"

#include "HotKeyService.h"
#include "MVARS.h"
#include "tvImageControl.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// Rounds of pending messages while a closed dialog finishes going.
constexpr int CloseWaitRounds = 200;

} // namespace

void TForm1::OptionsExecute()
{
    MVARS* vars = Vars();
    if (!Options->isEnabled() || OptionsFormPtr || !OptionsDialogFactory || !vars || ShuttingDownPtr) return;
    // Disabled before the dialog's show can ask anything, so that the Options key pressed
    // meanwhile makes no second dialog.
    SetOptionsCommandsEnabled(false);
    OptionsFormPtr = OptionsDialogFactory->CreateOptionsDialog();
    if (!OptionsFormPtr) {
        SetOptionsCommandsEnabled(true);
        return;
    }
    OptionsFormPtr->SelectPage(vars->OptionsLastTab);
    OptionsFormPtr->ShowModeless();
}

void TForm1::AboutExecute()
{
    if (!About->isEnabled() || OptionsFormPtr || !OptionsDialogFactory || !Vars() || ShuttingDownPtr) return;
    SetOptionsCommandsEnabled(false);
    OptionsFormPtr = OptionsDialogFactory->CreateOptionsDialog();
    if (!OptionsFormPtr) {
        SetOptionsCommandsEnabled(true);
        return;
    }
    tvOptionsWindow* dialog = OptionsFormPtr;
    dialog->SelectPage(tvOptionsWindow::PageAbout);
    dialog->ShowModeless();
    // The show may have ended in a close (shut-down while it asked).
    if (OptionsFormPtr == dialog) dialog->PageControl1Change();
}

void TForm1::SetOptionsCommandsEnabled(bool enabled)
{
    Options->setEnabled(enabled);
    About->setEnabled(enabled);
}

void TForm1::OptionsFormClosed(tvPanelWindow* window)
{
    if (window && window == OptionsFormPtr) OptionsFormPtr = nullptr;
}

void TForm1::PanelSkinApplied(int32_t meanColor)
{
    SetPanelColor(meanColor);
    RefreshGlyphs();
    Image1Ptr->update();
    for (tvNoteWindowView* window : NoteWindows())
        if (QWidget* w = window->Widget()) w->update();
}

void TForm1::ReleaseHotKeysForOptions()
{
    MVARS* vars = Vars();
    if (!vars) return;
    HotKeyService& keys = HotKeyService::Current();
    for (const tvHotKey* key : {&vars->HotKeyNewNote, &vars->HotKeyEditor, &vars->HotKeyOptions,
                                &vars->HotKeyQuickNote, &vars->HotKeyClipNote})
        keys.Unregister(key->Atom);
    for (QAction* action : {NewNote, Editor, Options, NewQNote, NewCNote}) action->setShortcut(QKeySequence());
}

void TForm1::CloseOptionsForm()
{
    if (!OptionsFormPtr) return;
    OptionsFormPtr->CloseWindow();
    for (int round = 0; OptionsFormPtr && round < CloseWaitRounds; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A dialog that did not let go is forgotten rather than waited for forever.
    OptionsFormPtr = nullptr;
}
