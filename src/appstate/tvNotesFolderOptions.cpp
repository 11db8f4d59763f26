#include "tvNotesFolderOptions.h"

#include "FileSecurity.h"
#include "SystemFolders.h"
#include "tvTVMisc.h"
#include "tvTVRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <sqlite3.h>

namespace {

constexpr const char* CreateTableStatement =
    "CREATE TABLE IF NOT EXISTS [ProgramSettings] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "[UID] INTEGER NULL,[DATA] BLOB NULL);";
constexpr const char* SelectStatement = "SELECT [DATA] FROM [ProgramSettings] WHERE [UID] = 1;";
constexpr const char* WriteStatement =
    "INSERT OR REPLACE INTO [ProgramSettings] ([ID], [UID], [DATA]) VALUES (1, 1, %Q)";
constexpr const char* OurTableCount =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'ProgramSettings';";
constexpr const char* AnyTableCount = "SELECT count(*) FROM sqlite_master WHERE type = 'table';";
const QString OldFileSuffix = QStringLiteral(".oldformat");
constexpr int32_t FlagSize = 1;

// Failures that say the file could not be reached now, not that its content is bad.
bool IsAccessFailure(int code)
{
    switch (code & 0xff) {
    case SQLITE_PERM: case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_READONLY:
    case SQLITE_IOERR: case SQLITE_FULL: case SQLITE_CANTOPEN: case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

int64_t CountOf(CppSQLite3DB& db, const char* sql)
{
    CppSQLite3Query query = db.Query(sql);
    if (query.Eof()) return 0;
    const char* value = query.FieldValue(0);
    return value ? QByteArray(value).toLongLong() : 0;
}

// The wide-string record of the path behind `lead` bytes of the blob.
int32_t EncodePath(const QString& path, int32_t lead, tvExtInfo& blob)
{
    QByteArray record;
    int32_t size = 0;
    if (tvStructs::NewWideStringRecord(path, record, size) != 0) return tvNotesFolderOptions::EncodeFailed;
    if (blob.SetSize(lead + size) != 0) return tvNotesFolderOptions::EncodeFailed;
    std::memcpy(blob.ByteAt(lead), record.constData(), size_t(size));
    return tvNotesFolderOptions::Ok;
}

int32_t DecodePath(const tvExtInfo& blob, int32_t lead, QString& path)
{
    if (!blob.Data || blob.Size < lead) return tvNotesFolderOptions::Failed;
    return tvStructs::ReadWideStringRecord(blob.ByteAt(lead), blob.Size - lead, path) < 0
        ? tvNotesFolderOptions::Failed
        : tvNotesFolderOptions::Ok;
}

} // namespace

tvNotesFolderOptions::tvNotesFolderOptions(tvTVRegistry* registry, void* structsHelper, tvTVMisc* misc,
                                           const QString& initialPath, const QString& oldNotesFile,
                                           const QString& oldActionsFile)
    : Registry(registry), StructsHelper(structsHelper), Misc(misc), CreateTableSql(CreateTableStatement),
      Path(initialPath), OldNotesFile(oldNotesFile), OldActionsFile(oldActionsFile)
{
}

tvNotesFolderOptions::~tvNotesFolderOptions()
{
    if (DatabaseOpen) CloseDatabase();
}

QString tvNotesFolderOptions::CommonFolder() const
{
    QString folder;
    if (Misc) {
        if (Misc->QuerySpecialFolderPath(tvTVMisc::CSIDL_COMMON_APPDATA, folder) != 0) return {};
        return folder;
    }
    folder = SystemFolders::Current().CommonDataFolder();
    if (folder.isEmpty()) return {};
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString tvNotesFolderOptions::DatabaseFilePath() const
{
    const QString common = CommonFolder();
    return common.isEmpty() ? QString() : common + DatabaseFolder + DatabaseFileName;
}

QString tvNotesFolderOptions::OldFilePath() const
{
    const QString common = CommonFolder();
    return common.isEmpty() ? QString() : common + OldFileFolder + OldFileName;
}

bool tvNotesFolderOptions::CommonGroup(uint32_t& group) const
{
    const QString common = CommonFolder();
    if (common.isEmpty()) return false;
    const FileSecurity::FileFacts facts = FileSecurity::Inspect(common);
    if (!facts.Exists || facts.IsLink || !facts.IsFolder) return false;
    group = facts.Group;
    return true;
}

QString tvNotesFolderOptions::SharedFolderProblem(const QString& folder) const
{
    uint32_t group = 0;
    if (!CommonGroup(group)) return QStringLiteral("the program's shared folder is missing");
    // A record that anybody could have written says nothing about where the notes belong.
    const QString common = CommonFolder();
    QString problem = FileSecurity::SharedFolderProblem(common, group);
    if (problem.isEmpty()) problem = FileSecurity::SharedFolderProblem(common + DatabaseFolder, group);
    if (!problem.isEmpty()) return QStringLiteral("the program's shared folder is not protected: ") + problem;
    return FileSecurity::SharedFolderProblem(folder, group);
}

int32_t tvNotesFolderOptions::FallBackToOwnPath()
{
    IsCommon = false;
    KeepSharedRow = true;
    const int32_t r = ReadRegistry();
    if (r == Ok) return Ok;
    return r == NothingRecorded ? NothingRecorded : Damaged;
}

int32_t tvNotesFolderOptions::Load()
{
    KeepSharedRow = false;
    RowWasCommon = false;
    const int32_t m = MigrateOldFile();
    if (m != Ok && m != NothingRecorded) return m;

    int32_t r = OpenDatabase();
    // The folder of "settings.db" closed to this user (-3) is as unreachable as the file.
    if (r != Ok && LastFailureWasAccess) r = Failed;
    bool oldFileRecorded = false;
    if (r == Ok) {
        r = ReadDatabase();
        const bool readFailedOnAccess = r == Failed && LastFailureWasAccess;
        // The older file only counts while no row stands: a shared row is never replaced.
        if (m == Ok) oldFileRecorded = r == Ok || (r == NothingRecorded && WriteDatabase() == Ok);
        CloseDatabase();
        LastFailureWasAccess = readFailedOnAccess;
    }
    // Not taken over after all: the older file gets its name back for the next start.
    if (m == Ok && !oldFileRecorded) QFile::rename(OldFilePath() + OldFileSuffix, OldFilePath());
    if (r == Failed && LastFailureWasAccess) {
        // An unreachable "settings.db" records nothing; the shared row stays as it is.
        KeepSharedRow = true;
        r = NothingRecorded;
    } else if (r != Ok && r != NothingRecorded) {
        return r;
    }
    if (r == Ok && IsCommon) {
        RowWasCommon = true;
        return Ok;
    }
    IsCommon = false;
    const int32_t own = ReadRegistry();
    if (own == NothingRecorded) return NothingRecorded;
    return own == Ok ? Ok : Damaged;
}

int32_t tvNotesFolderOptions::Save()
{
    int32_t database = Ok;
    if (IsCommon || !KeepSharedRow) {
        database = OpenDatabase();
        if (database == Ok) {
            database = WriteDatabase();
            CloseDatabase();
        }
    }
    if (IsCommon) {
        if (database != Ok) return database;
        KeepSharedRow = false;
        RowWasCommon = true;
        Settled = true;
        return Ok;
    }
    // The user's own value goes in even when "settings.db" is closed to this user.
    if (WriteRegistry() != Ok) return Damaged;
    // A shared row that could not be cleared would still decide the next start.
    if (database != Ok && RowWasCommon && !KeepSharedRow) return database;
    if (database == Ok) RowWasCommon = false;
    Settled = true;
    return Ok;
}

int32_t tvNotesFolderOptions::OpenDatabase()
{
    if (DatabaseOpen) return AlreadyOpen;
    LastFailureWasAccess = false;
    const QString common = CommonFolder();
    if (common.isEmpty()) {
        LastFailureWasAccess = true;
        return Damaged;
    }
    const QString folder = common + DatabaseFolder;
    if (!QFileInfo(folder).isDir() && !FileSecurity::MakeFolders(folder, FileSecurity::GroupFolderMode)) {
        LastFailureWasAccess = true;
        return Damaged;
    }
    const QString file = folder + DatabaseFileName;
    const bool existed = QFileInfo::exists(file);
    try {
        Database.Open(QFile::encodeName(file).constData());
        // Another program's database is left as it is.
        if (CountOf(Database, OurTableCount) == 0 && CountOf(Database, AnyTableCount) > 0) {
            Database.Close();
            return Failed;
        }
        Database.Execute(CreateTableSql.constData());
    } catch (const CppSQLite3Exception& e) {
        LastFailureWasAccess = IsAccessFailure(e.ErrorCode());
        try { Database.Close(); } catch (const CppSQLite3Exception&) {}
        return Failed;
    }
    // Every member of the group writes the record.
    if (!existed) FileSecurity::SetMode(file, FileSecurity::GroupFileMode);
    DatabaseOpen = true;
    return Ok;
}

int32_t tvNotesFolderOptions::ReadDatabase()
{
    if (!DatabaseOpen) return NotOpen;
    LastFailureWasAccess = false;
    try {
        CppSQLite3Query query = Database.Query(SelectStatement);
        if (query.Eof()) return NothingRecorded;
        const char* text = query.FieldValue(0);
        if (!text) return Failed;
        CppSQLite3Binary binary;
        binary.SetEncoded(text);
        const uint8_t* bytes = binary.GetBinary();
        const int length = binary.GetBinaryLength();
        tvExtInfo blob;
        if (blob.SetSize(length) != 0) return Failed;
        if (length > 0) std::memcpy(blob.ByteAt(0), bytes, size_t(length));
        if (DecodeRecord(blob) != Ok) return Damaged;
        return Ok;
    } catch (const CppSQLite3Exception& e) {
        LastFailureWasAccess = IsAccessFailure(e.ErrorCode());
        return Failed;
    }
}

int32_t tvNotesFolderOptions::WriteDatabase()
{
    if (!DatabaseOpen) return NotOpen;
    LastFailureWasAccess = false;
    tvExtInfo blob;
    if (EncodeRecord(blob) != Ok) return EncodeFailed;
    try {
        CppSQLite3Binary binary;
        binary.SetBinary(blob.ByteAt(0), blob.Size);
        CppSQLite3Buffer statement;
        Database.Execute(statement.Format(WriteStatement, binary.GetEncoded()));
        return Ok;
    } catch (const CppSQLite3Exception& e) {
        LastFailureWasAccess = IsAccessFailure(e.ErrorCode());
        return Failed;
    }
}

int32_t tvNotesFolderOptions::CloseDatabase()
{
    if (!DatabaseOpen) return NotOpen;
    try {
        Database.Close();
    } catch (const CppSQLite3Exception&) {
        return Failed;
    }
    DatabaseOpen = false;
    return Ok;
}

int32_t tvNotesFolderOptions::EncodeRecord(tvExtInfo& blob) const
{
    if (EncodePath(Path, FlagSize, blob) != Ok) return EncodeFailed;
    *blob.ByteAt(0) = IsCommon ? 1 : 0;
    return Ok;
}

int32_t tvNotesFolderOptions::DecodeRecord(const tvExtInfo& blob)
{
    QString path;
    if (blob.Size < FlagSize || DecodePath(blob, FlagSize, path) != Ok) return Failed;
    Path = path;
    IsCommon = *blob.ByteAt(0) != 0;
    return Ok;
}

int32_t tvNotesFolderOptions::EncodeRegistryValue(tvExtInfo& blob) const { return EncodePath(Path, 0, blob); }

int32_t tvNotesFolderOptions::DecodeRegistryValue(const tvExtInfo& blob)
{
    QString path;
    if (DecodePath(blob, 0, path) != Ok) return Failed;
    Path = path;
    return Ok;
}

int32_t tvNotesFolderOptions::MigrateOldFile()
{
    const QString old = OldFilePath();
    if (old.isEmpty()) return NothingRecorded;
    const FileSecurity::FileFacts facts = FileSecurity::Inspect(old);
    if (!facts.Exists) return NothingRecorded;
    const QString renamed = old + OldFileSuffix;
    if (!QFile::rename(old, renamed)) {
        // Nothing readable came of it either way; the start goes on without it.
        QFile::remove(old);
        return NothingRecorded;
    }
    QFile file(renamed);
    if (!file.open(QIODevice::ReadOnly)) return Failed;
    TDeviceStream stream(&file);
    tvExtInfo content;
    return content.ReadFromStream(stream) >= 0 ? Ok : Failed;
}

int32_t tvNotesFolderOptions::WriteRegistry()
{
    if (!Registry) return Failed;
    if (Registry->OpenKey(UserRoot, RegistryKeyPath, true) != tvTVRegistry::Ok) return Failed;
    tvExtInfo blob;
    if (EncodeRegistryValue(blob) != Ok) {
        Registry->CloseKey();
        return EncodeFailed;
    }
    // The wrapper swaps all chunks in one step, so a failed write keeps the old value readable.
    const int32_t written = Registry->WriteBlob(ValueName, blob);
    Registry->CloseKey();
    return written == tvTVRegistry::Ok ? Ok : Failed;
}

int32_t tvNotesFolderOptions::ReadRegistry()
{
    if (!Registry) return RegistryUnreadable;
    if (Registry->OpenKey(UserRoot, RegistryKeyPath, true) != tvTVRegistry::Ok) return RegistryUnreadable;
    tvExtInfo blob;
    const int32_t read = Registry->ReadBlob(ValueName, blob);
    Registry->CloseKey();
    if (read == tvTVRegistry::CallFailed) return NothingRecorded;
    if (read != tvTVRegistry::Ok) return RegistryUnreadable;
    return DecodeRegistryValue(blob) == Ok ? Ok : Failed;
}
