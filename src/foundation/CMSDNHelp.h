#pragma once
// The help launcher: the help file goes to the desktop's handler for its type.
#include <QString>
#include <cstdint>
#include <memory>

class Launcher;

class TCMSDNHelp {
public:
    // Not owned; without one the desktop's own launcher is made on first use.
    explicit TCMSDNHelp(Launcher* launcher = nullptr);
    ~TCMSDNHelp();
    TCMSDNHelp(const TCMSDNHelp&) = delete;
    TCMSDNHelp& operator=(const TCMSDNHelp&) = delete;

    // True when there is a launcher to hand the file to.
    bool LoadHelpLibrary();
    // False when the file or a handler for it is missing. The desktop's handlers take a
    // file and no help context, so the context only selects nothing here.
    bool ShowHelpContext(int32_t context, const QString& helpFile);

private:
    Launcher* HelpLauncher;
    std::unique_ptr<Launcher> OwnLauncher;
};
