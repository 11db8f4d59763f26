#include "MLanguage.h"

#include "FakeMainPanel.h"
#include "LanguageTestSupport.h"
#include "tvTVMessageDlg.h"

namespace {

const QByteArray Header = "[Program]\nName=Tolvane Notes\nVersion=1\n";

// A complete file in the built-in sizes whose texts name their list and number.
QByteArray FullFile(const char* language, const char* prefix = "de")
{
    QByteArray text = Header + "Language=" + language + "\n";
    const struct {
        const char* Section;
        qsizetype Count;
    } lists[] = {{"Dialogs", MLanguage::BuiltInDialogsCount},
                 {"Captions", MLanguage::BuiltInCaptionsCount},
                 {"Texts & Hints", MLanguage::BuiltInTextsAndHintsCount}};
    for (const auto& l : lists) {
        text += QByteArray("[") + l.Section + "]\nCount=" + QByteArray::number(l.Count) + "\n";
        for (qsizetype i = 0; i < l.Count; ++i)
            text += QByteArray::number(i) + "=" + prefix + " " + l.Section + " " + QByteArray::number(i) + "\n";
    }
    return text;
}

class MLanguageTest : public LanguageFixture {
protected:
    void SetUp() override
    {
        LanguageFixture::SetUp();
        ASSERT_NE(Vars->MessageDlg, nullptr);
    }
    void Write(const QString& name, const QByteArray& bytes) { WriteLanguageFile(name, bytes); }
};

const QStringList AllWindows = {"panel", "lock", "note 1", "note 2", "unlock", "note dialogs",
                                "editor", "find", "options", "remind", "folder"};

} // namespace

TEST(MLanguageBuiltIn, TableHasItsSizesTextsAndEmptyItems)
{
    MLanguage language;
    language.LoadBuiltIn();
    language.LoadBuiltIn(); // a second load replaces, never appends
    EXPECT_EQ(language.Name, "English");
    ASSERT_EQ(language.Dialogs.size(), 104);
    ASSERT_EQ(language.Captions.size(), 600);
    ASSERT_EQ(language.TextsAndHints.size(), 110);
    const auto filled = [](const QStringList& list) {
        return std::count_if(list.begin(), list.end(), [](const QString& s) { return !s.isEmpty(); });
    };
    EXPECT_EQ(filled(language.Dialogs), 40);
    EXPECT_EQ(filled(language.Captions), 427);
    EXPECT_EQ(filled(language.TextsAndHints), 73);

    const QStringList* d = &language.Dialogs;
    const QStringList* c = &language.Captions;
    const QStringList* t = &language.TextsAndHints;
    const struct {
        const QStringList* List;
        qsizetype Item;
        const char* Text;
    } cases[] = {
        {d, 0, ""},
        {d, 2, "Save Notes Text"},
        {d, 12, ""},
        {d, 40, ""},
        {d, 53, ""},
        {d, 54, "Tolvane Notes. Multi-featured scheduler, reminder, and organizer for Windows allowing you to "
                "create stickers and display them at a set time."},
        {d, 63, ""},
        {d, 103, ""},
        {c, 0, "Tolvane Notes 3.69"},
        {c, 18, "Select your preferred language:"},
        {c, 33, "Cancel"},
        {c, 35, "Visual Effects Settings: "},
        {c, 77, ""},
        {c, 94, "Select"},
        {c, 104, "Русский (Russian)"},
        {c, 108, "中文 (Chinese)"},
        {c, 113, "繁體中文 (Chinese Traditional)"},
        {c, 345, "\"Show All...\" Operation can Takes a Long Time to Complete. Continue?"},
        {c, 394, "Čeština (Czech)"},
        {c, 398, "עברית (Hebrew)"},
        {c, 425, ""},
        {c, 426, "Ok"},
        {c, 432, "No To All"},
        {c, 487, ""},
        {c, 505, ""},
        {c, 599, ""},
        {t, 10, "Tolvane Notes 3.69"},
        {t, 25, ""},
        {t, 34, "Close"},
        {t, 54, ""},
        {t, 109, ""},
    };
    for (const auto& k : cases) EXPECT_EQ((*k.List)[k.Item], QString::fromUtf8(k.Text)) << k.Item << " " << k.Text;
    EXPECT_TRUE(language.Dialogs[62].startsWith("Best choice for you!. Use our program and you will never miss "
                                                "anything important!!!||"));
    EXPECT_GT(language.Dialogs[62].size(), 87); // the maker's line follows
    EXPECT_TRUE(language.TextsAndHints[89].endsWith(". The program needs to close now."));
}

