#pragma once
// Starting programs and opening addresses for note actions. Callers get a Launcher from
// whoever puts the program together, so that tests can hand in a fake that starts nothing.
#include <QString>
#include <QStringList>
#include <QUrl>

class Launcher {
public:
    virtual ~Launcher() = default;

    // The program runs detached with exactly these arguments; no shell sees them.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
    // The address goes to the desktop's default handler.
    virtual bool OpenUrl(const QUrl& url) = 0;

    // Parameters are split into words the way a POSIX shell splits them (blanks separate,
    // quotes and backslashes group and escape), but nothing is expanded or run by a shell.
    bool StartProgram(const QString& program, const QString& parameters);
    bool OpenAddress(const QString& address);

    static QStringList SplitParameters(const QString& parameters);
    // "www.example.com" and "/home/x/file.txt" are taken as a web and a file address.
    static QUrl AddressToUrl(const QString& address);
};

// The launcher of the running program: QProcess::startDetached and QDesktopServices.
class DesktopLauncher : public Launcher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override;
    bool OpenUrl(const QUrl& url) override;
};
