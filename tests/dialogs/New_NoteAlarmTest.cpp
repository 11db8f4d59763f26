// The note dialog's alarm settings: control states -> schedule bytes, read back on the next
// show, with the VCL's handler timing.
#include "New_NoteAlarm.h"

#include "../appstate/StandInPanel.h"
#include "FakeClock.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "New_Note.h"
#include "Note_List.h"
#include "ScreenList.h"
#include "SystemFolders.h"
#include "tvNotesMainClasses.h"
#include "tvNoteList.h"
#include "tvScheduleEvaluator.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace {
using Block = tvScheduleBlockView;
using Off = tvScheduleBlockView::Offset;

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0)
{
    return DateUtils::EncodeDate(y, mo, d) + DateUtils::EncodeTime(h, mi, 0, 0);
}

// The alarm part alone, with the show and OK steps in the dialog's order around its own
// language step.
class AlarmForm : public TFormNewAlarm {
public:
    QByteArray NoteUID() const override { return Note.UID; }
    void SetClosedByMainForm() override {}
    void CloseDialog() override {}
    void ShowModeless() override {}
    void BringToFront() override {}
    void ApplyLanguage() override { ApplyAlarmLanguage(); }
    QWidget* Widget() override { return this; }

    void Open()
    {
        AlarmShowStep(1);
        ApplyLanguage();
        for (int step = 2; step <= 12; ++step) AlarmShowStep(step);
    }
    void Ok()
    {
        for (int step = 1; step <= 7; ++step) AlarmOkStep(step);
    }
};

class AlarmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Language.LoadBuiltIn();
    }

    std::unique_ptr<AlarmForm> Open(const tvOneNote& note, TNoteFormMode mode = nfmEditFromEditor)
    {
        auto form = std::make_unique<AlarmForm>();
        form->Language = &Language;
        form->ClockSource = &TheClock;
        form->Mode = mode;
        form->Note.Assign(&note);
        form->Open();
        return form;
    }
    // OK, then the dialog opened again on what it stored.
    tvOneNote OkAndKeep(AlarmForm& form)
    {
        form.Ok();
        tvOneNote stored;
        stored.Assign(&form.Note);
        return stored;
    }

    // What a user does.
    static void Choose(AlarmForm& f, int item)
    {
        f.ComboBox2->setCurrentIndex(item);
        emit f.ComboBox2->activated(item);
    }
    static void Toggle(tvCheckListBox* list, int item)
    {
        QListWidgetItem* entry = list->item(item);
        entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    static void TurnWizardPage(AlarmForm& f, int page) { f.PageControl2->Tabs()->setCurrentIndex(page); }
    static void OpenWizard(AlarmForm& f) { f.PageControl1->setCurrentWidget(f.TabSheet2); }

    static uint8_t Byte(const tvOneNote& n, int offset) { return n.Alarm.Block().ByteAt(offset); }
    static double Double(const tvOneNote& n, int offset) { return n.Alarm.Block().DoubleAt(offset); }
    static int32_t Int(const tvOneNote& n, int offset) { return n.Alarm.Block().Int32At(offset); }
    static QColor Colour(const QWidget* w, QPalette::ColorRole role = QPalette::WindowText)
    {
        return w->palette().color(role);
    }

    MLanguage Language;
    FakeClock TheClock{At(2025, 3, 10, 12, 0)}; // a Monday
};

// ---------------------------------------------------------------- fast alarm

TEST_F(AlarmTest, EveryFastAlarmItemStoresItsQuickCodeAndSubModeAndComesBack)
{
    struct Case {
        int Item;
        uint8_t Code, SubMode;
    };
    const Case cases[] = {{0, 7, 1}, {1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0},
                          {5, 4, 0}, {6, 5, 0}, {7, 6, 0}, {8, 7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        auto form = Open(tvOneNote());
        Choose(*form, c.Item);
        const tvOneNote stored = OkAndKeep(*form);
        EXPECT_EQ(stored.Alarm.QuickCode(), c.Code);
        EXPECT_EQ(Byte(stored, Off::QuickSubMode), c.SubMode);
        EXPECT_EQ(Byte(stored, Off::WizardMarker), 0);
        EXPECT_EQ(Open(stored)->ComboBox2->currentIndex(), c.Item);
    }
}

TEST_F(AlarmTest, NewNoteDateAndTimeWritesTheAlarmAndTheEveryOkBytes)
{
    tvOneNote templ;
    templ.Alarm.AlarmTime.SetDateTime(At(2020, 1, 1, 7, 7)); // a new note shows now, not this
    templ.Alarm.Block().SetFlags(Block::FlagTurnOff | Block::FlagNoFocus);
    auto form = Open(templ, nfmNew);
    EXPECT_DOUBLE_EQ(form->DateTimePicker1->Value(), At(2025, 3, 10));
    EXPECT_DOUBLE_EQ(form->DateTimePicker2->Value(), DateUtils::EncodeTime(12, 0, 0, 0));
    form->CheckBox7->click();
    form->CheckBox9->click();
    Choose(*form, tvQuickAlarm::ItemDateAndTime);
    form->DateTimePicker1->setDate(QDate(2025, 3, 14));
    form->DateTimePicker2->setTime(QTime(9, 30));
    const tvOneNote stored = OkAndKeep(*form);

    EXPECT_DOUBLE_EQ(stored.Alarm.AlarmTime.GetDateTime(), At(2025, 3, 14, 9, 30));
    EXPECT_EQ(stored.Alarm.QuickCode(), 1);
    EXPECT_EQ(Byte(stored, Off::Valid), 1);
    EXPECT_EQ(Byte(stored, Off::WizardMarker), 0);
    EXPECT_EQ(Byte(stored, Off::QuickSubMode), 0);
    EXPECT_EQ(Double(stored, Off::LastAppearDate), 45725.0);
    EXPECT_EQ(Byte(stored, Off::Flags) & 0x07, 0);
    EXPECT_TRUE(form->DateTimePicker1->isVisibleTo(form->TabSheet5));
    EXPECT_TRUE(form->DateTimePicker2->isVisibleTo(form->TabSheet5));
    EXPECT_EQ(form->DateTimePicker1->x(), form->ComboBox2->x() + form->ComboBox2->width() + 2);
    EXPECT_EQ(form->DateTimePicker2->x(), form->DateTimePicker1->x() + form->DateTimePicker1->width() + 2);

    auto again = Open(stored);
    EXPECT_DOUBLE_EQ(again->DateTimePicker1->Value(), At(2025, 3, 14));
    EXPECT_DOUBLE_EQ(again->DateTimePicker2->Value(), DateUtils::EncodeTime(9, 30, 0, 0));
    EXPECT_EQ(again->ComboBox2->currentIndex(), tvQuickAlarm::ItemDateAndTime);
}

TEST_F(AlarmTest, WeeklyListsStoreMonthsThenTheWeekdayValueOverDecember)
{
    auto form = Open(tvOneNote());
    Choose(*form, tvQuickAlarm::ItemWeeklySetTime);
    EXPECT_EQ(form->Label9->text(), "Incorrect (this sticker will never be shown)");
    EXPECT_EQ(Colour(form->Label9), QColor(0xFF, 0, 0));
    Toggle(form->CheckListBox1, 1); // January
    Toggle(form->CheckListBox2, 1); // Sunday
    Toggle(form->CheckListBox2, 7); // Saturday
    EXPECT_EQ(form->Label9->text(), "Correct");
    EXPECT_EQ(Colour(form->Label9), QColor(0, 0x80, 0));
    const tvOneNote stored = OkAndKeep(*form);

    const uint8_t expectMonths[12] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int b = 1; b <= 12; ++b) EXPECT_EQ(Byte(stored, b), expectMonths[b - 1]) << "byte " << b;
    EXPECT_EQ(Byte(stored, Off::WeekDays), 0x82);
    EXPECT_EQ(stored.Alarm.QuickCode(), 5);

    auto again = Open(stored);
    EXPECT_TRUE(again->CheckListBox1->Checked(1));
    EXPECT_TRUE(again->CheckListBox1->Checked(12)) << "December follows byte 13";
    EXPECT_TRUE(again->CheckListBox2->Checked(1));
    EXPECT_TRUE(again->CheckListBox2->Checked(7));
    EXPECT_FALSE(again->CheckListBox2->Checked(2));
    EXPECT_EQ(again->CheckListBox1->ItemIndex(), 1);
    EXPECT_EQ(again->CheckListBox2->ItemIndex(), 1);
    EXPECT_EQ(again->Label9->text(), "Correct");
}

