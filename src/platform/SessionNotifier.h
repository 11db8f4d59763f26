#pragma once
// Notice of the login session: locked, unlocked, and back from sleep.
#include <QObject>
#include <functional>
#include <memory>

class SessionNotifier {
public:
    enum Event { SessionLock = 1, SessionUnlock = 2, SessionResume = 3 };
    using Handler = std::function<void(Event)>;

    virtual ~SessionNotifier() = default;
    // The handler runs on the GUI thread for every notice until Unregister. False when
    // no notice can come (no system bus, no session of the process).
    virtual bool Register(Handler handler) = 0;
    virtual bool Unregister() = 0;

    // The redirection when one is set; else logind, except under Qt's test mode, where
    // registration fails and no notice ever comes.
    static SessionNotifier& Current();
    // Not owned; nullptr ends the redirection.
    static void Redirect(SessionNotifier* notifier);
};

// logind on the system bus: the session's Lock and Unlock, the manager's PrepareForSleep(false).
class LogindSessionNotifier : public QObject, public SessionNotifier {
    Q_OBJECT
public:
    bool Register(Handler handler) override;
    bool Unregister() override;

private slots:
    void OnLock();
    void OnUnlock();
    void OnPrepareForSleep(bool sleeping);

private:
    Handler Notify;
    QString SessionPath;
};

// Tests send the notices by hand.
class FakeSessionNotifier : public SessionNotifier {
public:
    bool Register(Handler handler) override
    {
        Notify = std::move(handler);
        return Answer;
    }
    bool Unregister() override
    {
        Notify = nullptr;
        return Answer;
    }
    void Send(Event event)
    {
        if (Notify) Notify(event);
    }
    bool Answer = true;
    Handler Notify;
};

class ScopedSessionNotifier {
public:
    explicit ScopedSessionNotifier(SessionNotifier* notifier) { SessionNotifier::Redirect(notifier); }
    ~ScopedSessionNotifier() { SessionNotifier::Redirect(nullptr); }
    ScopedSessionNotifier(const ScopedSessionNotifier&) = delete;
    ScopedSessionNotifier& operator=(const ScopedSessionNotifier&) = delete;
};
