#pragma once
#include "Launcher.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

// Records what would have been started or opened; starts nothing.
class FakeLauncher : public Launcher {
public:
    struct Call {
        QString Program;       // empty for an address
        QStringList Arguments;
        QUrl Url;              // empty for a program
    };
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        Calls.push_back({program, arguments, QUrl()});
        return true;
    }
    bool OpenUrl(const QUrl& url) override
    {
        Calls.push_back({QString(), QStringList(), url});
        return true;
    }
    std::vector<Call> Calls;
};