TEST_F(AlarmTest, DailyMonthlyAndTheirItems)
{
    auto form = Open(tvOneNote());
    Choose(*form, tvQuickAlarm::ItemWeeklyNoSetTime);
    Toggle(form->CheckListBox1, 0); // "Monthly" alone, no day
    for (int m = 1; m <= 12; ++m) EXPECT_TRUE(form->CheckListBox1->Checked(m));
    EXPECT_EQ(Colour(form->Label9), QColor(0xFF, 0, 0));
    Toggle(form->CheckListBox1, 5);
    EXPECT_FALSE(form->CheckListBox1->Checked(0));
    Toggle(form->CheckListBox1, 5);
    EXPECT_FALSE(form->CheckListBox1->Checked(0)) << "all twelve ticked one by one leave Monthly clear";

    Toggle(form->CheckListBox2, 0); // "Daily"
    EXPECT_EQ(Colour(form->Label9), QColor(0, 0x80, 0));
    EXPECT_EQ(Byte(OkAndKeep(*form), Off::WeekDays), 255);

    Toggle(form->CheckListBox2, 0); // cleared: every day cleared
    for (int d = 0; d < 8; ++d) EXPECT_FALSE(form->CheckListBox2->Checked(d));
    for (int d = 1; d <= 7; ++d) Toggle(form->CheckListBox2, d);
    EXPECT_FALSE(form->CheckListBox2->Checked(0));
    EXPECT_EQ(Byte(OkAndKeep(*form), Off::WeekDays), 254);
}

TEST_F(AlarmTest, MonthlyByteWithJanuaryClearShowsMonthlyTickedAndJanuaryClear)
{
    tvOneNote note;
    note.Alarm.Block().SetValid(1);
    note.Alarm.Block().SetEveryMonth(1);
    auto form = Open(note);
    EXPECT_TRUE(form->CheckListBox1->Checked(0));
    EXPECT_FALSE(form->CheckListBox1->Checked(1));
}

TEST_F(AlarmTest, AnniversaryStoresItsDateAndDaysBefore)
{
    auto form = Open(tvOneNote());
    Choose(*form, tvQuickAlarm::ItemAnniversary);
    form->DateTimePicker1->setDate(QDate(2025, 6, 1));
    form->CSpinEdit9->setValue(7);
    EXPECT_TRUE(form->CSpinEdit9->isVisibleTo(form->TabSheet5));
    EXPECT_EQ(form->Label32->x(), form->DateTimePicker1->x() + form->DateTimePicker1->width() + 4);
    const tvOneNote stored = OkAndKeep(*form);
    EXPECT_EQ(stored.Alarm.QuickCode(), 7);
    EXPECT_EQ(Byte(stored, Off::QuickSubMode), 2);
    EXPECT_EQ(Double(stored, Off::AnniversaryDate), 45809.0);
    EXPECT_EQ(Byte(stored, Off::RemindBeforeDays), 7);

    auto again = Open(stored);
    EXPECT_EQ(again->ComboBox2->currentIndex(), tvQuickAlarm::ItemAnniversary);
    EXPECT_EQ(again->CSpinEdit9->value(), 7);
    EXPECT_DOUBLE_EQ(again->DateTimePicker1->Value(), 45809.0);
}

