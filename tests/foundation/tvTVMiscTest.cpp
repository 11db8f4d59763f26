#include "tvTVMisc.h"
#include "FolderBrowser.h"
#include "SystemFolders.h"
#include "WaitableTimer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class ScriptedTimer : public WaitableTimer {
public:
    bool CanCreate = true, CanSet = true;
    int Created = 0, Waited = 0, Closed = 0;
    int64_t SetTo = 0;
    bool Create() override { ++Created; return CanCreate; }
    bool SetRelative(int64_t units) override { SetTo = units; return CanSet; }
    void Wait() override { ++Waited; }
    void Close() override { ++Closed; }
};

class ScriptedBrowser : public FolderBrowser {
public:
    bool Answer = true;
    QString Chosen;
    QString Title, Initial;
    bool BrowseForFolder(const QString& title, const QString& initial, QString& folder) override
    {
        Title = title;
        Initial = initial;
        if (Answer) folder = Chosen;
        return Answer;
    }
};

} // namespace

TEST(tvTVMiscTest, NumberedFileNames)
{
    tvTVMisc misc;
    QString out;
    EXPECT_EQ(misc.MakeNumberedFileName(3, "/a/notes.db", out), 0);
    EXPECT_EQ(out, "/a/(3) notes.db");
    EXPECT_EQ(misc.MakeNumberedFileName(1, "notes.pal", out), 0);
    EXPECT_EQ(out, "(1) notes.pal");
}

TEST(tvTVMiscTest, UniqueFileNamesPassOverFilesAndFolders)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    tvTVMisc misc;
    QString out;
    EXPECT_EQ(misc.MakeUniqueFileName(folder + "x.cfg", "", out), 0);
    EXPECT_EQ(out, folder + "x.cfg");
    Touch(folder + "x.cfg");
    ASSERT_TRUE(QDir(dir.path()).mkdir("(1) x.cfg"));
    EXPECT_EQ(misc.MakeUniqueFileName(folder + "x.cfg", "", out), 0);
    EXPECT_EQ(out, folder + "(2) x.cfg");

    // Another target folder, and one that is missing.
    ASSERT_TRUE(QDir(dir.path()).mkdir("t"));
    EXPECT_EQ(misc.MakeUniqueFileName("/elsewhere/x.cfg", folder + "t/", out), 0);
    EXPECT_EQ(out, folder + "t/x.cfg");
    const QString kept = out;
    EXPECT_EQ(misc.MakeUniqueFileName(folder + "x.cfg", folder + "none/", out), -2);
    EXPECT_EQ(out, kept);
}

TEST(tvTVMiscTest, UniqueFileNameGivesUpAfterNineThousandNineHundredNinetyNine)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    Touch(folder + "y");
    for (int i = 1; i <= 9999; ++i) Touch(folder + "(" + QString::number(i) + ") y");
    tvTVMisc misc;
    QString out;
    EXPECT_EQ(misc.MakeUniqueFileName(folder + "y", "", out), -3);
    QFile::remove(folder + "(9999) y");
    EXPECT_EQ(misc.MakeUniqueFileName(folder + "y", "", out), 0);
    EXPECT_EQ(out, folder + "(9999) y");
}

TEST(tvTVMiscTest, TrailingSeparatorsAndSubstrings)
{
    tvTVMisc misc;
    EXPECT_EQ(misc.IncludeTrailingBackslash(""), "");
    EXPECT_EQ(misc.IncludeTrailingBackslash("/"), "/");
    EXPECT_EQ(misc.IncludeTrailingBackslash("/a"), "/a/");
    EXPECT_EQ(misc.IncludeTrailingBackslashA(""), QByteArray());
    EXPECT_EQ(misc.IncludeTrailingBackslashA("/a/"), QByteArray("/a/"));
    EXPECT_EQ(misc.IncludeTrailingBackslashA("/a"), QByteArray("/a/"));

    struct Case {
        const char* Text;
        int32_t Start, Count;
        const char* Result;
    };
    for (const Case& c : {Case{"abcdef", 3, 2, "cd"}, Case{"abc", 4, 1, ""}, Case{"abc", 1, 0, ""},
                          Case{"abc", 0, 2, "ab"}, Case{"abc", -5, 9, "abc"}, Case{"abc", 3, 5, "c"}})
        EXPECT_EQ(misc.SubString(c.Text, c.Start, c.Count), c.Result) << c.Text << " " << c.Start << " " << c.Count;
}

