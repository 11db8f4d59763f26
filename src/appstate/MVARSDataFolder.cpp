#include "MLanguage.h"
#include "MVARS.h"
#include "tvMainPanel.h"
#include "tvNotesFolderOptions.h"
#include "tvProgramOptions.h"
#include "tvTVMessageDlg.h"
#include "tvTVMisc.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* ProductNameText = "Tolvane Notes";
constexpr const char* StandardFolderPrefix = "TV ";
constexpr const char* SkinsSubfolder = "Skins/Main/";
constexpr int32_t WarningIcon = 3;
const QString LineBreak = QStringLiteral("\r\n");

QString DamagedRecordText()
{
    return QStringLiteral("Attention! Information about notes' folder damaged.") + LineBreak +
           QStringLiteral("Click \"OK\" for using standard path or \"Cancel\" for exit");
}

QString NoAccessText(const QString& folder)
{
    return QStringLiteral("Attention! Application has no access for folder creation.") + LineBreak +
           QStringLiteral("You should give rights for application for writing to the folder ") + folder;
}

QString SharedRefusedText(const QString& folder, const QString& problem)
{
    return QStringLiteral("The notes folder shared by all users \"%1\" is not used: %2.").arg(folder, problem) +
           LineBreak + QStringLiteral("The notes of this user are kept in this user's own folder.");
}

// A folder the program can keep its files in: there, or made now, and writable. An empty
// or relative recorded path would land wherever the program was started from.
bool UsableFolder(const QString& folder)
{
    if (folder.isEmpty() || QDir::isRelativePath(folder) || !QDir().mkpath(folder)) return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

QString MVARS::StandardDataFolder() const
{
    QString base;
    if (!Misc || Misc->GetSpecialFolderPath(tvTVMisc::CSIDL_PERSONAL, base) != 0 || base.isEmpty()) {
        // An installed program folder is not writable here; the home folder stands in.
        base = QDir::homePath() + u'/';
    }
    if (!base.endsWith(u'/')) base += u'/';
    return base + QString::fromLatin1(StandardFolderPrefix) + ProductName + u'/';
}

int32_t MVARS::InitDataFolder()
{
    if (!FolderOptions) return -1;
    ProductName = QString::fromLatin1(ProductNameText);

    const auto warn = [this](const QString& text, int buttons) {
        const QString caption = Language && !Language->Captions.isEmpty() ? Language->Captions.at(0) : ProductName;
        QWidget* owner = Form1 ? Form1->PanelWidget() : nullptr;
        return MessageDlg ? MessageDlg->Show(owner, WarningIcon, caption, text, tvSMButtonSet{buttons},
                                             tvTVMessageDlg::IdOk)
                          : int32_t(tvTVMessageDlg::IdCancel);
    };

    int32_t r = FolderOptions->Load();
    if (r == tvNotesFolderOptions::Ok && FolderOptions->IsCommon) {
        const QString problem = FolderOptions->SharedFolderProblem(FolderOptions->Path);
        if (!problem.isEmpty()) {
            warn(SharedRefusedText(FolderOptions->Path, problem), tvTVMessageDlg::SetOk);
            r = FolderOptions->FallBackToOwnPath();
        }
    }
    if (r != tvNotesFolderOptions::Ok) {
        if (r != tvNotesFolderOptions::NothingRecorded &&
            warn(DamagedRecordText(), tvTVMessageDlg::SetOkCancel) != tvTVMessageDlg::IdOk) {
            QuitRequested = true;
            return -1;
        }
        DataFolder = StandardDataFolder();
        if (!UsableFolder(DataFolder)) {
            warn(NoAccessText(DataFolder), tvTVMessageDlg::SetOkCancel);
            QuitRequested = true;
            return -1;
        }
        FolderOptions->Path = DataFolder;
        FolderOptions->IsCommon = false;
        FolderOptions->Save();
    }

    DataFolder = FolderOptions->Path;
    if (!DataFolder.isEmpty() && !DataFolder.endsWith(u'/')) DataFolder += u'/';
    NotesLstPath = DataFolder + "notes.lst";
    NotesDbPath = DataFolder + "notes.db";
    NotesPalPath = DataFolder + "notes.pal";
    NotesCfgPath = DataFolder + "notes.cfg";
    DNoteDatPath = DataFolder + "dnote.dat";
    SysLinkPath = (ProgramFolder.endsWith(u'/') || ProgramFolder.isEmpty() ? ProgramFolder : ProgramFolder + u'/') +
                  "syslink.dat";
    SkinsFolder = DataFolder + SkinsSubfolder;

    if (!UsableFolder(DataFolder)) {
        warn(NoAccessText(DataFolder), tvTVMessageDlg::SetOkCancel);
        QuitRequested = true;
    }
    if (!UsableFolder(SkinsFolder)) {
        warn(NoAccessText(SkinsFolder), tvTVMessageDlg::SetOkCancel);
        QuitRequested = true;
    }

    SettingsCfgPath = DataFolder + "settings.cfg";
    UiState = std::make_unique<tvProgramOptions>(Misc.get(), UiStateStream.get());
    Settings = std::make_unique<tvProgramOptions>(Misc.get(), SettingsStream.get());
    // Only a settled folder is written back at exit.
    if (!QuitRequested) FolderOptions->Settled = true;
    return 0;
}

int32_t MVARS::SaveFolderOptions()
{
    if (!FolderOptions) return -1;
    return FolderOptions->Save();
}
