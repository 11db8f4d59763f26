// The program's web links: the table from "syslink.dat" or the built-in one, and the four
// pages the options dialog opens.
#include "MVARS.h"

#include "Launcher.h"
#include "TStream.h"
#include "tvIniFile.h"
#include "tvStructs.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
constexpr int32_t RegionCount = 3;
constexpr int32_t KindCount = 5;
constexpr int32_t SysLinkVersion = 1;
constexpr int32_t MaxLinkSetId = 6;
constexpr int32_t KindHome = 0, KindSupport = 2, KindHelp = 3, KindSkins = 4;

// The program's own placeholder sites, one per region.
const char* const Hosts[RegionCount] = {"https://www.tolvane.example", "https://ru.tolvane.example",
                                        "https://de.tolvane.example"};
const char* const Paths[KindCount][RegionCount] = {
    {"/notes-organizer/index.html?prog=TN", "/reminders/sticky_notes/index.html?prog=TN", "/organizer/index.html?prog=TN"},
    {"/news/index.html?prog=TN", "/news/index.html?prog=TN", "/news/index.html?prog=TN"},
    {"/support/index.html?prog=TN", "/support/index.html?prog=TN", "/support/index.html?prog=TN"},
    {"/help/tolvane-notes/index.html?prog=TN", "/help/tolvane-notes/index.html?prog=TN",
     "/hilfe/tolvane-notes/index.html?prog=TN"},
    {"/skins/tolvane-notes/index.html?prog=TN", "/skins/tolvane-notes/index.html?prog=TN",
     "/skins/tolvane-notes/index.html?prog=TN"},
};

int32_t LinkIndex(int32_t region, int32_t kind) { return region + RegionCount * kind; }

Launcher& DefaultLauncher()
{
    static DesktopLauncher launcher;
    return launcher;
}
}

std::array<QString, MVARS::LinkCount> MVARS::BuiltInLinks()
{
    std::array<QString, LinkCount> links;
    for (int32_t kind = 0; kind < KindCount; ++kind)
        for (int32_t region = 0; region < RegionCount; ++region)
            links[size_t(LinkIndex(region, kind))] = QString::fromLatin1(Hosts[region]) + QLatin1String(Paths[kind][region]);
    return links;
}

bool MVARS::IsWebLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

int32_t MVARS::ReadSysLinkFile(const QString& path, std::array<QString, LinkCount>& links)
{
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return -1;
        TDeviceStream stream(&file);
        int32_t version = 0, setId = 0, regions = 0, perRegion = 0;
        if (!stream.ReadInt32(version) || !stream.ReadInt32(setId) || !stream.ReadInt32(regions)
            || !stream.ReadInt32(perRegion))
            return -1;
        if (version != SysLinkVersion || setId < 0 || setId > MaxLinkSetId || regions != RegionCount
            || perRegion != KindCount)
            return -1;
        std::array<QString, LinkCount> read;
        for (int32_t region = 0; region < RegionCount; ++region)
            for (int32_t kind = 0; kind < KindCount; ++kind) {
                QByteArray text;
                if (tvStructs::ReadAnsiStringFromStream(stream, text) < 0) return -1;
                read[size_t(LinkIndex(region, kind))] = tvIniFile::DecodeText(text);
            }
        links = std::move(read);
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t MVARS::LoadLinks()
{
    const std::array<QString, LinkCount> builtIn = BuiltInLinks();
    std::array<QString, LinkCount> read;
    if (!QFileInfo(SysLinkPath).isFile() || ReadSysLinkFile(SysLinkPath, read) != 0) {
        Links = builtIn;
        return -1;
    }
    // A link that is not a web address (a file, a program, another scheme) never reaches the
    // desktop: the built-in link takes its place.
    for (size_t i = 0; i < read.size(); ++i)
        Links[i] = read[i].isEmpty() || IsWebLink(read[i]) ? read[i] : builtIn[i];
    return 0;
}

static bool OpenLink(Launcher* launcher, const QString& link)
{
    if (link.isEmpty() || !MVARS::IsWebLink(link)) return false;
    try {
        return (launcher ? *launcher : DefaultLauncher()).OpenUrl(QUrl(link, QUrl::StrictMode));
    } catch (...) {
        return false;
    }
}

static const QString& RegionLink(const std::array<QString, MVARS::LinkCount>& links, int32_t region, int32_t kind)
{
    static const QString none;
    if (region < 0 || region >= RegionCount) return none;
    return links[size_t(LinkIndex(region, kind))];
}

bool MVARS::OpenHomePage() { return OpenLink(LinkLauncher, RegionLink(Links, LinkRegion, KindHome)); }
bool MVARS::OpenSupportPage() { return OpenLink(LinkLauncher, RegionLink(Links, LinkRegion, KindSupport)); }
bool MVARS::OpenHelpPage() { return OpenLink(LinkLauncher, RegionLink(Links, LinkRegion, KindHelp)); }
bool MVARS::OpenSkinsPage() { return OpenLink(LinkLauncher, RegionLink(Links, LinkRegion, KindSkins)); }