TEST(tvTVMiscTest, SpecialFoldersComeFromTheRedirectableFoldersAndAreMade)
{
    QTemporaryDir dir;
    const RedirectedSystemFolders folders(dir.path());
    ScopedSystemFolders scope(&folders);
    tvTVMisc misc;
    QString out;
    EXPECT_EQ(misc.GetSpecialFolderPath(tvTVMisc::CSIDL_PERSONAL, out), 0);
    EXPECT_EQ(out, folders.DocumentsFolder() + "/");
    EXPECT_TRUE(QDir(out).exists());
    EXPECT_EQ(misc.QuerySpecialFolderPath(tvTVMisc::CSIDL_COMMON_APPDATA, out), 0);
    EXPECT_EQ(out, folders.CommonDataFolder() + "/");
    EXPECT_TRUE(QDir(out).exists());
    EXPECT_EQ(misc.QuerySpecialFolderPath(0x1A, out), -1);
    EXPECT_TRUE(out.isEmpty());
}

TEST(tvTVMiscTest, DocumentsFolderIsTheDesktopsOneUnderTheTestHome)
{
    tvTVMisc misc;
    QString out;
    ASSERT_EQ(misc.GetSpecialFolderPath(tvTVMisc::CSIDL_PERSONAL, out), 0);
    EXPECT_TRUE(QDir::cleanPath(out).startsWith(qEnvironmentVariable("TV_TEST_HOME") + "/")) << qPrintable(out);
}

TEST(tvTVMiscTest, DelayNeverWaitsOnATimerThatWasNotSet)
{
    tvTVMisc misc;
    ScriptedTimer timer;
    misc.SetDelayTimer(&timer);
    misc.Delay(100);
    EXPECT_EQ(timer.SetTo, 100000);
    EXPECT_EQ(timer.Waited, 1);
    EXPECT_EQ(timer.Closed, 1);

    timer.CanSet = false;
    misc.Delay(100);
    EXPECT_EQ(timer.Waited, 1);
    EXPECT_EQ(timer.Closed, 2);

    timer.CanCreate = false;
    misc.Delay(100);
    EXPECT_EQ(timer.Waited, 1);
    misc.Delay(0);
    EXPECT_EQ(timer.Created, 3);
}

TEST(tvTVMiscTest, DelayWaitsAtLeastItsTime)
{
    tvTVMisc misc;
    QElapsedTimer elapsed;
    elapsed.start();
    misc.Delay(100); // 10 ms
    EXPECT_GE(elapsed.nsecsElapsed(), 10'000'000);
}

TEST(tvTVMiscTest, FolderBrowserAddsTheSeparatorAndKeepsTheOutputOnCancel)
{
    tvTVMisc misc;
    QString out = "kept";
    EXPECT_FALSE(misc.BrowseForFolder("Title", "/start", out)); // no browser given
    EXPECT_EQ(out, "kept");

    ScriptedBrowser browser;
    misc.SetFolderBrowser(&browser);
    browser.Chosen = "/home/u/Skins";
    EXPECT_TRUE(misc.BrowseForFolder("Title", "/start", out));
    EXPECT_EQ(out, "/home/u/Skins/");
    EXPECT_EQ(browser.Title, "Title");
    EXPECT_EQ(browser.Initial, "/start");

    browser.Answer = false;
    EXPECT_FALSE(misc.BrowseForFolder("Title", "/start", out));
    EXPECT_EQ(out, "/home/u/Skins/");

    browser.Answer = true;
    browser.Chosen = QString::fromUtf8("/tmp/Заметки");
    QByteArray ansi = "kept";
    EXPECT_TRUE(misc.BrowseForFolderA("T", "/", ansi));
    EXPECT_EQ(ansi, QByteArray("/tmp/Заметки/"));
}
