// The panel's global hot keys: registered at start-up, released at shut-down, and each press
// run by the action of the record that holds the key.
#include "Unit1.h"

#include "HotKeyService.h"
#include "MVARS.h"

#include <QAction>

namespace {

struct HotKeyBinding {
    tvHotKey MVARS::*Record;
    QAction* TForm1::*Action;
};

constexpr HotKeyBinding OptionsKey{&MVARS::HotKeyOptions, &TForm1::Options};
constexpr HotKeyBinding EditorKey{&MVARS::HotKeyEditor, &TForm1::Editor};
constexpr HotKeyBinding NewNoteKey{&MVARS::HotKeyNewNote, &TForm1::NewNote};
constexpr HotKeyBinding QuickNoteKey{&MVARS::HotKeyQuickNote, &TForm1::NewQNote};
constexpr HotKeyBinding ClipNoteKey{&MVARS::HotKeyClipNote, &TForm1::NewCNote};

constexpr HotKeyBinding RegisterOrder[] = {OptionsKey, EditorKey, NewNoteKey, QuickNoteKey, ClipNoteKey};
constexpr HotKeyBinding ReleaseOrder[] = {QuickNoteKey, NewNoteKey, EditorKey, OptionsKey, ClipNoteKey};

} // namespace

void TForm1::RegisterHotKeys()
{
    MVARS* vars = Vars();
    if (!vars) return;
    HotKeys = &HotKeyService::Current();
    HotKeys->SetHandler([this](int32_t id) { HotKeyPressed(id); });
    for (const HotKeyBinding& b : RegisterOrder) {
        const tvHotKey& key = vars->*b.Record;
        QAction* action = this->*b.Action;
        // The shortcut is only shown: the key acts through the grab, never through Qt's
        // shortcut map, where it would run a second time while a panel window has the focus.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcut(HotKeys->Register(key.Atom, key.Combination) ? HotKeyService::Shortcut(key.Combination)
                                                                         : QKeySequence());
    }
}

void TForm1::UnregisterHotKeys()
{
    MVARS* vars = Vars();
    if (!HotKeys || !vars) return;
    for (const HotKeyBinding& b : ReleaseOrder) HotKeys->Unregister((vars->*b.Record).Atom);
    HotKeys->SetHandler(nullptr);
    HotKeys = nullptr;
}

void TForm1::HotKeyPressed(int32_t id)
{
    const MVARS* vars = Vars();
    if (!vars) return;
    for (const HotKeyBinding& b : RegisterOrder) {
        if ((vars->*b.Record).Atom != id) continue;
        // As from the action list: a disabled command does not run on its key.
        if (QAction* action = this->*b.Action; action->isEnabled()) action->trigger();
        return;
    }
}
