#include "MVARS.h"

#include "FakeClock.h"
#include "MvarsTestSupport.h"
#include "PowerService.h"
#include "StandInPanel.h"
#include "tvImageControl.h"
#include "tvMainPanel.h"
#include "tvOneNote.h"
#include "tvPanelSkinParts.h"
#include "tvTVMessageDlg.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace MvarsTest;

namespace {

class MVARSTest : public ::testing::Test {
protected:
    Environment Env;
};

TEST_F(MVARSTest, DefaultNoteTemplateOnTheWorkArea)
{
    auto vars = Env.MakeVars();
    const tvOneNote& note = *vars->DefaultNote;
    EXPECT_EQ(note.Left, WorkWidth / 4);
    EXPECT_EQ(note.Top, WorkHeight / 4);
    EXPECT_EQ(note.Width, 0);
    EXPECT_EQ(note.Height, 0);
    EXPECT_EQ(note.RemindLaterTicks, -1);
    EXPECT_EQ(note.OnTop, 1);
    EXPECT_EQ(note.Alarm.QuickCode(), 0);
    EXPECT_EQ(note.BackColor, 0xC8FAFA);
    EXPECT_EQ(note.HeaderColor, 0xDE4545);
    EXPECT_EQ(note.TextColor, 0x961B1B);
    EXPECT_FALSE(note.HeaderFont.IsDifferent(&vars->HeaderFont));
    EXPECT_EQ(note.HeaderFont.GetName(), "Comic Sans MS");
    EXPECT_EQ(note.HeaderFont.GetSize(), 12);
    EXPECT_EQ(note.TextFont.GetSize(), 10);
    EXPECT_EQ(note.TextFont.Font.Color, 0x961B1B);

    // Every schedule byte is 0 except the modification-date flag and the two alignments.
    const tvScheduleBytes& schedule = note.Alarm.Schedule;
    ASSERT_EQ(schedule.Size, 512);
    for (int32_t i = 0; i < schedule.Size; ++i) {
        int expected = 0;
        if (i == 337 || i == 368) expected = 1;
        if (i == 369) expected = 2;
        if (i == 370) expected = 1;
        EXPECT_EQ(*schedule.ByteAt(i), expected) << "byte " << i;
    }
}

TEST_F(MVARSTest, DefaultNoteTakesTheConstructionTime)
{
    const TDateTime when = DateUtils::ComposeDateTime(DateUtils::EncodeDate(2026, 3, 14), DateUtils::EncodeTime(15, 9, 26, 0));
    FakeClock clock(when);
    auto vars = Env.MakeVars(&clock);
    const tvTVDateTime& t = vars->DefaultNote->Alarm.AlarmTime;
    EXPECT_EQ(t.Year, 2026);
    EXPECT_EQ(t.Month, 3);
    EXPECT_EQ(t.Day, 14);
    EXPECT_EQ(t.Hour, 15);
    EXPECT_EQ(t.Minute, 9);
    EXPECT_EQ(t.Second, 26);
}

TEST_F(MVARSTest, RunTimeDefaults)
{
    auto vars = Env.MakeVars();
    const QString program = Env.Folders.ProgramFolder() + "/";
    EXPECT_EQ(vars->ProgramFolder, program);
    EXPECT_EQ(vars->HelpFile, program + "help.chm");
    EXPECT_EQ(vars->LangFolder, (program + "Lang/").toUtf8());
    EXPECT_EQ(vars->Sounds[MVARS::SoundRemind], program + "Sound/Later.wav");
    EXPECT_EQ(vars->Sounds[MVARS::SoundLate], program + "Sound/Late.wav");
    EXPECT_EQ(vars->Sounds[MVARS::SoundDefault], program + "Sound/user.wav");
    EXPECT_EQ(vars->Sounds[MVARS::SoundVIP], program + "Sound/VIP.wav");
    EXPECT_EQ(vars->DefaultSounds, vars->Sounds);
    EXPECT_EQ(vars->ColorSchemes[7].Back, 0xF4CAD8);
    EXPECT_EQ(vars->ColorSchemes[7].Text, 0x702778);
    EXPECT_EQ(vars->CustomScheme.Header, vars->ColorSchemes[0].Header);
    EXPECT_EQ(vars->PrintFont->Name, "Courier New");
    EXPECT_EQ(vars->PrintFont->GetSize(), 10);
    EXPECT_EQ(vars->PrintFont->Color, tvColors::clBlack);
    EXPECT_EQ(vars->EditorFont->Color, tvColors::clWindowText);
    EXPECT_EQ(vars->EditorBackColor, tvColors::clWindow);
    EXPECT_EQ(vars->EditorErrorColor, 0xC1C1FF);
    const std::array<int32_t, 6> pages{0, 1, 3, 4, 2, 5};
    EXPECT_EQ(vars->OptionsPages, pages);
    EXPECT_EQ(vars->Links, MVARS::BuiltInLinks()) << "no syslink.dat in the data folder";
    EXPECT_EQ(vars->MessageDlg->PositionMode, 0);
    EXPECT_EQ(vars->MessageDlg->ButtonCaptions, Env.Language.Captions.mid(426, 7));
}

TEST_F(MVARSTest, HotKeyRecords)
{
    auto vars = Env.MakeVars();
    const std::array<int32_t, 5> defaults{0x790002, 0x7A0004, 0x7A0002, 0x790000, 0x560006};
    EXPECT_EQ(vars->DefaultHotKeys, defaults);
    struct Case {
        const tvHotKey& Key;
        int32_t Combination;
        const char* Name;
    };
    const Case cases[] = {
        {vars->HotKeyNewNote, 0x790002, "TN 3 New note HotKey"},
        {vars->HotKeyEditor, 0x7A0004, "TN 3 Edit note HotKey"},
        {vars->HotKeyOptions, 0x7A0002, "TN 3 Option note HotKey"},
        {vars->HotKeyQuickNote, 0x790000, "TN 3 Quick note HotKey"},
        {vars->HotKeyClipNote, 0x560006, "TN 3 New clip note HotKey"},
    };
    std::set<int32_t> atoms;
    for (const Case& c : cases) {
        EXPECT_EQ(c.Key.Combination, c.Combination) << c.Name;
        EXPECT_EQ(c.Key.AtomName, c.Name);
        EXPECT_NE(c.Key.Atom, 0) << c.Name;
        atoms.insert(c.Key.Atom);
    }
    EXPECT_EQ(atoms.size(), 5u);

    // A second state object asks for the same names and gets the same ids.
    auto again = Env.MakeVars();
    EXPECT_EQ(again->HotKeyClipNote.Atom, vars->HotKeyClipNote.Atom);
}

TEST_F(MVARSTest, AnimationParameters)
{
    struct Case {
        int32_t Speed, Time, Steps;
        double Factor;
    };
    const Case cases[] = {
        {100, 910, 30, 3.028}, {50, 460, 20, 1.628}, {0, 10, 10, 0.228}, {-1, 1, 10, 0.2}, {-10, -80, 9, -0.052},
    };
    auto vars = Env.MakeVars();
    for (const Case& c : cases) {
        vars->SetAnimationSpeed(c.Speed);
        EXPECT_EQ(vars->AnimationSpeed, c.Speed);
        EXPECT_EQ(vars->AnimationTime, c.Time) << c.Speed;
        EXPECT_EQ(vars->AnimationSteps, c.Steps) << c.Speed;
        EXPECT_NEAR(vars->AnimationTimeFactor, c.Factor, 0.0005) << c.Speed;
    }
    // Far outside any slider the results stay defined instead of overflowing.
    vars->SetAnimationSpeed(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(vars->AnimationTime, std::numeric_limits<int32_t>::max());
}

TEST_F(MVARSTest, AlphaStepHasALowerBound)
{
    auto vars = Env.MakeVars();
    EXPECT_EQ(vars->AlphaRange, 155);
    EXPECT_FLOAT_EQ(vars->AlphaStep, 1.55f);
}

TEST_F(MVARSTest, LinkRegionFromTheLanguageAbbreviation)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"GMH", 2}, {"DEU", 2}, {"DEC", 2}, {"RUS", 1}, {"ENU", 0}, {"rus", 0}, {"deu", 0}, {"", 0},
    };
    for (const auto& [abbrev, region] : cases) EXPECT_EQ(MVARS::LinkRegionOf(abbrev), region) << abbrev;
}

