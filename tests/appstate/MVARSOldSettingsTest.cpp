#include "MVARS.h"

#include "MLanguage.h"
#include "MvarsTestSupport.h"
#include "Note_List.h"
#include "StandInPanel.h"
#include "tvNotesMainClasses.h"
#include "../notes/OldNotesFiles.h"
#include "ScreenList.h"
#include "TStream.h"
#include "tvOneNote.h"
#include "tvProgramOptions.h"
#include "tvTVMisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The default note as the note stream stores it.
QByteArray NoteStream(const QString& header)
{
    tvOneNote note;
    note.Header = header;
    note.Left = 77;
    TMemoryStream stream;
    EXPECT_GT(note.WriteToStream(stream), 0);
    return stream.Bytes();
}

class MVARSOldSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeVars();
        Program = Vars->ProgramFolder;
        Data = Vars->DataFolder;
        QDir().mkpath(Program);
        QDir().mkpath(Data);
    }

    // A state object as the start-up has it when the old files are imported.
    void MakeVars()
    {
        Vars = Env.MakeVars();
        Vars->NotesLstPath = Vars->DataFolder + "notes.lst";
        Vars->NotesPalPath = Vars->DataFolder + "notes.pal";
        Vars->NotesCfgPath = Vars->DataFolder + "notes.cfg";
        Vars->DNoteDatPath = Vars->DataFolder + "dnote.dat";
        Vars->SettingsCfgPath = Vars->DataFolder + "settings.cfg";
        ASSERT_EQ(Vars->OpenUiState(), 0);
        ASSERT_EQ(Vars->OpenSettings(), 0);
    }

    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    int32_t UiInt(const char* key)
    {
        int32_t value = -12345;
        Vars->UiState->GetInt32(QString::fromLatin1(key), value);
        return value;
    }

    MvarsTest::Environment Env;
    QString Program, Data;
    std::unique_ptr<MVARS> Vars;
};

// ---------------------------------------------------------------- program folder

TEST_F(MVARSOldSettingsTest, MigrationMovesTheUsersFilesAndOnlyRegularSkinFiles)
{
    ASSERT_TRUE(WriteFile(Program + "Skins/Main/a.tvs", "old a"));
    ASSERT_TRUE(WriteFile(Program + "Skins/Main/b.tvs", "old b"));
    ASSERT_TRUE(WriteFile(Program + "Skins/Main/sub/c.tvs", "in a sub-folder"));
    ASSERT_TRUE(WriteFile(Env.Path("outside.txt"), "elsewhere"));
    ASSERT_TRUE(QFile::link(Env.Path("outside.txt"), Program + "Skins/Main/link.tvs"));
    ASSERT_TRUE(WriteFile(Data + "Skins/Main/b.tvs", "new b"));
    for (const char* name : {"notes.lst", "notes.lst.bak", "notes.pal", "notes.pal.bak", "notes.cfg", "dnote.dat"})
        ASSERT_TRUE(WriteFile(Program + name, QByteArray("program ") + name));
    ASSERT_TRUE(WriteFile(Data + "notes.lst", "data notes.lst"));

    EXPECT_EQ(Vars->MigrateProgramFolderData(), 1);

    EXPECT_EQ(Entries(Data + "Skins/Main"), QStringList({"a.tvs", "b.tvs"}));
    EXPECT_EQ(FileBytes(Data + "Skins/Main/a.tvs"), "old a");
    EXPECT_EQ(FileBytes(Data + "Skins/Main/b.tvs"), "new b");
    EXPECT_EQ(Entries(Program + "Skins/Main"), QStringList({"link.tvs", "sub"}));
    EXPECT_EQ(FileBytes(Env.Path("outside.txt")), "elsewhere");
    EXPECT_EQ(FileBytes(Program + "Skins/Main/sub/c.tvs"), "in a sub-folder");
    EXPECT_EQ(Entries(Program), QStringList({"Skins"}));
    EXPECT_EQ(FileBytes(Data + "notes.lst"), "data notes.lst");
    EXPECT_EQ(FileBytes(Data + "(1) notes.lst"), "program notes.lst");
    EXPECT_EQ(FileBytes(Data + "notes.pal"), "program notes.pal");
    EXPECT_EQ(FileBytes(Data + "notes.cfg"), "program notes.cfg");
    EXPECT_EQ(FileBytes(Data + "dnote.dat"), "program dnote.dat");
}

