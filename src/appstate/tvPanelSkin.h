#pragma once
// The catalogue of panel skins (the built-in one and the skin files of the skins folder),
// and the cutting of the active skin's atlas onto the main panel.
#include "tvTNSkin.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FileReplacer;
class MVARS;
class TStream;
class tvPanelSkinParts;
struct tvHelperBlock;

// One catalogue entry: a skin file's header without its picture.
class tvSkinInfo {
public:
    // 0 when the header read completely, else -1. Reads from the stream's position.
    int32_t ReadHeader(TStream& stream);

    std::array<char, 5> Signature{};
    int32_t Kind = 0;
    int32_t Subkind = 0;
    int32_t Version = 0;
    QString Name;
    QString VersionText;
    QString Path; // empty for the built-in skin
    tvHelperBlock* StructsHelper = nullptr;
};

class tvMainSkin {
public:
    tvMainSkin();
    ~tvMainSkin();
    tvMainSkin(const tvMainSkin&) = delete;
    tvMainSkin& operator=(const tvMainSkin&) = delete;

    QString Folder;    // with a trailing "/"
    QString Extension; // ".tvs"
    bool Loaded = false;
    std::vector<std::unique_ptr<tvSkinInfo>> Entries;
    QString CurrentFile;
    bool Selected = false;
    std::unique_ptr<tvTNSkin> ActiveSkin;
    int32_t ExpectedKind = 1;
    int32_t MinVersion = 1;
    int32_t ExpectedSubkind = 1;
    int32_t LastError = 0;
    int32_t CurrentIndex = -1;
    std::array<char, 5> Signature{};
    std::unique_ptr<tvTNSkin> BuiltInSkin;
    tvHelperBlock* StructsHelper = nullptr;
};

class tvPanelSkin : public tvMainSkin {
public:
    static constexpr int32_t DefaultAtlasWidth = 308;
    static constexpr int32_t DefaultAtlasHeight = 90;

    // Reads the built-in skin, the remembered file and the folder's headers; Loaded tells
    // whether the built-in skin could be read.
    tvPanelSkin(const QString& folder, const QString& currentFile, tvHelperBlock* helper);

    // The main panel's completion: the built-in entry at index 0, the index of a selected
    // file skin moved up by one.
    void InsertBuiltInEntry();

    // 0; -2 index out of range; -4 file cannot be opened; the reader's status.
    int32_t SelectSkin(int32_t index);
    // 0; -2 no active skin or a wrong kind; -1 a failure while cutting. `meanColor` is the
    // TColor mean of the background.
    int32_t ApplyToPanel(tvPanelSkinParts* parts, int32_t& meanColor);
    int32_t SelectAndApply(int32_t index, tvPanelSkinParts* parts, int32_t& meanColor);
    // 0; -2 index out of range; -4 a file cannot be opened or created; a reader's or writer's
    // status. The destination is written anew and renamed into place.
    int32_t ExportSkin(int32_t index, const QString& destination);
    // 0; -5 not a panel skin; -4 a file cannot be opened or created; a reader's or writer's
    // status; -1 another failure. `index` is the new entry's.
    int32_t ImportSkin(const QString& source, int32_t& index);
    // The path itself when free, else folder + base + n + extension for the first free n.
    QString UniqueFileName(const QString& path) const;
    // 0, or -1.
    int32_t Rescan();

    // The built-in skin record compiled into the program; empty when it is missing.
    static QByteArray BuiltInRecord();

    // Whether a header or skin is a panel skin the catalogue lists.
    bool IsPanelSkin(const std::array<char, 5>& signature, int32_t kind, int32_t subkind, int32_t version) const;

    MVARS* Vars = nullptr;
    int32_t AtlasWidth = DefaultAtlasWidth;
    int32_t AtlasHeight = DefaultAtlasHeight;
    // Exports and imports go through it; tests hand in one that fails.
    FileReplacer* Replacer;

private:
    void ScanFolder();
    // 0, -4 when the file cannot be opened, else the reader's status.
    int32_t ReadSkinFile(const QString& path, tvTNSkin& skin);
    bool InSkinsFolder(const QString& path) const;
    // 0, -4 when the file cannot be created, else the writer's status; an old file at the
    // path stays whole on failure.
    int32_t WriteSkinFile(const QString& path, tvTNSkin& skin);
};
