#pragma once
// The program-wide state and settings object: data-folder paths, the two option stores and
// their streams, the default-note template, colour schemes, fonts, hot keys, sounds,
// transparency and animation parameters, web links and the panel skin objects.
#include "ScreenList.h"
#include "TStream.h"
#include "tvStructs.h"
#include "tvTVPicture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class Clock;
class MLanguage;
class PowerService;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;
class TCMSDNHelp;
class tvGMainVars;
class tvNotesFolderOptions;
class tvOneNote;
class tvPanelSkin;
class tvPanelSkinParts;
class tvProgramOptions;
class tvTVMessageDlg;
class tvTVMisc;
class tvTVRegistry;

namespace tvColors {
constexpr int32_t clBlack = 0x000000;
}

// A font with the properties the platform gives a new one.
TFontData tvNewPlatformFont();

// Background, header text and body text colours of a note.
struct tvColorScheme {
    int32_t Back = 0;
    int32_t Header = 0;
    int32_t Text = 0;
};

// A global hot key: virtual key << 16 | MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4. The atom is
// the program's own non-zero id of the key, 0 when none was given.
struct tvHotKey {
    int32_t Combination = 0;
    int32_t Atom = 0;
    QString AtomName;
};

// A helper block handed to the string-record routines and the message box; they keep
// nothing in it.
struct tvHelperBlock {
    std::array<uint8_t, 8> Bytes{};
};

class MVARS {
public:
    static constexpr int32_t ColorSchemeCount = 8;
    static constexpr int32_t SoundCount = 4;
    static constexpr int32_t HotKeyCount = 5;
    static constexpr int32_t LinkCount = 15;
    static constexpr int32_t OptionsPageCount = 6;
    static constexpr int32_t SizeClassCount = 3;
    // Indexes of MVARS::Sounds.
    static constexpr int32_t SoundRemind = 0, SoundLate = 1, SoundDefault = 2, SoundVIP = 3;
    // Indexes of MVARS::DefaultHotKeys.
    static constexpr int32_t HotKeyIndexNewNote = 0, HotKeyIndexEditor = 1, HotKeyIndexOptions = 2,
                             HotKeyIndexQuickNote = 3, HotKeyIndexClipNote = 4;
    // Power-off request bits.
    static constexpr uint32_t EWX_SHUTDOWN = 1, EWX_REBOOT = 2, EWX_FORCE = 4;
    static constexpr int32_t EditorErrorColorDefault = 0xC1C1FF;
    // Values of EditorAlignment.
    static constexpr int32_t AlignLeft = 0, AlignCentre = 1, AlignRight = 2;
    static constexpr uint8_t AlphaMinDefault = 100, AlphaMaxDefault = 255;
    static constexpr int32_t TurnOffSecondsDefault = 30;
    static constexpr int32_t RemindIntervalDefault = 900000;
    static constexpr int32_t NoteMaxTextLenDefault = 36;
    static constexpr int32_t AnimationSpeedDefault = 50;
    static constexpr int32_t HeaderFontSize = 12, TextFontSize = 10, PrintFontSize = 10;
    static constexpr const char* NoteFontName = "Comic Sans MS";
    static constexpr const char* PrintFontName = "Courier New";

    // The clock gives the default note's alarm time; the program's own when not given.
    explicit MVARS(const Clock* clock = nullptr);
    ~MVARS();
    MVARS(const MVARS&) = delete;
    MVARS& operator=(const MVARS&) = delete;

    // ---- state object ----
    void SetDefaults();
    void SetAnimationSpeed(int32_t speed);
    // The web-link region of a locale's language abbreviation, compared exactly.
    static int32_t LinkRegionOf(const QByteArray& languageAbbrev);
    // True when the session manager accepted the request.
    bool ShutdownComputer(bool restart, bool force);
    // Empty when no monitor covers the point and none is primary.
    void MonitorAtPoint(int32_t x, int32_t y, std::optional<MonitorInfo>& monitor) const;
    // The power-off service; not owned. Without one the program's own is used.
    void SetPowerService(PowerService* service) { Power = service; }

    // ---- settings stores ----
    int32_t OpenSettings();
    int32_t CloseSettings();
    int32_t RegisterSettings();
    int32_t SaveSettings();
    // SaveSettings for the named keys only; the other keys of the store stay as they are.
    int32_t SaveSettingKeys(const QStringList& keys);
    int32_t LoadSettings();
    int32_t OpenUiState();
    int32_t CloseUiState();
    int32_t RegisterUiState();

