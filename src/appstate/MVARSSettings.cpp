// The settings store and the user-interface state store of MVARS: every key with its type,
// group text and default, and the register, save and load walks over them.
#include "MVARS.h"

#include "MLanguage.h"
#include "tvOneNote.h"
#include "tvProgramOptions.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace {

// The not-loaded answer of the option store, given when a store object does not exist.
constexpr int32_t StoreNotLoaded = -4;
// The option store's answer to an access with another type than the stored one.
constexpr int32_t StoreWrongType = -5;

constexpr int32_t PanelMargin = 4;
// Font records whose size or resolution lies outside these limits are damage, not a choice.
constexpr int32_t MaxFontPoints = 500;
constexpr int32_t MaxPixelsPerInch = 10000;
constexpr int32_t OptionsPageLast = 3; // the Skin Browser page; About is never remembered
constexpr int32_t AnimationSpeedMax = 100;

enum class Kind { Bool, Int32, UInt32, UInt8, Color, Font, FontRec, WString, Blob };
using Value = std::variant<bool, int32_t, uint32_t, uint8_t, QString, TFontData, tvFont, tvExtInfo>;

struct SettingRow {
    const char* Key;
    Kind Type;
    const char* Group; // UTF-8
    // Sets the key's fixed default before registering; null where the key takes the
    // member's current value.
    void (*Reset)(MVARS&);
    Value (*Get)(const MVARS&);
    // A loaded value into the member; false when the value is unusable and the member keeps
    // what it has.
    bool (*Put)(MVARS&, const Value&);
    // After every register, save and load of the key.
    void (*After)(MVARS&);
};