TEST_F(AlarmTest, ReminderIsStoredWhileOnAndKeptWhenSwitchedOff)
{
    auto form = Open(tvOneNote());
    EXPECT_EQ(form->PageControl3->currentWidget(), form->TabSheet5);
    form->CheckBox6->click();
    EXPECT_TRUE(form->DateTimePicker7->isEnabled());
    form->DateTimePicker7->setDate(QDate(2025, 5, 5));
    form->DateTimePicker6->setTime(QTime(14, 0));
    const tvOneNote on = OkAndKeep(*form);
    EXPECT_EQ(Byte(on, Off::ReminderOn), 1);
    EXPECT_EQ(Double(on, Off::ReminderDate), 45782.0);
    EXPECT_DOUBLE_EQ(Double(on, Off::ReminderTime), 14.0 / 24.0);
    EXPECT_EQ(form->DateTimePicker7->displayFormat(), QLocale().dateFormat(QLocale::LongFormat));

    auto again = Open(on);
    EXPECT_TRUE(again->CheckBox6->isChecked());
    EXPECT_EQ(again->PageControl3->currentWidget(), again->TabSheet7);
    EXPECT_DOUBLE_EQ(again->DateTimePicker7->Value(), 45782.0);
    again->CheckBox6->click();
    EXPECT_EQ(again->PageControl3->currentWidget(), again->TabSheet5);
    EXPECT_FALSE(again->DateTimePicker7->isEnabled());
    const tvOneNote off = OkAndKeep(*again);
    EXPECT_EQ(Byte(off, Off::ReminderOn), 0);
    EXPECT_EQ(Double(off, Off::ReminderDate), 45782.0);
    EXPECT_DOUBLE_EQ(Double(off, Off::ReminderTime), 14.0 / 24.0);

    auto third = Open(off);
    EXPECT_FALSE(third->CheckBox6->isChecked());
    EXPECT_DOUBLE_EQ(third->DateTimePicker7->Value(), At(2025, 3, 10));
    EXPECT_DOUBLE_EQ(third->DateTimePicker6->Value(), DateUtils::EncodeTime(12, 0, 0, 0));
}

TEST_F(AlarmTest, AdvancedBoxesSetTheirBitsAndKeepTheTrashBit)
{
    struct Case {
        TNoteFormMode Mode;
        uint8_t Before, After;
    };
    const Case cases[] = {{nfmEditFromEditor, 0x00, 0x07}, {nfmDefaultNote, 0x00, 0x05}, {nfmEditFromWindow, 0x08, 0x0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        tvOneNote note;
        note.Alarm.Block().SetFlags(c.Before);
        auto form = Open(note, c.Mode);
        EXPECT_EQ(form->CheckBox8->isVisibleTo(form->TabSheet12), c.Mode != nfmDefaultNote);
        EXPECT_FALSE(form->CheckBox8->isEnabled());
        form->CheckBox9->click();
        form->CheckBox7->click();
        EXPECT_TRUE(form->CheckBox8->isEnabled());
        form->CheckBox8->setChecked(true);
        const tvOneNote stored = OkAndKeep(*form);
        EXPECT_EQ(Byte(stored, Off::Flags), c.After);

        auto again = Open(stored, c.Mode);
        EXPECT_TRUE(again->CheckBox7->isChecked());
        EXPECT_TRUE(again->CheckBox9->isChecked());
        EXPECT_TRUE(again->CheckBox8->isEnabled());
        again->CheckBox9->click(); // clearing "Don't get focus" clears bit 2
        EXPECT_EQ(Byte(OkAndKeep(*again), Off::Flags), c.After & ~0x04);
    }
}

// ---------------------------------------------------------------- alarm wizard

TEST_F(AlarmTest, WizardMonthlyDaysUntilADate)
{
    auto form = Open(tvOneNote());
    OpenWizard(*form);
    EXPECT_TRUE(form->WizardMode);
    EXPECT_EQ(form->Label10->text(), "Quick Alarm Settings (Disabled)");
    EXPECT_EQ(form->Label11->text(), "Advanced Alarm Settings");
    TurnWizardPage(*form, 1);
    form->RadioGroup4->Button(1)->click();
    EXPECT_TRUE(form->Panel8->isVisibleTo(form->TabSheet4));
    EXPECT_FALSE(form->Panel7->isVisibleTo(form->TabSheet4));
    form->RadioGroup6->Button(2)->click();
    EXPECT_TRUE(form->CheckListBox4->isVisibleTo(form->Panel8));
    EXPECT_FALSE(form->CheckListBox5->isVisibleTo(form->Panel8));
    for (int day : {1, 15, 31}) Toggle(form->CheckListBox4, day - 1);
    TurnWizardPage(*form, 0);
    EXPECT_FALSE(form->DateTimePicker3->isEnabled());
    form->RadioGroup3->Button(2)->click();
    EXPECT_TRUE(form->DateTimePicker3->isEnabled());
    form->DateTimePicker3->setDate(QDate(2025, 12, 31));
    form->DateTimePicker5->setTime(QTime(18, 0));
    const tvOneNote stored = OkAndKeep(*form);

    EXPECT_EQ(Byte(stored, Off::RepeatBits), 0x86);
    const uint8_t days[4] = {0x01, 0x40, 0x00, 0x40};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Byte(stored, Off::MonthDays + i), days[i]);
    EXPECT_EQ(Byte(stored, Off::WizardMarker), 13);
    EXPECT_EQ(stored.Alarm.QuickCode(), 7);
    EXPECT_EQ(Byte(stored, Off::QuickSubMode), 0);
    EXPECT_EQ(Byte(stored, Off::EveryXUnit), 2);
    const int32_t everyX[5] = {30, 1, 1, 1, 1};
    for (int u = 0; u < 5; ++u) EXPECT_EQ(Int(stored, Off::EveryXValues + 4 * u), everyX[u]);
    EXPECT_EQ(Int(stored, Off::EveryXWeeks), 3);
    EXPECT_EQ(Double(stored, Off::EndDate), At(2025, 12, 31));
    EXPECT_DOUBLE_EQ(Double(stored, Off::EndTime), 0.75);
    EXPECT_EQ(Double(stored, Off::StartDate), At(2025, 3, 10));

    auto again = Open(stored);
    EXPECT_TRUE(again->WizardMode);
    EXPECT_EQ(again->Label11->text(), "Advanced Alarm Settings");
    EXPECT_EQ(again->RadioGroup3->ItemIndex(), 2);
    EXPECT_EQ(again->RadioGroup4->ItemIndex(), 1);
    EXPECT_EQ(again->RadioGroup6->ItemIndex(), 2);
    EXPECT_TRUE(again->DateTimePicker3->isEnabled());
    for (int k = 0; k < 31; ++k) EXPECT_EQ(again->CheckListBox4->Checked(k), k == 0 || k == 14 || k == 30) << k;
    tvOneNote same = OkAndKeep(*again);
    EXPECT_FALSE(same.Alarm.IsDifferent(&stored.Alarm)) << "OK unchanged stores the same alarm";
}

