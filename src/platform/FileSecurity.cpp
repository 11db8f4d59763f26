#include "FileSecurity.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileSecurity {
namespace {

QByteArray Native(const QString& path)
{
    QString cleaned = path;
    while (cleaned.size() > 1 && cleaned.endsWith(u'/')) cleaned.chop(1);
    return QFile::encodeName(cleaned);
}

} // namespace

FileFacts Inspect(const QString& path)
{
    FileFacts facts;
    struct stat st {};
    if (path.isEmpty() || ::lstat(Native(path).constData(), &st) != 0) return facts;
    facts.Exists = true;
    facts.IsLink = S_ISLNK(st.st_mode);
    facts.IsFolder = S_ISDIR(st.st_mode);
    facts.IsFile = S_ISREG(st.st_mode);
    facts.Owner = st.st_uid;
    facts.Group = st.st_gid;
    facts.Mode = st.st_mode & 07777;
    return facts;
}

uint32_t CurrentUser() { return ::geteuid(); }
uint32_t CurrentGroup() { return ::getegid(); }

bool CurrentUserInGroup(uint32_t group)
{
    if (::getegid() == group) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[size_t(i)] == group) return true;
    }
    return false;
}

bool UserInGroup(uint32_t user, uint32_t group)
{
    if (user == CurrentUser()) return CurrentUserInGroup(group);
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &pw, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
    if (pw.pw_gid == group) return true;
    int count = 64;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::vector<gid_t> groups(static_cast<size_t>(count));
        int n = count;
        if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) >= 0) {
            for (int i = 0; i < n; ++i) {
                if (groups[size_t(i)] == group) return true;
            }
            return false;
        }
        count = n > count ? n : count * 2;
    }
    return false;
}

int32_t CreateExclusive(const QString& path)
{
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? AlreadyThere : CreateFailed;
    ::close(fd);
    return Created;
}

bool OpenNoFollow(const QString& path, bool forWriting)
{
    const int fd = ::open(Native(path).constData(), (forWriting ? O_WRONLY : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool SetMode(const QString& path, uint32_t mode)
{
    return ::chmod(Native(path).constData(), mode_t(mode)) == 0;
}

bool MakeFolders(const QString& path, uint32_t mode)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += u'/' + part;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) == 0) {
            // Set after creation: the umask would otherwise take the group's rights away.
            if (::chmod(native.constData(), mode_t(mode)) != 0) return false;
            continue;
        }
        if (errno != EEXIST) return false;
        struct stat st {};
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

QString SharedFolderProblem(const QString& path, uint32_t group)
{
    const FileFacts facts = Inspect(path);
    if (!facts.Exists) return QStringLiteral("it does not exist");
    if (facts.IsLink) return QStringLiteral("it is a symbolic link");
    if (!facts.IsFolder) return QStringLiteral("it is not a folder");
    if (facts.Mode & S_IWOTH) return QStringLiteral("every user of the computer can change it");
    if ((facts.Mode & S_IWGRP) && facts.Group != group)
        return QStringLiteral("users outside the group of the program can change it");
    if (facts.Owner != 0 && !UserInGroup(facts.Owner, group))
        return QStringLiteral("it belongs to a user outside the group of the program");
    return {};
}

} // namespace FileSecurity