TEST_F(MVARSOldSettingsTest, MigrationOfAnEmptyProgramFolderChangesNothing)
{
    ASSERT_TRUE(WriteFile(Program + "Skins/Other/x.tvs", "not the old skins folder"));
    const QStringList data = Entries(Data);
    EXPECT_EQ(Vars->MigrateProgramFolderData(), 0);
    EXPECT_EQ(Entries(Data), data);
    EXPECT_EQ(Entries(Data + "Skins/Main"), QStringList());
    EXPECT_EQ(Entries(Program + "Skins"), QStringList({"Other"}));
    // The old skins folder emptied earlier: the folders go, nothing else happens.
    QDir().mkpath(Program + "Skins/Main");
    EXPECT_EQ(Vars->MigrateProgramFolderData(), 1);
    EXPECT_EQ(Entries(Program + "Skins"), QStringList({"Other"}));
    // A linked skins folder belongs elsewhere.
    ASSERT_TRUE(WriteFile(Env.Path("elsewhere/x.tvs"), "theirs"));
    ASSERT_TRUE(QFile::link(Env.Path("elsewhere"), Program + "Skins/Main"));
    EXPECT_EQ(Vars->MigrateProgramFolderData(), 0);
    EXPECT_EQ(Entries(Env.Path("elsewhere")), QStringList({"x.tvs"}));
}

TEST_F(MVARSOldSettingsTest, MigrationWhereTheProgramFolderIsTheDataFolderKeepsEveryFile)
{
    Vars->ProgramFolder = Data;
    for (const char* name : {"Skins/Main/a.tvs", "notes.lst", "notes.lst.bak", "notes.pal.bak", "notes.cfg"})
        ASSERT_TRUE(WriteFile(Data + name, name));
    const QStringList before = Entries(Data);
    EXPECT_EQ(Vars->MigrateProgramFolderData(), 0);
    EXPECT_EQ(Entries(Data), before);
    EXPECT_EQ(FileBytes(Data + "Skins/Main/a.tvs"), "Skins/Main/a.tvs");
    EXPECT_EQ(FileBytes(Data + "notes.lst.bak"), "notes.lst.bak");
}

// ---------------------------------------------------------------- "settings.cfg"

TEST_F(MVARSOldSettingsTest, OldOptionsFileReachesTheOpenUiStateStore)
{
    ASSERT_EQ(UiInt("NE_Width"), 580);
    {
        tvTVMisc misc;
        tvProgramOptions old(&misc, Vars->SettingsCfgPath);
        ASSERT_TRUE(old.IsLoaded());
        old.AddInt32("NE_Width", "g", 777);
        old.AddInt32("Old_Only", "g", 5);
        ASSERT_EQ(old.Save(), 0);
    }
    ASSERT_TRUE(WriteFile(Vars->SettingsCfgPath + ".oldformat", "from an earlier run"));
    EXPECT_EQ(Vars->ImportOldOptionsFile(), 0);
    EXPECT_EQ(UiInt("NE_Width"), 777);
    EXPECT_EQ(UiInt("Old_Only"), 5);
    EXPECT_EQ(UiInt("PF_Header_Pos"), 0); // registered, the old file lacked it
    EXPECT_FALSE(QFileInfo::exists(Vars->SettingsCfgPath));
    EXPECT_NE(FileBytes(Vars->SettingsCfgPath + ".oldformat"), "from an earlier run");
    // The store writes the imported state back, not the state it held before.
    ASSERT_EQ(Vars->CloseUiState(), 0);
    tvProgramOptions back(Vars->Misc.get(), Vars->UiStateStream.get());
    ASSERT_EQ(back.LoadFromStream(), 0);
    int32_t width = 0;
    EXPECT_EQ(back.GetInt32("NE_Width", width), 0);
    EXPECT_EQ(width, 777);
}

