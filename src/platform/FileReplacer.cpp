#include "FileReplacer.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool FileReplacer::WriteNewFile(const QString& newPath, const QByteArray& bytes)
{
    QFile file(newPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    bool ok = file.write(bytes) == bytes.size() && file.flush();
    while (ok && ::fsync(file.handle()) != 0) {
        if (errno != EINTR) ok = false;
    }
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

bool FileReplacer::RenameOver(const QString& newPath, const QString& target)
{
    const QFileInfo old(target);
    if (old.exists()) QFile::setPermissions(newPath, old.permissions());
    if (::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    // The rename itself reaches the disk with its folder.
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

FileReplacer& FileReplacer::Default()
{
    static FileReplacer replacer;
    return replacer;
}
