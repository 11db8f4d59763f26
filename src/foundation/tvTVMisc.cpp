#include "tvTVMisc.h"
#include "FolderBrowser.h"
#include "SystemFolders.h"
#include "WaitableTimer.h"
#include "tvTVRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

constexpr QChar Separator = u'/';

// The folder part with its trailing separator, and the file name.
void SplitPath(const QString& path, QString& folder, QString& name)
{
    const qsizetype cut = path.lastIndexOf(Separator) + 1;
    folder = path.left(cut);
    name = path.mid(cut);
}

} // namespace

tvTVMisc::tvTVMisc(tvTVRegistry* registry) : Registry(registry)
{
    if (!Registry) {
        OwnRegistry = std::make_unique<tvTVRegistry>(true);
        Registry = OwnRegistry.get();
    }
}

tvTVMisc::~tvTVMisc() = default;

int32_t tvTVMisc::MakeNumberedFileName(int32_t number, const QString& path, QString& out) const
{
    try {
        QString folder, name;
        SplitPath(path, folder, name);
        out = folder + u'(' + QString::number(number) + QStringLiteral(") ") + name;
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t tvTVMisc::GetSpecialFolderPath(int32_t folderId, QString& out) const
{
    return QuerySpecialFolderPath(folderId, out);
}

int32_t tvTVMisc::QuerySpecialFolderPath(int32_t folderId, QString& out) const
{
    const SystemFolders& folders = SystemFolders::Current();
    QString folder;
    if (folderId == CSIDL_PERSONAL) folder = folders.DocumentsFolder();
    else if (folderId == CSIDL_COMMON_APPDATA) folder = folders.CommonDataFolder();
    // The folder is made when it is missing, as the shell makes it when asked to.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        out.clear();
        return -1;
    }
    out = IncludeTrailingBackslash(folder);
    return 0;
}

int32_t tvTVMisc::MakeUniqueFileName(const QString& path, const QString& targetFolder, QString& out) const
{
    try {
        QString folder, name;
        SplitPath(path, folder, name);
        if (!targetFolder.isEmpty()) folder = targetFolder;
        if (!folder.isEmpty() && !QFileInfo(folder).isDir()) return -2;
        QString candidate = folder + name;
        for (int32_t i = 0; i <= MaxUniqueNumber; ++i) {
            // A dangling link still takes the name.
            const QFileInfo info(candidate);
            if (!info.exists() && !info.isSymLink()) {
                out = candidate;
                return 0;
            }
            candidate = folder + u'(' + QString::number(i + 1) + QStringLiteral(") ") + name;
        }
        return -3;
    } catch (...) {
        return -1;
    }
}

bool tvTVMisc::BrowseForFolderA(const QByteArray& title, const QByteArray& initialFolder, QByteArray& out)
{
    QString chosen;
    if (!BrowseForFolder(QString::fromUtf8(title), QString::fromUtf8(initialFolder), chosen)) return false;
    out = chosen.toUtf8();
    return true;
}

bool tvTVMisc::BrowseForFolder(const QString& title, const QString& initialFolder, QString& out)
{
    if (!Browser) return false;
    QString chosen;
    try {
        if (!Browser->BrowseForFolder(title, initialFolder, chosen) || chosen.isEmpty()) return false;
    } catch (...) {
        return false;
    }
    out = IncludeTrailingBackslash(chosen);
    return true;
}

QByteArray tvTVMisc::IncludeTrailingBackslashA(const QByteArray& text) const
{
    if (text.isEmpty() || text.endsWith('/')) return text;
    return text + '/';
}

QString tvTVMisc::IncludeTrailingBackslash(const QString& text) const
{
    if (text.isEmpty() || text.endsWith(Separator)) return text;
    return text + Separator;
}

void tvTVMisc::Delay(int64_t n)
{
    if (n <= 0) return;
    if (!Timer) {
        if (!OwnTimer) OwnTimer = std::make_unique<LinuxWaitableTimer>();
        Timer = OwnTimer.get();
    }
    if (!Timer->Create()) return;
    constexpr int64_t Limit = std::numeric_limits<int64_t>::max() / 1000;
    // A timer that could not be set would never come due.
    if (Timer->SetRelative(std::min(n, Limit) * 1000)) Timer->Wait();
    Timer->Close();
}

bool tvTVMisc::IsOsVersion6OrLater() const
{
    // Windows 6 brought the desktop compositing that the window code relies on; every
    // desktop here composites or draws the shadow itself.
    return true;
}

QString tvTVMisc::SubString(const QString& text, int32_t start, int32_t count) const
{
    if (count < 1) return QString();
    if (start < 1) start = 1;
    if (start > text.size()) return QString();
    return text.mid(start - 1, count);
}
