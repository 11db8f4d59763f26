#include "MVARS.h"

#include "../notes/FakeLauncher.h"
#include "LittleEndian.h"
#include "SystemFolders.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void PutInt(QByteArray& out, int32_t v)
{
    uint8_t b[4];
    LittleEndian::PutInt32(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
}

void PutText(QByteArray& out, const QByteArray& text)
{
    PutInt(out, int32_t(text.size()));
    out.append(text);
}

// A link file whose record j (region j / 5, kind j % 5) is `link(j)`.
QByteArray LinkFile(const std::function<QByteArray(int32_t)>& link, int32_t version = 1, int32_t setId = 0,
                    int32_t regions = 3, int32_t perRegion = 5)
{
    QByteArray out;
    for (int32_t v : {version, setId, regions, perRegion}) PutInt(out, v);
    for (int32_t j = 0; j < 15; ++j) PutText(out, link(j));
    return out;
}

QByteArray NumberedLink(int32_t j) { return "https://r" + QByteArray::number(j / 5) + "k" + QByteArray::number(j % 5) + ".example/"; }

class LinkFileTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes)
    {
        const QString path = Dir.path() + "/syslink.dat";
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QTemporaryDir Dir;
    // The state object reads the program's folders when it is made.
    RedirectedSystemFolders Folders{Dir.path()};
    ScopedSystemFolders Scope{&Folders};
};

} // namespace

TEST(WebLinks, BuiltInTableHasThePagesOfEachRegion)
{
    const auto links = MVARS::BuiltInLinks();
    EXPECT_EQ(links[0], "https://www.tolvane.example/notes-organizer/index.html?prog=TN");
    EXPECT_EQ(links[1], "https://ru.tolvane.example/reminders/sticky_notes/index.html?prog=TN");
    EXPECT_EQ(links[2], "https://de.tolvane.example/organizer/index.html?prog=TN");
    EXPECT_EQ(links[2 + 6], "https://de.tolvane.example/support/index.html?prog=TN");
    EXPECT_EQ(links[2 + 9], "https://de.tolvane.example/hilfe/tolvane-notes/index.html?prog=TN");
    EXPECT_EQ(links[1 + 12], "https://ru.tolvane.example/skins/tolvane-notes/index.html?prog=TN");
    for (const QString& link : links) EXPECT_TRUE(MVARS::IsWebLink(link)) << link.toStdString();
}

TEST(WebLinks, OnlyHttpAddressesAreWebLinks)
{
    struct Case { const char* Link; bool Web; };
    const Case cases[] = {
        {"http://www.tolvane.example/", true},
        {"HTTPS://www.tolvane.example/x?y=1", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"xterm -e sh", false},
        {"javascript:alert(1)", false},
        {"ftp://ftp.tolvane.example/", false},
        {"http://", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MVARS::IsWebLink(QString::fromUtf8(c.Link)), c.Web) << c.Link;
}

TEST_F(LinkFileTest, RecordsGoToRegionPlusThreeTimesKind)
{
    std::array<QString, MVARS::LinkCount> links;
    ASSERT_EQ(MVARS::ReadSysLinkFile(Write(LinkFile(NumberedLink) + "trailing bytes"), links), 0);
    for (int32_t region = 0; region < 3; ++region)
        for (int32_t kind = 0; kind < 5; ++kind)
            EXPECT_EQ(links[size_t(region + 3 * kind)], QString::fromLatin1(NumberedLink(region * 5 + kind)));
}

TEST_F(LinkFileTest, DamagedFilesAreRefusedWhole)
{
    const QByteArray good = LinkFile(NumberedLink);
    QByteArray negative = LinkFile(NumberedLink);
    LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(negative.data()) + 16, -1);
    QByteArray pastEnd = LinkFile(NumberedLink).left(16);
    PutInt(pastEnd, 1000000);
    // The twelfth record cut short.
    int32_t twelfth = 16;
    for (int32_t j = 0; j < 11; ++j) twelfth += 4 + int32_t(NumberedLink(j).size());

    struct Case { const char* Name; QByteArray Bytes; };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"short header", good.left(15)},
        {"version 2", LinkFile(NumberedLink, 2)},
        {"link-set id 7", LinkFile(NumberedLink, 1, 7)},
        {"negative link-set id", LinkFile(NumberedLink, 1, -1)},
        {"4 regions", LinkFile(NumberedLink, 1, 0, 4)},
        {"6 links per region", LinkFile(NumberedLink, 1, 0, 3, 6)},
        {"negative count", negative},
        {"count past the end", pastEnd},
        {"twelfth record cut short", good.left(twelfth + 6)},
    };
    for (const Case& c : cases) {
        std::array<QString, MVARS::LinkCount> links;
        links[0] = "kept";
        EXPECT_EQ(MVARS::ReadSysLinkFile(Write(c.Bytes), links), -1) << c.Name;
        EXPECT_EQ(links[0], "kept") << c.Name;
    }
    std::array<QString, MVARS::LinkCount> links;
    EXPECT_EQ(MVARS::ReadSysLinkFile(Dir.path() + "/missing.dat", links), -1);
}

