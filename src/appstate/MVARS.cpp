#include "MVARS.h"

#include "CMSDNHelp.h"
#include "Clock.h"
#include "MLanguage.h"
#include "PowerService.h"
#include "SystemFolders.h"
#include "tvGMainVars.h"
#include "tvImageControl.h"
#include "tvMainPanel.h"
#include "tvNotesFolderOptions.h"
#include "tvOneNote.h"
#include "tvPanelSkin.h"
#include "tvPanelSkinParts.h"
#include "tvProgramOptions.h"
#include "tvTVMessageDlg.h"
#include "tvTVMisc.h"
#include "tvTVRegistry.h"

#include <QMutex>
#include <QMutexLocker>
#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr int32_t BackgroundBitmapWidth = 308;
constexpr int32_t BackgroundBitmapHeight = 90;
constexpr int32_t MessageBoxPositionScreenCentre = 0;
constexpr double AlphaStepPerUnit = 0.01;

constexpr std::array<tvColorScheme, MVARS::ColorSchemeCount> BuiltInSchemes{{
    {0xC8FAFA, 0xDE4545, 0x961B1B},
    {0xFFDCB9, 0xCF4510, 0x000000},
    {0xD6FEDB, 0x06AC1C, 0x003707},
    {0xE4E9FC, 0x0B23FB, 0x000080},
    {0xD2EEFF, 0x0080FF, 0x003F7D},
    {0xFFFFFF, 0x000000, 0x646464},
    {0xFCEED8, 0xE28F12, 0x925C0C},
    {0xF4CAD8, 0xF75971, 0x702778},
}};

// In the order of MVARS::DefaultHotKeys.
constexpr std::array<int32_t, MVARS::HotKeyCount> DefaultCombinations{0x790002, 0x7A0004, 0x7A0002, 0x790000, 0x560006};

const std::array<const char*, MVARS::SoundCount> SoundFiles{"Sound/Later.wav", "Sound/Late.wav", "Sound/user.wav",
                                                            "Sound/VIP.wav"};

// Language abbreviations of the German-language link region.
const std::array<const char*, 9> GermanAbbrevs{"DEU", "GER", "GMH", "GOH", "GEM", "DEA", "DEL", "DES", "DEC"};
constexpr int32_t LinkRegionInternational = 0, LinkRegionRussian = 1, LinkRegionGerman = 2;

// Hot-key ids of the program's own, one per name for the life of the process, in the range
// the original platform used for named atoms.
int32_t AtomForName(const QString& name)
{
    static QMutex lock;
    static std::map<QString, int32_t> atoms;
    static int32_t next = 0xC000;
    QMutexLocker locker(&lock);
    if (name.isEmpty() || next > 0xFFFF) return 0;
    auto [it, added] = atoms.try_emplace(name, next);
    if (added) ++next;
    return it->second;
}

// Truncation toward zero that stays defined for every double.
int32_t TruncToInt32(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

} // namespace

TFontData tvNewPlatformFont()
{
    TFontData font;
    font.Color = tvColors::clWindowText;
    return font;
}

