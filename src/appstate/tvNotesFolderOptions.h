#pragma once
// Where the data folder lies: the shared flag and path in the machine-wide "settings.db",
// and for a per-user choice the user's own path in the registry store.
#include "CppSQLite3.h"
#include "RegistryStore.h"
#include "tvStructs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class tvTVRegistry;
class tvTVMisc;

class tvNotesFolderOptions {
public:
    // Status codes.
    static constexpr int32_t Ok = 0;
    static constexpr int32_t EncodeFailed = -1;
    static constexpr int32_t Failed = -2;
    static constexpr int32_t Damaged = -3;
    static constexpr int32_t NothingRecorded = -4;
    static constexpr int32_t RegistryUnreadable = -5;
    static constexpr int32_t AlreadyOpen = -10;
    static constexpr int32_t NotOpen = -10;

    // The record keeps the two old file names without using them.
    tvNotesFolderOptions(tvTVRegistry* registry, void* structsHelper, tvTVMisc* misc,
                         const QString& initialPath, const QString& oldNotesFile,
                         const QString& oldActionsFile);
    ~tvNotesFolderOptions();
    tvNotesFolderOptions(const tvNotesFolderOptions&) = delete;
    tvNotesFolderOptions& operator=(const tvNotesFolderOptions&) = delete;

    int32_t Load();
    int32_t Save();

    int32_t OpenDatabase();
    int32_t ReadDatabase();
    int32_t WriteDatabase();
    int32_t CloseDatabase();
    int32_t EncodeRecord(tvExtInfo& blob) const;
    int32_t DecodeRecord(const tvExtInfo& blob);
    int32_t MigrateOldFile();
    int32_t EncodeRegistryValue(tvExtInfo& blob) const;
    int32_t DecodeRegistryValue(const tvExtInfo& blob);
    int32_t WriteRegistry();
    int32_t ReadRegistry();

    // The machine-wide folder with a trailing separator, or empty when it cannot be had.
    QString CommonFolder() const;
    QString DatabaseFilePath() const;
    QString OldFilePath() const;
    // Why the recorded shared folder cannot be trusted, or empty when it can: the
    // machine-wide folder, the folder of "settings.db" and the shared data folder must be
    // real folders that only root or members of the machine-wide folder's group can change.
    QString SharedFolderProblem(const QString& folder) const;
    // Per user from now on, with this user's own recorded path; the shared row stays as it
    // is. 0, -4 nothing recorded for this user, or -3.
    int32_t FallBackToOwnPath();

    tvTVRegistry* Registry;
    void* StructsHelper;
    tvTVMisc* Misc;
    RegistryRoot UserRoot = RegistryRoot::CurrentUser;
    QString OldFileFolder = QStringLiteral("Tolvane Soft/Tolvane Notes/");
    QString RegistryKeyPath = QStringLiteral("Software\\Tolvane Soft\\Tolvane Notes");
    QString OldFileName = QStringLiteral("FolderSettings.cfg");
    QString ValueName = QStringLiteral("FolderSettings");
    bool DatabaseOpen = false;
    CppSQLite3DB Database;
    QString DatabaseFolder = QStringLiteral("Tolvane Soft/Tolvane Notes/");
    QString DatabaseFileName = QStringLiteral("settings.db");
    QByteArray CreateTableSql;
    QString Path;
    bool IsCommon = false;
    // Set once the data folder was settled or changed in this run; the record is written
    // at exit only then, so a stopped start-up never overwrites what the user declined.
    bool Settled = false;

private:
    bool CommonGroup(uint32_t& group) const;

    // "settings.db" could not be reached or its folder was refused: it is not rewritten
    // from a per-user choice.
    bool KeepSharedRow = false;
    // The row read or written last holds the shared flag.
    bool RowWasCommon = false;
    // The last database step failed to reach the file (locked, no rights), not on its content.
    bool LastFailureWasAccess = false;
    QString OldNotesFile;
    QString OldActionsFile;
};
