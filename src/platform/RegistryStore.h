#pragma once
// The store that stands for the Windows registry: keys by path under a root, typed values
// by name in a key. Key paths and value names compare without regard to ASCII case, as the
// registry compares them.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

enum class RegistryRoot : int32_t { CurrentUser = 1, LocalMachine = 2 };

// The numbers the registry gives these types.
enum class RegistryValueType : int32_t { String = 1, Binary = 3, DWord = 4 };

struct RegistryValue {
    RegistryValueType Type = RegistryValueType::Binary;
    QByteArray Data;
};

enum class RegistryResult { Ok, Missing, Failed };

class RegistryStore {
public:
    virtual ~RegistryStore() = default;

    virtual RegistryResult KeyExists(RegistryRoot root, const QString& path) = 0;
    // Creates the key and every missing key above it; an existing key is kept.
    virtual bool CreateKey(RegistryRoot root, const QString& path) = 0;
    // Writes or replaces the value; the key must exist.
    virtual bool WriteValue(RegistryRoot root, const QString& path, const QString& name,
                            const RegistryValue& value) = 0;
    virtual RegistryResult ReadValue(RegistryRoot root, const QString& path, const QString& name,
                                     RegistryValue& value) = 0;
    virtual RegistryResult DeleteValue(RegistryRoot root, const QString& path, const QString& name) = 0;
    // Runs the steps as one transaction: kept when they return true, undone otherwise.
    // Outside of it every write is a transaction of its own.
    virtual bool RunInTransaction(const std::function<bool()>& steps) = 0;
};

struct sqlite3;
struct sqlite3_stmt;

// The registry store in one SQLite file that only its user can read or write.
class SqliteRegistryStore : public RegistryStore {
public:
    // Opens the file, creating it (mode 0600, its folder 0700) when missing.
    explicit SqliteRegistryStore(const QString& filePath);
    ~SqliteRegistryStore() override;
    SqliteRegistryStore(const SqliteRegistryStore&) = delete;
    SqliteRegistryStore& operator=(const SqliteRegistryStore&) = delete;

    // The store file of the running program, in SystemFolders::Current()'s configuration folder.
    static QString DefaultFilePath();

    bool IsOpen() const { return Db != nullptr; }
    const QString& GetFilePath() const { return FilePath; }

    RegistryResult KeyExists(RegistryRoot root, const QString& path) override;
    bool CreateKey(RegistryRoot root, const QString& path) override;
    bool WriteValue(RegistryRoot root, const QString& path, const QString& name,
                    const RegistryValue& value) override;
    RegistryResult ReadValue(RegistryRoot root, const QString& path, const QString& name,
                             RegistryValue& value) override;
    RegistryResult DeleteValue(RegistryRoot root, const QString& path, const QString& name) override;
    bool RunInTransaction(const std::function<bool()>& steps) override;

    // "Software\\A\\" and "\\Software\\A" name the same key.
    static QString NormalizePath(const QString& path);

private:
    bool Open();
    bool Execute(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);

    QString FilePath;
    sqlite3* Db = nullptr;
    bool InTransaction = false;
};