TEST_F(AlarmTest, WizardWeeklyEveryXWeeksWithoutEnd)
{
    auto form = Open(tvOneNote());
    OpenWizard(*form);
    TurnWizardPage(*form, 1);
    EXPECT_EQ(form->RadioGroup3->ItemIndex(), 1) << "the Repeat tab turns Only Once into Repeat";
    EXPECT_FALSE(form->CSpinEdit3->isEnabled());
    form->RadioGroup5->Button(2)->click();
    EXPECT_TRUE(form->CSpinEdit3->isEnabled());
    form->CSpinEdit3->setValue(4);
    Toggle(form->CheckListBox3, 1);
    Toggle(form->CheckListBox3, 3);
    const tvOneNote stored = OkAndKeep(*form);
    EXPECT_EQ(Byte(stored, Off::RepeatBits), 0x21);
    EXPECT_EQ(Byte(stored, Off::WeeklyDays), 0x0A);
    EXPECT_EQ(Int(stored, Off::EveryXWeeks), 4);

    auto again = Open(stored);
    EXPECT_EQ(again->RadioGroup5->ItemIndex(), 2);
    EXPECT_EQ(again->CSpinEdit3->value(), 4);
    EXPECT_TRUE(again->CheckListBox3->Checked(1));
    EXPECT_TRUE(again->CheckListBox3->Checked(3));
}

TEST_F(AlarmTest, EveryXMinutesForcesExactAtAndAPageChangeFallsBackToDays)
{
    auto form = Open(tvOneNote());
    OpenWizard(*form);
    form->RadioButton7->click(); // "On Every Startup"
    TurnWizardPage(*form, 1);
    form->RadioGroup4->Button(3)->click(); // "Other"
    EXPECT_TRUE(form->Panel10->isVisibleTo(form->TabSheet4));
    EXPECT_EQ(form->PageControl2->ActivePageIndex(), 1);
    form->RadioButton1->click();
    EXPECT_TRUE(form->RadioButton6->isChecked());
    EXPECT_EQ(Colour(form->Label26), QColor(0x80, 0, 0));
    EXPECT_TRUE(form->Label26->font().bold());
    EXPECT_EQ(Colour(form->DateTimePicker4, QPalette::Base), QColor(0xFF, 0xB7, 0xB7));
    EXPECT_EQ(form->PageControl2->ActivePageIndex(), 0);
    EXPECT_TRUE(form->CSpinEdit4->isEnabled());
    EXPECT_FALSE(form->CSpinEdit6->isEnabled());
    const tvOneNote stored = OkAndKeep(*form);
    EXPECT_EQ(Byte(stored, Off::RepeatBits), 13);
    EXPECT_EQ(Byte(stored, Off::EveryXUnit), 0);
    EXPECT_EQ(Byte(stored, Off::AppearMode), 0);

    // The user's next action clears the highlight.
    form->ClearExactAtHighlight();
    EXPECT_FALSE(form->Label26->font().bold());
    form->RadioButton8->click(); // "Once a Day"
    TurnWizardPage(*form, 1);
    EXPECT_TRUE(form->RadioButton3->isChecked());
    EXPECT_TRUE(form->CSpinEdit6->isEnabled());
    EXPECT_FALSE(form->CSpinEdit4->isEnabled());
    EXPECT_EQ(form->PageControl2->ActivePageIndex(), 1);
    EXPECT_TRUE(form->RadioButton8->isChecked());
}

TEST_F(AlarmTest, MouseOnTheWizardTabsAndAppearanceLabels)
{
    auto form = Open(tvOneNote());
    form->show();
    OpenWizard(*form);
    QTabBar* tabs = form->PageControl2->Tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(form->PageControl2->ActivePage(), form->TabSheet4);
    EXPECT_TRUE(form->Panel7->isVisible());
    EXPECT_EQ(form->RadioGroup3->ItemIndex(), 1);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTest::mouseClick(form->Label35, Qt::LeftButton);
    EXPECT_TRUE(form->RadioButton8->isChecked());
    EXPECT_EQ(Byte(OkAndKeep(*form), Off::AppearMode), 2);
}

TEST_F(AlarmTest, ForcedPageTurnRunsNoGuardAndLoadingForcesExactAtAgain)
{
    tvOneNote note;
    {
        tvScheduleBlock b = note.Alarm.Block();
        b.SetValid(1);
        b.SetWizardMarker(13);
        b.SetQuickSubMode(0);
        b.SetRepeatBits(0 | (3 << 2)); // "Only Once", "Other"
        b.SetEveryXUnit(Block::UnitHours);
        b.SetAppearMode(Block::AppearOnEveryStartup);
        for (int u = 0; u < 5; ++u) b.SetEveryXValues(u, 2);
    }
    note.Alarm.SetQuickCode(7);
    auto form = Open(note);
    EXPECT_TRUE(form->WizardMode) << "loading never leaves the wizard";
    EXPECT_TRUE(form->RadioButton2->isChecked());
    EXPECT_TRUE(form->RadioButton6->isChecked());
    EXPECT_TRUE(form->Label26->font().bold());
    EXPECT_EQ(form->PageControl2->ActivePageIndex(), 0);
    EXPECT_EQ(form->RadioGroup3->ItemIndex(), 0) << "no page guard ran";
    EXPECT_TRUE(form->CSpinEdit5->isEnabled());
    EXPECT_EQ(form->CSpinEdit5->value(), 2);

    // The same from the Repeat page: the turn back to Start/End keeps "Only Once".
    TurnWizardPage(*form, 1);
    form->RadioGroup3->SetItemIndex(0);
    form->Label36Click();
    form->RadioButton1->click();
    EXPECT_EQ(form->PageControl2->ActivePageIndex(), 0);
    EXPECT_EQ(form->RadioGroup3->ItemIndex(), 0);
}

