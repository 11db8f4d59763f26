#pragma once
// Global hot keys as key grabs on the X11 root window.
#include "HotKeyService.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <map>
#include <vector>

struct xcb_connection_t;

class X11HotKeyService : public HotKeyService, public QAbstractNativeEventFilter {
public:
    // Qt's own connection; its presses come through a native event filter of the application.
    X11HotKeyService();
    // A connection of the caller's, which hands its events to nativeEventFilter itself.
    explicit X11HotKeyService(xcb_connection_t* connection);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // The keysym of an X keycode without Shift on Qt's own connection; 0 without X11 or
    // when the key has none.
    static uint32_t UnshiftedKeySym(uint32_t keyCode);

protected:
    bool Grab(int32_t id, int32_t combination) override;
    void Ungrab(int32_t id, int32_t combination) override;

private:
    struct Grabbed {
        uint8_t KeyCode = 0;
        uint16_t Modifiers = 0;
        // The lock states grabbed beside the plain one.
        std::vector<uint16_t> Locks;
    };
    xcb_connection_t* Connection();
    xcb_connection_t* Own = nullptr;
    bool FilterInstalled = false;
    bool Warned = false;
    uint16_t NumLockMask = 0;
    std::map<int32_t, Grabbed> Keys;
    // Presses queued for delivery go with the service.
    QObject Context;
};
