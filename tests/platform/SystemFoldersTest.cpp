#include "SystemFolders.h"
#include "RegistryStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString TestHome() { return QDir(qEnvironmentVariable("TV_TEST_HOME")).canonicalPath(); }

bool IsBelow(const QString& path, const QString& root)
{
    const QString clean = QDir::cleanPath(path);
    return !root.isEmpty() && clean.startsWith(root + "/");
}

QStringList AllFolders(const SystemFolders& folders)
{
    return {folders.ConfigFolder(), folders.DocumentsFolder(), folders.CommonDataFolder(), folders.ProgramFolder(),
            folders.AutostartFolder()};
}

} // namespace

TEST(SystemFoldersTest, EveryFolderHandedOutInTestsLiesInTheTestHome)
{
    const QString home = TestHome();
    ASSERT_FALSE(home.isEmpty());
    for (const QString& folder : AllFolders(SystemFolders::Current())) EXPECT_TRUE(IsBelow(folder, home)) << qPrintable(folder);
    EXPECT_TRUE(IsBelow(SqliteRegistryStore::DefaultFilePath(), home));
}

TEST(SystemFoldersTest, DesktopUserFoldersFollowTheHomeAndXdgFolders)
{
    const QString home = TestHome();
    const LinuxSystemFolders desktop;
    for (const QString& folder : {desktop.ConfigFolder(), desktop.DocumentsFolder(), desktop.AutostartFolder()})
        EXPECT_TRUE(IsBelow(folder, home)) << qPrintable(folder);
    EXPECT_TRUE(desktop.ConfigFolder().endsWith("/tolvane-notes"));
    EXPECT_TRUE(desktop.AutostartFolder().endsWith("/autostart"));
}

TEST(SystemFoldersTest, RedirectionMovesEveryFolderUntilItEnds)
{
    QTemporaryDir dir;
    const RedirectedSystemFolders redirected(dir.path());
    const QString before = SystemFolders::Current().ConfigFolder();
    {
        ScopedSystemFolders scope(&redirected);
        for (const QString& folder : AllFolders(SystemFolders::Current())) EXPECT_TRUE(IsBelow(folder, dir.path()));
        EXPECT_TRUE(IsBelow(SqliteRegistryStore::DefaultFilePath(), dir.path()));
    }
    EXPECT_EQ(SystemFolders::Current().ConfigFolder(), before);
}