TEST_F(AlarmTest, SelectedDatesAddRemoveAndLimit)
{
    tvOneNote note;
    for (int i = 0; i < 32; ++i) note.Alarm.Block().SetSelectedDates(i, 1000.0 + i);
    auto form = Open(note);
    OpenWizard(*form);
    TurnWizardPage(*form, 1);
    form->RadioGroup4->Button(2)->click();
    EXPECT_TRUE(form->Panel9->isVisibleTo(form->TabSheet4));
    for (const QDate& d : {QDate(2025, 1, 10), QDate(2025, 2, 20), QDate(2025, 3, 30), QDate(2025, 2, 20)}) {
        form->MonthCalendar2->setSelectedDate(d);
        form->Button5->click();
    }
    ASSERT_EQ(form->ListBox1->count(), 3);
    EXPECT_EQ(form->ListBox1->item(1)->text(), QLocale().toString(QDate(2025, 2, 20), QLocale::ShortFormat));
    form->ListBox1->item(1)->setSelected(true);
    form->Button6->click();
    ASSERT_EQ(form->ListBox1->count(), 2);
    const tvOneNote stored = OkAndKeep(*form);
    EXPECT_EQ(Byte(stored, Off::SelectedDateCount), 2);
    EXPECT_EQ(Double(stored, Off::SelectedDates), 45667.0);
    EXPECT_EQ(Double(stored, Off::SelectedDates + 8), 45746.0);
    for (int i = 2; i < 32; ++i) EXPECT_EQ(Double(stored, Off::SelectedDates + 8 * i), 1000.0 + i) << i;

    auto again = Open(stored);
    ASSERT_EQ(again->ListBox1->count(), 2);
    EXPECT_EQ(again->SelectedDateCount, 2);
    EXPECT_EQ(again->SelectedDates[1], 45746.0);
    for (int i = 0; i < 40; ++i) {
        again->MonthCalendar2->setSelectedDate(QDate(2026, 1, 1).addDays(i));
        again->Button5->click();
    }
    EXPECT_EQ(again->ListBox1->count(), 32);
    EXPECT_EQ(again->SelectedDateCount, 32);
}

TEST_F(AlarmTest, WizardAndFastAlarmModes)
{
    tvOneNote fast;
    fast.Alarm.SetQuickAlarmItem(tvQuickAlarm::ItemTime);
    fast.Alarm.Block().SetValid(1);

    // Only looking at the wizard page stores the wizard.
    auto looked = Open(fast);
    OpenWizard(*looked);
    const tvOneNote wizard = OkAndKeep(*looked);
    EXPECT_TRUE(wizard.Alarm.IsWizardOn());

    // Opening the item list afterwards stores the fast alarm; the wizard bytes stay.
    auto back = Open(wizard);
    ASSERT_TRUE(back->WizardMode);
    back->ComboBox2DropDown();
    EXPECT_FALSE(back->WizardMode);
    EXPECT_EQ(back->Label10->text(), "Quick Alarm Settings");
    EXPECT_EQ(back->Label11->text(), "Advanced Alarm Settings (Disabled)");
    const tvOneNote fastAgain = OkAndKeep(*back);
    EXPECT_EQ(fastAgain.Alarm.QuickCode(), 0) << "a wizard note shows item 1, \"Now!\"";
    for (int b = Off::WizardMarker; b <= 336; ++b) ASSERT_EQ(Byte(fastAgain, b), Byte(wizard, b)) << b;

    // Code 7, no sub-mode and no marker shows "Now!".
    tvOneNote noMarker;
    noMarker.Alarm.SetQuickCode(7);
    noMarker.Alarm.Block().SetValid(1);
    auto now = Open(noMarker);
    EXPECT_EQ(now->ComboBox2->currentIndex(), tvQuickAlarm::ItemNow);
    EXPECT_FALSE(now->WizardMode);

    // A language change leaves no item: wizard mode stores the wizard, fast mode keeps the code.
    auto lang = Open(fast);
    lang->ApplyLanguage();
    EXPECT_EQ(lang->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(lang->ComboBox2->count(), 9);
    const tvOneNote kept = OkAndKeep(*lang);
    EXPECT_EQ(kept.Alarm.QuickCode(), 2);
    EXPECT_EQ(Byte(kept, Off::QuickSubMode), 0);
    auto langWizard = Open(fast);
    OpenWizard(*langWizard);
    langWizard->ApplyLanguage();
    EXPECT_TRUE(OkAndKeep(*langWizard).Alarm.IsWizardOn());
}

TEST_F(AlarmTest, ShowStepsStartValuesAndTexts)
{
    auto form = Open(tvOneNote());
    EXPECT_EQ(form->ComboBox2->maxVisibleItems(), 9);
    EXPECT_EQ(form->ComboBox2->itemText(8), "Anniversary");
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->PageControl2->ActivePageIndex(), 0);
    EXPECT_EQ(form->PageControl2->Tabs()->tabText(1), "Repeat");
    EXPECT_EQ(form->GroupBox1->title(), "Appearance Mode: ");
    EXPECT_EQ(form->RadioGroup4->title(), "Alarm Frequency: ");
    EXPECT_EQ(form->CheckListBox1->item(12)->text(), "December");
    EXPECT_EQ(form->CheckListBox6->item(6)->text(), "Last");
    EXPECT_EQ(form->CheckBox7->toolTip(), "Turn off the computer while showing the note");
    EXPECT_TRUE(form->RadioButton3->isChecked());
    EXPECT_TRUE(form->RadioButton6->isChecked());
    EXPECT_TRUE(form->CSpinEdit6->isEnabled());
    EXPECT_FALSE(form->CSpinEdit4->isEnabled());
    EXPECT_EQ(form->Label10->text(), "Quick Alarm Settings");
    EXPECT_FALSE(form->WizardMode);
    struct Spin {
        QSpinBox* Box;
        int Lowest, Highest, Start;
    };
    const Spin spins[] = {{form->CSpinEdit9, 0, 60, 0},   {form->CSpinEdit3, 3, 2147483647, 3},
                          {form->CSpinEdit4, 1, 250, 30}, {form->CSpinEdit5, 1, 240, 1},
                          {form->CSpinEdit6, 1, 1024, 1}, {form->CSpinEdit7, 1, 120, 1},
                          {form->CSpinEdit8, 1, 10, 1}};
    for (const Spin& s : spins) {
        EXPECT_EQ(s.Box->minimum(), s.Lowest);
        EXPECT_EQ(s.Box->maximum(), s.Highest);
        EXPECT_EQ(s.Box->value(), s.Start);
    }
    EXPECT_DOUBLE_EQ(form->MonthCalendar1->Date(), At(2025, 3, 10));
    EXPECT_DOUBLE_EQ(form->DateTimePicker4->Value(), 0.5);
}

