#include "tvGMainVars.h"

#include <QCoreApplication>
#include <QRegion>
#include <QThread>
#include <QWidget>
#include <algorithm>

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