    // ---- editor font and colours ----
    void ApplyEditorFontToMemo(QPlainTextEdit* memo, const TFontData* font);
    void ApplyEditorFontToList(QWidget* listView, const TFontData* font);
    void ApplyEditorFontToEdit(QLineEdit* edit, const TFontData* font);
    int32_t ApplyEditorFontToForm(QObject* component);
    int32_t ApplyEditorFontToAll();
    int32_t ApplyColumnAlignment(QWidget* listView);

    // ---- data folder ----
    // Settles the data folder before anything reads data: 0 paths and stores made (also
    // when QuitRequested was raised on the way), -1 no record or stopped before the paths.
    int32_t InitDataFolder();
    // The data-folder record's Save, or -1 without a record.
    int32_t SaveFolderOptions();
    // "TV Tolvane Notes" in the Documents folder, or in the home folder without one.
    QString StandardDataFolder() const;

    // ---- locale ----
    void DetectLocale();
    void DetectLocaleLanguage(QByteArray& languageAbbrev, QByteArray& defaultFile, QByteArray& countryAbbrev);

    // ---- web links ----
    // 0 when "syslink.dat" was used, -1 when the built-in table was.
    int32_t LoadLinks();
    // True once the desktop accepted the page; an empty link is not opened.
    bool OpenHomePage();
    bool OpenSupportPage();
    bool OpenHelpPage();
    bool OpenSkinsPage();
    static std::array<QString, LinkCount> BuiltInLinks();
    // 0 with all 15 links read from the file, else -1 with `links` as it was.
    static int32_t ReadSysLinkFile(const QString& path, std::array<QString, LinkCount>& links);
    // Only http and https addresses leave the program as links.
    static bool IsWebLink(const QString& link);
    // Where the pages go; not owned. Without one the desktop's launcher is used.
    class Launcher* LinkLauncher = nullptr;

    // ---- note placement ----
    // Edges as the placement counts them: Right = Left + width, Bottom = Top + height.
    struct NoteRect {
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
        bool operator==(const NoteRect&) const = default;
    };
    static constexpr int32_t CornerTopLeft = 1, CornerBottomLeft = 2, CornerTopRight = 3, CornerBottomRight = 4;
    void GetDefaultNoteSize(int32_t sizeClass, int32_t& width, int32_t& height);
    void GetRandomNotePos(int32_t& top, int32_t& left, int32_t width, int32_t height);
    void FindFreeNotePlace(int32_t& top, int32_t& left, int32_t width, int32_t height);
    static int32_t FindNearestObstacles(int32_t corner, int32_t skipIndex, const NoteRect& workArea, int32_t x,
                                        int32_t y, const std::vector<NoteRect>& obstacles, int32_t& vertical,
                                        int32_t& leftBound, int32_t& rightBound);
    // The free-place search on one monitor among the given obstacles.
    static void FindFreePlaceAmong(const MonitorInfo& monitor, const std::vector<NoteRect>& obstacles,
                                   int32_t& top, int32_t& left, int32_t width, int32_t height);
    // The rectangles of the notes on the desktop, in collection order: not in the trash,
    // shown, not hidden at the screen edge.
    static std::vector<NoteRect> VisibleNoteRects(const class TNote& notes);
    // A uniform draw with low <= r < high; tests fix it. Without one the global generator.
    std::function<int32_t(int32_t low, int32_t high)> PlacementRandom;

    // ---- older settings files ----
    // 1 when the program folder held an old skins folder, else 0.
    int32_t MigrateProgramFolderData();
    int32_t ImportOldOptionsFile();
    int32_t ImportOldIniSettings();