// ---------------------------------------------------------------- bad input

TEST_F(AlarmTest, DamagedBlocksShowSafelyAndStoreInRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double year30000 = 10000000.0;
    tvOneNote note;
    {
        tvScheduleBlock b = note.Alarm.Block();
        b.SetValid(1);
        b.SetWizardMarker(13);
        b.SetSelectedDateCount(255);
        for (int i = 0; i < 32; ++i) b.SetSelectedDates(i, i % 2 ? nan : year30000);
        b.SetEveryXUnit(7);
        b.SetAppearMode(5);
        b.SetRepeatBits(3 | (3 << 4)); // end mode 3, weekly kind 3
        b.SetEveryXWeeks(-1);
        b.SetEveryXValues(0, 0);
        b.SetEveryXValues(1, INT32_MAX);
        b.SetEveryXValues(2, -1);
        b.SetStartDate(nan);
        b.SetStartTime(year30000);
        b.SetEndDate(year30000);
        b.SetReminderOn(1);
        b.SetReminderDate(nan);
        b.SetRemindBeforeDays(255);
        b.SetQuickSubMode(0);
    }
    note.Alarm.QuickBit0 = note.Alarm.QuickBit1 = note.Alarm.QuickBit2 = 255;
    note.Alarm.AlarmTime.Day = 40;
    note.Alarm.AlarmTime.Hour = 99;
    auto form = Open(note);
    EXPECT_TRUE(form->WizardMode) << "bytes of 255 count as set";
    EXPECT_EQ(form->ListBox1->count(), 32);
    EXPECT_EQ(form->SelectedDateCount, 32);
    EXPECT_EQ(form->RadioGroup3->ItemIndex(), 2);
    EXPECT_EQ(form->RadioGroup5->ItemIndex(), 2);
    EXPECT_TRUE(form->RadioButton3->isChecked());
    EXPECT_TRUE(form->RadioButton6->isChecked());
    EXPECT_EQ(form->CSpinEdit3->value(), 3);
    EXPECT_EQ(form->CSpinEdit4->value(), 1);
    EXPECT_EQ(form->CSpinEdit5->value(), 240);
    EXPECT_EQ(form->CSpinEdit6->value(), 1);
    EXPECT_EQ(form->MonthCalendar1->selectedDate(), QDate(1899, 12, 30));
    EXPECT_EQ(form->DateTimePicker4->time(), QTime(0, 0));
    EXPECT_EQ(form->DateTimePicker7->date(), QDate(1899, 12, 30));
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(1899, 12, 30));
    EXPECT_EQ(form->DateTimePicker2->time(), QTime(0, 0));

    const tvOneNote stored = OkAndKeep(*form);
    EXPECT_EQ(Byte(stored, Off::SelectedDateCount), 32);
    EXPECT_EQ(Byte(stored, Off::RepeatBits) & 0x03, 2);
    EXPECT_EQ(Byte(stored, Off::EveryXUnit), 2);
    EXPECT_EQ(Byte(stored, Off::AppearMode), 0);
    EXPECT_EQ(Int(stored, Off::EveryXWeeks), 3);
    EXPECT_EQ(Double(stored, Off::StartDate), 0.0);
    EXPECT_EQ(stored.Alarm.AlarmTime.GetDateTime(), 0.0);

    // Shorter than 512 bytes: read as zero, written back at full size.
    tvOneNote shortBlock;
    shortBlock.Alarm.Schedule.Clear();
    ASSERT_EQ(shortBlock.Alarm.Schedule.SetSize(10), 0);
    std::fill_n(shortBlock.Alarm.Schedule.ByteAt(0), 10, uint8_t(1));
    auto small = Open(shortBlock);
    EXPECT_TRUE(small->CheckListBox1->Checked(0));
    const tvOneNote grown = OkAndKeep(*small);
    EXPECT_EQ(grown.Alarm.Schedule.Size, 512);
}

// ---------------------------------------------------------------- the evaluator on the result

TEST_F(AlarmTest, MondayAndWednesdayAtNineAreNextDueOnWednesday)
{
    TheClock.Set(At(2025, 3, 11, 12, 0)); // Tuesday
    const tvScheduleEvaluator evaluator(TheClock);
    const TDateTime expected = At(2025, 3, 12, 9, 0);

    auto weekly = Open(tvOneNote());
    Choose(*weekly, tvQuickAlarm::ItemWeeklySetTime);
    Toggle(weekly->CheckListBox1, 0);
    Toggle(weekly->CheckListBox2, 2);
    Toggle(weekly->CheckListBox2, 4);
    weekly->DateTimePicker2->setTime(QTime(9, 0));
    tvNoteList fast;
    fast.Note = OkAndKeep(*weekly);
    evaluator.ComputeNextReminder(fast, TheClock.Now(), true);
    EXPECT_TRUE(fast.DuePending);
    EXPECT_DOUBLE_EQ(fast.NextDue, expected);

    auto wizard = Open(tvOneNote());
    OpenWizard(*wizard);
    wizard->DateTimePicker4->setTime(QTime(9, 0));
    TurnWizardPage(*wizard, 1); // "Repeat without end date"
    Toggle(wizard->CheckListBox3, 1);
    Toggle(wizard->CheckListBox3, 3);
    tvNoteList wiz;
    wiz.Note = OkAndKeep(*wizard);
    EXPECT_EQ(Byte(wiz.Note, Off::RepeatBits), 0x01);
    evaluator.ComputeNextReminder(wiz, TheClock.Now(), true);
    EXPECT_TRUE(wiz.DuePending);
    EXPECT_DOUBLE_EQ(wiz.NextDue, expected);
}
// ---------------------------------------------------------------- through the real dialog

