// The settings files of older versions, imported once at start-up: files left in the
// program folder, the user-interface state file "settings.cfg", the INI settings
// "notes.cfg" and the default note "dnote.dat".
#include "MVARS.h"

#include "MLanguage.h"
#include "ScreenList.h"
#include "TStream.h"
#include "tvIniFile.h"
#include "tvLegacyText.h"
#include "tvMainPanel.h"
#include "tvOneNote.h"
#include "tvPanelSkin.h"
#include "tvProgramOptions.h"
#include "tvTVMisc.h"
#include "tvTVPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

namespace {
constexpr const char* RetiredSuffix = ".oldformat";
constexpr const char* BackupSuffix = ".bak";
constexpr const char* OldSkinsFolder = "Skins/Main";
constexpr const char* OldSkinsParent = "Skins";
constexpr int32_t PanelEdgeGap = 4;
constexpr int32_t ProgramTitleCaption = 0;

// Renames `path` to its retired name, replacing an older retired copy; false when the
// file keeps its name.
bool Retire(const QString& path)
{
    const QString retired = path + RetiredSuffix;
    if (QFileInfo::exists(retired) || QFileInfo(retired).isSymLink()) QFile::remove(retired);
    return QFile::rename(path, retired);
}

bool Exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// Two names of one file or folder, as where the program folder is also the data folder.
bool SameEntry(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Pairs of hexadecimal digits from the start, up to the first pair that is not one.
QByteArray HexBytes(const QString& text)
{
    auto digit = [](QChar c) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') return int(u - '0');
        if (u >= 'a' && u <= 'f') return int(u - 'a' + 10);
        if (u >= 'A' && u <= 'F') return int(u - 'A' + 10);
        return -1;
    };
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int high = digit(text.at(i)), low = digit(text.at(i + 1));
        if (high < 0 || low < 0) break;
        bytes.append(char(high * 16 + low));
    }
    return bytes;
}

// The font keys of one INI section onto `font`: name, size and the four styles, which start
// from none.
void ReadFontGroup(const tvIniFile& ini, const QString& section, const QString& defaultName,
                   int32_t defaultSize, TFontData& font)
{
    font.Name = ini.ReadString(section, QStringLiteral("Name"), defaultName);
    uint8_t style = 0;
    if (ini.ReadBool(section, QStringLiteral("Bold flag"), false)) style |= fsBold;
    if (ini.ReadBool(section, QStringLiteral("Italic flag"), false)) style |= fsItalic;
    if (ini.ReadBool(section, QStringLiteral("Strike flag"), false)) style |= fsStrikeOut;
    if (ini.ReadBool(section, QStringLiteral("Undeline flag"), false)) style |= fsUnderline;
    font.Style = style;
    font.SetSize(ini.ReadInteger(section, QStringLiteral("Size"), defaultSize));
}

// A note font as a new font object has it, then the group's keys.
tvFont ReadNoteFont(const tvIniFile& ini, const QString& section, int32_t defaultSize)
{
    TFontData font;
    font.Color = tvColors::clWindowText;
    font.Charset = 1;
    font.Pitch = 0;
    ReadFontGroup(ini, section, QStringLiteral("Comic Sans MS"), defaultSize, font);
    return tvFont(font);
}

float ReadLocaleFloat(const tvIniFile& ini, const QString& section, const QString& key, float defaultValue)
{
    if (!ini.ValueExists(section, key)) return defaultValue;
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const float value = locale.toFloat(ini.ReadString(section, key, QString()), &ok);
    return ok ? value : defaultValue;
}
} // namespace

// ---------------------------------------------------------------- the program folder

