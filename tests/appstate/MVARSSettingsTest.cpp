#include "MVARS.h"

#include "FailingDevice.h"
#include "MvarsTestSupport.h"
#include "Note_List.h"
#include "TStream.h"
#include "tvOneNote.h"
#include "tvOneOption.h"
#include "tvProgramOptions.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace MvarsTest;

namespace {

// Option type tags of the store image.
enum Tag { Int32 = 0, Bool = 1, WString = 2, Font = 3, Color = 4, UInt32 = 5, UInt8 = 6, Blob = 7 };

const std::vector<std::pair<const char*, int>> SettingKeys = {
    {"UseTrash", Bool}, {"AskBeforeClose", Bool}, {"Christmas", Bool}, {"Turn Off Force", Bool},
    {"Turn Off Message", Bool}, {"Turn Off Seconds", Int32}, {"E_Font", Font}, {"E_Alignment", UInt32},
    {"E_FColor", Color}, {"E_BGColor", Color}, {"E_EBGColor", Color}, {"SK_FileName", WString},
    {"SK_RandColor", Bool}, {"SK_SkinFolder", WString}, {"SK_SkinWarn", Bool}, {"H_Font", Font}, {"T_Font", Font},
    {"Remind Interval", Int32}, {"AutoRun", Bool}, {"Tray", Bool}, {"WarnOnDel", Bool}, {"S_Remind", WString},
    {"S_Late", WString}, {"S_Default", WString}, {"S_VIP", WString}, {"P_X", Int32}, {"P_Y", Int32},
    {"O_LastTab", Int32}, {"U_Sticker_CHead", Color}, {"U_Sticker_CText", Color}, {"U_Sticker_CBG", Color},
    {"A_Min", UInt8}, {"A_Max", UInt8}, {"A_Use", Bool}, {"A_Speed", Int32}, {"Classic_ShowAll", Bool},
    {"Classic_Scheduled", Bool}, {"Classic_HideAll", Bool}, {"HK_QNote", UInt32}, {"HK_NNote", UInt32},
    {"HK_Editor", UInt32}, {"HK_Options", UInt32}, {"HK_CNote", UInt32}, {"UseAnimation", Bool},
    {"AnimationSpeed", Int32}, {"Note_MaxTextLen", Int32}, {"Note_Editable", Bool}, {"Print_Font", Font},
    {"Print_UseSign", Bool}, {"Print_Sign", WString}, {"Note_RandColor", Bool}, {"Note_RandPos", Bool},
    {"CurLanguage", WString}, {"Default_Note", Blob},
};

void SetBytes(TMemoryStream& stream, const QByteArray& bytes)
{
    stream.Clear();
    stream.Write(bytes.constData(), int32_t(bytes.size()));
    stream.Seek(0);
}

// A store image built by hand, to stand for what an older or damaged program stored.
QByteArray ImageOf(const std::function<void(tvProgramOptions&)>& fill)
{
    TMemoryStream stream;
    tvProgramOptions store(nullptr, &stream);
    EXPECT_EQ(store.CreateNewInStream(), 0);
    fill(store);
    EXPECT_EQ(store.Save(), 0);
    return stream.Bytes();
}

QStringList NamesOf(const tvProgramOptions& store)
{
    QStringList names;
    for (const auto& option : store.OptionList) names << option->GetName();
    return names;
}

class MVARSSettingsTest : public ::testing::Test {
protected:
    std::unique_ptr<MVARS> Open(const QByteArray& settings = {}, const QByteArray& uiState = {})
    {
        auto vars = Env.MakeVars();
        SetBytes(*vars->SettingsStream, settings);
        SetBytes(*vars->UiStateStream, uiState);
        EXPECT_EQ(vars->OpenUiState(), 0);
        EXPECT_EQ(vars->OpenSettings(), 0);
        EXPECT_EQ(vars->LoadSettings(), 0);
        return vars;
    }