MVARS::MVARS(const Clock* clock)
{
    UiStateStream = std::make_unique<TMemoryStream>();
    SettingsStream = std::make_unique<TMemoryStream>();

    EditorFont = std::make_unique<TFontData>(tvNewPlatformFont());
    EditorTextColor = tvColors::clWindowText;
    EditorBackColor = tvColors::clWindow;
    EditorErrorColor = EditorErrorColorDefault;

    DefaultNote = std::make_unique<tvOneNote>();
    const QRect workArea = ScreenList::Current().PrimaryWorkArea();
    DefaultNote->OldNumber = 0;
    DefaultNote->Left = workArea.width() / 4;
    DefaultNote->Top = workArea.height() / 4;
    DefaultNote->Width = 0;
    DefaultNote->Height = 0;
    DefaultNote->RemindLaterTicks = -1;
    DefaultNote->ReservedFlag = 0;
    DefaultNote->PlaySound = 0;
    DefaultNote->VIP = 0;
    DefaultNote->HiddenAtEdge = 0;
    DefaultNote->OnTop = 1;
    const TDateTime now = (clock ? *clock : static_cast<const Clock&>(SystemClock::Instance())).Now();
    DefaultNote->Alarm.AlarmTime.SetDateTime(now);
    DefaultNote->Alarm.SetQuickCode(0);
    tvScheduleBlock block = DefaultNote->Alarm.Block();
    block.SetAddModificationDate(1);
    block.SetAlignmentValid(1);
    block.SetHeaderAlignment(tvScheduleBlockView::AlignCentre);
    block.SetTextAlignment(tvScheduleBlockView::AlignLeft);

    UseTrash = true;
    QuitRequested = false;
    GMainVars = std::make_unique<tvGMainVars>();
    MessageDlgHelper = std::make_unique<tvHelperBlock>();

    ProgramFolder = SystemFolders::Current().ProgramFolder();
    if (!ProgramFolder.endsWith('/')) ProgramFolder += '/';
    HelpFile = ProgramFolder + "help.chm";
    Help = std::make_unique<TCMSDNHelp>();

    AskBeforeClose = true;
    EditorAlignment = AlignLeft;

    StructsHelper = std::make_unique<tvHelperBlock>();
    Registry = std::make_unique<tvTVRegistry>(true);
    Misc = std::make_unique<tvTVMisc>(Registry.get());
    IsOsVersion6OrLater = Misc->IsOsVersion6OrLater();

    // The message box copies the font it is given.
    {
        const TFontData messageFont = tvNewPlatformFont();
        MessageDlg = std::make_unique<tvTVMessageDlg>(MessageDlgHelper.get(), nullptr, nullptr, nullptr, nullptr, 0,
                                                      tvColors::clBtnFace, 0, 0, messageFont);
    }
    MessageDlg->SetPosition(MessageBoxPositionScreenCentre);

    // data folder: the record, with the still empty data folder and per user.
    FolderOptions = std::make_unique<tvNotesFolderOptions>(Registry.get(), StructsHelper.get(), Misc.get(),
                                                           DataFolder, QStringLiteral("notes.lst"),
                                                           QStringLiteral("notes.pal"));

    UiState.reset();
    PrintFont = std::make_unique<TFontData>(tvNewPlatformFont());
    PrintFont->Color = tvColors::clBlack;
    PrintFont->Name = QString::fromLatin1(PrintFontName);
    PrintFont->SetSize(PrintFontSize);

    PanelSkinParts = std::make_unique<tvPanelSkinParts>(Form1);
    if (PanelSkinParts->Background)
        PanelSkinParts->Background->SetBitmapSize(BackgroundBitmapWidth, BackgroundBitmapHeight);

    PanelSkin.reset();
}

MVARS::~MVARS()
{
    // data folder: written back only when settled or changed in this run, so that a stopped
    // start-up never overwrites the record the user declined.
    if (FolderOptions && FolderOptions->Settled) SaveFolderOptions();
    FolderOptions.reset();

    // Both stores write their images into their streams before the streams go.
    CloseUiState();
    UiState.reset();
    CloseSettings();
    Settings.reset();
    UiStateStream.reset();
    SettingsStream.reset();

    MessageDlg.reset();
    MessageDlgHelper.reset();
    Misc.reset();
    Registry.reset();
    StructsHelper.reset();
    PrintFont.reset();
    EditorFont.reset();
    PanelSkinParts.reset();
    PanelSkin.reset();
    Help.reset();
    GMainVars.reset();
    DefaultNote.reset();
}

