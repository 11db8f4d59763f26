#pragma once
// The one place that hands out every folder the program uses outside its data folder, so
// that tests can point all of them into a temporary folder at once.
#include <QString>

class SystemFolders {
public:
    virtual ~SystemFolders() = default;

    // The user's configuration folder of the program (the registry store lives here).
    virtual QString ConfigFolder() const = 0;
    // The user's Documents folder.
    virtual QString DocumentsFolder() const = 0;
    // The folder for data shared by all users of the machine.
    virtual QString CommonDataFolder() const = 0;
    // The folder of the program's own files ("Lang", "Sound", "help.chm", "syslink.dat").
    virtual QString ProgramFolder() const = 0;
    // The user's XDG autostart folder.
    virtual QString AutostartFolder() const = 0;

    // The folders of the running program: the redirection when one is set, else the
    // desktop's own. Under Qt's test mode the default keeps every folder below the home
    // folder, as Qt's own test-mode folders do, so no test reaches a shared folder.
    static const SystemFolders& Current();
    // Not owned; nullptr ends the redirection.
    static void Redirect(const SystemFolders* folders);
};

// The folders of a Linux desktop: QStandardPaths for the user's folders.
class LinuxSystemFolders : public SystemFolders {
public:
    QString ConfigFolder() const override;
    QString DocumentsFolder() const override;
    QString CommonDataFolder() const override;
    QString ProgramFolder() const override;
    QString AutostartFolder() const override;
};

// Every folder below one root folder, each in a sub-folder of its own name.
class RedirectedSystemFolders : public SystemFolders {
public:
    explicit RedirectedSystemFolders(const QString& root) : Root(root) {}
    QString ConfigFolder() const override { return Root + "/config/tolvane-notes"; }
    QString DocumentsFolder() const override { return Root + "/Documents"; }
    QString CommonDataFolder() const override { return Root + "/machine"; }
    QString ProgramFolder() const override { return Root + "/program"; }
    QString AutostartFolder() const override { return Root + "/config/autostart"; }
    const QString& GetRoot() const { return Root; }

private:
    QString Root;
};

// Redirects SystemFolders::Current() for the lifetime of the object.
class ScopedSystemFolders {
public:
    explicit ScopedSystemFolders(const SystemFolders* folders) { SystemFolders::Redirect(folders); }
    ~ScopedSystemFolders() { SystemFolders::Redirect(nullptr); }
    ScopedSystemFolders(const ScopedSystemFolders&) = delete;
    ScopedSystemFolders& operator=(const ScopedSystemFolders&) = delete;
};