TEST_F(MVARSOldSettingsTest, DamagedOldOptionsFileStaysAndChangesNothing)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not an options image at all"), QByteArray(3, '\xFF')}) {
        ASSERT_TRUE(WriteFile(Vars->SettingsCfgPath, bytes));
        const QByteArray before = Vars->UiStateStream->Bytes();
        EXPECT_EQ(Vars->ImportOldOptionsFile(), 0);
        EXPECT_EQ(FileBytes(Vars->SettingsCfgPath), bytes);
        EXPECT_FALSE(QFileInfo::exists(Vars->SettingsCfgPath + ".oldformat"));
        EXPECT_EQ(Vars->UiStateStream->Bytes(), before);
        EXPECT_EQ(UiInt("NE_Width"), 580);
    }
}

// ---------------------------------------------------------------- "notes.cfg", "dnote.dat"

TEST_F(MVARSOldSettingsTest, NoOldFilesChangeNothingAndSaveNothing)
{
    ASSERT_TRUE(WriteFile(Vars->DNoteDatPath, NoteStream("old default")));
    Vars->Christmas = false;
    const QByteArray settings = Vars->SettingsStream->Bytes();
    EXPECT_EQ(Vars->ImportOldOptionsFile(), 0);
    EXPECT_EQ(Vars->ImportOldIniSettings(), 0);
    EXPECT_EQ(Vars->SettingsStream->Bytes(), settings);
    EXPECT_FALSE(Vars->Christmas);
    EXPECT_EQ(Entries(Data), QStringList({"Skins", "dnote.dat"}));
}

