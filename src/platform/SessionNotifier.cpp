#include "SessionNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStandardPaths>
#include <atomic>

namespace {

std::atomic<SessionNotifier*> Redirection{nullptr};

class InertSessionNotifier : public SessionNotifier {
public:
    bool Register(Handler) override { return false; }
    bool Unregister() override { return false; }
};

const char* const LogindService = "org.freedesktop.login1";
const char* const LogindPath = "/org/freedesktop/login1";
const char* const LogindManager = "org.freedesktop.login1.Manager";
const char* const LogindSession = "org.freedesktop.login1.Session";
constexpr int CallTimeoutMs = 5000;

// The object path of the session this process belongs to; empty when there is none.
QString OwnSessionPath(QDBusConnection& bus)
{
    QDBusMessage call = QDBusMessage::createMethodCall(LogindService, LogindPath, LogindManager,
                                                       QStringLiteral("GetSessionByPID"));
    call << uint32_t(QCoreApplication::applicationPid());
    QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        const QString id = qEnvironmentVariable("XDG_SESSION_ID");
        if (id.isEmpty()) return {};
        call = QDBusMessage::createMethodCall(LogindService, LogindPath, LogindManager, QStringLiteral("GetSession"));
        call << id;
        reply = bus.call(call, QDBus::Block, CallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    }
    return qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
}

} // namespace

SessionNotifier& SessionNotifier::Current()
{
    if (SessionNotifier* notifier = Redirection.load()) return *notifier;
    if (QStandardPaths::isTestModeEnabled()) {
        static InertSessionNotifier inert;
        return inert;
    }
    static LogindSessionNotifier logind;
    return logind;
}

void SessionNotifier::Redirect(SessionNotifier* notifier) { Redirection.store(notifier); }

bool LogindSessionNotifier::Register(Handler handler)
{
    Unregister();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    SessionPath = OwnSessionPath(bus);
    if (SessionPath.isEmpty()) return false;
    const bool locks = bus.connect(LogindService, SessionPath, LogindSession, QStringLiteral("Lock"), this, SLOT(OnLock()));
    const bool unlocks =
        bus.connect(LogindService, SessionPath, LogindSession, QStringLiteral("Unlock"), this, SLOT(OnUnlock()));
    const bool sleeps = bus.connect(LogindService, LogindPath, LogindManager, QStringLiteral("PrepareForSleep"), this,
                                    SLOT(OnPrepareForSleep(bool)));
    if (!locks && !unlocks && !sleeps) {
        SessionPath.clear();
        return false;
    }
    Notify = std::move(handler);
    return true;
}

bool LogindSessionNotifier::Unregister()
{
    if (SessionPath.isEmpty()) return false;
    QDBusConnection bus = QDBusConnection::systemBus();
    bus.disconnect(LogindService, SessionPath, LogindSession, QStringLiteral("Lock"), this, SLOT(OnLock()));
    bus.disconnect(LogindService, SessionPath, LogindSession, QStringLiteral("Unlock"), this, SLOT(OnUnlock()));
    bus.disconnect(LogindService, LogindPath, LogindManager, QStringLiteral("PrepareForSleep"), this,
                   SLOT(OnPrepareForSleep(bool)));
    SessionPath.clear();
    Notify = nullptr;
    return true;
}

void LogindSessionNotifier::OnLock()
{
    if (Notify) Notify(SessionLock);
}

void LogindSessionNotifier::OnUnlock()
{
    if (Notify) Notify(SessionUnlock);
}

void LogindSessionNotifier::OnPrepareForSleep(bool sleeping)
{
    if (!sleeping && Notify) Notify(SessionResume);
}