TEST_F(MVARSTest, ShutdownFlags)
{
    auto vars = Env.MakeVars();
    FakePowerService power;
    vars->SetPowerService(&power);
    EXPECT_TRUE(vars->ShutdownComputer(false, true));
    EXPECT_TRUE(vars->ShutdownComputer(true, false));
    EXPECT_TRUE(vars->ShutdownComputer(false, false));
    EXPECT_TRUE(vars->ShutdownComputer(true, true));
    EXPECT_EQ(power.Requests, (std::vector<uint32_t>{5, 2, 1, 6}));
    power.Answer = false;
    EXPECT_FALSE(vars->ShutdownComputer(false, true));
}

TEST_F(MVARSTest, ShutdownWithoutAServiceNeverReachesTheSessionManager)
{
    auto vars = Env.MakeVars();
    EXPECT_FALSE(vars->ShutdownComputer(false, true));
    FakePowerService power;
    ScopedPowerService scope(&power);
    EXPECT_TRUE(vars->ShutdownComputer(true, true));
    EXPECT_EQ(power.Requests, std::vector<uint32_t>{6});
}

TEST_F(MVARSTest, MonitorAtPoint)
{
    auto vars = Env.MakeVars();
    FakeScreenList screens;
    screens.AddMonitor(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1000), false);
    screens.AddMonitor(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true);
    ScopedScreenList scope(&screens);
    struct Case {
        int32_t X, Y, Index;
    };
    // Every edge counts as inside: x 1920 lies on both, and the first listed wins.
    const Case cases[] = {{1920, 500, 0}, {0, 0, 1}, {1919, 1080, 1}, {3200, 1024, 0}, {5000, 5000, 1}, {-1, 10, 1}};
    for (const Case& c : cases) {
        std::optional<MonitorInfo> monitor;
        vars->MonitorAtPoint(c.X, c.Y, monitor);
        ASSERT_TRUE(monitor) << c.X << "," << c.Y;
        EXPECT_EQ(monitor->Index, c.Index) << c.X << "," << c.Y;
    }

    FakeScreenList noPrimary;
    noPrimary.AddMonitor(QRect(0, 0, 800, 600), QRect(0, 0, 800, 570), false);
    ScopedScreenList second(&noPrimary);
    std::optional<MonitorInfo> monitor;
    vars->MonitorAtPoint(100, 100, monitor);
    EXPECT_TRUE(monitor);
    vars->MonitorAtPoint(900, 100, monitor);
    EXPECT_FALSE(monitor);

    FakeScreenList none;
    ScopedScreenList third(&none);
    vars->MonitorAtPoint(0, 0, monitor);
    EXPECT_FALSE(monitor);
}