void MVARS::SetDefaults()
{
    OptionsPages = {0, 1, 3, 4, 2, 5};
    TurnOffMessage = true;
    TurnOffSeconds = TurnOffSecondsDefault;
    TurnOffForce = true;

    DetectLocale();

    LinkRegion = LinkRegionOf(LanguageAbbrev);

    PanelHideOffset = 10;
    UseAnimation = true;
    SetAnimationSpeed(AnimationSpeedDefault);

    OpenDialogCount = 0;
    FontCharset = 1;

    ColorSchemes = BuiltInSchemes;
    CustomScheme = ColorSchemes[0];

    TFontData header = tvNewPlatformFont();
    header.Color = ColorSchemes[0].Header;
    header.Charset = uint8_t(FontCharset);
    header.Name = QString::fromLatin1(NoteFontName);
    header.SetSize(HeaderFontSize);
    HeaderFont.AssignFrom(header);
    TFontData text = header;
    text.Color = ColorSchemes[0].Text;
    text.SetSize(TextFontSize);
    TextFont.AssignFrom(text);

    NoteSizeDivisors = {5, 4, 3};
    TickInterval = 1000;
    RemindInterval = RemindIntervalDefault;

    for (int32_t i = 0; i < SoundCount; ++i) {
        Sounds[i] = ProgramFolder + QString::fromLatin1(SoundFiles[i]);
        DefaultSounds[i] = Sounds[i];
    }

    AutoRun = true;
    StartInTray = false;
    OptionsLastTab = 0;
    WarnOnDel = true;
    UseAlpha = true;
    AlphaMin = AlphaMinDefault;
    AlphaMax = AlphaMaxDefault;
    AlphaSpeed = 2.0f;

    DefaultHotKeys = DefaultCombinations;
    // The order in which the atoms were once added; it decides nothing here but is kept.
    struct HotKeyDefault {
        tvHotKey* Record;
        int32_t Index;
        const char* AtomName;
    };
    const std::array<HotKeyDefault, HotKeyCount> hotKeys{{
        {&HotKeyClipNote, HotKeyIndexClipNote, "TN 3 New clip note HotKey"},
        {&HotKeyNewNote, HotKeyIndexNewNote, "TN 3 New note HotKey"},
        {&HotKeyQuickNote, HotKeyIndexQuickNote, "TN 3 Quick note HotKey"},
        {&HotKeyOptions, HotKeyIndexOptions, "TN 3 Option note HotKey"},
        {&HotKeyEditor, HotKeyIndexEditor, "TN 3 Edit note HotKey"},
    }};
    for (const HotKeyDefault& k : hotKeys) {
        k.Record->Combination = DefaultHotKeys[k.Index];
        k.Record->AtomName = QString::fromLatin1(k.AtomName);
        k.Record->Atom = AtomForName(k.Record->AtomName);
    }

    PrintUseSign = true;
    ClassicHideAll = false;
    ClassicShowAll = false;
    ClassicScheduled = false;

    LangFolder = (ProgramFolder + "Lang/").toUtf8();

    AlphaStepMin = 1.0f;
    HoverTicks = 3;
    UpdateAlphaStep();

    NoteRandColor = true;
    NoteRandPos = false;
    NoteMaxTextLen = NoteMaxTextLenDefault;
    ClipNoteEditable = false;

    LoadLinks();

    DefaultNote->BackColor = ColorSchemes[0].Back;
    DefaultNote->HeaderColor = ColorSchemes[0].Header;
    DefaultNote->TextColor = ColorSchemes[0].Text;
    DefaultNote->HeaderFont.Assign(&HeaderFont);
    DefaultNote->TextFont.Assign(&TextFont);

    SkinFileName.clear();
    RandomSkin = false;
    WarnOnSkinDelete = true;
    MinNoteWidth = 150;
    MinNoteHeight = 100;
    MinTrackWidth = 60;
    MinTrackHeight = 60;

    constexpr qsizetype first = MLanguage::ButtonCaptionsFirst, count = MLanguage::ButtonCaptionsCount;
    if (Language && Language->Captions.size() >= first + count)
        MessageDlg->SetButtonCaptions(Language->Captions.mid(first, count));
}

int32_t MVARS::LinkRegionOf(const QByteArray& languageAbbrev)
{
    if (languageAbbrev == "RUS") return LinkRegionRussian;
    for (const char* abbrev : GermanAbbrevs)
        if (languageAbbrev == abbrev) return LinkRegionGerman;
    return LinkRegionInternational;
}

void MVARS::UpdateAlphaStep()
{
    AlphaRange = int32_t(AlphaMax) - int32_t(AlphaMin);
    AlphaStep = float(AlphaRange * AlphaStepPerUnit);
    if (AlphaStep < AlphaStepMin) AlphaStep = AlphaStepMin;
}

void MVARS::SetAnimationSpeed(int32_t speed)
{
    const double x = double(speed) + 1.0;
    AnimationTime = TruncToInt32(x * 9.0 + 1.0);
    AnimationSteps = TruncToInt32(TruncToInt32(x * 0.2) + 10.0);
    AnimationTimeFactor = x * 0.028 + 0.2;
    AnimationSpeed = speed;
}

bool MVARS::ShutdownComputer(bool restart, bool force)
{
    const uint32_t flags = (restart ? EWX_REBOOT : EWX_SHUTDOWN) | (force ? EWX_FORCE : 0u);
    PowerService& service = Power ? *Power : PowerService::Current();
    return service.Request(flags);
}

void MVARS::MonitorAtPoint(int32_t x, int32_t y, std::optional<MonitorInfo>& monitor) const
{
    monitor.reset();
    const std::vector<MonitorInfo> list = ScreenList::Current().Monitors();
    for (const MonitorInfo& m : list) {
        // Every edge counts as inside, the right and bottom ones included.
        if (m.Bounds.x() <= x && x <= m.Right() && m.Bounds.y() <= y && y <= m.Bottom()) {
            monitor = m;
            return;
        }
    }
    for (const MonitorInfo& m : list) {
        if (m.Primary) {
            monitor = m;
            return;
        }
    }
}