TEST_F(MVARSOldSettingsTest, EmptyIniFileGivesEveryDefaultAndIsSaved)
{
    ASSERT_TRUE(WriteFile(Vars->NotesCfgPath, QByteArray()));
    Vars->Christmas = false;
    Vars->AlphaMin = 7;
    Vars->DefaultSounds[1] = "late.wav";
    EXPECT_EQ(Vars->ImportOldIniSettings(), 0);
    EXPECT_TRUE(Vars->Christmas);
    EXPECT_EQ(Vars->AlphaMin, 100);
    EXPECT_EQ(Vars->AlphaSpeed, 2.0f);
    EXPECT_EQ(Vars->Sounds[1], QStringLiteral("late.wav"));
    EXPECT_EQ(Vars->HotKeyQuickNote.Combination, 0x790000);
    EXPECT_EQ(Vars->HeaderFont.GetName(), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(Vars->HeaderFont.GetSize(), 12);
    EXPECT_EQ(Vars->TextFont.GetSize(), 10);
    EXPECT_EQ(Vars->PanelX, MvarsTest::WorkWidth - 228 - 4);
    EXPECT_EQ(Vars->PanelY, MvarsTest::WorkHeight - 46 - 4);
    EXPECT_EQ(Vars->CurLanguage, QStringLiteral("English"));
    bool christmas = false;
    EXPECT_EQ(Vars->Settings->GetBool("Christmas", christmas), 0);
    EXPECT_TRUE(christmas);
    EXPECT_EQ(Entries(Data), QStringList({"Skins", "notes.cfg.oldformat"}));
}

TEST_F(MVARSOldSettingsTest, IniKeysAreReadAsTheOlderVersionWroteThem)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(WriteFile(Vars->NotesCfgPath,
        "[alpha]\r\nminavalue=356\r\nMaxAValue=$1FF\r\nSpeed=2,5\r\n"
        "[Printer]\r\nSign=48656c6C6F\r\nName=Mono\r\nBold flag=1\r\nSize=11\r\nCharset=204\r\nColor=255\r\n"
        "[HOTKEYS]\r\nNew note=0x790002\r\nEditor=$7A0004\r\nOptions=not a number\r\n"
        "[Header Font]\r\nName=Arial\r\nItalic flag=1\r\nUndeline flag=1\r\nSize=14\r\n"
        "[Others]\r\nPanel X=100\r\nPanel Y=5000\r\nTurn Off seconds=99999999999\r\nUnknown Key=1\r\n"
        "Christmas=0\r\nCustomColor Head=0x123456\r\n"
        "[Animation]\r\nSpeed=0\r\n"
        "[General]\r\nLanguage=Deutsch\r\n"
        "[Unknown Section]\r\nX=Y\r\n"));
    EXPECT_EQ(Vars->ImportOldIniSettings(), 0);
    EXPECT_EQ(Vars->AlphaMin, 100);
    EXPECT_EQ(Vars->AlphaMax, 255);
    EXPECT_FLOAT_EQ(Vars->AlphaSpeed, 2.5f);
    EXPECT_EQ(Vars->PrintSign, QStringLiteral("Hello"));
    EXPECT_EQ(Vars->PrintFont->Name, QStringLiteral("Mono"));
    EXPECT_EQ(Vars->PrintFont->Style, fsBold);
    EXPECT_EQ(Vars->PrintFont->GetSize(), 11);
    EXPECT_EQ(Vars->PrintFont->Charset, 204);
    EXPECT_EQ(Vars->PrintFont->Color, 255);
    EXPECT_EQ(Vars->HotKeyNewNote.Combination, 0x790002);
    EXPECT_EQ(Vars->HotKeyEditor.Combination, 0x7A0004);
    EXPECT_EQ(Vars->HotKeyOptions.Combination, 0x7A0002);
    EXPECT_EQ(Vars->HeaderFont.GetName(), QStringLiteral("Arial"));
    EXPECT_EQ(Vars->HeaderFont.GetStyle(), fsItalic | fsUnderline);
    EXPECT_EQ(Vars->HeaderFont.GetSize(), 14);
    EXPECT_EQ(Vars->HeaderFont.Font.Color, tvColors::clWindowText);
    EXPECT_EQ(Vars->TextFont.GetStyle(), 0);
    EXPECT_EQ(Vars->PanelX, 100);
    EXPECT_EQ(Vars->PanelY, MvarsTest::WorkHeight - 46 - 4);
    EXPECT_EQ(Vars->TurnOffSeconds, 30);
    EXPECT_FALSE(Vars->Christmas);
    EXPECT_EQ(Vars->CustomScheme.Header, 0x123456);
    EXPECT_EQ(Vars->AnimationSpeed, 0);
    EXPECT_EQ(Vars->CurLanguage, QStringLiteral("Deutsch"));
    int32_t speed = 0;
    EXPECT_EQ(Vars->Settings->GetInt32("A_Speed", speed), 0);
    EXPECT_EQ(speed, 2);
    uint8_t minimum = 0;
    EXPECT_EQ(Vars->Settings->GetUInt8("A_Min", minimum), 0);
    EXPECT_EQ(minimum, 100);
}

TEST_F(MVARSOldSettingsTest, LocaleNumbersAndSignaturesThatDoNotParse)
{
    Vars->Language = nullptr;
    struct Case {
        QLocale Locale;
        const char* Speed;
        float Expected;
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "2.5", 2.0f},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2,5", 2.0f},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3.75", 3.75f},
        {QLocale(QLocale::English, QLocale::UnitedStates), "fast", 2.0f},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(c.Locale);
        ASSERT_TRUE(WriteFile(Vars->NotesCfgPath, QByteArray("[Alpha]\nSpeed=") + c.Speed + "\n[Printer]\nSign=zz41\n"));
        EXPECT_EQ(Vars->ImportOldIniSettings(), 0);
        EXPECT_FLOAT_EQ(Vars->AlphaSpeed, c.Expected) << c.Speed;
        EXPECT_EQ(Vars->PrintSign, QStringLiteral("Tolvane Notes"));
    }
}

