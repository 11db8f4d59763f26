#include "FileSecurity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class FileSecurityTest : public ::testing::Test {
protected:
    QString Make(const QString& name, uint32_t mode)
    {
        const QString path = Dir.path() + "/" + name;
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_TRUE(FileSecurity::SetMode(path, mode));
        return path;
    }
    QTemporaryDir Dir;
    const uint32_t Group = FileSecurity::CurrentGroup();
};

} // namespace

TEST_F(FileSecurityTest, SharedFolderOnlyWhenOnlyTheGroupCanChangeIt)
{
    struct Case {
        const char* Name;
        uint32_t Mode;
        bool Accepted;
    };
    const Case cases[] = {
        {"group folder as the installer makes it", 02770, true},
        {"readable by all, written by the owner", 0755, true},
        {"world-writable", 0777, false},
        {"world-writable with the sticky bit", 01777, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = Make(c.Name, c.Mode);
        EXPECT_EQ(FileSecurity::SharedFolderProblem(folder + "/", Group).isEmpty(), c.Accepted);
    }
    // Writable by its group, but not the program's group.
    EXPECT_FALSE(FileSecurity::SharedFolderProblem(Make("other group", 02770), Group + 1).isEmpty());
    const QString real = Make("real", 02770);
    ASSERT_TRUE(QFile::link(real, Dir.path() + "/link"));
    EXPECT_FALSE(FileSecurity::SharedFolderProblem(Dir.path() + "/link", Group).isEmpty());
    EXPECT_FALSE(FileSecurity::SharedFolderProblem(Dir.path() + "/missing", Group).isEmpty());
}

TEST_F(FileSecurityTest, FolderOfAUserOutsideTheGroupIsRefused)
{
    if (FileSecurity::CurrentUser() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
    const QString folder = Make("foreign", 0755);
    constexpr uid_t Nobody = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), Nobody, gid_t(Group)), 0);
    const bool nobodyInGroup = FileSecurity::UserInGroup(Nobody, Group);
    EXPECT_EQ(FileSecurity::SharedFolderProblem(folder, Group).isEmpty(), nobodyInGroup);
}

TEST_F(FileSecurityTest, ExclusiveCreateNeverFollowsALink)
{
    const QString file = Dir.path() + "/a";
    EXPECT_EQ(FileSecurity::CreateExclusive(file), FileSecurity::Created);
    EXPECT_EQ(FileSecurity::Inspect(file).Mode & 0077u, 0u);
    EXPECT_EQ(FileSecurity::CreateExclusive(file), FileSecurity::AlreadyThere);
    ASSERT_TRUE(QFile::link(Dir.path() + "/target", Dir.path() + "/link"));
    EXPECT_EQ(FileSecurity::CreateExclusive(Dir.path() + "/link"), FileSecurity::AlreadyThere);
    EXPECT_FALSE(QFile::exists(Dir.path() + "/target"));
    EXPECT_TRUE(FileSecurity::OpenNoFollow(file, true));
    EXPECT_FALSE(FileSecurity::OpenNoFollow(Dir.path() + "/link", false));
}

TEST_F(FileSecurityTest, MadeFoldersGetTheirModeDespiteTheUmask)
{
    const mode_t old = ::umask(022);
    const QString deep = Dir.path() + "/x/y";
    EXPECT_TRUE(FileSecurity::MakeFolders(deep, FileSecurity::GroupFolderMode));
    ::umask(old);
    EXPECT_EQ(FileSecurity::Inspect(deep).Mode, FileSecurity::GroupFolderMode);
    EXPECT_EQ(FileSecurity::Inspect(Dir.path() + "/x").Mode, FileSecurity::GroupFolderMode);
    // A folder that was there keeps its mode.
    EXPECT_TRUE(FileSecurity::SetMode(deep, 0700));
    EXPECT_TRUE(FileSecurity::MakeFolders(deep, FileSecurity::GroupFolderMode));
    EXPECT_EQ(FileSecurity::Inspect(deep).Mode, 0700u);
}
