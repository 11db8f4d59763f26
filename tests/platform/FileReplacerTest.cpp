#include "FileReplacer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(FileReplacerTest, NewFileTakesTheTargetsNameAndPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/a.cfg", fresh = dir.path() + "/(1) a.cfg";
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    FileReplacer& replacer = FileReplacer::Default();
    ASSERT_TRUE(replacer.WriteNewFile(fresh, "new"));
    EXPECT_FALSE(replacer.WriteNewFile(fresh, "again")); // never over an existing file
    ASSERT_TRUE(replacer.RenameOver(fresh, target));
    EXPECT_EQ(ReadAll(target), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(QFile::permissions(target) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}