TEST_F(MVARSTest, PanelSkinPartsComeFromThePanel)
{
    StandInPanel panel;
    panel.Background.SetBitmapSize(228, 46);
    auto vars = Env.MakeVars();
    const tvPanelSkinParts& parts = *vars->PanelSkinParts;
    EXPECT_EQ(parts.FormHandle, &panel.Panel);
    EXPECT_EQ(parts.TrayIcon, &panel.Tray);
    EXPECT_EQ(parts.Background, &panel.Background);
    EXPECT_EQ(parts.PanelImages, &panel.PanelImages);
    EXPECT_EQ(parts.NoteButtonImages, &panel.NoteButtons);
    EXPECT_EQ(parts.NoteMenuImages, &panel.NoteMenu);
    // The fourth slot holds the fifth button's glyph and the fifth slot the fourth's.
    const std::array<int32_t, 11> buttons{1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11};
    for (int slot = 0; slot < 11; ++slot) EXPECT_EQ(parts.Glyphs[slot], &panel.Glyphs[buttons[slot] - 1]) << slot;
    EXPECT_EQ(panel.Background.Picture.size(), QSize(308, 90));
    EXPECT_EQ(parts.PanelWidth, 228);
    EXPECT_EQ(parts.WideGlyphWidth, 32);
}

TEST_F(MVARSTest, WithoutAPanelTheSkinTargetsAreEmpty)
{
    auto vars = Env.MakeVars();
    ASSERT_TRUE(vars->PanelSkinParts);
    EXPECT_EQ(vars->PanelSkinParts->Background, nullptr);
    EXPECT_EQ(vars->PanelSkinParts->Glyphs[0], nullptr);
}

} // namespace