    Environment Env;
};

TEST_F(MVARSSettingsTest, FirstStartImages)
{
    auto vars = Open();
    tvProgramOptions& s = *vars->Settings;
    ASSERT_EQ(s.GetCount(), int32_t(SettingKeys.size()));
    for (size_t i = 0; i < SettingKeys.size(); ++i) {
        EXPECT_EQ(s.OptionList[i]->GetName(), SettingKeys[i].first) << i;
        EXPECT_EQ(s.OptionList[i]->GetType(), SettingKeys[i].second) << SettingKeys[i].first;
    }
    uint32_t u32 = 1;
    uint8_t u8 = 0;
    int32_t i32 = 0;
    QString text;
    EXPECT_EQ(s.GetUInt32("E_Alignment", u32), 0);
    EXPECT_EQ(u32, 0u);
    EXPECT_EQ(s.GetUInt8("A_Min", u8), 0);
    EXPECT_EQ(u8, 100);
    EXPECT_EQ(s.GetInt32("A_Speed", i32), 0);
    EXPECT_EQ(i32, 2);
    EXPECT_EQ(s.GetWString("Print_Sign", text), 0);
    EXPECT_EQ(text, ProgramTitle);
    EXPECT_EQ(s.GetWString("CurLanguage", text), 0);
    EXPECT_EQ(text, "English");
    EXPECT_EQ(s.GetInt32("P_X", i32), 0);
    EXPECT_EQ(i32, WorkWidth - 228 - 4);
    EXPECT_EQ(s.GetInt32("P_Y", i32), 0);
    EXPECT_EQ(i32, WorkHeight - 46 - 4);
    EXPECT_EQ(s.GetColor("E_EBGColor", i32), 0);
    EXPECT_EQ(i32, 0xC1C1FF);
    EXPECT_EQ(s.GetColor("E_BGColor", i32), 0);
    EXPECT_EQ(i32, tvColors::clWindow);
    tvOneOption* group = nullptr;
    ASSERT_EQ(s.Find("UseTrash", group), 0);
    EXPECT_EQ(group->Value->GetGroup(), QString::fromUtf8("Включение корзины"));
    ASSERT_EQ(s.Find("U_Sticker_CBG", group), 0);
    const char* schemeGroup = "номер последней открытой вкладки в опцияхпоследняя цветовая схема, использованная юзером";
    EXPECT_EQ(group->Value->GetGroup(), QString::fromUtf8(schemeGroup));

    // The five hot keys in the order of their records.
    const std::pair<const char*, uint32_t> hotKeys[] = {
        {"HK_QNote", 0x790000}, {"HK_NNote", 0x790002}, {"HK_Editor", 0x7A0004},
        {"HK_Options", 0x7A0002}, {"HK_CNote", 0x560006}};
    for (const auto& [key, combination] : hotKeys) {
        EXPECT_EQ(s.GetUInt32(key, u32), 0);
        EXPECT_EQ(u32, combination) << key;
    }

    TFontData font;
    EXPECT_EQ(s.GetFont("E_Font", font), 0);
    EXPECT_EQ(font.Name, "MS Sans Serif");
    EXPECT_EQ(font.GetSize(), 8);
    EXPECT_EQ(font.Color, tvColors::clWindowText);
    EXPECT_EQ(s.GetFont("Print_Font", font), 0);
    EXPECT_EQ(font.Name, "Courier New");
    EXPECT_EQ(font.Color, tvColors::clBlack);

    tvExtInfo blob;
    EXPECT_EQ(s.GetExtInfo("Default_Note", blob), 0);
    tvOneNote stored;
    ASSERT_EQ(stored.LoadFromBlob(blob), 0);
    EXPECT_FALSE(stored.IsDifferent(vars->DefaultNote.get()));
    EXPECT_EQ(stored.HeaderFont.GetName(), "Comic Sans MS");

    // Read back byte for byte.
    const QByteArray image = vars->SettingsStream->Bytes();
    TMemoryStream copy(image);
    tvProgramOptions again(nullptr, &copy);
    ASSERT_EQ(again.LoadFromStream(), 0);
    ASSERT_EQ(again.Save(), 0);
    EXPECT_EQ(copy.Bytes(), image);

    const tvProgramOptions& ui = *vars->UiState;
    ASSERT_EQ(ui.GetCount(), 39);
    EXPECT_EQ(NamesOf(ui).first(), "PF_Header_Pos");
    EXPECT_EQ(NamesOf(ui).last(), "NE_T_Column_SortColumn");
    const std::pair<const char*, int32_t> uiDefaults[] = {
        {"NE_Top", 144}, {"NE_Left", 393}, {"NE_Width", 580}, {"NE_Height", 450}, {"PF_Modif_Pos", 3},
        {"NE_Column_ShowTime", 4}, {"NE_T_Column_Header_Sz", 350}, {"NE_Column_Status_Vs", 1}};
    for (const auto& [key, value] : uiDefaults) {
        EXPECT_EQ(ui.GetInt32(key, i32), 0) << key;
        EXPECT_EQ(i32, value) << key;
    }
    for (const auto& option : ui.OptionList) EXPECT_EQ(option->GetType(), Int32);
}

TEST_F(MVARSSettingsTest, OpeningTwiceRegistersOnce)
{
    auto vars = Open();
    vars->UseTrash = false;
    vars->AlphaMin = 7;
    EXPECT_EQ(vars->OpenSettings(), 0);
    EXPECT_EQ(vars->OpenUiState(), 0);
    EXPECT_FALSE(vars->UseTrash);
    EXPECT_EQ(vars->AlphaMin, 7);
}

// Every mirrored member away from its default.
void ChangeEverything(MVARS& v)
{
    v.UseTrash = false;
    v.AskBeforeClose = false;
    v.Christmas = true;
    v.TurnOffForce = false;
    v.TurnOffMessage = false;
    v.TurnOffSeconds = 77;
    v.EditorFont->Name = "DejaVu Sans";
    v.EditorFont->SetSize(14);
    v.EditorFont->Style = fsBold | fsItalic;
    v.EditorFont->Color = 0x112233;
    v.EditorAlignment = 2;
    v.EditorTextColor = 0x010203;
    v.EditorBackColor = 0x040506;
    v.EditorErrorColor = 0x070809;
    v.SkinFileName = "blue.tvs";
    v.RandomSkin = true;
    v.SkinsFolder = v.DataFolder + "Other skins/";
    v.WarnOnSkinDelete = false;
    TFontData header = v.HeaderFont.Font;
    header.Name = "Liberation Serif";
    header.SetSize(20);
    v.HeaderFont.AssignFrom(header);
    TFontData text = v.TextFont.Font;
    text.Style = fsUnderline;
    v.TextFont.AssignFrom(text);
    v.RemindInterval = 60000;
    v.AutoRun = false;
    v.StartInTray = true;
    v.WarnOnDel = false;
    for (int i = 0; i < MVARS::SoundCount; ++i) v.Sounds[i] = QString("/sounds/%1.wav").arg(i);
    v.PanelX = -5;
    v.PanelY = 1200;
    v.OptionsLastTab = 3;
    v.CustomScheme = {0x0A0B0C, 0x0D0E0F, 0x101112};
    v.AlphaMin = 30;
    v.AlphaMax = 200;
    v.UseAlpha = false;
    v.AlphaSpeed = 7.0f;
    v.ClassicShowAll = v.ClassicScheduled = v.ClassicHideAll = true;
    v.HotKeyQuickNote.Combination = 0x410001;
    v.HotKeyNewNote.Combination = 0x420002;
    v.HotKeyEditor.Combination = 0x430004;
    v.HotKeyOptions.Combination = 0x440003;
    v.HotKeyClipNote.Combination = 0x450007;
    v.UseAnimation = false;
    v.AnimationSpeed = 90;
    v.NoteMaxTextLen = 80;
    v.ClipNoteEditable = true;
    v.PrintFont->Name = "Liberation Mono";
    v.PrintFont->SetSize(12);
    v.PrintUseSign = false;
    v.PrintSign = "Mine";
    v.NoteRandColor = false;
    v.NoteRandPos = true;
    v.CurLanguage = QString::fromUtf8("Русский");
    v.DefaultNote->Width = 300;
    v.DefaultNote->Height = 200;
    v.DefaultNote->Text = "Template text";
    v.DefaultNote->BackColor = 0x00FF00;
}

void ExpectSameSettings(const MVARS& a, const MVARS& b)
{
    EXPECT_EQ(a.UseTrash, b.UseTrash);
    EXPECT_EQ(a.AskBeforeClose, b.AskBeforeClose);
    EXPECT_EQ(a.Christmas, b.Christmas);
    EXPECT_EQ(a.TurnOffForce, b.TurnOffForce);
    EXPECT_EQ(a.TurnOffMessage, b.TurnOffMessage);
    EXPECT_EQ(a.TurnOffSeconds, b.TurnOffSeconds);
    EXPECT_EQ(*a.EditorFont, *b.EditorFont);
    EXPECT_EQ(a.EditorAlignment, b.EditorAlignment);
    EXPECT_EQ(a.EditorTextColor, b.EditorTextColor);
    EXPECT_EQ(a.EditorBackColor, b.EditorBackColor);
    EXPECT_EQ(a.EditorErrorColor, b.EditorErrorColor);
    EXPECT_EQ(a.SkinFileName, b.SkinFileName);
    EXPECT_EQ(a.RandomSkin, b.RandomSkin);
    EXPECT_EQ(a.SkinsFolder, b.SkinsFolder);
    EXPECT_EQ(a.WarnOnSkinDelete, b.WarnOnSkinDelete);
    EXPECT_FALSE(a.HeaderFont.IsDifferent(&b.HeaderFont));
    EXPECT_FALSE(a.TextFont.IsDifferent(&b.TextFont));
    EXPECT_EQ(a.RemindInterval, b.RemindInterval);
    EXPECT_EQ(a.AutoRun, b.AutoRun);
    EXPECT_EQ(a.StartInTray, b.StartInTray);
    EXPECT_EQ(a.WarnOnDel, b.WarnOnDel);
    EXPECT_EQ(a.Sounds, b.Sounds);
    EXPECT_EQ(a.PanelX, b.PanelX);
    EXPECT_EQ(a.PanelY, b.PanelY);
    EXPECT_EQ(a.OptionsLastTab, b.OptionsLastTab);
    EXPECT_EQ(a.CustomScheme.Back, b.CustomScheme.Back);
    EXPECT_EQ(a.CustomScheme.Header, b.CustomScheme.Header);
    EXPECT_EQ(a.CustomScheme.Text, b.CustomScheme.Text);
    EXPECT_EQ(a.AlphaMin, b.AlphaMin);
    EXPECT_EQ(a.AlphaMax, b.AlphaMax);
    EXPECT_EQ(a.UseAlpha, b.UseAlpha);
    EXPECT_EQ(a.AlphaSpeed, b.AlphaSpeed);
    EXPECT_EQ(a.ClassicShowAll, b.ClassicShowAll);
    EXPECT_EQ(a.ClassicScheduled, b.ClassicScheduled);
    EXPECT_EQ(a.ClassicHideAll, b.ClassicHideAll);
    EXPECT_EQ(a.HotKeyQuickNote.Combination, b.HotKeyQuickNote.Combination);
    EXPECT_EQ(a.HotKeyNewNote.Combination, b.HotKeyNewNote.Combination);
    EXPECT_EQ(a.HotKeyEditor.Combination, b.HotKeyEditor.Combination);
    EXPECT_EQ(a.HotKeyOptions.Combination, b.HotKeyOptions.Combination);
    EXPECT_EQ(a.HotKeyClipNote.Combination, b.HotKeyClipNote.Combination);
    EXPECT_EQ(a.UseAnimation, b.UseAnimation);
    EXPECT_EQ(a.AnimationSpeed, b.AnimationSpeed);
    EXPECT_EQ(a.AnimationTime, b.AnimationTime);
    EXPECT_EQ(a.NoteMaxTextLen, b.NoteMaxTextLen);
    EXPECT_EQ(a.ClipNoteEditable, b.ClipNoteEditable);
    EXPECT_EQ(*a.PrintFont, *b.PrintFont);
    EXPECT_EQ(a.PrintUseSign, b.PrintUseSign);
    EXPECT_EQ(a.PrintSign, b.PrintSign);
    EXPECT_EQ(a.NoteRandColor, b.NoteRandColor);
    EXPECT_EQ(a.NoteRandPos, b.NoteRandPos);
    EXPECT_EQ(a.CurLanguage, b.CurLanguage);
    EXPECT_FALSE(a.DefaultNote->IsDifferent(b.DefaultNote.get()));
}

TEST_F(MVARSSettingsTest, EveryKeySurvivesSaveAndLoad)
{
    auto first = Open();
    ChangeEverything(*first);
    EXPECT_EQ(first->SaveSettings(), 0);
    EXPECT_EQ(first->Settings->GetCount(), 54);
    EXPECT_TRUE(QFileInfo(first->SkinsFolder).isDir());

    auto second = Open(first->SettingsStream->Bytes());
    ExpectSameSettings(*first, *second);
    EXPECT_EQ(second->AnimationTime, 820);
    EXPECT_EQ(second->AlphaRange, 170);
}

// The note collection's view of the state object's two streams.
class StreamsOf : public TNoteVars {
public:
    explicit StreamsOf(MVARS& vars) : Vars(vars) {}
    TMemoryStream* GetUiStateStream() override { return Vars.UiStateStream.get(); }
    TMemoryStream* GetSettingsStream() override { return Vars.SettingsStream.get(); }
    QString GetNotesPalPath() const override { return Vars.NotesPalPath; }
    MVARS& Vars;
};

TEST_F(MVARSSettingsTest, EveryKeySurvivesTheNotesDatabase)
{
    const QString db = Env.Path("notes.db");
    auto first = Open();
    {
        StreamsOf streams(*first);
        TNote notes(&streams, Env.Path("notes.lst"), db);
        ASSERT_EQ(notes.Load(), 0);
        // A new database starts with empty rows, so the stores are opened after it.
        ASSERT_EQ(first->OpenUiState(), 0);
        ASSERT_EQ(first->OpenSettings(), 0);
        ChangeEverything(*first);
        first->SaveSettings();
        first->UiState->SetInt32Value("NE_Width", 999);
        first->UiState->Save();
        ASSERT_EQ(notes.Close(), 0);
    }

    auto second = Env.MakeVars();
    StreamsOf streams(*second);
    TNote notes(&streams, Env.Path("notes.lst"), db);
    ASSERT_EQ(notes.Load(), 0);
    ASSERT_EQ(notes.LoadOptions(), 0);
    ASSERT_EQ(notes.LoadSettings(), 0);
    ASSERT_EQ(second->OpenUiState(), 0);
    ASSERT_EQ(second->OpenSettings(), 0);
    second->LoadSettings();
    ExpectSameSettings(*first, *second);
    int32_t width = 0;
    EXPECT_EQ(second->UiState->GetInt32("NE_Width", width), 0);
    EXPECT_EQ(width, 999);
    notes.Close();
}

TEST_F(MVARSSettingsTest, AMissingKeyIsAddedWithItsDefault)
{
    auto first = Open();
    first->UseTrash = false;
    first->SaveSettings();
    auto& list = first->Settings->OptionList;
    list.erase(std::find_if(list.begin(), list.end(), [](const auto& o) { return o->GetName() == "A_Speed"; }));
    first->Settings->Save();

    auto vars = Env.MakeVars();
    SetBytes(*vars->SettingsStream, first->SettingsStream->Bytes());
    vars->AlphaSpeed = 9.0f;
    ASSERT_EQ(vars->OpenSettings(), 0);
    vars->LoadSettings();
    EXPECT_EQ(vars->Settings->GetCount(), 54);
    EXPECT_EQ(NamesOf(*vars->Settings).last(), "A_Speed");
    int32_t speed = 0;
    EXPECT_EQ(vars->Settings->GetInt32("A_Speed", speed), 0);
    EXPECT_EQ(speed, 2);
    EXPECT_FLOAT_EQ(vars->AlphaSpeed, 2.0f);
    EXPECT_FALSE(vars->UseTrash);
}

TEST_F(MVARSSettingsTest, AlphaSpeedIsStoredTruncated)
{
    const std::pair<float, int32_t> cases[] = {{2.9f, 2}, {-2.9f, -2}, {0.5f, 0}, {1e20f, INT32_MAX}};
    auto vars = Open();
    for (const auto& [speed, stored] : cases) {
        vars->AlphaSpeed = speed;
        vars->SaveSettings();
        int32_t value = 0;
        EXPECT_EQ(vars->Settings->GetInt32("A_Speed", value), 0);
        EXPECT_EQ(value, stored) << speed;
    }
}

TEST_F(MVARSSettingsTest, LoadedAlphaLimitsTakeEffect)
{
    struct Case {
        uint8_t Min, Max;
        uint8_t LoadedMin, LoadedMax;
        int32_t Range;
        float Step;
    };
    const Case cases[] = {
        {200, 250, 200, 250, 50, 1.0f},
        {0, 255, 0, 255, 255, 2.55f},
        // A lowest opacity above the highest is damage: both limits return to their defaults.
        {200, 100, 100, 255, 155, 1.55f},
    };
    for (const Case& c : cases) {
        const QByteArray image = ImageOf([&](tvProgramOptions& s) {
            s.AddUInt8("A_Min", "", c.Min);
            s.AddUInt8("A_Max", "", c.Max);
        });
        auto vars = Open(image);
        EXPECT_EQ(vars->AlphaMin, c.LoadedMin);
        EXPECT_EQ(vars->AlphaMax, c.LoadedMax);
        EXPECT_EQ(vars->AlphaRange, c.Range) << int(c.Min) << "-" << int(c.Max);
        EXPECT_FLOAT_EQ(vars->AlphaStep, c.Step) << int(c.Min) << "-" << int(c.Max);
    }
}

TEST_F(MVARSSettingsTest, ARejectedDefaultNoteLeavesTheTemplateWhole)
{
    tvExtInfo damaged;
    damaged.SetSize(40);
    for (int i = 0; i < 40; ++i) *damaged.ByteAt(i) = uint8_t(i * 7);
    tvExtInfo cut;
    {
        auto vars = Open();
        vars->DefaultNote->Header = "A long enough header";
        tvExtInfo whole;
        vars->DefaultNote->SaveToBlob(whole);
        cut.SetSize(whole.Size / 2);
        std::memcpy(cut.Data.get(), whole.Data.get(), size_t(cut.Size));
    }
    for (const tvExtInfo& blob : {damaged, cut, tvExtInfo()}) {
        const QByteArray image = ImageOf([&](tvProgramOptions& s) { s.AddExtInfo("Default_Note", "", blob); });
        auto vars = Env.MakeVars();
        SetBytes(*vars->SettingsStream, image);
        ASSERT_EQ(vars->OpenSettings(), 0);
        const tvOneNote before(*vars->DefaultNote);
        vars->LoadSettings();
        EXPECT_FALSE(vars->DefaultNote->IsDifferent(&before)) << blob.Size;
        EXPECT_EQ(vars->DefaultNote->Alarm.Schedule.Size, 512);
    }
}

TEST_F(MVARSSettingsTest, AKeyOfAnotherTypeLoadsItsDefaultAndSavingRepairsIt)
{
    const QByteArray image = ImageOf([](tvProgramOptions& s) {
        s.AddInt32("UseTrash", "old", 0);
        s.AddWString("A_Min", "old", "ten");
    });
    auto vars = Open(image);
    EXPECT_TRUE(vars->UseTrash);
    EXPECT_EQ(vars->AlphaMin, 100);
    EXPECT_EQ(vars->Settings->OptionList[0]->GetType(), Int32);

    vars->UseTrash = false;
    vars->AlphaMin = 50;
    vars->SaveSettings();
    // Repaired in place, with the schema's type and group.
    const QStringList names = NamesOf(*vars->Settings);
    EXPECT_EQ(names.indexOf("UseTrash"), 0);
    EXPECT_EQ(names.indexOf("A_Min"), 1);
    EXPECT_EQ(vars->Settings->OptionList[0]->GetType(), Bool);
    EXPECT_EQ(vars->Settings->OptionList[0]->Value->GetGroup(), QString::fromUtf8("Включение корзины"));

    auto reloaded = Open(vars->SettingsStream->Bytes());
    EXPECT_FALSE(reloaded->UseTrash);
    EXPECT_EQ(reloaded->AlphaMin, 50);
    EXPECT_EQ(reloaded->Settings->GetCount(), 54);
}

TEST_F(MVARSSettingsTest, ADamagedImageStartsOverWithDefaults)
{
    const QByteArray whole = Open()->SettingsStream->Bytes();
    const QByteArray garbage(64, '\xA5');
    QByteArray badVersion = whole;
    badVersion[0] = 9;
    QByteArray hugeCount = whole;
    hugeCount[4] = '\xFF';
    hugeCount[5] = '\xFF';
    hugeCount[6] = '\xFF';
    hugeCount[7] = '\x7F';
    for (const QByteArray& bytes : {whole.left(whole.size() / 3), whole.left(6), garbage, badVersion, hugeCount}) {
        auto vars = Env.MakeVars();
        vars->UseTrash = false;
        SetBytes(*vars->SettingsStream, bytes);
        ASSERT_EQ(vars->OpenSettings(), 0) << bytes.size();
        vars->LoadSettings();
        EXPECT_EQ(vars->Settings->GetCount(), 54) << bytes.size();
        EXPECT_TRUE(vars->UseTrash);
    }
}

TEST_F(MVARSSettingsTest, UnknownKeysStayAndAreIgnored)
{
    const QByteArray image = ImageOf([](tvProgramOptions& s) {
        s.AddInt32("From a later version", "", 5);
        s.AddBool("WarnOnDel", "", false);
    });
    auto vars = Open(image);
    EXPECT_FALSE(vars->WarnOnDel);
    vars->SaveSettings();
    EXPECT_EQ(vars->Settings->GetCount(), 55);
    EXPECT_EQ(NamesOf(*vars->Settings).first(), "From a later version");
}

TEST_F(MVARSSettingsTest, UnusableValuesGiveTheKeysDefaults)
{
    TFontData absurd;
    absurd.Name = "Huge";
    absurd.SetSize(100000);
    TFontData noResolution;
    noResolution.PixelsPerInch = 0;
    tvOneNote negative;
    negative.Height = -4;
    negative.Width = -1;
    negative.Header = "kept";
    negative.HeaderFont.AssignFrom(absurd);
    negative.TextFont.Font.Name = "Sane";
    negative.TextFont.Font.SetSize(11);
    tvExtInfo negativeBlob;
    negative.SaveToBlob(negativeBlob);
    const QByteArray image = ImageOf([&](tvProgramOptions& s) {
        s.AddFont("E_Font", "", absurd);
        s.AddFont("Print_Font", "", noResolution);
        s.AddFontRec("H_Font", "", tvFont(absurd));
        s.AddInt32("O_LastTab", "", 99);
        s.AddInt32("AnimationSpeed", "", 100000);
        s.AddInt32("Note_MaxTextLen", "", -5);
        s.AddInt32("Remind Interval", "", 0);
        s.AddInt32("Turn Off Seconds", "", -1);
        s.AddUInt32("E_Alignment", "", 0xFFFFFFFF);
        s.AddWString("SK_SkinFolder", "", "relative/skins");
        s.AddExtInfo("Default_Note", "", negativeBlob);
    });
    auto vars = Open(image);
    EXPECT_EQ(vars->EditorFont->Name, "MS Sans Serif");
    EXPECT_EQ(vars->EditorFont->GetSize(), 8);
    EXPECT_EQ(vars->PrintFont->Name, "Courier New");
    EXPECT_EQ(vars->HeaderFont.GetName(), "Comic Sans MS");
    EXPECT_EQ(vars->OptionsLastTab, 0);
    EXPECT_EQ(vars->AnimationSpeed, 50);
    EXPECT_EQ(vars->AnimationTime, 460);
    EXPECT_EQ(vars->NoteMaxTextLen, 36);
    EXPECT_EQ(vars->RemindInterval, 900000);
    EXPECT_EQ(vars->TurnOffSeconds, 30);
    EXPECT_EQ(vars->EditorAlignment, 0);
    EXPECT_EQ(vars->SkinsFolder, "relative/skins");
    EXPECT_FALSE(QFileInfo::exists("relative"));
    EXPECT_EQ(vars->DefaultNote->Header, "kept");
    EXPECT_EQ(vars->DefaultNote->Height, 0);
    EXPECT_EQ(vars->DefaultNote->Width, 0);
    EXPECT_FALSE(vars->DefaultNote->HeaderFont.IsDifferent(&vars->HeaderFont));
    EXPECT_EQ(vars->DefaultNote->TextFont.GetName(), "Sane");
}

TEST_F(MVARSSettingsTest, RestoringDefaultsKeepsTheKeysOfCurrentValues)
{
    auto vars = Open();
    ChangeEverything(*vars);
    vars->SaveSettings();
    const auto sounds = vars->Sounds;
    // What the options dialog's reset does with the store.
    EXPECT_EQ(vars->CloseSettings(), 0);
    vars->SettingsStream->Clear();
    ASSERT_EQ(vars->OpenSettings(), 0);
    vars->LoadSettings();
    EXPECT_EQ(vars->SkinFileName, "blue.tvs");
    EXPECT_TRUE(vars->RandomSkin);
    EXPECT_EQ(vars->SkinsFolder, vars->DataFolder + "Other skins/");
    EXPECT_EQ(vars->Sounds, sounds);
    EXPECT_EQ(vars->CustomScheme.Back, 0x0A0B0C);
    EXPECT_TRUE(vars->UseTrash);
    EXPECT_EQ(vars->TurnOffSeconds, 30);
    EXPECT_EQ(vars->EditorAlignment, 0);
    EXPECT_EQ(vars->HotKeyClipNote.Combination, 0x560006);
    EXPECT_EQ(vars->CurLanguage, "English");
    EXPECT_EQ(vars->PrintSign, ProgramTitle);
    EXPECT_EQ(vars->PanelX, WorkWidth - 228 - 4);
    EXPECT_FLOAT_EQ(vars->AlphaSpeed, 2.0f);
    EXPECT_EQ(vars->AnimationTime, 460);
}

TEST_F(MVARSSettingsTest, TheSkinsFolderIsMadeWhenMissing)
{
    auto vars = Open();
    EXPECT_TRUE(QFileInfo(vars->SkinsFolder).isDir());
    QDir(vars->SkinsFolder).removeRecursively();
    vars->LoadSettings();
    EXPECT_TRUE(QFileInfo(vars->SkinsFolder).isDir());
}

TEST_F(MVARSSettingsTest, WithoutStoresNothingIsRegisteredOrRead)
{
    auto vars = Env.MakeVars();
    vars->Settings.reset();
    vars->UiState.reset();
    vars->UseTrash = false;
    EXPECT_EQ(vars->OpenSettings(), -4);
    EXPECT_EQ(vars->OpenUiState(), -4);
    EXPECT_EQ(vars->LoadSettings(), 0);
    EXPECT_EQ(vars->SaveSettings(), 0);
    EXPECT_EQ(vars->CloseSettings(), 0);
    EXPECT_EQ(vars->CloseUiState(), 0);
    EXPECT_FALSE(vars->UseTrash);
}

TEST_F(MVARSSettingsTest, AStoreThatCanNeitherLoadNorBeCreatedStaysClosed)
{
    auto vars = Env.MakeVars();
    FailingDevice device(QByteArray(), 0);
    TDeviceStream stream(&device);
    vars->Settings = std::make_unique<tvProgramOptions>(vars->Misc.get(), &stream);
    vars->UseTrash = false;
    vars->AlphaSpeed = 5.5f;
    EXPECT_LT(vars->OpenSettings(), 0);
    EXPECT_FALSE(vars->Settings->IsLoaded());
    EXPECT_EQ(vars->LoadSettings(), 0);
    EXPECT_EQ(vars->SaveSettings(), 0);
    EXPECT_FALSE(vars->UseTrash);
    EXPECT_FLOAT_EQ(vars->AlphaSpeed, 5.5f);
    EXPECT_EQ(vars->Settings->GetCount(), 0);
    EXPECT_TRUE(device.Written().isEmpty());
    vars->Settings.reset();
}

} // namespace