TEST(MLanguageBuiltIn, LanguageTableNamesAreTheBuiltInCaptions)
{
    MLanguage language;
    language.LoadBuiltIn();
    const auto rows = MLanguage::LanguageTable();
    ASSERT_EQ(rows.size(), 29u);
    for (const MLanguage::LanguageEntry& row : rows) {
        EXPECT_EQ(language.Captions[row.CaptionsItem], QString::fromUtf8(row.DisplayName)) << row.CaptionsItem;
        if (row.FileName) {
            EXPECT_EQ(MLanguage::FileForDisplayName(row.DisplayName), row.FileName);
        }
    }
    EXPECT_EQ(MLanguage::FileForDisplayName("English"), "");
    EXPECT_EQ(MLanguage::FileForDisplayName("deutsch (german)"), "");
}

TEST_F(MLanguageTest, RefusedFilesChangeNoList)
{
    Write("Good.txt", FullFile("Deutsch (German)"));
    ASSERT_EQ(Language.LoadFromFile("Good.txt"), 0);
    const QStringList captions = Language.Captions;
    QByteArray binary;
    for (int i = 0; i < 3000; ++i) binary.append(char(i * 37 + (i >> 4)));
    const struct {
        const char* Name;
        QByteArray Text;
        const char* NameAfter;
    } cases[] = {
        {"name case", "[Program]\nName=Tolvane notes\nVersion=1\nLanguage=X\n[Captions]\nCount=1\n0=x", "Deutsch (German)"},
        {"version 2", "[Program]\nName=Tolvane Notes\nVersion=2\nLanguage=X\n", "Deutsch (German)"},
        {"no version", "[Program]\nName=Tolvane Notes\nLanguage=X\n", "Deutsch (German)"},
        {"no language", Header + "[Captions]\nCount=1\n0=x", "???"},
        {"language ???", Header + "Language=???\n", "???"},
        {"huge count", Header + "Language=X\n[Captions]\nCount=2147483647\n0=x", "Deutsch (German)"},
        {"count beyond the limit", Header + "Language=X\n[Texts & Hints]\nCount=10001\n", "Deutsch (German)"},
        {"empty", "", "Deutsch (German)"},
        {"binary", binary, "Deutsch (German)"},
        {"truncated", FullFile("X").left(Header.size() - 8), "Deutsch (German)"},
    };
    for (const auto& c : cases) {
        Language.Name = "Deutsch (German)";
        Write("Bad.txt", c.Text);
        EXPECT_EQ(Language.LoadFromFile("Bad.txt"), -1) << c.Name;
        EXPECT_EQ(Language.Name, c.NameAfter) << c.Name;
        EXPECT_EQ(Language.Captions, captions) << c.Name;
    }
    EXPECT_EQ(Language.LoadFromFile("Missing.txt"), -1);
    EXPECT_EQ(Language.Captions, captions);
}

TEST_F(MLanguageTest, AcceptedFileIsReadItemByItemAndPadded)
{
    Write("Short.txt", Header + "Language=Kurz\n"
                                "[dialogs]\nCount=3\n0=v0\n2=v2\nx=not a number\n"
                                "[Captions]\nCount=2\n0=Yes, No, Cancel\n01=leading zero\n"
                                "[Texts & Hints]\nCount=-1\n0=ignored\n");
    ASSERT_EQ(Language.LoadFromFile("Short.txt"), 0);
    EXPECT_EQ(Language.Name, "Kurz");
    EXPECT_EQ(Language.Dialogs.mid(0, 4), QStringList({"v0", "", "v2", ""}));
    EXPECT_EQ(Language.Captions.mid(0, 2), QStringList({"Yes, No, Cancel", ""}));
    // Every fixed number still reads a text.
    EXPECT_EQ(Language.Dialogs.size(), MLanguage::BuiltInDialogsCount);
    EXPECT_EQ(Language.Captions.size(), MLanguage::BuiltInCaptionsCount);
    EXPECT_EQ(Language.TextsAndHints.size(), MLanguage::BuiltInTextsAndHintsCount);
    EXPECT_EQ(Language.Captions.back(), "");
    EXPECT_EQ(Language.TextsAndHints[0], "");

    Write("Long.txt", Header + "Language=Lang\n[Captions]\nCount=10000\n9999=last\n");
    ASSERT_EQ(Language.LoadFromFile("Long.txt"), 0);
    EXPECT_EQ(Language.Captions.size(), 10000);
    EXPECT_EQ(Language.Captions.back(), "last");
}

TEST_F(MLanguageTest, SelectingTheHeldNameDoesNothing)
{
    FakeMainPanel panel;
    panel.OpenAll();
    Write("German.txt", FullFile("Deutsch (German)"));
    Language.Name = "Deutsch (German)";
    ASSERT_EQ(Language.SelectLanguage("Deutsch (German)"), 0);
    EXPECT_EQ(Language.Captions[0], "Tolvane Notes 3.69"); // no file was read
    EXPECT_TRUE(panel.Log.isEmpty());
}

