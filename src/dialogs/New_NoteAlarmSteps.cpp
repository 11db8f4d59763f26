// The alarm steps of the dialog's show and OK: the working note's alarm into the controls and
// back, through the schedule block's fields only.
#include "New_NoteAlarm.h"

#include "Clock.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <utility>

namespace {
using Block = tvScheduleBlockView;

// Bit k of `mask` for item k, for the lists whose items are the mask's bits.
void LoadMask(tvCheckListBox* list, uint32_t mask)
{
    for (int k = 0; k < list->Count() && k < 32; ++k) list->SetChecked(k, (mask >> k) & 1u);
}

uint32_t MaskOf(const tvCheckListBox* list)
{
    uint32_t mask = 0;
    for (int k = 0; k < list->Count() && k < 32; ++k)
        if (list->Checked(k)) mask |= 1u << k;
    return mask;
}

void SelectFirstChecked(tvCheckListBox* list)
{
    for (int k = 0; k < list->Count(); ++k)
        if (list->Checked(k)) {
            list->SetItemIndex(k);
            return;
        }
}

void CheckAppearMode(uint8_t mode, QRadioButton* exactAt, QRadioButton* everyStartup, QRadioButton* onceADay)
{
    switch (mode) {
    case Block::AppearExactAt: exactAt->setChecked(true); break;
    case Block::AppearOnEveryStartup: everyStartup->setChecked(true); break;
    case Block::AppearOnceADay: onceADay->setChecked(true); break;
    default: break; // no button: the one checked stays
    }
}
} // namespace

void TFormNewAlarm::AlarmShowStep(int step)
{
    const TDateTime now = TheClock().Now();
    tvScheduleBlock block = Note.Alarm.Block();
    switch (step) {
    case 1:
        DateTimePicker1->SetValue(now);
        DateTimePicker2->SetValue(now);
        CheckListBox1->ClearChecks();
        CheckListBox2->ClearChecks();
        SelectedDateCount = 0;
        SelectedDates.fill(0.0);
        ListBox1->clear();
        break;
    case 2:
        ComboBox2->setMaxVisibleItems(FastAlarmDropDownCount);
        PageControl1->setCurrentIndex(0);
        PageControl2->SetActivePageIndex(0);
        WizardMode = false;
        FastAlarmLabels();
        RadioButton1Click(RadioButton3);
        RadioGroup3Click();
        RadioGroup4Click();
        RadioGroup6Click();
        RadioGroup5Click();
        break;
    case 3:
        MonthCalendar1->SetDate(now);
        MonthCalendar2->SetDate(now);
        DateTimePicker4->SetValue(now);
        DateTimePicker3->SetValue(now);
        DateTimePicker5->SetValue(now);
        break;
    case 4:
        CheckBox9->setChecked(block.HasFlag(Block::FlagNoFocus));
        CheckBox7->setChecked(block.HasFlag(Block::FlagTurnOff));
        CheckBox8->setChecked(block.HasFlag(Block::FlagForceTurnOff));
        break;
    case 5:
        if (Mode != nfmNew) {
            TDateTime date = 0.0, time = 0.0;
            if (!Note.Alarm.AlarmTime.TryGetDate(date)) date = 0.0;
            if (!Note.Alarm.AlarmTime.TryGetTime(time)) time = 0.0;
            DateTimePicker1->SetValue(date);
            DateTimePicker2->SetValue(time);
        }
        break;
    case 6:
        for (QWidget* w : std::initializer_list<QWidget*>{CheckBox8, Bevel6, Label37})
            w->setVisible(Mode != nfmDefaultNote);
        break;
    case 7:
        if (block.ReminderOn() == 1) {
            CheckBox6->setChecked(true);
            DateTimePicker7->SetValue(block.ReminderDate());
            DateTimePicker6->SetValue(block.ReminderTime());
            PageControl3->setCurrentWidget(TabSheet7);
        } else {
            CheckBox6->setChecked(false);
            DateTimePicker7->SetValue(now);
            DateTimePicker6->SetValue(now);
            PageControl3->setCurrentWidget(TabSheet5);
        }
        break;
    case 8:
        if (block.Valid() != 0) LoadFastAlarmLists();
        break;
    case 9: LoadQuickAlarmItem(); break;
    case 10:
        if (block.Valid() == 1 && block.WizardMarker() == Block::WizardInUse) {
            LoadWizard();
            if (Note.Alarm.IsWizardOn()) {
                WizardMode = true;
                EnterWizardLabels();
            } else {
                WizardMode = false;
                FastAlarmLabels();
            }
        }
        break;
    case 11: LayoutFastAlarm(); break;
    case 12:
        CheckBox8->setEnabled(CheckBox7->isChecked());
        Label37->setEnabled(CheckBox7->isChecked());
        break;
    default: break;
    }
}

