#include "CMSDNHelp.h"
#include "Launcher.h"

#include <QFileInfo>
#include <QUrl>

TCMSDNHelp::TCMSDNHelp(Launcher* launcher) : HelpLauncher(launcher) {}

TCMSDNHelp::~TCMSDNHelp() = default;

bool TCMSDNHelp::LoadHelpLibrary()
{
    if (!HelpLauncher) {
        OwnLauncher = std::make_unique<DesktopLauncher>();
        HelpLauncher = OwnLauncher.get();
    }
    return HelpLauncher != nullptr;
}

bool TCMSDNHelp::ShowHelpContext(int32_t context, const QString& helpFile)
{
    Q_UNUSED(context);
    if (!LoadHelpLibrary()) return false;
    const QFileInfo file(helpFile);
    if (helpFile.isEmpty() || !file.isFile()) return false;
    return HelpLauncher->OpenUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