TEST_F(MLanguageTest, SelectingAFileLanguageThenEnglish)
{
    FakeMainPanel panel;
    panel.OpenAll();
    Write("German.txt", FullFile("Deutsch (German)"));
    ASSERT_EQ(Language.SelectLanguage("Deutsch (German)"), 0);
    EXPECT_EQ(Language.Name, "Deutsch (German)");
    EXPECT_EQ(Language.Captions[426], "de Captions 426");
    EXPECT_EQ(panel.Log, AllWindows);
    EXPECT_EQ(Vars->MessageDlg->ButtonCaptions.front(), "de Captions 426");

    panel.Log.clear();
    ASSERT_EQ(Language.SelectLanguage("English"), 0);
    EXPECT_EQ(Language.Name, "English");
    const QStringList buttons = {"Ok", "Cancel", "Close", "Yes", "No", "Yes To All", "No To All"};
    EXPECT_EQ(Language.Captions.mid(426, 7), buttons);
    EXPECT_EQ(Vars->MessageDlg->ButtonCaptions, buttons);
    EXPECT_EQ(panel.Log, AllWindows);
}

TEST_F(MLanguageTest, UnknownOrRefusedLanguagesGiveEnglishUnderTheGivenName)
{
    FakeMainPanel panel;
    Write("French.txt", "[Program]\nName=Tolvane Notes\nVersion=2\n");
    for (const char* name : {"Klingon", "Français (French)", "Italiano (Italian)"}) {
        panel.Log.clear();
        ASSERT_EQ(Language.SelectLanguage(name), 0);
        EXPECT_EQ(Language.Name, name);
        EXPECT_EQ(Language.Captions[18], "Select your preferred language:");
        EXPECT_EQ(panel.Log, QStringList({"panel", "lock", "unlock", "note dialogs"})) << name;
        panel.Log.clear();
        ASSERT_EQ(Language.SelectLanguage(name), 0);
        EXPECT_TRUE(panel.Log.isEmpty()) << name;
    }
}

TEST_F(MLanguageTest, AFileNamingTheHeldLanguageReappliesNothing)
{
    FakeMainPanel panel;
    panel.OpenAll();
    Write("German.txt", FullFile("Deutsch"));
    ASSERT_EQ(Language.LoadByFileName("German.txt"), 0);
    EXPECT_EQ(Language.Name, "Deutsch");
    EXPECT_EQ(panel.Log, AllWindows.mid(0, 10)); // the folder wizard is left out
    Vars->MessageDlg->ButtonCaptions = {"unchanged"};

    // The file is read again, but it names the language already held: name, buttons and
    // windows stay.
    Write("German.txt", FullFile("Deutsch", "neu"));
    panel.Log.clear();
    ASSERT_EQ(Language.SelectLanguage("Deutsch (German)"), 0);
    EXPECT_EQ(Language.Captions[426], "neu Captions 426");
    EXPECT_EQ(Language.Name, "Deutsch");
    EXPECT_TRUE(panel.Log.isEmpty());
    EXPECT_EQ(Vars->MessageDlg->ButtonCaptions, QStringList{"unchanged"});
}

TEST_F(MLanguageTest, LoadByFileNameFallsBackToEnglish)
{
    FakeMainPanel panel;
    Vars->MessageDlg->ButtonCaptions = {"unchanged"};
    // "English.txt" always loads the built-in texts and always re-applies, even when the name
    // stays "English".
    Write("English.txt", FullFile("English", "file"));
    ASSERT_EQ(Language.LoadByFileName("English.txt"), 0);
    EXPECT_EQ(Language.Name, "English");
    EXPECT_EQ(Language.Captions[33], "Cancel");
    EXPECT_EQ(panel.Log.size(), 4);

    Write("German.txt", FullFile("Deutsch (German)"));
    ASSERT_EQ(Language.LoadByFileName("German.txt"), 0);
    EXPECT_EQ(Language.Name, "Deutsch (German)");
    panel.Log.clear();
    ASSERT_EQ(Language.LoadByFileName("German.txt"), 0); // same language again
    EXPECT_TRUE(panel.Log.isEmpty());

    ASSERT_EQ(Language.LoadByFileName("Missing.txt"), 0);
    EXPECT_EQ(Language.Name, "English");
    EXPECT_EQ(Language.Captions[33], "Cancel");
    EXPECT_EQ(panel.Log.size(), 4);
    EXPECT_EQ(Vars->MessageDlg->ButtonCaptions, QStringList{"unchanged"});
}

TEST_F(MLanguageTest, WithoutPanelNoWindowIsTouched)
{
    ASSERT_EQ(Form1, nullptr);
    Write("German.txt", FullFile("Deutsch (German)"));
    EXPECT_EQ(Language.SelectLanguage("Deutsch (German)"), 0);
    EXPECT_EQ(Language.LoadByFileName("Missing.txt"), 0);
    EXPECT_EQ(Language.Name, "English");
}