void TFormNewAlarm::LoadFastAlarmLists()
{
    const tvScheduleBlockView block = std::as_const(Note.Alarm).Block();
    CheckListBox1->SetChecked(0, block.EveryMonth() != 0);
    for (int month = 1; month <= Block::MonthCount; ++month) CheckListBox1->SetChecked(month, block.Months(month) != 0);
    LoadMask(CheckListBox2, block.WeekDays());
    SelectFirstChecked(CheckListBox1);
    SelectFirstChecked(CheckListBox2);
}

void TFormNewAlarm::LoadQuickAlarmItem()
{
    const QSignalBlocker quiet(ComboBox2);
    ComboBox2->setCurrentIndex(tvQuickAlarm::ItemNow);
    const int item = Note.Alarm.QuickAlarmItem();
    ComboBox2->setCurrentIndex(item);
    if (item == tvQuickAlarm::ItemAnniversary) {
        const tvScheduleBlockView block = std::as_const(Note.Alarm).Block();
        CSpinEdit9->setValue(block.RemindBeforeDays());
        DateTimePicker1->SetValue(block.AnniversaryDate());
    }
}

void TFormNewAlarm::LoadWizard()
{
    const tvScheduleBlockView block = std::as_const(Note.Alarm).Block();
    // Radio buttons and groups run their click handlers here; the appearance mode comes
    // before the unit so that a minutes or hours schedule forces "Exact at" again.
    CheckAppearMode(block.AppearMode(), RadioButton6, RadioButton7, RadioButton8);
    MonthCalendar1->SetDate(block.StartDate());
    DateTimePicker4->SetValue(block.StartTime());
    RadioGroup3->SetItemIndex(block.GetEndMode());
    DateTimePicker3->SetValue(block.EndDate());
    DateTimePicker5->SetValue(block.EndTime());
    RadioGroup4->SetItemIndex(block.GetFrequency());
    RadioGroup5->SetItemIndex(block.GetWeeklyFrequency());
    CSpinEdit3->setValue(block.EveryXWeeks());
    LoadMask(CheckListBox3, block.WeeklyDays());
    RadioGroup6->SetItemIndex(block.GetMonthlyType());
    LoadMask(CheckListBox4, block.MonthDays());
    LoadMask(CheckListBox5, block.MonthWeekDays());
    LoadMask(CheckListBox6, block.MonthWeeks());
    const uint8_t unit = block.EveryXUnit();
    if (unit < EveryXButtons.size()) EveryXButtons[unit]->setChecked(true);
    for (int u = 0; u < Block::EveryXValueCount; ++u) EveryXSpins[size_t(u)]->setValue(block.EveryXValues(u));

    ListBox1->clear();
    // The dialog holds at most 32 dates, whatever count a damaged block gives.
    SelectedDateCount = std::min<int>(block.SelectedDateCount(), MaxSelectedDates);
    for (int i = 0; i < SelectedDateCount; ++i) {
        SelectedDates[size_t(i)] = block.SelectedDates(i);
        ListSelectedDate(SelectedDates[size_t(i)]);
    }
}

