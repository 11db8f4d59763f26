#pragma once
// Owner, group and mode checks and link-safe file creation, for the folders that several
// users of the machine share.
#include <QString>
#include <cstdint>

namespace FileSecurity {

struct FileFacts {
    bool Exists = false;
    bool IsLink = false;
    bool IsFolder = false;
    bool IsFile = false;
    uint32_t Owner = 0;
    uint32_t Group = 0;
    uint32_t Mode = 0; // permission bits with setuid, setgid and sticky
};

// Facts of the path itself; a symbolic link is described, not followed.
FileFacts Inspect(const QString& path);

uint32_t CurrentUser();
uint32_t CurrentGroup();
// Whether the running user, or the given user, belongs to the group.
bool CurrentUserInGroup(uint32_t group);
bool UserInGroup(uint32_t user, uint32_t group);

// Results of CreateExclusive.
constexpr int32_t Created = 0;
constexpr int32_t AlreadyThere = -1; // a file or a link of that name exists
constexpr int32_t CreateFailed = -2;
// Creates an empty file only its owner can reach; never follows a symbolic link.
int32_t CreateExclusive(const QString& path);
// Opens an existing regular file and closes it at once; a link is refused.
bool OpenNoFollow(const QString& path, bool forWriting);

// The folder and its missing parents; the folders made here get `mode` exactly.
bool MakeFolders(const QString& path, uint32_t mode);
bool SetMode(const QString& path, uint32_t mode);

// Mode of the group folders the installer makes: setgid, group may write, others nothing.
constexpr uint32_t GroupFolderMode = 02770;
constexpr uint32_t GroupFileMode = 0660;

// Why a shared folder cannot be trusted, or empty when it can: it must be a real folder
// (no link), nobody outside `group` may write it, and root or a member of `group` owns it.
QString SharedFolderProblem(const QString& path, uint32_t group);

} // namespace FileSecurity