namespace {
class RecordingLauncher : public FakeLauncher {
public:
    bool OpenUrl(const QUrl& url) override
    {
        FakeLauncher::OpenUrl(url);
        return Accepts;
    }
    bool Accepts = true;
};
}

TEST_F(LinkFileTest, LoadLinksKeepsFileLinksOnlyWhenTheyAreWebAddresses)
{
    MVARS vars;
    vars.SysLinkPath = Dir.path() + "/none.dat";
    EXPECT_EQ(vars.LoadLinks(), -1);
    EXPECT_EQ(vars.Links, MVARS::BuiltInLinks());

    const QByteArray hostile[] = {"file:///etc/passwd", "/usr/bin/xterm", "sh -c 'rm -rf ~'", "javascript:x()"};
    vars.SysLinkPath = Write(LinkFile([&](int32_t j) { return j < 4 ? hostile[j] : j == 4 ? QByteArray() : NumberedLink(j); }));
    EXPECT_EQ(vars.LoadLinks(), 0);
    const auto builtIn = MVARS::BuiltInLinks();
    // Records 0..3 are region 0's kinds 0..3: indexes 0, 3, 6 and 9.
    for (int32_t index : {0, 3, 6, 9}) EXPECT_EQ(vars.Links[size_t(index)], builtIn[size_t(index)]) << index;
    EXPECT_TRUE(vars.Links[12].isEmpty());
    EXPECT_EQ(vars.Links[1], QString::fromLatin1(NumberedLink(5)));

    vars.SysLinkPath = Write(LinkFile(NumberedLink).left(100));
    EXPECT_EQ(vars.LoadLinks(), -1);
    EXPECT_EQ(vars.Links, builtIn);
}

TEST_F(LinkFileTest, PagesOpenTheRegionsLinkAndReportTheDesktopsAnswer)
{
    MVARS vars;
    RecordingLauncher launcher;
    vars.LinkLauncher = &launcher;
    vars.Links = MVARS::BuiltInLinks();
    vars.LinkRegion = 2;

    struct Case { bool (MVARS::*Open)(); int32_t Index; };
    const Case cases[] = {{&MVARS::OpenHomePage, 2}, {&MVARS::OpenSupportPage, 8}, {&MVARS::OpenHelpPage, 11},
                          {&MVARS::OpenSkinsPage, 14}};
    for (const Case& c : cases) {
        launcher.Calls.clear();
        EXPECT_TRUE((vars.*c.Open)());
        ASSERT_EQ(launcher.Calls.size(), 1u);
        EXPECT_EQ(launcher.Calls[0].Url.toString(), vars.Links[size_t(c.Index)]);
    }

    launcher.Accepts = false;
    EXPECT_FALSE(vars.OpenHomePage());
    launcher.Accepts = true;
    launcher.Calls.clear();
    vars.Links[2].clear();
    vars.Links[8] = "file:///etc/passwd";
    EXPECT_FALSE(vars.OpenHomePage());
    EXPECT_FALSE(vars.OpenSupportPage());
    EXPECT_TRUE(launcher.Calls.empty());
}
