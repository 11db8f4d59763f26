#include "Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

bool Launcher::StartProgram(const QString& program, const QString& parameters)
{
    return StartDetached(program, SplitParameters(parameters));
}

bool Launcher::OpenAddress(const QString& address)
{
    const QUrl url = AddressToUrl(address);
    return url.isValid() && OpenUrl(url);
}

QStringList Launcher::SplitParameters(const QString& parameters)
{
    return QProcess::splitCommand(parameters);
}

QUrl Launcher::AddressToUrl(const QString& address)
{
    return QUrl::fromUserInput(address.trimmed());
}

bool DesktopLauncher::StartDetached(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty()) return false;
    // The shell's "open" also opened documents; a file that is not a program goes to its
    // handler instead, as long as there is nothing to pass to it.
    const QFileInfo info(program);
    if (arguments.isEmpty() && info.isFile() && !info.isExecutable())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    return QProcess::startDetached(program, arguments);
}

bool DesktopLauncher::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