// The dialog made by the program's factory over a notes folder of the test's own; OK stores
// into notes.db, which is then closed and loaded afresh before the dialog opens again.
class AlarmRoundTripTest : public ::testing::Test {
protected:
    AlarmRoundTripTest() : Screens(FakeScreenList::SingleMonitor(1920, 1080)), ScreensScope(&Screens)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Core = std::make_unique<tvNotesMainClasses>();
        EXPECT_EQ(Core->Notes->Load(), 0);
        Core->Vars->OpenUiState();
        Core->Vars->OpenSettings();
        Core->Vars->LoadSettings();
        Panel.Core = Core.get();
    }
    ~AlarmRoundTripTest() override
    {
        for (QPointer<TFormNew>& d : Dialogs)
            if (d) delete d.data();
    }

    TFormNew* OpenDialog(TNoteFormMode mode, const tvOneNote& note)
    {
        auto* dialog = static_cast<TFormNew*>(Factory.CreateNoteDialog(Panel.PanelWidget(), mode, note));
        dialog->ClockSource = &TheClock;
        Dialogs.emplace_back(dialog);
        dialog->ShowModeless();
        return dialog;
    }
    // The one note in notes.db after a fresh load.
    tvOneNote Reloaded()
    {
        EXPECT_EQ(Core->Notes->Close(), 0);
        EXPECT_EQ(Core->Notes->Load(), 0);
        EXPECT_EQ(Core->Notes->Count(), 1);
        return Core->Notes->Count() ? Core->Notes->Notes.back()->Note : tvOneNote();
    }

    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders FoldersScope{&Folders};
    FakeScreenList Screens;
    ScopedScreenList ScreensScope;
    FakeClock TheClock{At(2025, 3, 10, 12, 0)};
    std::unique_ptr<tvNotesMainClasses> Core;
    StandInPanel Panel;
    tvNoteDialogMaker Factory;
    std::vector<QPointer<TFormNew>> Dialogs;
};

struct RoundTripCase {
    const char* Name;
    std::function<void(TFormNew&)> Set;
    std::function<void(TFormNew&)> Check;
};

void Tick(tvCheckListBox* list, std::initializer_list<int> items)
{
    for (int i : items) list->item(i)->setCheckState(Qt::Checked);
}

const std::vector<RoundTripCase>& RoundTripCases()
{
    static const std::vector<RoundTripCase> cases = {
        {"date and time",
         [](TFormNew& f) {
             f.ComboBox2->setCurrentIndex(2);
             emit f.ComboBox2->activated(2);
             f.DateTimePicker1->setDate(QDate(2025, 3, 14));
             f.DateTimePicker2->setTime(QTime(9, 30));
         },
         [](TFormNew& f) {
             EXPECT_EQ(f.ComboBox2->currentIndex(), 2);
             EXPECT_EQ(f.DateTimePicker1->date(), QDate(2025, 3, 14));
             EXPECT_EQ(f.DateTimePicker2->time(), QTime(9, 30));
         }},
        {"weekly",
         [](TFormNew& f) {
             f.ComboBox2->setCurrentIndex(6);
             emit f.ComboBox2->activated(6);
             Tick(f.CheckListBox1, {1});
             Tick(f.CheckListBox2, {1, 7});
         },
         [](TFormNew& f) {
             EXPECT_EQ(f.ComboBox2->currentIndex(), 6);
             EXPECT_TRUE(f.CheckListBox1->Checked(1));
             EXPECT_TRUE(f.CheckListBox1->Checked(12));
             EXPECT_TRUE(f.CheckListBox2->Checked(1) && f.CheckListBox2->Checked(7));
             EXPECT_EQ(f.Label9->text(), "Correct");
         }},
        {"anniversary",
         [](TFormNew& f) {
             f.ComboBox2->setCurrentIndex(8);
             emit f.ComboBox2->activated(8);
             f.DateTimePicker1->setDate(QDate(2025, 6, 1));
             f.CSpinEdit9->setValue(7);
         },
         [](TFormNew& f) {
             EXPECT_EQ(f.ComboBox2->currentIndex(), 8);
             EXPECT_EQ(f.DateTimePicker1->date(), QDate(2025, 6, 1));
             EXPECT_EQ(f.CSpinEdit9->value(), 7);
         }},
        {"reminder and advanced",
         [](TFormNew& f) {
             f.CheckBox6->click();
             f.DateTimePicker7->setDate(QDate(2025, 5, 5));
             f.DateTimePicker6->setTime(QTime(14, 0));
             f.CheckBox7->click();
             f.CheckBox8->click();
             f.CheckBox9->click();
         },
         [](TFormNew& f) {
             EXPECT_TRUE(f.CheckBox6->isChecked());
             EXPECT_EQ(f.PageControl3->currentWidget(), f.TabSheet7);
             EXPECT_EQ(f.DateTimePicker7->date(), QDate(2025, 5, 5));
             EXPECT_EQ(f.DateTimePicker6->time(), QTime(14, 0));
             EXPECT_TRUE(f.CheckBox7->isChecked() && f.CheckBox8->isChecked() && f.CheckBox9->isChecked());
         }},
        {"wizard monthly until",
         [](TFormNew& f) {
             f.PageControl1->setCurrentWidget(f.TabSheet2);
             f.PageControl2->Tabs()->setCurrentIndex(1);
             f.RadioGroup4->Button(1)->click();
             f.RadioGroup6->Button(2)->click();
             Tick(f.CheckListBox4, {0, 14, 30});
             f.PageControl2->Tabs()->setCurrentIndex(0);
             f.RadioGroup3->Button(2)->click();
             f.DateTimePicker3->setDate(QDate(2025, 12, 31));
         },
         [](TFormNew& f) {
             EXPECT_TRUE(f.WizardMode);
             EXPECT_EQ(f.RadioGroup3->ItemIndex(), 2);
             EXPECT_EQ(f.RadioGroup4->ItemIndex(), 1);
             EXPECT_EQ(f.RadioGroup6->ItemIndex(), 2);
             EXPECT_EQ(f.DateTimePicker3->date(), QDate(2025, 12, 31));
             EXPECT_TRUE(f.CheckListBox4->Checked(0) && f.CheckListBox4->Checked(14) && f.CheckListBox4->Checked(30));
         }},
        {"wizard weekly every 4 weeks",
         [](TFormNew& f) {
             f.PageControl1->setCurrentWidget(f.TabSheet2);
             f.PageControl2->Tabs()->setCurrentIndex(1);
             f.RadioGroup5->Button(2)->click();
             f.CSpinEdit3->setValue(4);
             Tick(f.CheckListBox3, {1, 3});
         },
         [](TFormNew& f) {
             EXPECT_TRUE(f.WizardMode);
             EXPECT_EQ(f.RadioGroup5->ItemIndex(), 2);
             EXPECT_EQ(f.CSpinEdit3->value(), 4);
             EXPECT_TRUE(f.CheckListBox3->Checked(1) && f.CheckListBox3->Checked(3));
         }},
        {"wizard every 30 minutes, selected dates kept",
         [](TFormNew& f) {
             f.PageControl1->setCurrentWidget(f.TabSheet2);
             f.PageControl2->Tabs()->setCurrentIndex(1);
             f.RadioGroup4->Button(2)->click();
             for (const QDate& d : {QDate(2025, 1, 10), QDate(2025, 3, 30)}) {
                 f.MonthCalendar2->setSelectedDate(d);
                 f.Button5->click();
             }
             f.RadioGroup4->Button(3)->click();
             f.RadioButton1->click();
         },
         [](TFormNew& f) {
             EXPECT_TRUE(f.WizardMode);
             EXPECT_TRUE(f.RadioButton1->isChecked());
             EXPECT_TRUE(f.RadioButton6->isChecked());
             EXPECT_EQ(f.ListBox1->count(), 2);
             EXPECT_EQ(f.SelectedDates[1], 45746.0);
         }},
    };
    return cases;
}

