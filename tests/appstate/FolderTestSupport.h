#pragma once
// A machine of its own in a temporary folder: every system folder redirected below it, and
// the program's registry store file there, so that no test reaches the real home or shared
// folders.
#include "RegistryStore.h"
#include "SystemFolders.h"
#include "tvTVMisc.h"
#include "tvTVRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Delegates to a real store and fails every write while FailWrites is set.
class FailingRegistryStore : public RegistryStore {
public:
    explicit FailingRegistryStore(RegistryStore* inner) : Inner(inner) {}
    RegistryResult KeyExists(RegistryRoot r, const QString& p) override { return Inner->KeyExists(r, p); }
    bool CreateKey(RegistryRoot r, const QString& p) override { return Inner->CreateKey(r, p); }
    bool WriteValue(RegistryRoot r, const QString& p, const QString& n, const RegistryValue& v) override
    {
        return !FailWrites && Inner->WriteValue(r, p, n, v);
    }
    RegistryResult ReadValue(RegistryRoot r, const QString& p, const QString& n, RegistryValue& v) override
    {
        return Inner->ReadValue(r, p, n, v);
    }
    RegistryResult DeleteValue(RegistryRoot r, const QString& p, const QString& n) override
    {
        return Inner->DeleteValue(r, p, n);
    }
    bool RunInTransaction(const std::function<bool()>& steps) override { return Inner->RunInTransaction(steps); }

    bool FailWrites = false;

private:
    RegistryStore* Inner;
};

struct FolderTestMachine {
    FolderTestMachine()
        : Folders(Dir.path()), Scope(&Folders), Store(SqliteRegistryStore::DefaultFilePath()), Failing(&Store),
          Registry(false, &Failing), Misc(&Registry)
    {
        QDir().mkpath(Folders.CommonDataFolder());
        QDir().mkpath(Folders.DocumentsFolder());
    }

    QString Root() const { return Dir.path(); }
    QString RecordFolder() const { return Folders.CommonDataFolder() + "/Tolvane Soft/Tolvane Notes/"; }
    QString DatabasePath() const { return RecordFolder() + "settings.db"; }
    QString OldFilePath() const { return RecordFolder() + "FolderSettings.cfg"; }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool WriteAll(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir Dir;
    RedirectedSystemFolders Folders;
    ScopedSystemFolders Scope;
    SqliteRegistryStore Store;
    FailingRegistryStore Failing;
    tvTVRegistry Registry;
    tvTVMisc Misc;
};
