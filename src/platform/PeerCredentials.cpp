#include "PeerCredentials.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PeerCredentials {

quint32 CurrentUser() { return static_cast<quint32>(::geteuid()); }

std::optional<quint32> UserOfPeer(qintptr socketDescriptor)
{
    if (socketDescriptor < 0) return std::nullopt;
    ucred cred{};
    socklen_t length = sizeof cred;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0
        || length != sizeof cred)
        return std::nullopt;
    return static_cast<quint32>(cred.uid);
}

} // namespace PeerCredentials

namespace {

// A folder fit to hold the lock and the socket: a directory itself (lstat, so no link is
// followed), owned by us; its mode is narrowed to 0700.
bool IsOwnPrivateFolder(const QByteArray& path, QString* reason)
{
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *reason = QStringLiteral("not a folder");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *reason = QStringLiteral("owned by another user");
        return false;
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

QString UserRuntimeFolder(QString* error)
{
    QString reason;
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && xdg.startsWith('/') && IsOwnPrivateFolder(xdg, &reason))
        return QDir::cleanPath(QString::fromLocal8Bit(xdg));

    const QString fallback = QDir::tempPath() + QStringLiteral("/tolvane-notes-%1").arg(::geteuid());
    const QByteArray path = QFile::encodeName(fallback);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) reason = QString::fromLocal8Bit(std::strerror(errno));
    if (IsOwnPrivateFolder(path, &reason)) return fallback;
    if (error) *error = fallback + ": " + reason;
    return {};
}