int32_t MVARS::MigrateProgramFolderData()
{
    // A program folder that is not the user's to change (an installed program) holds
    // nothing that was left there by an older version.
    if (ProgramFolder.isEmpty() || !QFileInfo(ProgramFolder).isWritable()) return 0;
    int32_t result = 0;
    const QString oldSkins = ProgramFolder + OldSkinsFolder;
    // A linked skins folder is someone else's folder: nothing is taken out of it. Nor is the
    // skins folder itself a leftover: each of its files would find itself as the newer copy
    // and be deleted.
    if (QFileInfo(oldSkins).isDir() && !QFileInfo(oldSkins).isSymLink() && !SameEntry(oldSkins, SkinsFolder)) {
        QDir().mkpath(SkinsFolder);
        // Regular files only: a link or a folder found there is left alone.
        const QFileInfoList entries =
            QDir(oldSkins).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries) {
            if (!entry.isFile() || entry.isSymLink()) continue;
            const QString target = QDir(SkinsFolder).filePath(entry.fileName());
            if (Exists(target)) QFile::remove(entry.filePath());
            else QFile::rename(entry.filePath(), target);
        }
        if (PanelSkin) {
            PanelSkin->Folder = Misc ? Misc->IncludeTrailingBackslash(SkinsFolder) : SkinsFolder;
            PanelSkin->Rescan();
        }
        QDir().rmdir(oldSkins);
        QDir().rmdir(ProgramFolder + OldSkinsParent);
        result = 1;
    }

    // There the files are already in place, and a ".bak" copy is what the notes import restores.
    if (SameEntry(ProgramFolder, DataFolder)) return result;
    const std::pair<const char*, const QString*> files[] = {
        {"notes.lst", &NotesLstPath},
        {"notes.pal", &NotesPalPath},
        {"notes.cfg", &NotesCfgPath},
        {"dnote.dat", &DNoteDatPath},
    };
    for (const auto& [name, target] : files) {
        const QString source = ProgramFolder + name;
        if (Exists(source) && !target->isEmpty()) {
            QString destination = *target;
            if (Exists(destination)) {
                if (!Misc || Misc->MakeUniqueFileName(source, DataFolder, destination) != 0) destination.clear();
            }
            if (!destination.isEmpty()) QFile::rename(source, destination);
        }
        if (target == &NotesLstPath || target == &NotesPalPath) QFile::remove(ProgramFolder + name + BackupSuffix);
    }
    return result;
}

// ---------------------------------------------------------------- "settings.cfg"

int32_t MVARS::ImportOldOptionsFile()
{
    if (SettingsCfgPath.isEmpty() || !QFileInfo(SettingsCfgPath).isFile() || !UiStateStream) return 0;
    // The file is read from a copy, so that nothing is ever written to it, and retired only
    // once its content is taken: a file that cannot be read stays for a later version.
    QFile file(SettingsCfgPath);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    TMemoryStream copy(file.readAll());
    file.close();
    auto old = std::make_unique<tvProgramOptions>(Misc.get(), &copy);
    if (old->LoadFromStream() != 0) return 0;
    if (!Retire(SettingsCfgPath)) return 0;
    if (old->AttachStream(UiStateStream.get()) == 0) old->Save();
    old->Close();
    old.reset();
    // The store was opened before the import: it reads the imported image again, and keys
    // that the older file lacks get their defaults.
    if (UiState && UiState->IsLoaded() && UiState->LoadFromStream() == 0) RegisterUiState();
    else if (UiState) OpenUiState();
    return 0;
}

// ---------------------------------------------------------------- "notes.cfg", "dnote.dat"