TEST_F(MVARSOldSettingsTest, SkinsFolderOfTheIniFileIsTakenOnlyWhereItNamesAFolderHere)
{
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(Env.Path("started")) && QDir::setCurrent(Env.Path("started")));
    const QString current = Vars->SkinsFolder;
    ASSERT_TRUE(WriteFile(Vars->NotesCfgPath, "[Skins]\nDir=C:\\Old Notes\\Skins\\\n"));
    EXPECT_EQ(Vars->ImportOldIniSettings(), 0);
    EXPECT_EQ(Vars->SkinsFolder, current);
    EXPECT_EQ(Entries(Env.Path("started")), QStringList());

    const QString chosen = Env.Path("chosen/skins/");
    ASSERT_TRUE(WriteFile(Vars->NotesCfgPath, "[Skins]\nDir=" + chosen.toUtf8() + "\n"));
    EXPECT_EQ(Vars->ImportOldIniSettings(), 0);
    EXPECT_EQ(Vars->SkinsFolder, chosen);
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    QDir::setCurrent(started);
}

TEST_F(MVARSOldSettingsTest, IniFileInOtherEncodings)
{
    struct Case {
        QByteArray Bytes;
        QString Language;
    };
    const QString russian = QStringLiteral("Русский");
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("[General]\r\nLanguage=") + russian + "\r\n")
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const Case cases[] = {
        {utf16, russian},
        {QByteArray("[General]\nLanguage=") + russian.toUtf8() + "\n", russian},
        {"[General]\nLanguage=Fran\xE7" "ais\n", QStringLiteral("Français")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFile(Vars->NotesCfgPath, c.Bytes));
        EXPECT_EQ(Vars->ImportOldIniSettings(), 0);
        EXPECT_EQ(Vars->CurLanguage, c.Language);
    }
}