TEST_F(AlarmRoundTripTest, EachKindComesBackFromNotesDbAndOkUnchangedKeepsTheBytes)
{
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.Name);
        for (int32_t i = Core->Notes->Count() - 1; i >= 0; --i)
            Core->Notes->DeleteNote(Core->Notes->Notes[size_t(i)]->Note.UID);
        TFormNew* created = OpenDialog(nfmNew, *Core->Vars->DefaultNote);
        c.Set(*created);
        created->Button1->click();
        const tvOneNote first = Reloaded();

        TFormNew* edited = OpenDialog(nfmEditFromEditor, first);
        c.Check(*edited);
        edited->Button1->click();
        const tvOneNote second = Reloaded();
        EXPECT_FALSE(second.Alarm.Schedule.IsDifferent(&first.Alarm.Schedule));
        EXPECT_EQ(second.Alarm.QuickCode(), first.Alarm.QuickCode());
        EXPECT_FALSE(second.Alarm.AlarmTime.IsDifferent(&first.Alarm.AlarmTime));
    }
}

TEST_F(AlarmRoundTripTest, KeysInTheControlsWithoutTheFormKeyHandlerKeepTheExactAtHighlight)
{
    TFormNew* dialog = OpenDialog(nfmNew, *Core->Vars->DefaultNote);
    dialog->PageControl1->setCurrentWidget(dialog->TabSheet2);
    dialog->PageControl2->Tabs()->setCurrentIndex(1);
    dialog->RadioGroup4->Button(3)->click();
    dialog->CheckBox7->click(); // the force box takes keys only while enabled
    const auto forceExactAt = [dialog] {
        dialog->RadioButton3->click();
        dialog->RadioButton7->click();
        dialog->RadioButton1->click();
        return dialog->Label26->font().bold();
    };
    // Keys these controls take themselves: a space on a button, a digit in the spin edit.
    const auto press = [](QWidget* control, Qt::Key key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(control, &event);
    };

    std::vector<QWidget*> without = {dialog->CheckBox7, dialog->CheckBox8, dialog->CheckBox9,
                                     dialog->RadioButton6, dialog->RadioButton7, dialog->RadioButton8};
    for (tvAlarmRadioGroup* group : {dialog->RadioGroup3, dialog->RadioGroup4, dialog->RadioGroup5, dialog->RadioGroup6})
        for (int i = 0; i < group->Count(); ++i) without.push_back(group->Button(i));
    for (QWidget* control : without) {
        SCOPED_TRACE(control->metaObject()->className() + (" " + control->objectName().toStdString()));
        ASSERT_TRUE(forceExactAt());
        press(control, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_TRUE(dialog->Label26->font().bold());
    }
    ASSERT_TRUE(forceExactAt());
    press(dialog->CSpinEdit9->findChild<QLineEdit*>(), Qt::Key_5, QStringLiteral("5"));
    EXPECT_TRUE(dialog->Label26->font().bold());

    // A key such a control leaves unused goes up to the form, whose handler is not for it.
    ASSERT_TRUE(forceExactAt());
    dialog->CheckBox7->setFocus();
    press(dialog->CheckBox7, Qt::Key_A, QStringLiteral("a"));
    EXPECT_TRUE(dialog->Label26->font().bold());

    // A control with the form's key handler clears it.
    ASSERT_TRUE(forceExactAt());
    press(dialog->CheckBox6, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(dialog->Label26->font().bold());
}

TEST_F(AlarmRoundTripTest, StoredWeeklyNoteIsDueOnWednesdayMorning)
{
    TheClock.Set(At(2025, 3, 11, 12, 0)); // Tuesday
    TFormNew* dialog = OpenDialog(nfmNew, *Core->Vars->DefaultNote);
    dialog->ComboBox2->setCurrentIndex(6);
    emit dialog->ComboBox2->activated(6);
    Tick(dialog->CheckListBox1, {0});
    Tick(dialog->CheckListBox2, {2, 4});
    dialog->DateTimePicker2->setTime(QTime(9, 0));
    dialog->Button1->click();
    tvNoteList entry;
    entry.Note = Reloaded();
    tvScheduleEvaluator(TheClock).ComputeNextReminder(entry, TheClock.Now(), true);
    EXPECT_DOUBLE_EQ(entry.NextDue, At(2025, 3, 12, 9, 0));
}
} // namespace