void TFormNewAlarm::AlarmOkStep(int step)
{
    tvScheduleBlock block = Note.Alarm.Block();
    switch (step) {
    case 1:
        block.SetFlag(Block::FlagTurnOff, CheckBox7->isChecked());
        block.SetFlag(Block::FlagForceTurnOff, CheckBox8->isChecked() && Mode != nfmDefaultNote);
        block.SetFlag(Block::FlagNoFocus, CheckBox9->isChecked());
        break;
    case 2:
        block.SetReminderOn(0);
        if (CheckBox6->isChecked()) {
            block.SetReminderOn(1);
            block.SetReminderDate(DateTimePicker7->Value());
            block.SetReminderTime(DateTimePicker6->Value());
        }
        break;
    case 3:
        Note.Alarm.AlarmTime.SetDate(DateTimePicker1->Value());
        Note.Alarm.AlarmTime.SetTime(DateTimePicker2->Value());
        break;
    case 4: {
        block.SetValid(1);
        block.SetEveryMonth(CheckListBox1->Checked(0) ? 1 : 0);
        for (int month = 1; month <= Block::MonthCount; ++month) block.SetMonths(month, CheckListBox1->Checked(month) ? 1 : 0);
        // December's byte takes the weekday value last, as stored notes hold it.
        const uint8_t weekDays = CheckListBox2->Checked(0) ? Block::WeekDaysDaily
                                                           : uint8_t(MaskOf(CheckListBox2) & ~uint32_t(Block::WeekDaysAnyDay));
        block.SetWeekDays(weekDays);
        break;
    }
    case 5:
        if (!WizardMode) {
            const int item = ComboBox2->currentIndex();
            // No item (after a language change): the code and byte 371 stay.
            if (Note.Alarm.SetQuickAlarmItem(item) && item == tvQuickAlarm::ItemAnniversary) {
                block.SetAnniversaryDate(DateTimePicker1->Value());
                block.SetRemindBeforeDays(uint8_t(CSpinEdit9->value()));
            }
        }
        break;
    case 6: block.SetLastAppearDate(DateUtils::DateOf(TheClock().Now()) - 1.0); break;
    case 7:
        if (WizardMode) StoreWizard();
        break;
    default: break;
    }
}

void TFormNewAlarm::StoreWizard()
{
    tvScheduleBlock block = Note.Alarm.Block();
    block.SetQuickSubMode(tvQuickAlarm::SubModeNone);
    Note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
    if (RadioButton6->isChecked()) block.SetAppearMode(Block::AppearExactAt);
    else if (RadioButton7->isChecked()) block.SetAppearMode(Block::AppearOnEveryStartup);
    else if (RadioButton8->isChecked()) block.SetAppearMode(Block::AppearOnceADay);
    block.SetValid(1);
    block.SetWizardMarker(Block::WizardInUse);
    block.SetStartDate(MonthCalendar1->Date());
    block.SetStartTime(DateTimePicker4->Value());
    const auto item = [](const tvAlarmRadioGroup* group) { return uint8_t(std::max(0, group->ItemIndex()) & 0x03); };
    block.SetRepeatBits(uint8_t(item(RadioGroup3) | item(RadioGroup4) << 2 | item(RadioGroup5) << 4 | item(RadioGroup6) << 6));
    block.SetEndDate(DateTimePicker3->Value());
    block.SetEndTime(DateTimePicker5->Value());
    block.SetEveryXWeeks(CSpinEdit3->value());
    block.SetWeeklyDays(uint8_t(MaskOf(CheckListBox3)));
    block.SetMonthDays(MaskOf(CheckListBox4));
    block.SetMonthWeekDays(uint8_t(MaskOf(CheckListBox5)));
    block.SetMonthWeeks(uint8_t(MaskOf(CheckListBox6)));
    for (size_t unit = 0; unit < EveryXButtons.size(); ++unit)
        if (EveryXButtons[unit]->isChecked()) block.SetEveryXUnit(uint8_t(unit));
    for (int u = 0; u < Block::EveryXValueCount; ++u) block.SetEveryXValues(u, EveryXSpins[size_t(u)]->value());
    block.SetSelectedDateCount(uint8_t(SelectedDateCount));
    for (int i = 0; i < SelectedDateCount; ++i) block.SetSelectedDates(i, SelectedDates[size_t(i)]);
}
