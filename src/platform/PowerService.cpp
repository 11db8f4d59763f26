#include "PowerService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStandardPaths>
#include <atomic>

namespace {

std::atomic<PowerService*> Redirection{nullptr};

// Under Qt's test mode nothing may reach the real session manager.
class RefusingPowerService : public PowerService {
public:
    bool Request(uint32_t) override { return false; }
};

const char* const LogindService = "org.freedesktop.login1";
const char* const LogindPath = "/org/freedesktop/login1";
const char* const LogindManager = "org.freedesktop.login1.Manager";
constexpr int CallTimeoutMs = 25000;

} // namespace

PowerService& PowerService::Current()
{
    if (PowerService* service = Redirection.load()) return *service;
    if (QStandardPaths::isTestModeEnabled()) {
        static RefusingPowerService refusing;
        return refusing;
    }
    static LogindPowerService logind;
    return logind;
}

void PowerService::Redirect(PowerService* service) { Redirection.store(service); }

bool LogindPowerService::Request(uint32_t flags)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    const char* method = (flags & Reboot) ? "Reboot" : "PowerOff";
    QDBusMessage call = QDBusMessage::createMethodCall(LogindService, LogindPath, LogindManager, method);
    // "interactive" lets logind ask for authorisation; a forced request never asks. logind
    // itself keeps every inhibitor in force either way.
    call << bool(!(flags & Force));
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}
