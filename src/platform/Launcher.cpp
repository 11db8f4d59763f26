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
    // The word rules of a POSIX shell (blanks, quotes, backslashes), with nothing expanded:
    // the words reach the program exactly as the shell would have handed them over.
    QStringList words;
    QString word;
    bool inWord = false;
    const qsizetype n = parameters.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = parameters.at(i);
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord) words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        if (c == u'\\' && i + 1 < n && parameters.at(i + 1) == u'\n') { // a continued line
            ++i;
            continue;
        }
        inWord = true;
        if (c == u'\\') {
            if (i + 1 < n) word.append(parameters.at(++i));
            else word.append(c);
        } else if (c == u'\'') {
            const qsizetype end = parameters.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? n : end; // an open quote runs to the end
            word.append(QStringView(parameters).mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'"') {
            for (++i; i < n && parameters.at(i) != u'"'; ++i) {
                const QChar d = parameters.at(i);
                if (d == u'\\' && i + 1 < n) {
                    const QChar e = parameters.at(i + 1);
                    if (e == u'$' || e == u'`' || e == u'"' || e == u'\\') {
                        word.append(e);
                        ++i;
                        continue;
                    }
                    if (e == u'\n') {
                        ++i;
                        continue;
                    }
                }
                word.append(d);
            }
        } else {
            word.append(c);
        }
    }
    if (inWord) words.append(word);
    return words;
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