int32_t MVARS::ImportOldIniSettings()
{
    if (NotesCfgPath.isEmpty() || !QFileInfo(NotesCfgPath).isFile()) return 0;
    // A file that cannot be retired is not imported: read again at every start it would
    // undo every change made to the settings since.
    if (!Retire(NotesCfgPath)) return 0;
    const tvIniFile ini(NotesCfgPath + RetiredSuffix);

    const QString others = QStringLiteral("Others"), editor = QStringLiteral("Editor Font");
    const QString skins = QStringLiteral("Skins"), general = QStringLiteral("General");
    const QString alpha = QStringLiteral("Alpha"), hotkeys = QStringLiteral("HOTKEYS");
    const QString animation = QStringLiteral("Animation"), printer = QStringLiteral("Printer");
    const QString notes = QStringLiteral("Notes"), sounds = QStringLiteral("Sound shemes");

    UseTrash = ini.ReadBool(others, QStringLiteral("UseTrash"), true);
    AskBeforeClose = ini.ReadBool(others, QStringLiteral("AskBeforeClose"), true);
    Christmas = ini.ReadBool(others, QStringLiteral("Christmas"), true);
    EditorAlignment = ini.ReadInteger(editor, QStringLiteral("Alignment"), 0);
    TurnOffForce = ini.ReadBool(others, QStringLiteral("Turn Off Force"), true);
    TurnOffMessage = ini.ReadBool(others, QStringLiteral("Turn Off Message"), true);
    TurnOffSeconds = ini.ReadInteger(others, QStringLiteral("Turn Off seconds"), 30);
    if (EditorFont) ReadFontGroup(ini, editor, QStringLiteral("MS Sans Serif"), 8, *EditorFont);
    EditorTextColor = ini.ReadInteger(editor, QStringLiteral("Color"), tvColors::clWindowText);
    EditorBackColor = ini.ReadInteger(editor, QStringLiteral("BG"), tvColors::clWindow);
    EditorErrorColor = ini.ReadInteger(editor, QStringLiteral("EBG"), EditorErrorColorDefault);
    SkinFileName = ini.ReadString(skins, QStringLiteral("FileName"), QString());
    RandomSkin = ini.ReadBool(skins, QStringLiteral("Random Color"), RandomSkin);
    // A folder of the older Windows program ("C:\...") names no folder here: taken as it
    // stands it would be made inside whatever folder the program was started from.
    const QString skinsDir = ini.ReadString(skins, QStringLiteral("Dir"), SkinsFolder);
    if (QDir::isAbsolutePath(skinsDir)) SkinsFolder = skinsDir;
    if (!SkinsFolder.isEmpty() && !QFileInfo(SkinsFolder).isDir()) QDir().mkpath(SkinsFolder);
    WarnOnSkinDelete = ini.ReadBool(skins, QStringLiteral("Warning"), true);
    HeaderFont = ReadNoteFont(ini, QStringLiteral("Header Font"), 12);
    TextFont = ReadNoteFont(ini, QStringLiteral("Text Font"), 10);
    RemindInterval = ini.ReadInteger(general, QStringLiteral("Remind Interval"), 900000);
    AutoRun = ini.ReadBool(general, QStringLiteral("Use AutoRun"), true);
    StartInTray = ini.ReadBool(general, QStringLiteral("Tray on startup"), false);
    WarnOnDel = ini.ReadBool(general, QStringLiteral("Warning"), true);
    const char* soundKeys[SoundCount] = {"Remind messages", "Late messages", "Default", "VIP"};
    for (int32_t i = 0; i < SoundCount; ++i)
        Sounds[size_t(i)] = ini.ReadString(sounds, QString::fromLatin1(soundKeys[i]), DefaultSounds[size_t(i)]);

    // The imported place goes into the panel's own settings, which place it later in the
    // start-up, pulled back inside the work area.
    const QRect work = ScreenList::Current().PrimaryWorkArea();
    const int32_t maxX = work.width() - PanelWidth - PanelEdgeGap;
    const int32_t maxY = work.height() - PanelHeight - PanelEdgeGap;
    int32_t x = ini.ReadInteger(others, QStringLiteral("Panel X"), maxX);
    int32_t y = ini.ReadInteger(others, QStringLiteral("Panel Y"), maxY);
    if (int64_t(x) + PanelWidth > work.width()) x = maxX;
    if (int64_t(y) + PanelHeight > work.height()) y = maxY;
    PanelX = x;
    PanelY = y;
    if (QWidget* panel = Form1 ? Form1->PanelWidget() : nullptr) panel->move(x, y);

    OptionsLastTab = ini.ReadInteger(others, QStringLiteral("Options Tab"), 0);
    CustomScheme.Header = ini.ReadInteger(others, QStringLiteral("CustomColor Head"), ColorSchemes[0].Header);
    CustomScheme.Text = ini.ReadInteger(others, QStringLiteral("CustomColor Text"), ColorSchemes[0].Text);
    CustomScheme.Back = ini.ReadInteger(others, QStringLiteral("CustomColor Backgr"), ColorSchemes[0].Back);
    AlphaMin = uint8_t(ini.ReadInteger(alpha, QStringLiteral("MinAValue"), 100) & 0xFF);
    AlphaMax = uint8_t(ini.ReadInteger(alpha, QStringLiteral("MaxAValue"), 255) & 0xFF);
    UseAlpha = ini.ReadBool(alpha, QStringLiteral("UseAlpha"), true);
    AlphaSpeed = ReadLocaleFloat(ini, alpha, QStringLiteral("Speed"), 2.0f);
    ClassicShowAll = ini.ReadBool(others, QStringLiteral("Classic Show All"), false);
    ClassicScheduled = ini.ReadBool(others, QStringLiteral("Classic Scheduled"), false);
    ClassicHideAll = ini.ReadBool(others, QStringLiteral("Classic Hide All"), false);
    HotKeyQuickNote.Combination =
        ini.ReadInteger(hotkeys, QStringLiteral("Quick note"), DefaultHotKeys[HotKeyIndexQuickNote]);
    HotKeyNewNote.Combination = ini.ReadInteger(hotkeys, QStringLiteral("New note"), DefaultHotKeys[HotKeyIndexNewNote]);
    HotKeyEditor.Combination = ini.ReadInteger(hotkeys, QStringLiteral("Editor"), DefaultHotKeys[HotKeyIndexEditor]);
    HotKeyOptions.Combination = ini.ReadInteger(hotkeys, QStringLiteral("Options"), DefaultHotKeys[HotKeyIndexOptions]);
    HotKeyClipNote.Combination =
        ini.ReadInteger(hotkeys, QStringLiteral("Clipboard note"), DefaultHotKeys[HotKeyIndexClipNote]);
    UseAnimation = ini.ReadBool(animation, QStringLiteral("Use Animation"), true);
    SetAnimationSpeed(ini.ReadInteger(animation, QStringLiteral("Speed"), 50));
    NoteMaxTextLen = ini.ReadInteger(others, QStringLiteral("MaxTextLen"), 36);
    ClipNoteEditable = ini.ReadBool(others, QStringLiteral("Editable Clipboard"), false);
    // The [Editor] window keys of the older notes list have nothing to go to.
    if (PrintFont) {
        ReadFontGroup(ini, printer, QStringLiteral("Courier New"), 10, *PrintFont);
        PrintFont->Charset = uint8_t(ini.ReadInteger(printer, QStringLiteral("Charset"), 1));
        PrintFont->Color = ini.ReadInteger(printer, QStringLiteral("Color"), tvColors::clBlack);
    }
    PrintUseSign = ini.ReadBool(printer, QStringLiteral("Use Signature"), true);
    const QByteArray sign = HexBytes(ini.ReadString(printer, QStringLiteral("Sign"), QString()));
    if (!sign.isEmpty()) PrintSign = LegacyText::FromAnsi(sign);
    else if (Language && Language->Captions.size() > ProgramTitleCaption) PrintSign = Language->Captions[ProgramTitleCaption];
    else PrintSign = QString::fromLatin1(MLanguage::ProgramName);
    NoteRandColor = ini.ReadBool(notes, QStringLiteral("Random Color"), true);
    NoteRandPos = ini.ReadBool(notes, QStringLiteral("Random Position"), false);
    CurLanguage = ini.ReadString(general, QStringLiteral("Language"), QStringLiteral("English"));

    if (!DNoteDatPath.isEmpty() && QFileInfo(DNoteDatPath).isFile() && Retire(DNoteDatPath)) {
        QFile file(DNoteDatPath + RetiredSuffix);
        if (DefaultNote && file.open(QIODevice::ReadOnly)) {
            TDeviceStream stream(&file);
            tvOneNote note;
            if (note.ReadFromStream(stream) > 0) DefaultNote->Assign(&note);
        }
    }
    if (DefaultNote) {
        DefaultNote->HeaderFont.Assign(&HeaderFont);
        DefaultNote->TextFont.Assign(&TextFont);
    }
    SaveSettings();
    return 0;
}
