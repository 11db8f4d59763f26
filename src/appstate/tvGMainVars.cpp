#include "tvGMainVars.h"

#include "WaitableTimer.h"

#include <QCoreApplication>
#include <QRegion>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace {

constexpr int32_t StepMs = 10;

// The part of a w x h window shown at `fraction` (0..1) of an unfolding in the flag's direction.
QRect VisiblePart(int w, int h, double fraction, uint32_t flags)
{
    const int sw = std::max(1, int(w * fraction));
    const int sh = std::max(1, int(h * fraction));
    if (flags & tvGMainVars::AW_CENTER) return QRect((w - sw) / 2, (h - sh) / 2, sw, sh);
    QRect r(0, 0, w, h);
    if (flags & tvGMainVars::AW_HOR_POSITIVE) r.setWidth(sw);
    else if (flags & tvGMainVars::AW_HOR_NEGATIVE) r.setLeft(w - sw);
    if (flags & tvGMainVars::AW_VER_POSITIVE) r.setHeight(sh);
    else if (flags & tvGMainVars::AW_VER_NEGATIVE) r.setTop(h - sh);
    return r;
}

void Settle() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

bool tvGMainVars::AnimateWindow(QWidget* window, int32_t timeMs, uint32_t flags) const
{
    if (!window || timeMs < 1) return false;
    const bool hide = flags & AW_HIDE;
    const int32_t steps = std::max(1, timeMs / StepMs);
    const double startOpacity = window->windowOpacity();
    if (!hide && !window->isVisible()) {
        if (flags & AW_BLEND) window->setWindowOpacity(0.0);
        else window->setMask(QRegion(VisiblePart(window->width(), window->height(), 0.0, flags)));
        window->show();
    }
    for (int32_t i = 1; i <= steps; ++i) {
        const double shown = hide ? 1.0 - double(i) / steps : double(i) / steps;
        if (flags & AW_BLEND) window->setWindowOpacity((hide ? startOpacity : 1.0) * shown);
        else window->setMask(QRegion(VisiblePart(window->width(), window->height(), shown, flags)));
        Settle();
        QThread::msleep(unsigned(timeMs / steps));
    }
    if (hide) window->hide();
    window->clearMask();
    if (flags & AW_BLEND) window->setWindowOpacity(hide ? startOpacity : 1.0);
    if (!hide && (flags & AW_ACTIVATE)) window->activateWindow();
    return true;
}

bool tvGMainVars::SetLayeredWindowAttributes(QWidget* window, int32_t colorKey, uint8_t alpha, uint32_t flags) const
{
    (void)colorKey;
    if (!window) return false;
    if (flags & LWA_ALPHA) window->setWindowOpacity(alpha / 255.0);
    return true;
}

bool tvGMainVars::ProcessIdToSessionId(QString& sessionId) const
{
    sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    return !sessionId.isEmpty();
}

// ---- layered style, drop-shadow show, short waits, session notice ----

namespace {
const char* const LayeredProperty = "tvLayered";
} // namespace

bool tvGMainVars::IsLayered(const QWidget* window)
{
    return window && window->property(LayeredProperty).toBool();
}

void tvGMainVars::SetLayered(QWidget* window) const
{
    if (!window || IsLayered(window)) return;
    window->setProperty(LayeredProperty, true);
    SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
}

void tvGMainVars::ClearLayered(QWidget* window) const
{
    if (!IsLayered(window)) return;
    window->setProperty(LayeredProperty, false);
    window->setWindowOpacity(1.0);
    window->update();
}

bool tvGMainVars::ShowWithDropShadow(QWidget* window, int32_t showCommand) const
{
    if (!window) return false;
    window->hide();
    if (showCommand == SW_HIDE) return true;
    window->setAttribute(Qt::WA_ShowWithoutActivating, showCommand == SW_SHOWNOACTIVATE);
    window->show();
    return true;
}

void tvGMainVars::Delay(int64_t n) const
{
    constexpr int64_t HundredNsPerTenthMs = 1000;
    if (n <= 0) return;
    n = std::min(n, std::numeric_limits<int64_t>::max() / HundredNsPerTenthMs);
    LinuxWaitableTimer timer;
    if (!timer.Create()) return;
    if (timer.SetRelative(n * HundredNsPerTenthMs)) timer.Wait();
    timer.Close();
}

bool tvGMainVars::RegisterSessionNotification(SessionNotifier::Handler handler) const
{
    return SessionNotifier::Current().Register(std::move(handler));
}

bool tvGMainVars::UnregisterSessionNotification() const { return SessionNotifier::Current().Unregister(); }
