#include "tvHotKeyEdit.h"

#include "HotKeyService.h"

#include <QKeyEvent>

namespace {

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_Hyper_L ||
           key == Qt::Key_Hyper_R || key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == 0 ||
           key == Qt::Key_unknown;
}

} // namespace

tvHotKeyEdit::tvHotKeyEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

QString tvHotKeyEdit::KeyName(uint32_t virtualKey)
{
    if (virtualKey == 0 || virtualKey > 0xFFFF) return {};
    return HotKeyService::Shortcut(int32_t(virtualKey << 16)).toString(QKeySequence::PortableText);
}

void tvHotKeyEdit::SetKey(uint32_t virtualKey)
{
    const bool changed = virtualKey != VirtualKey;
    VirtualKey = virtualKey;
    setText(KeyName(virtualKey));
    if (changed) emit KeyChanged();
}

bool tvHotKeyEdit::event(QEvent* event)
{
    // Tab goes on to the next control instead of being taken as the key.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QWidget::event(event);
    }
    return QLineEdit::event(event);
}

void tvHotKeyEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        focusNextPrevChild(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    event->accept();
    if (IsModifierKey(key)) return;
    const uint32_t vk = HotKeyService::VirtualKeyOfKeyPress(event->nativeScanCode(), key,
                                                            event->modifiers() & Qt::KeypadModifier);
    if (vk != 0) SetKey(vk);
}
