#include "SystemFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <atomic>

namespace {

constexpr const char* ProgramName = "tolvane-notes";
// Shared data of all users, a build setting; the installer creates it for the program's group.
#ifdef TV_COMMON_DATA_DIR
constexpr const char* MachineDataFolder = TV_COMMON_DATA_DIR;
#else
constexpr const char* MachineDataFolder = "/var/lib/tolvane-notes";
#endif

std::atomic<const SystemFolders*> Redirection{nullptr};

QString GenericConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

const SystemFolders& SystemFolders::Current()
{
    if (const SystemFolders* folders = Redirection.load()) return *folders;
    if (QStandardPaths::isTestModeEnabled()) {
        static const RedirectedSystemFolders testFolders(QDir::homePath() + "/.qttest/tolvane-folders");
        return testFolders;
    }
    static const LinuxSystemFolders desktop;
    return desktop;
}

void SystemFolders::Redirect(const SystemFolders* folders) { Redirection.store(folders); }

QString LinuxSystemFolders::ConfigFolder() const
{
    return GenericConfigFolder() + "/" + ProgramName;
}

QString LinuxSystemFolders::DocumentsFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString LinuxSystemFolders::CommonDataFolder() const { return QString::fromLatin1(MachineDataFolder); }

QString LinuxSystemFolders::ProgramFolder() const
{
    // The build tree keeps the program's files beside the executable.
    const QString beside = QCoreApplication::applicationDirPath();
    for (const char* entry : {"Lang", "Sound", "help.chm", "help.html", "syslink.dat"}) {
        if (!beside.isEmpty() && QFileInfo::exists(beside + "/" + entry)) return beside;
    }
#ifdef TV_DATA_FROM_BIN
    // An installed tree, wherever its prefix is: bin/ beside share/tolvane-notes/.
    const QString installed = QDir::cleanPath(beside + "/" + QString::fromUtf8(TV_DATA_FROM_BIN));
    if (!beside.isEmpty() && QFileInfo(installed).isDir()) return installed;
#endif
#ifdef TV_DATA_DIR
    return QString::fromUtf8(TV_DATA_DIR);
#else
    return beside;
#endif
}

QString LinuxSystemFolders::AutostartFolder() const { return GenericConfigFolder() + "/autostart"; }
