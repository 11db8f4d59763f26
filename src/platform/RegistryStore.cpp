#include "RegistryStore.h"
#include "SystemFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

constexpr QFileDevice::Permissions OwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OwnerFolder = OwnerFile | QFileDevice::ExeOwner;
constexpr const char* StoreFileName = "registry.db";

// Finalizes its statement whatever way the caller leaves.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt) : Stmt(stmt) {}
    ~Statement() { sqlite3_finalize(Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return Stmt != nullptr; }
    sqlite3_stmt* get() const { return Stmt; }

    bool BindInt(int index, int64_t value) { return sqlite3_bind_int64(Stmt, index, value) == SQLITE_OK; }
    bool BindText(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        return sqlite3_bind_text(Stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool BindBlob(int index, const QByteArray& bytes)
    {
        // An empty value is stored as an empty blob, never as NULL.
        static const char none = 0;
        const char* data = bytes.isEmpty() ? &none : bytes.constData();
        return sqlite3_bind_blob(Stmt, index, data, int(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool BindKey(RegistryRoot root, const QString& path)
    {
        return BindInt(1, int64_t(root)) && BindText(2, path);
    }
    int Step() { return sqlite3_step(Stmt); }

private:
    sqlite3_stmt* Stmt;
};

bool ValidRoot(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser || root == RegistryRoot::LocalMachine;
}

} // namespace

SqliteRegistryStore::SqliteRegistryStore(const QString& filePath) : FilePath(filePath) { Open(); }

SqliteRegistryStore::~SqliteRegistryStore()
{
    if (Db) sqlite3_close_v2(Db);
}

QString SqliteRegistryStore::DefaultFilePath()
{
    return SystemFolders::Current().ConfigFolder() + "/" + StoreFileName;
}

QString SqliteRegistryStore::NormalizePath(const QString& path)
{
    QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

bool SqliteRegistryStore::Open()
{
    const QFileInfo info(FilePath);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) return false;
    // The store's folder is the program's own; nobody else needs to look into it. A folder
    // left open by an earlier run is closed too, so that no one else can swap the file.
    if (!QFile::setPermissions(folder, OwnerFolder)) return false;
    if (!info.exists()) {
        QFile create(FilePath);
        if (!create.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
        create.close();
    }
    // SQLite gives its journal the permissions of the database file.
    if (!QFile::setPermissions(FilePath, OwnerFile)) return false;

    const QByteArray path = QFile::encodeName(FilePath);
    if (sqlite3_open_v2(path.constData(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(Db);
        Db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(Db, 2000);
    const bool ready = Execute("PRAGMA synchronous = FULL")
        && Execute("CREATE TABLE IF NOT EXISTS RegistryKeys ("
                   " Root INTEGER NOT NULL, Path TEXT NOT NULL COLLATE NOCASE,"
                   " PRIMARY KEY (Root, Path))")
        && Execute("CREATE TABLE IF NOT EXISTS RegistryValues ("
                   " Root INTEGER NOT NULL, Path TEXT NOT NULL COLLATE NOCASE,"
                   " Name TEXT NOT NULL COLLATE NOCASE, Type INTEGER NOT NULL, Data BLOB NOT NULL,"
                   " PRIMARY KEY (Root, Path, Name))");
    if (!ready) {
        sqlite3_close_v2(Db);
        Db = nullptr;
    }
    return ready;
}

bool SqliteRegistryStore::Execute(const char* sql)
{
    return Db && sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt* SqliteRegistryStore::Prepare(const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (!Db || sqlite3_prepare_v2(Db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

RegistryResult SqliteRegistryStore::KeyExists(RegistryRoot root, const QString& path)
{
    if (!ValidRoot(root)) return RegistryResult::Failed;
    const QString key = NormalizePath(path);
    if (key.isEmpty()) return Db ? RegistryResult::Ok : RegistryResult::Failed;
    Statement stmt(Prepare("SELECT 1 FROM RegistryKeys WHERE Root = ?1 AND Path = ?2"));
    if (!stmt || !stmt.BindKey(root, key)) return RegistryResult::Failed;
    const int rc = stmt.Step();
    if (rc == SQLITE_ROW) return RegistryResult::Ok;
    return rc == SQLITE_DONE ? RegistryResult::Missing : RegistryResult::Failed;
}

bool SqliteRegistryStore::CreateKey(RegistryRoot root, const QString& path)
{
    if (!ValidRoot(root) || !Db) return false;
    const QStringList parts = NormalizePath(path).split(u'\\', Qt::SkipEmptyParts);
    return RunInTransaction([&] {
        QString key;
        for (const QString& part : parts) {
            key = key.isEmpty() ? part : key + u'\\' + part;
            Statement stmt(Prepare("INSERT OR IGNORE INTO RegistryKeys (Root, Path) VALUES (?1, ?2)"));
            if (!stmt || !stmt.BindKey(root, key) || stmt.Step() != SQLITE_DONE) return false;
        }
        return true;
    });
}

bool SqliteRegistryStore::WriteValue(RegistryRoot root, const QString& path, const QString& name,
                                     const RegistryValue& value)
{
    if (KeyExists(root, path) != RegistryResult::Ok) return false;
    Statement stmt(Prepare("INSERT OR REPLACE INTO RegistryValues (Root, Path, Name, Type, Data)"
                           " VALUES (?1, ?2, ?3, ?4, ?5)"));
    return stmt && stmt.BindKey(root, NormalizePath(path)) && stmt.BindText(3, name)
        && stmt.BindInt(4, int64_t(value.Type)) && stmt.BindBlob(5, value.Data) && stmt.Step() == SQLITE_DONE;
}

RegistryResult SqliteRegistryStore::ReadValue(RegistryRoot root, const QString& path, const QString& name,
                                              RegistryValue& value)
{
    if (!ValidRoot(root)) return RegistryResult::Failed;
    Statement stmt(Prepare("SELECT Type, Data FROM RegistryValues WHERE Root = ?1 AND Path = ?2 AND Name = ?3"));
    if (!stmt || !stmt.BindKey(root, NormalizePath(path)) || !stmt.BindText(3, name)) return RegistryResult::Failed;
    const int rc = stmt.Step();
    if (rc == SQLITE_DONE) return RegistryResult::Missing;
    if (rc != SQLITE_ROW) return RegistryResult::Failed;
    value.Type = RegistryValueType(sqlite3_column_int(stmt.get(), 0));
    const void* data = sqlite3_column_blob(stmt.get(), 1);
    const int size = sqlite3_column_bytes(stmt.get(), 1);
    value.Data = QByteArray(static_cast<const char*>(data), data ? size : 0);
    return RegistryResult::Ok;
}

RegistryResult SqliteRegistryStore::DeleteValue(RegistryRoot root, const QString& path, const QString& name)
{
    if (!ValidRoot(root)) return RegistryResult::Failed;
    Statement stmt(Prepare("DELETE FROM RegistryValues WHERE Root = ?1 AND Path = ?2 AND Name = ?3"));
    if (!stmt || !stmt.BindKey(root, NormalizePath(path)) || !stmt.BindText(3, name) || stmt.Step() != SQLITE_DONE)
        return RegistryResult::Failed;
    return sqlite3_changes(Db) > 0 ? RegistryResult::Ok : RegistryResult::Missing;
}

bool SqliteRegistryStore::RunInTransaction(const std::function<bool()>& steps)
{
    if (!Db) return false;
    // Steps of an enclosing transaction join it.
    if (InTransaction) return steps();
    if (!Execute("BEGIN IMMEDIATE")) return false;
    InTransaction = true;
    bool ok = false;
    try {
        ok = steps();
    } catch (...) {
        InTransaction = false;
        Execute("ROLLBACK");
        throw;
    }
    InTransaction = false;
    if (ok && Execute("COMMIT")) return true;
    Execute("ROLLBACK");
    return false;
}
