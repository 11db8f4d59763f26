#pragma once
// Window opacity, stepwise window animation and the login session of the process: what the
// program once looked up late from the system libraries.
#include "SessionNotifier.h"

#include <QString>
#include <cstdint>

class QWidget;

class tvGMainVars {
public:
    // AnimateWindow flags.
    static constexpr uint32_t AW_HOR_POSITIVE = 0x1;
    static constexpr uint32_t AW_HOR_NEGATIVE = 0x2;
    static constexpr uint32_t AW_VER_POSITIVE = 0x4;
    static constexpr uint32_t AW_VER_NEGATIVE = 0x8;
    static constexpr uint32_t AW_CENTER = 0x10;
    static constexpr uint32_t AW_HIDE = 0x10000;
    static constexpr uint32_t AW_ACTIVATE = 0x20000;
    static constexpr uint32_t AW_SLIDE = 0x40000;
    static constexpr uint32_t AW_BLEND = 0x80000;
    // SetLayeredWindowAttributes flags.
    static constexpr uint32_t LWA_COLORKEY = 0x1;
    static constexpr uint32_t LWA_ALPHA = 0x2;

    tvGMainVars() = default;
    tvGMainVars(const tvGMainVars&) = delete;
    tvGMainVars& operator=(const tvGMainVars&) = delete;

    // Shows or hides the window in steps over `timeMs`: a fade with AW_BLEND, else a slide
    // or an unfolding from the centre. False for a null window or a time below 1.
    bool AnimateWindow(QWidget* window, int32_t timeMs, uint32_t flags) const;
    // With LWA_ALPHA the window's opacity becomes alpha / 255; a colour key has no stand-in
    // and is ignored. False for a null window.
    bool SetLayeredWindowAttributes(QWidget* window, int32_t colorKey, uint8_t alpha, uint32_t flags) const;
    // The login session of the process (XDG_SESSION_ID); false when there is none.
    bool ProcessIdToSessionId(QString& sessionId) const;

    // ---- layered style, drop-shadow show, short waits, session notice ----
    // Show commands of ShowWithDropShadow.
    static constexpr int32_t SW_HIDE = 0;
    static constexpr int32_t SW_SHOWNORMAL = 1;
    static constexpr int32_t SW_SHOWNOACTIVATE = 4;

    // A layered window carries an opacity; one without it is drawn opaque. SetLayered makes
    // a window layered at full opacity, ClearLayered takes that off and repaints; each does
    // nothing when the window already is (is not) layered, or is null.
    void SetLayered(QWidget* window) const;
    void ClearLayered(QWidget* window) const;
    static bool IsLayered(const QWidget* window);
    // Hides the window and shows it again with the show command; the shadow is the
    // compositor's. False for a null window.
    bool ShowWithDropShadow(QWidget* window, int32_t showCommand) const;
    // Blocks the calling thread for n tenths of a millisecond on a waitable timer, without
    // processing events; returns at once when no timer can be made.
    void Delay(int64_t n) const;
    // The handler gets the session's lock, unlock and resume notices until unregistered;
    // false when none can come.
    bool RegisterSessionNotification(SessionNotifier::Handler handler) const;
    bool UnregisterSessionNotification() const;
};
