#include "tvPanelSkin.h"

#include "FileReplacer.h"
#include "TStream.h"
#include "tvStructs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

// The resource initialiser lives at global scope, as Qt declares it.
static void InitSkinResources() { Q_INIT_RESOURCE(skin); }

namespace {
const QString BuiltInSkinResource = QStringLiteral(":/Skin");
const QString SkinExtension = QStringLiteral(".tvs");
const QString ResourceName = QStringLiteral("Skin");
// Header bytes the sum of ReadHeader counts besides the two texts: signature, kind,
// subkind and version.
constexpr int32_t CountedHeaderBytes = 16;
constexpr int32_t SkippedHeaderBytes = 20;
}

int32_t tvSkinInfo::ReadHeader(TStream& stream)
{
    try {
        int32_t length = 0;
        if (!stream.ReadInt32(length)) return -1;
        int64_t got = stream.Read(Signature.data(), 4);
        Signature[4] = 0;
        for (int32_t* field : {&Kind, &Subkind, &Version})
            if (stream.ReadInt32(*field)) got += 4;
        uint8_t skipped[SkippedHeaderBytes];
        if (stream.Read(skipped, SkippedHeaderBytes) != SkippedHeaderBytes) return -1;
        got += tvStructs::ReadWideStringFromStream(stream, Name);
        got += tvStructs::ReadWideStringFromStream(stream, VersionText);
        const int64_t expected = CountedHeaderBytes + tvStructs::WideStringRecordSize(Name)
                                 + tvStructs::WideStringRecordSize(VersionText);
        return got == expected ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

tvMainSkin::tvMainSkin() : ActiveSkin(std::make_unique<tvTNSkin>()), BuiltInSkin(std::make_unique<tvTNSkin>()) {}

tvMainSkin::~tvMainSkin() = default;

tvPanelSkin::tvPanelSkin(const QString& folder, const QString& currentFile, tvHelperBlock* helper)
    : Replacer(&FileReplacer::Default())
{
    std::copy(tvTNSkin::PanelSignature.begin(), tvTNSkin::PanelSignature.end(), Signature.begin());
    Folder = folder;
    if (!Folder.isEmpty() && !Folder.endsWith(u'/')) Folder += u'/';
    if (!Folder.isEmpty() && !QFileInfo(Folder).isDir()) QDir().mkpath(Folder);
    Extension = SkinExtension;
    StructsHelper = helper;
    ActiveSkin->StructsHelper = helper;
    BuiltInSkin->StructsHelper = helper;

    CurrentFile = ResourceName;
    const QByteArray record = BuiltInRecord();
    if (record.isEmpty()) {
        LastError = -4;
        return;
    }
    TMemoryStream stream(record);
    LastError = ActiveSkin->ReadFromStream(stream);
    if (LastError != 0) return;
    BuiltInSkin->Assign(ActiveSkin.get());

    CurrentFile = InSkinsFolder(currentFile) ? currentFile : QString();
    if (!CurrentFile.isEmpty() && QFileInfo(CurrentFile).isFile()) {
        tvTNSkin fresh;
        fresh.StructsHelper = StructsHelper;
        LastError = ReadSkinFile(CurrentFile, fresh);
        if (LastError == 0) {
            ActiveSkin->Assign(&fresh);
            Selected = true;
        }
    }
    ScanFolder();
    Loaded = true;
}

QByteArray tvPanelSkin::BuiltInRecord()
{
    InitSkinResources();
    QFile file(BuiltInSkinResource);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void tvPanelSkin::InsertBuiltInEntry()
{
    auto entry = std::make_unique<tvSkinInfo>();
    entry->Signature = BuiltInSkin->Signature;
    entry->Kind = BuiltInSkin->Kind;
    entry->Subkind = BuiltInSkin->Subkind;
    entry->Version = BuiltInSkin->Version;
    entry->Name = BuiltInSkin->Name;
    entry->VersionText = BuiltInSkin->VersionText;
    entry->StructsHelper = BuiltInSkin->StructsHelper;
    Entries.insert(Entries.begin(), std::move(entry));
    if (Selected) ++CurrentIndex;
}

bool tvPanelSkin::IsPanelSkin(const std::array<char, 5>& signature, int32_t kind, int32_t subkind,
                              int32_t version) const
{
    return kind == ExpectedKind && subkind == ExpectedSubkind && version >= MinVersion
           && std::strcmp(signature.data(), Signature.data()) == 0;
}

bool tvPanelSkin::InSkinsFolder(const QString& path) const
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash >= 0 && path.left(slash + 1) == Folder;
}

void tvPanelSkin::ScanFolder()
{
    if (Folder.isEmpty()) return;
    QDir dir(Folder);
    // Names are compared without regard to case, so "A.TVS" is a skin file too.
    dir.setNameFilters({QStringLiteral("*") + Extension});
    // Regular files only: reading a pipe or a device named like a skin could block start-up.
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList names = dir.entryList();
    for (const QString& name : names) {
        const QString path = Folder + name;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        TDeviceStream stream(&file);
        auto entry = std::make_unique<tvSkinInfo>();
        entry->StructsHelper = StructsHelper;
        LastError = entry->ReadHeader(stream);
        file.close();
        if (LastError != 0) continue;
        if (!IsPanelSkin(entry->Signature, entry->Kind, entry->Subkind, entry->Version)) continue;
        entry->Path = path;
        Entries.push_back(std::move(entry));
        if (Selected && path == CurrentFile) CurrentIndex = int32_t(Entries.size()) - 1;
    }
}

int32_t tvPanelSkin::ReadSkinFile(const QString& path, tvTNSkin& skin)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return -4;
    TDeviceStream stream(&file);
    return skin.ReadFromStream(stream);
}

int32_t tvPanelSkin::WriteSkinFile(const QString& path, tvTNSkin& skin)
{
    TMemoryStream out;
    const int32_t status = skin.WriteToStream(out);
    if (status != 0) return status;
    const QString sibling = UniqueFileName(path + QStringLiteral(".new"));
    if (!Replacer->WriteNewFile(sibling, out.Bytes())) {
        QFile::remove(sibling);
        return -4;
    }
    if (!Replacer->RenameOver(sibling, path)) {
        QFile::remove(sibling);
        return -4;
    }
    return 0;
}

int32_t tvPanelSkin::SelectSkin(int32_t index)
{
    try {
        if (index == 0) {
            CurrentIndex = 0;
            Selected = false;
            CurrentFile.clear();
            return 0;
        }
        if (index < 0 || index >= int32_t(Entries.size())) return -2;
        if (Selected && index == CurrentIndex) return 0;
        auto fresh = std::make_unique<tvTNSkin>();
        fresh->StructsHelper = StructsHelper;
        const int32_t status = ReadSkinFile(Entries[size_t(index)]->Path, *fresh);
        if (status != 0) return status;
        ActiveSkin = std::move(fresh);
        CurrentIndex = index;
        Selected = true;
        CurrentFile = Entries[size_t(index)]->Path;
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t tvPanelSkin::SelectAndApply(int32_t index, tvPanelSkinParts* parts, int32_t& meanColor)
{
    try {
        const int32_t status = SelectSkin(index);
        if (status != 0) return status;
        return ApplyToPanel(parts, meanColor);
    } catch (...) {
        return -1;
    }
}

int32_t tvPanelSkin::ExportSkin(int32_t index, const QString& destination)
{
    try {
        if (index < 0 || index >= int32_t(Entries.size())) return -2;
        const tvSkinInfo& entry = *Entries[size_t(index)];
        if (Selected && index == CurrentIndex) return WriteSkinFile(destination, *ActiveSkin);
        if (entry.Path.isEmpty()) return WriteSkinFile(destination, *BuiltInSkin);
        tvTNSkin skin;
        skin.StructsHelper = StructsHelper;
        const int32_t status = ReadSkinFile(entry.Path, skin);
        if (status != 0) return status;
        return WriteSkinFile(destination, skin);
    } catch (...) {
        return -1;
    }
}

int32_t tvPanelSkin::ImportSkin(const QString& source, int32_t& index)
{
    try {
        const QString target = UniqueFileName(Folder + QFileInfo(source).fileName());
        tvTNSkin skin;
        skin.StructsHelper = StructsHelper;
        int32_t status = ReadSkinFile(source, skin);
        if (status != 0) return status;
        if (!IsPanelSkin(skin.Signature, skin.Kind, skin.Subkind, skin.Version)) return -5;
        status = WriteSkinFile(target, skin);
        if (status != 0) return status;
        auto entry = std::make_unique<tvSkinInfo>();
        entry->Signature = skin.Signature;
        entry->Kind = skin.Kind;
        entry->Subkind = skin.Subkind;
        entry->Version = skin.Version;
        entry->Name = skin.Name;
        entry->VersionText = skin.VersionText;
        entry->StructsHelper = StructsHelper;
        entry->Path = target;
        Entries.push_back(std::move(entry));
        index = int32_t(Entries.size()) - 1;
        return 0;
    } catch (...) {
        return -1;
    }
}

QString tvPanelSkin::UniqueFileName(const QString& path) const
{
    auto taken = [](const QString& p) {
        const QFileInfo info(p);
        return info.exists() || info.isSymLink();
    };
    if (!taken(path)) return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot >= 0 ? name.left(dot) : name;
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    for (int64_t n = 1;; ++n) {
        const QString candidate = folder + base + QString::number(n) + extension;
        if (!taken(candidate)) return candidate;
    }
}

int32_t tvPanelSkin::Rescan()
{
    try {
        if (Entries.size() > 1) Entries.erase(Entries.begin() + 1, Entries.end());
        Selected = false;
        CurrentIndex = 0;
        if (!InSkinsFolder(CurrentFile)) CurrentFile.clear();
        if (!CurrentFile.isEmpty() && QFileInfo(CurrentFile).isFile()) {
            auto fresh = std::make_unique<tvTNSkin>();
            fresh->StructsHelper = StructsHelper;
            LastError = ReadSkinFile(CurrentFile, *fresh);
            if (LastError == 0) {
                ActiveSkin = std::move(fresh);
                Selected = true;
            }
        }
        ScanFolder();
        Loaded = true;
        return 0;
    } catch (...) {
        return -1;
    }
}