TEST_F(MVARSOldSettingsTest, OldDefaultNoteIsReadWithTheImportedFonts)
{
    ASSERT_TRUE(WriteFile(Vars->NotesCfgPath, "[Text Font]\nName=Serif\nSize=9\n"));
    ASSERT_TRUE(WriteFile(Vars->DNoteDatPath, NoteStream("old default")));
    ASSERT_TRUE(WriteFile(Vars->DNoteDatPath + ".oldformat", "earlier"));
    EXPECT_EQ(Vars->ImportOldIniSettings(), 0);
    EXPECT_EQ(Vars->DefaultNote->Header, QStringLiteral("old default"));
    EXPECT_EQ(Vars->DefaultNote->Left, 77);
    EXPECT_EQ(Vars->DefaultNote->TextFont.GetName(), QStringLiteral("Serif"));
    EXPECT_EQ(Vars->DefaultNote->HeaderFont.GetName(), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(FileBytes(Vars->DNoteDatPath + ".oldformat"), NoteStream("old default"));

    // A damaged one leaves the template as it was, apart from its fonts.
    Vars->DefaultNote->Header = QStringLiteral("template");
    ASSERT_TRUE(WriteFile(Vars->NotesCfgPath, "[Text Font]\nName=Sans\n"));
    ASSERT_TRUE(WriteFile(Vars->DNoteDatPath, NoteStream("cut").left(30)));
    EXPECT_EQ(Vars->ImportOldIniSettings(), 0);
    EXPECT_EQ(Vars->DefaultNote->Header, QStringLiteral("template"));
    EXPECT_EQ(Vars->DefaultNote->TextFont.GetName(), QStringLiteral("Sans"));
}

// A start-up of the program as the main panel runs it on the application core: move the
// leftovers, load the notes, open the stores, import the old settings, load the settings and
// give the imported notes their fonts; then the shut-down's saves.
struct StartResult {
    QStringList Headers;
    QString HeaderFont;
    QString DataFolder;
};
StartResult Start(MvarsTest::Environment& env, const std::function<void(TNote&)>& beforeClose = {})
{
    QDir().mkpath(env.Folders.DocumentsFolder());
    StandInPanel panel;
    tvNotesMainClasses core;
    panel.Core = &core;
    EXPECT_TRUE(core.Notes);
    if (!core.Notes) return {};
    MVARS& vars = *core.Vars;
    TNote& notes = *core.Notes;
    vars.PanelWidth = 228;
    vars.PanelHeight = 46;
    const int32_t movedSkins = vars.MigrateProgramFolderData();
    EXPECT_EQ(notes.Load(), 0);
    EXPECT_EQ(vars.OpenUiState(), 0);
    EXPECT_EQ(vars.OpenSettings(), 0);
    EXPECT_EQ(vars.ImportOldOptionsFile(), 0);
    EXPECT_EQ(vars.ImportOldIniSettings(), 0);
    EXPECT_EQ(vars.LoadSettings(), 0);
    notes.ApplyFontsToImportedNotes(vars.HeaderFont, vars.TextFont);
    if (movedSkins == 1) vars.SaveSettings();
    if (beforeClose) beforeClose(notes);
    StartResult result;
    for (const auto& element : notes.Notes) result.Headers << element->Note.Header;
    if (!notes.Notes.empty()) result.HeaderFont = notes.Notes[0]->Note.HeaderFont.GetName();
    result.DataFolder = vars.DataFolder;
    notes.FlushIfDirty();
    vars.UiState->Save();
    vars.Settings->Save();
    notes.Close();
    return result;
}

TEST(MVARSOldSettingsStart, OldFilesOfTheFirstStartAreImportedWithTheirSettingsFonts)
{
    MvarsTest::Environment env;
    using namespace OldFiles;
    const QString program = env.Folders.ProgramFolder() + "/";
    OldNote note;
    note.Header = "from the old program";
    ASSERT_TRUE(WriteFile(program + "notes.lst", NnHeader() + NnRecord(note)));
    ASSERT_TRUE(WriteFile(program + "notes.cfg", "[Header Font]\nName=Old Header Face\n"));
    const StartResult first = Start(env);
    EXPECT_EQ(first.Headers, QStringList({"from the old program"}));
    EXPECT_EQ(first.HeaderFont, QStringLiteral("Old Header Face"));
    const StartResult second = Start(env);
    EXPECT_EQ(second.Headers, first.Headers);
    EXPECT_EQ(second.HeaderFont, QStringLiteral("Old Header Face"));
}

TEST(MVARSOldSettingsStart, DamagedOldFilesOfEveryKindLeaveTheStartAndTheStoredNotes)
{
    MvarsTest::Environment env;
    using namespace OldFiles;
    const QString program = env.Folders.ProgramFolder() + "/";
    const QString data = Start(env, [](TNote& notes) {
        for (const char* header : {"first", "second"}) {
            tvOneNote stored;
            stored.Header = QString::fromLatin1(header);
            ASSERT_FALSE(notes.AddNewNote(stored).isEmpty());
        }
    }).DataFolder;
    ASSERT_TRUE(data.startsWith(env.Temp.path()));
    const QByteArray record = NnRecord(OldNote{});
    const QByteArray damagedNotesFiles[] = {
        NnHeader(5, 9, 1) + record,
        TnHeader() + TnRecord(OldNote{}).left(99),
        NnHeader() + record.left(10),
        QByteArray("garbage"),
    };
    for (const QByteArray& lst : damagedNotesFiles) {
        ASSERT_TRUE(QDir(program).removeRecursively() && QDir().mkpath(program));
        ASSERT_TRUE(WriteFile(program + "notes.lst", lst));
        ASSERT_TRUE(WriteFile(program + "notes.pal", PalHeader(2, 3) + "cut"));
        ASSERT_TRUE(WriteFile(program + "notes.cfg", "[Alpha\nMinAValue=zz\n\xFF\xFE\x00[="));
        ASSERT_TRUE(WriteFile(program + "dnote.dat", "not a note"));
        ASSERT_TRUE(WriteFile(program + "Skins/Main/old.tvs", "not a skin"));
        ASSERT_TRUE(WriteFile(data + "settings.cfg", "not an options image"));
        const StartResult result = Start(env);
        EXPECT_EQ(result.Headers, QStringList({"first", "second"}));
        EXPECT_FALSE(QFileInfo::exists(program + "notes.lst"));
    }
}

} // namespace
