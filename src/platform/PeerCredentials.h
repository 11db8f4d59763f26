#pragma once
// Who is on the other end of a local socket, and whose folder a path is: the checks that keep
// the program's commands to its own user.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace PeerCredentials {

// The effective user id of this process, as the system reports it for peers.
quint32 CurrentUser();
// The user id of the process connected to a Unix-domain socket; nullopt when the system does
// not say (not a Unix socket, already closed).
std::optional<quint32> UserOfPeer(qintptr socketDescriptor);
// A peer may command this process only when the system vouched for it as the same user.
inline bool PeerAllowed(std::optional<quint32> peerUser, quint32 ownUser)
{
    return peerUser.has_value() && *peerUser == ownUser;
}

} // namespace PeerCredentials

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a real folder (not a link)
// owned by the user, else a folder of the user's own below the temporary folder. The folder is
// made 0700. Empty, with the reason in *error, when no such folder can be had.
QString UserRuntimeFolder(QString* error = nullptr);
