#pragma once
// One running program per user: a lock file named after the instance mutex in the user's
// runtime folder, and a local socket beside it on which a later start asks the running one to
// raise its panel. Only the same user can command it.
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

class tvSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role { Primary, Secondary, Failed };

    // folder: where the lock and the socket go; empty takes the user's runtime folder.
    explicit tvSingleInstance(const QString& name, const QString& folder = QString(), QObject* parent = nullptr);
    ~tvSingleInstance() override;

    // Takes the lock (a stale one, left by a dead process or unreadable, is taken over) and
    // listens; Secondary when a live instance holds it; Failed with ErrorText otherwise.
    Role Acquire();
    // From a Secondary: asks the running instance to raise its panel; waits at most timeoutMs
    // for its answer. False when no answer came (the caller still just ends).
    bool SendCommand(const QByteArray& command, int timeoutMs = 1000) const;

    QString LockPath() const { return Folder + "/" + Name + ".lock"; }
    QString SocketPath() const { return Folder + "/" + Name + ".socket"; }
    const QString& ErrorText() const { return Error; }
    bool Listening() const;

    static constexpr int MaxCommandLength = 32;
    static constexpr int MaxClients = 8;
    static constexpr int ClientTimeoutMs = 2000;

signals:
    void RaiseRequested();
    void CloseRequested();

private:
    void OnNewConnection();
    void OnClientData(QLocalSocket* client);
    bool Listen();

    QString Name;
    QString Folder;
    QString Error;
    std::unique_ptr<QLockFile> Lock;
    std::unique_ptr<QLocalServer> Server;
    int Clients = 0;
};