int32_t Trunc(float value)
{
    if (std::isnan(value)) return 0;
    if (value >= float(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= float(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

bool SaneFont(const TFontData& font)
{
    const int32_t size = font.GetSize();
    return font.PixelsPerInch > 0 && font.PixelsPerInch <= MaxPixelsPerInch && size >= 1 && size <= MaxFontPoints;
}

// Only a full path: a damaged relative one would make folders wherever the program runs.
void MakeSkinsFolder(MVARS& v)
{
    if (QDir::isAbsolutePath(v.SkinsFolder) && !QDir(v.SkinsFolder).exists()) QDir().mkpath(v.SkinsFolder);
}

void DeriveAnimation(MVARS& v) { v.SetAnimationSpeed(v.AnimationSpeed); }

void ResetNoteFont(tvFont& target, int32_t size)
{
    TFontData font = tvNewPlatformFont();
    font.Name = QString::fromLatin1(MVARS::NoteFontName);
    font.Style = 0;
    font.SetSize(size);
    target.AssignFrom(font);
}

Value NoteBlob(const MVARS& v)
{
    tvExtInfo blob;
    v.DefaultNote->SaveToBlob(blob);
    return blob;
}

// A stored template is read into a scratch note: a record that the reader rejects leaves
// the template whole.
bool PutNote(MVARS& v, const Value& value)
{
    tvOneNote scratch;
    if (scratch.LoadFromBlob(std::get<tvExtInfo>(value)) != 0) return false;
    // A negative size would be taken as a size class that does not exist.
    if (scratch.Width < 0 || scratch.Height < 0) scratch.Width = scratch.Height = 0;
    if (!SaneFont(scratch.HeaderFont.Font)) scratch.HeaderFont.Assign(&v.HeaderFont);
    if (!SaneFont(scratch.TextFont.Font)) scratch.TextFont.Assign(&v.TextFont);
    v.DefaultNote->Assign(&scratch);
    return true;
}

#define MEMBER_GET(member) [](const MVARS& v) -> Value { return v.member; }
#define MEMBER_PUT(type, member) [](MVARS& v, const Value& x) { v.member = std::get<type>(x); return true; }

const SettingRow SettingRows[] = {
    {"UseTrash", Kind::Bool, "Включение корзины", [](MVARS& v) { v.UseTrash = true; }, MEMBER_GET(UseTrash),
     MEMBER_PUT(bool, UseTrash), nullptr},
    {"AskBeforeClose", Kind::Bool, "Запрос перед выключением", [](MVARS& v) { v.AskBeforeClose = true; },
     MEMBER_GET(AskBeforeClose), MEMBER_PUT(bool, AskBeforeClose), nullptr},
    {"Christmas", Kind::Bool, "Рождественская иллюминация", [](MVARS& v) { v.Christmas = false; },
     MEMBER_GET(Christmas), MEMBER_PUT(bool, Christmas), nullptr},
    {"Turn Off Force", Kind::Bool, "Форс. отключение", [](MVARS& v) { v.TurnOffForce = true; },
     MEMBER_GET(TurnOffForce), MEMBER_PUT(bool, TurnOffForce), nullptr},
    {"Turn Off Message", Kind::Bool, "Показ сообще при отключении", [](MVARS& v) { v.TurnOffMessage = true; },
     MEMBER_GET(TurnOffMessage), MEMBER_PUT(bool, TurnOffMessage), nullptr},
    {"Turn Off Seconds", Kind::Int32, "Время показа сообщения",
     [](MVARS& v) { v.TurnOffSeconds = MVARS::TurnOffSecondsDefault; },
     MEMBER_GET(TurnOffSeconds),
     [](MVARS& v, const Value& x) {
         const int32_t seconds = std::get<int32_t>(x);
         if (seconds < 0) return false;
         v.TurnOffSeconds = seconds;
         return true;
     },
     nullptr},
    {"E_Font", Kind::Font, "Шрифт редактора",
     [](MVARS& v) {
         v.EditorFont->Name = QStringLiteral("MS Sans Serif");
         v.EditorFont->SetSize(8);
         v.EditorFont->Style = 0;
         v.EditorFont->Color = tvColors::clWindowText;
     },
     [](const MVARS& v) -> Value { return *v.EditorFont; },
     [](MVARS& v, const Value& x) {
         if (!SaneFont(std::get<TFontData>(x))) return false;
         *v.EditorFont = std::get<TFontData>(x);
         return true;
     },
     nullptr},
    {"E_Alignment", Kind::UInt32, "Выравнивание шрифта редактора", [](MVARS& v) { v.EditorAlignment = MVARS::AlignLeft; },
     [](const MVARS& v) -> Value { return uint32_t(v.EditorAlignment); },
     [](MVARS& v, const Value& x) {
         // Menus and lists of three alignments take the value as an index.
         if (std::get<uint32_t>(x) > uint32_t(MVARS::AlignRight)) return false;
         v.EditorAlignment = int32_t(std::get<uint32_t>(x));
         return true;
     },
     nullptr},
    {"E_FColor", Kind::Color, "Цвет шрифта редактора", [](MVARS& v) { v.EditorTextColor = tvColors::clWindowText; },
     MEMBER_GET(EditorTextColor), MEMBER_PUT(int32_t, EditorTextColor), nullptr},
    {"E_BGColor", Kind::Color, "Задний фон шрифта редактора", [](MVARS& v) { v.EditorBackColor = tvColors::clWindow; },
     MEMBER_GET(EditorBackColor), MEMBER_PUT(int32_t, EditorBackColor), nullptr},
    {"E_EBGColor", Kind::Color, "Задний фон шрифта редактора при ошибке",
     [](MVARS& v) { v.EditorErrorColor = MVARS::EditorErrorColorDefault; }, MEMBER_GET(EditorErrorColor),
     MEMBER_PUT(int32_t, EditorErrorColor), nullptr},
    {"SK_FileName", Kind::WString, "Имя файла скина", nullptr, MEMBER_GET(SkinFileName),
     MEMBER_PUT(QString, SkinFileName), nullptr},
    {"SK_RandColor", Kind::Bool, "Случайный скин", nullptr, MEMBER_GET(RandomSkin), MEMBER_PUT(bool, RandomSkin),
     nullptr},
    {"SK_SkinFolder", Kind::WString, "Папка скинов", nullptr, MEMBER_GET(SkinsFolder),
     MEMBER_PUT(QString, SkinsFolder), MakeSkinsFolder},
    {"SK_SkinWarn", Kind::Bool, "Папка скинов", [](MVARS& v) { v.WarnOnSkinDelete = true; },
     MEMBER_GET(WarnOnSkinDelete), MEMBER_PUT(bool, WarnOnSkinDelete), nullptr},
    {"H_Font", Kind::FontRec, "Шрифт заголовка записки",
     [](MVARS& v) { ResetNoteFont(v.HeaderFont, MVARS::HeaderFontSize); },
     MEMBER_GET(HeaderFont),
     [](MVARS& v, const Value& x) {
         if (!SaneFont(std::get<tvFont>(x).Font)) return false;
         v.HeaderFont.Assign(&std::get<tvFont>(x));
         return true;
     },
     nullptr},
    {"T_Font", Kind::FontRec, "Шрифт текста записки", [](MVARS& v) { ResetNoteFont(v.TextFont, MVARS::TextFontSize); },
     MEMBER_GET(TextFont),
     [](MVARS& v, const Value& x) {
         if (!SaneFont(std::get<tvFont>(x).Font)) return false;
         v.TextFont.Assign(&std::get<tvFont>(x));
         return true;
     },
     nullptr},
    {"Remind Interval", Kind::Int32, "интервал напоминания",
     [](MVARS& v) { v.RemindInterval = MVARS::RemindIntervalDefault; },
     MEMBER_GET(RemindInterval),
     [](MVARS& v, const Value& x) {
         // A timer of no length would fire without pause.
         if (std::get<int32_t>(x) <= 0) return false;
         v.RemindInterval = std::get<int32_t>(x);
         return true;
     },
     nullptr},
    {"AutoRun", Kind::Bool, "изапускать ли программу при запуске ОС", [](MVARS& v) { v.AutoRun = true; },
     MEMBER_GET(AutoRun), MEMBER_PUT(bool, AutoRun), nullptr},
    {"Tray", Kind::Bool, "минимизировать панель в трэй при запуске", [](MVARS& v) { v.StartInTray = false; },
     MEMBER_GET(StartInTray), MEMBER_PUT(bool, StartInTray), nullptr},
    {"WarnOnDel", Kind::Bool, "предупреждение при удалении стикера из БД", [](MVARS& v) { v.WarnOnDel = true; },
     MEMBER_GET(WarnOnDel), MEMBER_PUT(bool, WarnOnDel), nullptr},
    {"S_Remind", Kind::WString, "звук при повтороном напоминании", nullptr, MEMBER_GET(Sounds[0]),
     MEMBER_PUT(QString, Sounds[0]), nullptr},
    {"S_Late", Kind::WString, "звук при опаздывании стикера", nullptr, MEMBER_GET(Sounds[1]),
     MEMBER_PUT(QString, Sounds[1]), nullptr},
    {"S_Default", Kind::WString, "звук при появлении стикера (по умолчанию)", nullptr, MEMBER_GET(Sounds[2]),
     MEMBER_PUT(QString, Sounds[2]), nullptr},
    {"S_VIP", Kind::WString, "VIP", nullptr, MEMBER_GET(Sounds[3]), MEMBER_PUT(QString, Sounds[3]), nullptr},
    {"P_X", Kind::Int32, "координаты окна панели",
     [](MVARS& v) { v.PanelX = ScreenList::Current().PrimaryWorkArea().width() - v.PanelWidth - PanelMargin; },
     MEMBER_GET(PanelX), MEMBER_PUT(int32_t, PanelX), nullptr},
    {"P_Y", Kind::Int32, "координаты окна панели",
     [](MVARS& v) { v.PanelY = ScreenList::Current().PrimaryWorkArea().height() - v.PanelHeight - PanelMargin; },
     MEMBER_GET(PanelY), MEMBER_PUT(int32_t, PanelY), nullptr},
    {"O_LastTab", Kind::Int32, "номер последней открытой вкладки в опциях", [](MVARS& v) { v.OptionsLastTab = 0; },
     MEMBER_GET(OptionsLastTab),
     [](MVARS& v, const Value& x) {
         const int32_t tab = std::get<int32_t>(x);
         if (tab < 0 || tab > OptionsPageLast) return false;
         v.OptionsLastTab = tab;
         return true;
     },
     nullptr},
    {"U_Sticker_CHead", Kind::Color,
     "номер последней открытой вкладки в опцияхпоследняя цветовая схема, использованная юзером", nullptr,
     MEMBER_GET(CustomScheme.Header), MEMBER_PUT(int32_t, CustomScheme.Header), nullptr},
    {"U_Sticker_CText", Kind::Color,
     "номер последней открытой вкладки в опцияхпоследняя цветовая схема, использованная юзером", nullptr,
     MEMBER_GET(CustomScheme.Text), MEMBER_PUT(int32_t, CustomScheme.Text), nullptr},
    {"U_Sticker_CBG", Kind::Color,
     "номер последней открытой вкладки в опцияхпоследняя цветовая схема, использованная юзером", nullptr,
     MEMBER_GET(CustomScheme.Back), MEMBER_PUT(int32_t, CustomScheme.Back), nullptr},
    {"A_Min", Kind::UInt8, "параметры альфа-канала",
     [](MVARS& v) { v.AlphaMin = MVARS::AlphaMinDefault; }, MEMBER_GET(AlphaMin),
     MEMBER_PUT(uint8_t, AlphaMin), nullptr},
    {"A_Max", Kind::UInt8, "параметры альфа-канала",
     [](MVARS& v) { v.AlphaMax = MVARS::AlphaMaxDefault; }, MEMBER_GET(AlphaMax),
     MEMBER_PUT(uint8_t, AlphaMax), nullptr},
    {"A_Use", Kind::Bool, "параметры альфа-канала", [](MVARS& v) { v.UseAlpha = true; }, MEMBER_GET(UseAlpha),
     MEMBER_PUT(bool, UseAlpha), nullptr},
    {"A_Speed", Kind::Int32, "параметры альфа-канала", [](MVARS& v) { v.AlphaSpeed = 2.0f; },
     [](const MVARS& v) -> Value { return Trunc(v.AlphaSpeed); },
     [](MVARS& v, const Value& x) {
         v.AlphaSpeed = float(std::get<int32_t>(x));
         return true;
     },
     nullptr},
    {"Classic_ShowAll", Kind::Bool, "использовать классический вывод всех стикеров",
     [](MVARS& v) { v.ClassicShowAll = false; }, MEMBER_GET(ClassicShowAll), MEMBER_PUT(bool, ClassicShowAll), nullptr},
    {"Classic_Scheduled", Kind::Bool, "использовать классический вывод запланированных стикеров",
     [](MVARS& v) { v.ClassicScheduled = false; }, MEMBER_GET(ClassicScheduled), MEMBER_PUT(bool, ClassicScheduled),
     nullptr},
    {"Classic_HideAll", Kind::Bool, "использовать классическое скрытие всех стикеровв",
     [](MVARS& v) { v.ClassicHideAll = false; }, MEMBER_GET(ClassicHideAll), MEMBER_PUT(bool, ClassicHideAll), nullptr},
#define HOT_KEY_ROW(key, record, index)                                                                               \
    {key, Kind::UInt32, "Hotkey", [](MVARS& v) { v.record.Combination = v.DefaultHotKeys[MVARS::index]; },          \
     [](const MVARS& v) -> Value { return uint32_t(v.record.Combination); },                                         \
     [](MVARS& v, const Value& x) {                                                                                   \
         v.record.Combination = int32_t(std::get<uint32_t>(x));                                                       \
         return true;                                                                                                 \
     },                                                                                                               \
     nullptr}
    HOT_KEY_ROW("HK_QNote", HotKeyQuickNote, HotKeyIndexQuickNote),
    HOT_KEY_ROW("HK_NNote", HotKeyNewNote, HotKeyIndexNewNote),
    HOT_KEY_ROW("HK_Editor", HotKeyEditor, HotKeyIndexEditor),
    HOT_KEY_ROW("HK_Options", HotKeyOptions, HotKeyIndexOptions),
    HOT_KEY_ROW("HK_CNote", HotKeyClipNote, HotKeyIndexClipNote),
#undef HOT_KEY_ROW
    {"UseAnimation", Kind::Bool, "АНИМАЦИЯ", [](MVARS& v) { v.UseAnimation = true; }, MEMBER_GET(UseAnimation),
     MEMBER_PUT(bool, UseAnimation), nullptr},
    {"AnimationSpeed", Kind::Int32, "АНИМАЦИЯ",
     [](MVARS& v) { v.AnimationSpeed = MVARS::AnimationSpeedDefault; }, MEMBER_GET(AnimationSpeed),
     [](MVARS& v, const Value& x) {
         const int32_t speed = std::get<int32_t>(x);
         if (speed < 0 || speed > AnimationSpeedMax) return false;
         v.AnimationSpeed = speed;
         return true;
     },
     DeriveAnimation},
    {"Note_MaxTextLen", Kind::Int32, "Длина первой строки в записке",
     [](MVARS& v) { v.NoteMaxTextLen = MVARS::NoteMaxTextLenDefault; },
     MEMBER_GET(NoteMaxTextLen),
     [](MVARS& v, const Value& x) {
         if (std::get<int32_t>(x) < 0) return false;
         v.NoteMaxTextLen = std::get<int32_t>(x);
         return true;
     },
     nullptr},
    {"Note_Editable", Kind::Bool, "Редактируемая записка из буфера обмена",
     [](MVARS& v) { v.ClipNoteEditable = false; },
     MEMBER_GET(ClipNoteEditable), MEMBER_PUT(bool, ClipNoteEditable), nullptr},
    {"Print_Font", Kind::Font, "Шрифт принтера",
     [](MVARS& v) {
         v.PrintFont->Name = QString::fromLatin1(MVARS::PrintFontName);
         v.PrintFont->Style = 0;
         v.PrintFont->SetSize(MVARS::PrintFontSize);
         v.PrintFont->Charset = 1;
         v.PrintFont->Color = tvColors::clBlack;
     },
     [](const MVARS& v) -> Value { return *v.PrintFont; },
     [](MVARS& v, const Value& x) {
         if (!SaneFont(std::get<TFontData>(x))) return false;
         *v.PrintFont = std::get<TFontData>(x);
         return true;
     },
     nullptr},
    {"Print_UseSign", Kind::Bool, "Использовать подпись принтера", [](MVARS& v) { v.PrintUseSign = true; },
     MEMBER_GET(PrintUseSign), MEMBER_PUT(bool, PrintUseSign), nullptr},
    {"Print_Sign", Kind::WString, "Подпись принтера",
     [](MVARS& v) {
         if (v.Language && !v.Language->Captions.isEmpty()) v.PrintSign = v.Language->Captions.first();
     },
     MEMBER_GET(PrintSign), MEMBER_PUT(QString, PrintSign), nullptr},
    {"Note_RandColor", Kind::Bool, "Случайный цвет записки", [](MVARS& v) { v.NoteRandColor = true; },
     MEMBER_GET(NoteRandColor), MEMBER_PUT(bool, NoteRandColor), nullptr},
    {"Note_RandPos", Kind::Bool, "Случайное положение стикера", [](MVARS& v) { v.NoteRandPos = false; },
     MEMBER_GET(NoteRandPos), MEMBER_PUT(bool, NoteRandPos), nullptr},
    {"CurLanguage", Kind::WString, "Язык программы", [](MVARS& v) { v.CurLanguage = QStringLiteral("English"); },
     MEMBER_GET(CurLanguage), MEMBER_PUT(QString, CurLanguage), nullptr},
    {"Default_Note", Kind::Blob, "Язык программы",
     [](MVARS& v) {
         v.DefaultNote->HeaderFont.Assign(&v.HeaderFont);
         v.DefaultNote->TextFont.Assign(&v.TextFont);
     },
     NoteBlob, PutNote, nullptr},
};
#undef MEMBER_GET
#undef MEMBER_PUT

static_assert(std::size(SettingRows) == 54);

struct UiStateRow {
    const char* Key;
    const char* Group;
    int32_t (*Default)(const QRect& workArea);
};

#define FIXED(n) [](const QRect&) { return int32_t(n); }
const char* const ColumnNo = "заголовок - номер";
const UiStateRow UiStateRows[] = {
    {"PF_Header_Pos", "положение заголовка при печати", FIXED(0)},
    {"PF_Header_Sel", "нужна ли печать заголовка при печати", FIXED(1)},
    {"PF_Text_Pos", "положение текста при печати", FIXED(1)},
    {"PF_Text_Sel", "нужна ли печать текста при печати", FIXED(1)},
    {"PF_Appear_Pos", "положение даты ближ показа при печати", FIXED(2)},
    {"PF_Appear_Sel", "нужна ли печать даты ближ показа при печати", FIXED(1)},
    {"PF_Modif_Pos", "положение даты модификации при печати", FIXED(3)},
    {"PF_Modif_Sel", "нужна ли печать даты модификации при печати", FIXED(1)},
    {"NE_State", "Статус окна - нормально 0, распахнуто 1,  минимизированное 2", FIXED(0)},
    {"NE_ActiveTab", "Активная вкладка", FIXED(0)},
    {"NE_Width", "ширина окна", FIXED(580)},
    {"NE_Height", "Высота окна", FIXED(450)},
    {"NE_Top", "координата у", [](const QRect& area) { return int32_t((area.height() - 450) / 2); }},
    {"NE_Left", "координата х", [](const QRect& area) { return int32_t((area.width() - 580) / 2); }},
    {"NE_Column_No", ColumnNo, FIXED(0)},
    {"NE_Column_Header", "заголовок - строка записки", FIXED(1)},
    {"NE_Column_ASettings", "заголовок - настройки показа", FIXED(2)},
    {"NE_Column_Status", "заголовок - статус записки", FIXED(3)},
    {"NE_Column_ShowTime", "заголовок - запланированное время показа", FIXED(4)},
    {"NE_Column_No_Sz", ColumnNo, FIXED(50)},
    {"NE_Column_Header_Sz", "заголовок - строка записки", FIXED(150)},
    {"NE_Column_ASettings_Sz", "заголовок - настройки показа", FIXED(120)},
    {"NE_Column_Status_Sz", "заголовок - статус записки", FIXED(100)},
    {"NE_Column_ShowTime_Sz", "заголовок - запланированное время показа", FIXED(120)},
    {"NE_Column_No_Vs", ColumnNo, FIXED(1)},
    {"NE_Column_Header_Vs", "заголовок - строка записки", FIXED(1)},
    {"NE_Column_ASettings_Vs", "заголовок - настройки показа", FIXED(1)},
    {"NE_Column_Status_Vs", "заголовок - статус записки", FIXED(1)},
    {"NE_Column_ShowTime_Vs", "заголовок - запланированное время показа", FIXED(1)},
    {"NE_Column_SortDirection", "направление сортировки", FIXED(0)},
    {"NE_Column_SortColumn", "сортируемый столбец", FIXED(0)},
    {"NE_T_Column_No", ColumnNo, FIXED(0)},
    {"NE_T_Column_Header", "заголовок - строка записки", FIXED(1)},
    {"NE_T_Column_No_Sz", ColumnNo, FIXED(50)},
    {"NE_T_Column_Header_Sz", "заголовок - строка записки", FIXED(350)},
    {"NE_T_Column_No_Vs", ColumnNo, FIXED(1)},
    {"NE_T_Column_Header_Vs", "заголовок - строка записки", FIXED(1)},
    {"NE_T_Column_SortDirection", "направление сортировки", FIXED(0)},
    {"NE_T_Column_SortColumn", "сортируемый столбец", FIXED(0)},
};
#undef FIXED

static_assert(std::size(UiStateRows) == 39);

int32_t AddValue(tvProgramOptions& store, Kind kind, const QString& key, const QString& group, const Value& v)
{
    switch (kind) {
    case Kind::Bool: return store.AddBool(key, group, std::get<bool>(v));
    case Kind::Int32: return store.AddInt32(key, group, std::get<int32_t>(v));
    case Kind::UInt32: return store.AddUInt32(key, group, std::get<uint32_t>(v));
    case Kind::UInt8: return store.AddUInt8(key, group, std::get<uint8_t>(v));
    case Kind::Color: return store.AddColor(key, group, std::get<int32_t>(v));
    case Kind::Font: return store.AddFont(key, group, std::get<TFontData>(v));
    case Kind::FontRec: return store.AddFontRec(key, group, std::get<tvFont>(v));
    case Kind::WString: return store.AddWString(key, group, std::get<QString>(v));
    case Kind::Blob: return store.AddExtInfo(key, group, std::get<tvExtInfo>(v));
    }
    return StoreWrongType;
}

int32_t SetValue(tvProgramOptions& store, Kind kind, const QString& key, const QString& group, const Value& v)
{
    switch (kind) {
    case Kind::Bool: return store.SetBool(key, group, std::get<bool>(v));
    case Kind::Int32: return store.SetInt32(key, group, std::get<int32_t>(v));
    case Kind::UInt32: return store.SetUInt32(key, group, std::get<uint32_t>(v));
    case Kind::UInt8: return store.SetUInt8(key, group, std::get<uint8_t>(v));
    case Kind::Color: return store.SetColor(key, group, std::get<int32_t>(v));
    case Kind::Font: return store.SetFont(key, group, std::get<TFontData>(v));
    case Kind::FontRec: return store.SetFontRec(key, group, std::get<tvFont>(v));
    case Kind::WString: return store.SetWString(key, group, std::get<QString>(v));
    case Kind::Blob: return store.SetExtInfo(key, group, std::get<tvExtInfo>(v));
    }
    return StoreWrongType;
}

template <class T, class Getter>
std::optional<Value> Read(const tvProgramOptions& store, const QString& key, Getter get)
{
    T value{};
    if ((store.*get)(key, value) != 0) return std::nullopt;
    return Value(std::move(value));
}

std::optional<Value> GetValue(const tvProgramOptions& store, Kind kind, const QString& key)
{
    using S = tvProgramOptions;
    switch (kind) {
    case Kind::Bool: return Read<bool>(store, key, &S::GetBool);
    case Kind::Int32: return Read<int32_t>(store, key, &S::GetInt32);
    case Kind::UInt32: return Read<uint32_t>(store, key, &S::GetUInt32);
    case Kind::UInt8: return Read<uint8_t>(store, key, &S::GetUInt8);
    case Kind::Color: return Read<int32_t>(store, key, &S::GetColor);
    case Kind::Font: return Read<TFontData>(store, key, &S::GetFont);
    case Kind::FontRec: return Read<tvFont>(store, key, &S::GetFontRec);
    case Kind::WString: return Read<QString>(store, key, &S::GetWString);
    case Kind::Blob: return Read<tvExtInfo>(store, key, &S::GetExtInfo);
    }
    return std::nullopt;
}

// A key stored with another type is put back with the schema's type in its old place, so
// that a changed setting is not lost at every start.
void SetReplacingType(tvProgramOptions& store, Kind kind, const QString& key, const QString& group, const Value& v)
{
    if (SetValue(store, kind, key, group, v) != StoreWrongType) return;
    auto& list = store.OptionList;
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o->GetName() == key; });
    if (at == list.end()) return;
    const std::ptrdiff_t index = at - list.begin();
    std::unique_ptr<tvOneOption> old = std::move(*at);
    list.erase(at);
    if (SetValue(store, kind, key, group, v) != 0 || list.empty() || list.back()->GetName() != key) {
        list.insert(list.begin() + index, std::move(old));
        return;
    }
    std::rotate(list.begin() + index, list.end() - 1, list.end());
}

// An empty or damaged image is replaced by a new empty one; keys are registered once per
// opening.
int32_t OpenStore(tvProgramOptions* store, MVARS& vars, int32_t (MVARS::*registerKeys)())
{
    if (!store) return StoreNotLoaded;
    if (store->IsLoaded()) return 0;
    if (store->LoadFromStream() != 0) {
        const int32_t rc = store->CreateNewInStream();
        if (rc != 0) return rc;
    }
    (vars.*registerKeys)();
    return 0;
}

int32_t CloseStore(tvProgramOptions* store) { return store && store->IsLoaded() ? store->Close() : 0; }

} // namespace

int32_t MVARS::OpenSettings() { return OpenStore(Settings.get(), *this, &MVARS::RegisterSettings); }

int32_t MVARS::CloseSettings() { return CloseStore(Settings.get()); }

int32_t MVARS::RegisterSettings()
{
    if (!Settings) return 0;
    Settings->SuspendAutoSave();
    for (const SettingRow& row : SettingRows) {
        if (row.Reset) row.Reset(*this);
        AddValue(*Settings, row.Type, QString::fromLatin1(row.Key), QString::fromUtf8(row.Group), row.Get(*this));
        if (row.After) row.After(*this);
    }
    UpdateAlphaStep();
    Settings->ResumeAutoSave();
    Settings->Save();
    return 0;
}

int32_t MVARS::SaveSettings()
{
    if (!Settings) return 0;
    Settings->SuspendAutoSave();
    for (const SettingRow& row : SettingRows) {
        SetReplacingType(*Settings, row.Type, QString::fromLatin1(row.Key), QString::fromUtf8(row.Group),
                         row.Get(*this));
        if (row.After) row.After(*this);
    }
    Settings->ResumeAutoSave();
    Settings->Save();
    return 0;
}

int32_t MVARS::SaveSettingKeys(const QStringList& keys)
{
    if (!Settings) return 0;
    Settings->SuspendAutoSave();
    for (const SettingRow& row : SettingRows)
        if (keys.contains(QString::fromLatin1(row.Key), Qt::CaseInsensitive))
            SetReplacingType(*Settings, row.Type, QString::fromLatin1(row.Key), QString::fromUtf8(row.Group),
                             row.Get(*this));
    Settings->ResumeAutoSave();
    Settings->Save();
    return 0;
}

int32_t MVARS::LoadSettings()
{
    if (!Settings) return 0;
    Settings->SuspendAutoSave();
    for (const SettingRow& row : SettingRows) {
        if (const std::optional<Value> value = GetValue(*Settings, row.Type, QString::fromLatin1(row.Key)))
            row.Put(*this, *value);
        if (row.After) row.After(*this);
    }
    // Each limit is valid alone; a lowest opacity above the highest is not.
    if (AlphaMin > AlphaMax) {
        AlphaMin = AlphaMinDefault;
        AlphaMax = AlphaMaxDefault;
    }
    UpdateAlphaStep();
    Settings->ResumeAutoSave();
    return 0;
}

int32_t MVARS::OpenUiState() { return OpenStore(UiState.get(), *this, &MVARS::RegisterUiState); }

int32_t MVARS::CloseUiState() { return CloseStore(UiState.get()); }

int32_t MVARS::RegisterUiState()
{
    if (!UiState) return 0;
    const QRect workArea = ScreenList::Current().PrimaryWorkArea();
    UiState->SuspendAutoSave();
    for (const UiStateRow& row : UiStateRows)
        UiState->AddInt32(QString::fromLatin1(row.Key), QString::fromUtf8(row.Group), row.Default(workArea));
    UiState->ResumeAutoSave();
    UiState->Save();
    return 0;
}
