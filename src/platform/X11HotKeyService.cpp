#include "X11HotKeyService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

constexpr xcb_keysym_t KeySymNumLock = 0xFF7F;
constexpr int ModifierCount = 8;
constexpr uint16_t ModifierBits = 0xFF;

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* p)
{
    return {p, &std::free};
}

xcb_window_t RootOf(xcb_connection_t* c)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The first keycode of a keysym; 0 when the keyboard has none.
xcb_keycode_t KeyCodeOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    const auto codes = Owned(xcb_key_symbols_get_keycode(symbols, keysym));
    return codes ? codes.get()[0] : xcb_keycode_t(0);
}

// NumLock is whichever modifier the keyboard's modifier map gives it; 0 when none.
uint16_t FindNumLockMask(xcb_connection_t* c, xcb_key_symbols_t* symbols)
{
    const auto codes = Owned(xcb_key_symbols_get_keycode(symbols, KeySymNumLock));
    if (!codes) return 0;
    const auto map = Owned(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!map) return 0;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    for (int m = 0; m < ModifierCount; ++m)
        for (int k = 0; k < perModifier; ++k) {
            const xcb_keycode_t key = keys[m * perModifier + k];
            if (key == 0) continue;
            for (const xcb_keycode_t* n = codes.get(); *n != 0; ++n)
                if (*n == key) return uint16_t(1u << m);
        }
    return 0;
}

uint16_t XModifiers(int32_t combination)
{
    uint16_t mods = 0;
    if (combination & HotKeyService::ModAlt) mods |= XCB_MOD_MASK_1;
    if (combination & HotKeyService::ModControl) mods |= XCB_MOD_MASK_CONTROL;
    if (combination & HotKeyService::ModShift) mods |= XCB_MOD_MASK_SHIFT;
    return mods;
}

} // namespace

X11HotKeyService::X11HotKeyService() = default;

uint32_t X11HotKeyService::UnshiftedKeySym(uint32_t keyCode)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || keyCode == 0 || keyCode > 255) return 0;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    if (!symbols) return 0;
    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(keyCode), 0);
    xcb_key_symbols_free(symbols);
    return keysym;
}

X11HotKeyService::X11HotKeyService(xcb_connection_t* connection) : Own(connection) {}

xcb_connection_t* X11HotKeyService::Connection()
{
    if (Own) return Own;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (c && !FilterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        FilterInstalled = true;
    }
    return c;
}

bool X11HotKeyService::Grab(int32_t id, int32_t combination)
{
    xcb_connection_t* c = Connection();
    if (!c || xcb_connection_has_error(c)) {
        if (!Warned) {
            Warned = true;
            std::fputs("tolvane-notes: global hot keys need an X11 display; none is registered\n", stderr);
        }
        return false;
    }
    const xcb_window_t root = RootOf(c);
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    if (!symbols || root == XCB_WINDOW_NONE) {
        xcb_key_symbols_free(symbols);
        return false;
    }
    const xcb_keycode_t key = KeyCodeOf(symbols, KeySymOfVirtualKey(uint32_t(combination) >> 16));
    NumLockMask = FindNumLockMask(c, symbols);
    xcb_key_symbols_free(symbols);
    // Keycode 0 would grab every key.
    if (key == 0) return false;
    const uint16_t mods = XModifiers(combination);
    for (const auto& [heldId, held] : Keys)
        if (held.KeyCode == key && held.Modifiers == mods) return false;

    std::vector<uint16_t> locks{0, XCB_MOD_MASK_LOCK};
    if (NumLockMask != 0 && NumLockMask != XCB_MOD_MASK_LOCK)
        locks.insert(locks.end(), {NumLockMask, uint16_t(NumLockMask | XCB_MOD_MASK_LOCK)});
    std::vector<xcb_void_cookie_t> cookies;
    for (const uint16_t lock : locks)
        cookies.push_back(xcb_grab_key_checked(c, 0, root, uint16_t(mods | lock), key, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    Grabbed grabbed{key, mods, {}};
    bool taken = false;
    for (size_t i = 0; i < cookies.size(); ++i) {
        // BadAccess: another client holds this one.
        if (const auto error = Owned(xcb_request_check(c, cookies[i]))) taken = true;
        else grabbed.Locks.push_back(locks[i]);
    }
    if (taken) {
        for (const uint16_t lock : grabbed.Locks) xcb_ungrab_key(c, key, root, uint16_t(mods | lock));
        xcb_flush(c);
        return false;
    }
    Keys[id] = grabbed;
    return true;
}

void X11HotKeyService::Ungrab(int32_t id, int32_t)
{
    const auto it = Keys.find(id);
    if (it == Keys.end()) return;
    const Grabbed grabbed = it->second;
    Keys.erase(it);
    xcb_connection_t* c = Connection();
    if (!c) return;
    const xcb_window_t root = RootOf(c);
    for (const uint16_t lock : grabbed.Locks) xcb_ungrab_key(c, grabbed.KeyCode, root, uint16_t(grabbed.Modifiers | lock));
    xcb_flush(c);
}

bool X11HotKeyService::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message || Keys.empty()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    xcb_connection_t* c = Connection();
    if (!c || press->event != RootOf(c)) return false;
    const uint16_t mods = press->state & ModifierBits & ~uint16_t(XCB_MOD_MASK_LOCK | NumLockMask);
    for (const auto& [id, held] : Keys) {
        if (held.KeyCode != press->detail || held.Modifiers != mods) continue;
        // A command may open a modal window: it runs once the event reader has returned.
        QMetaObject::invokeMethod(&Context, [this, id = id] { Pressed(id); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}
