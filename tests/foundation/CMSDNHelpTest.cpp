#include "CMSDNHelp.h"
#include "Launcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecordingLauncher : public Launcher {
public:
    bool HasHandler = true;
    QList<QUrl> Opened;
    bool StartDetached(const QString&, const QStringList&) override { return false; }
    bool OpenUrl(const QUrl& url) override
    {
        Opened.append(url);
        return HasHandler;
    }
};

} // namespace

TEST(CMSDNHelpTest, HelpFileGoesToTheDesktopHandler)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/help.chm";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RecordingLauncher launcher;
    TCMSDNHelp help(&launcher);
    EXPECT_TRUE(help.LoadHelpLibrary());
    EXPECT_TRUE(help.ShowHelpContext(10, file));
    ASSERT_EQ(launcher.Opened.size(), 1);
    EXPECT_EQ(launcher.Opened.at(0), QUrl::fromLocalFile(file));

    launcher.HasHandler = false;
    EXPECT_FALSE(help.ShowHelpContext(10, file));
}

TEST(CMSDNHelpTest, MissingHelpFileOpensNothing)
{
    QTemporaryDir dir;
    RecordingLauncher launcher;
    TCMSDNHelp help(&launcher);
    EXPECT_FALSE(help.ShowHelpContext(9, dir.path() + "/help.chm"));
    EXPECT_FALSE(help.ShowHelpContext(9, ""));
    EXPECT_FALSE(help.ShowHelpContext(9, dir.path())); // a folder is no help file
    EXPECT_TRUE(launcher.Opened.isEmpty());
}
