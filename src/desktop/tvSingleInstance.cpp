#include "tvSingleInstance.h"

#include "PeerCredentials.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

constexpr const char* RaiseCommand = "raise";
constexpr const char* CloseCommand = "close";
constexpr const char* Answer = "ok\n";

} // namespace

tvSingleInstance::tvSingleInstance(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent), Name(name), Folder(folder)
{
    if (Folder.isEmpty()) Folder = UserRuntimeFolder(&Error);
}

tvSingleInstance::~tvSingleInstance()
{
    if (Server) {
        Server->close();
        Server.reset();
    }
    if (Lock) Lock->unlock();
}

bool tvSingleInstance::Listening() const { return Server && Server->isListening(); }

tvSingleInstance::Role tvSingleInstance::Acquire()
{
    if (Folder.isEmpty()) return Role::Failed;
    Lock = std::make_unique<QLockFile>(LockPath());
    // Staleness is judged by the holder's process alone, never by the file's age.
    Lock->setStaleLockTime(0);
    if (!Lock->tryLock(0)) {
        if (Lock->error() != QLockFile::LockFailedError) {
            Error = LockPath() + ": cannot be created";
            return Role::Failed;
        }
        qint64 pid = 0;
        QString host, app;
        // A lock without readable owner (empty, garbled) is no live holder's: a live one holds
        // the system lock on the file, which makes the removal fail.
        if (Lock->getLockInfo(&pid, &host, &app) || !Lock->removeStaleLockFile() || !Lock->tryLock(0))
            return Role::Secondary;
    }
    // The socket file is only ever removed by the lock holder. Without it the panel still
    // runs; later starts then find the lock held and end.
    Listen();
    return Role::Primary;
}

bool tvSingleInstance::Listen()
{
    Server = std::make_unique<QLocalServer>();
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    Server->setMaxPendingConnections(MaxClients);
    const QString path = SocketPath();
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        if (existing.isDir() && !existing.isSymLink()) {
            Error = path + ": a folder stands where the socket goes";
            Server.reset();
            return false;
        }
        QFile::remove(path);
    }
    if (!Server->listen(path)) {
        Error = path + ": " + Server->errorString();
        Server.reset();
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    connect(Server.get(), &QLocalServer::newConnection, this, &tvSingleInstance::OnNewConnection);
    return true;
}

void tvSingleInstance::OnNewConnection()
{
    while (QLocalSocket* client = Server->nextPendingConnection()) {
        const bool allowed = PeerCredentials::PeerAllowed(PeerCredentials::UserOfPeer(client->socketDescriptor()),
                                                          PeerCredentials::CurrentUser());
        if (!allowed || Clients >= MaxClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        ++Clients;
        client->setReadBufferSize(MaxCommandLength + 1);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { OnClientData(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QObject::destroyed, this, [this] { --Clients; });
        // A client that says nothing is dropped, so that none can hold a slot.
        QTimer::singleShot(ClientTimeoutMs, client, [client] { client->abort(); client->deleteLater(); });
        if (client->bytesAvailable() > 0) OnClientData(client);
    }
}

void tvSingleInstance::OnClientData(QLocalSocket* client)
{
    if (!client->canReadLine()) {
        if (client->bytesAvailable() > MaxCommandLength) {
            client->abort();
            client->deleteLater();
        }
        return;
    }
    const QByteArray line = client->readLine(MaxCommandLength + 1).trimmed();
    // One command per connection; whatever else came is dropped with the connection.
    disconnect(client, &QLocalSocket::readyRead, this, nullptr);
    client->write(Answer);
    client->flush();
    client->disconnectFromServer();
    if (line == RaiseCommand) emit RaiseRequested();
    else if (line == CloseCommand) emit CloseRequested();
}

bool tvSingleInstance::SendCommand(const QByteArray& command, int timeoutMs) const
{
    QLocalSocket socket;
    const QDeadlineTimer deadline(timeoutMs);
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return false;
    socket.write(command + "\n");
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) return false;
    }
    return socket.readLine().trimmed() == "ok";
}