    // Members in the order of the program's state table.
    std::unique_ptr<tvOneNote> DefaultNote;
    QString CurLanguage = QStringLiteral("English");
    std::unique_ptr<TMemoryStream> UiStateStream;
    std::unique_ptr<TMemoryStream> SettingsStream;
    int32_t PanelX = 0, PanelY = 0;
    int32_t PanelWidth = 0, PanelHeight = 0;
    bool UseTrash = true;
    bool IsOsVersion6OrLater = false;
    MLanguage* Language = nullptr;
    std::unique_ptr<tvGMainVars> GMainVars;
    std::unique_ptr<TCMSDNHelp> Help;
    bool QuitRequested = false;
    QString ProgramFolder;
    QString HelpFile;
    bool AskBeforeClose = true;
    bool Christmas = false;
    std::unique_ptr<tvHelperBlock> MessageDlgHelper;
    std::unique_ptr<tvTVRegistry> Registry;
    std::unique_ptr<tvTVMisc> Misc;
    std::unique_ptr<tvTVMessageDlg> MessageDlg;
    std::unique_ptr<tvProgramOptions> UiState;
    std::unique_ptr<tvProgramOptions> Settings;
    QString ProductName;
    QString DataFolder;
    QString NotesDbPath, NotesLstPath, SysLinkPath, NotesPalPath, NotesCfgPath, DNoteDatPath;
    QString SkinsFolder;
    QString SettingsCfgPath;
    std::unique_ptr<tvNotesFolderOptions> FolderOptions;
    int32_t EditorAlignment = 0;
    int32_t FontCharset = 1;
    std::array<tvColorScheme, ColorSchemeCount> ColorSchemes{};
    tvColorScheme CustomScheme;
    tvFont HeaderFont, TextFont;
    std::array<int32_t, SizeClassCount> NoteSizeDivisors{5, 4, 3};
    int32_t PanelHideOffset = 10;
    bool UseAnimation = true;
    int32_t AnimationTime = 0;
    int32_t AnimationSteps = 0;
    double AnimationTimeFactor = 0.0;
    int32_t AnimationSpeed = AnimationSpeedDefault;
    tvHotKey HotKeyNewNote, HotKeyEditor, HotKeyOptions, HotKeyQuickNote, HotKeyClipNote;
    std::array<int32_t, HotKeyCount> DefaultHotKeys{};
    QString PrintSign;
    std::unique_ptr<TFontData> PrintFont;
    bool PrintUseSign = true;
    int32_t OptionsLastTab = 0;
    bool StartInTray = false;
    int32_t TickInterval = 1000;
    int32_t RemindInterval = RemindIntervalDefault;
    bool AutoRun = true;
    bool CompactLayout = false;
    std::array<QString, SoundCount> Sounds;
    std::array<QString, SoundCount> DefaultSounds;
    bool WarnOnDel = true;
    bool UseAlpha = true;
    uint8_t AlphaMin = AlphaMinDefault;
    uint8_t AlphaMax = AlphaMaxDefault;
    float AlphaSpeed = 2.0f;
    bool ClassicHideAll = false, ClassicShowAll = false, ClassicScheduled = false;
    QByteArray LangFolder;
    int32_t HoverTicks = 3;
    int32_t AlphaRange = 0;
    float AlphaStep = 0.0f;
    float AlphaStepMin = 1.0f;
    bool NoteRandColor = true;
    bool NoteRandPos = false;
    int32_t NoteMaxTextLen = NoteMaxTextLenDefault;
    bool ClipNoteEditable = false;
    int32_t OpenDialogCount = 0;
    std::unique_ptr<tvHelperBlock> StructsHelper;
    std::unique_ptr<tvPanelSkinParts> PanelSkinParts;
    std::unique_ptr<tvPanelSkin> PanelSkin;
    QString SkinFileName;
    bool RandomSkin = false;
    bool WarnOnSkinDelete = true;
    int32_t MinNoteWidth = 150, MinNoteHeight = 100;
    int32_t MinTrackWidth = 60, MinTrackHeight = 60;
    int32_t LinkRegion = 0;
    std::array<QString, LinkCount> Links;
    std::array<int32_t, OptionsPageCount> OptionsPages{0, 1, 3, 4, 2, 5};
    bool TurnOffMessage = true;
    int32_t TurnOffSeconds = TurnOffSecondsDefault;
    bool TurnOffForce = true;
    std::unique_ptr<TFontData> EditorFont;
    int32_t EditorTextColor = tvColors::clWindowText;
    int32_t EditorBackColor = tvColors::clWindow;
    int32_t EditorErrorColor = EditorErrorColorDefault;
    QByteArray CountryCode;
    QByteArray LanguageAbbrev;
    QByteArray DefaultLanguageFile;

private:
    // AlphaRange and AlphaStep from AlphaMin and AlphaMax.
    void UpdateAlphaStep();

    PowerService* Power = nullptr;
};
