// The alarm controls' handlers: fast-alarm layout and validity, wizard mode, the wizard's
// enabling rules and page guard, selected dates, reminder and advanced switches.
#include "New_NoteAlarm.h"

#include "MLanguage.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <vector>

namespace {
constexpr int DialogsIncorrect = 43;
constexpr int DialogsCorrect = 44;
constexpr int DialogsQuickDisabled = 45;
constexpr int DialogsWizardEnabled = 46;
constexpr int DialogsQuickEnabled = 47;
constexpr int DialogsWizardDisabled = 48;

bool AnyChecked(const tvCheckListBox* list)
{
    for (int i = 0; i < list->Count(); ++i)
        if (list->Checked(i)) return true;
    return false;
}

void MoveLeft(QWidget* w, int left) { w->move(left, w->y()); }
int RightOf(const QWidget* w) { return w->x() + w->width(); }
} // namespace

// ---------------------------------------------------------------- fast alarm

void TFormNewAlarm::LayoutFastAlarm()
{
    const int item = ComboBox2->currentIndex();
    // After a language change the list has no item: everything stays as it was.
    if (item < 0 || item >= tvQuickAlarm::ItemCount) return;
    const int r = RightOf(ComboBox2) + FastAlarmGap;
    std::vector<QWidget*> shown;
    switch (item) {
    case tvQuickAlarm::ItemDateAndTime:
        MoveLeft(DateTimePicker1, r);
        MoveLeft(DateTimePicker2, RightOf(DateTimePicker1) + FastAlarmGap);
        shown = {DateTimePicker1, DateTimePicker2};
        break;
    case tvQuickAlarm::ItemTime:
        MoveLeft(DateTimePicker2, r);
        shown = {DateTimePicker2};
        break;
    case tvQuickAlarm::ItemDate:
        MoveLeft(DateTimePicker1, r);
        shown = {DateTimePicker1};
        break;
    case tvQuickAlarm::ItemWeeklySetTime:
        MoveLeft(CheckListBox1, r);
        MoveLeft(CheckListBox2, RightOf(CheckListBox1) + FastAlarmGap);
        MoveLeft(DateTimePicker2, RightOf(CheckListBox2) + FastAlarmGap);
        shown = {CheckListBox1, CheckListBox2, DateTimePicker2};
        break;
    case tvQuickAlarm::ItemWeeklyNoSetTime:
        MoveLeft(CheckListBox1, r);
        MoveLeft(CheckListBox2, RightOf(CheckListBox1) + FastAlarmGap);
        shown = {CheckListBox1, CheckListBox2};
        break;
    case tvQuickAlarm::ItemAnniversary:
        MoveLeft(DateTimePicker1, r);
        MoveLeft(Label32, RightOf(DateTimePicker1) + AnniversaryGap);
        MoveLeft(CSpinEdit9, RightOf(Label32) + AnniversaryGap);
        MoveLeft(Label33, RightOf(CSpinEdit9) + AnniversaryGap);
        shown = {DateTimePicker1, Label32, CSpinEdit9, Label33};
        break;
    default: break;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker2, CheckListBox1, CheckListBox2,
                                                      Label32, CSpinEdit9, Label33})
        w->setVisible(std::find(shown.begin(), shown.end(), w) != shown.end());

    if (item == tvQuickAlarm::ItemWeeklySetTime || item == tvQuickAlarm::ItemWeeklyNoSetTime) {
        ShowAlarmValidity();
    } else {
        Label9->setText(Language ? Language->Dialogs.value(DialogsCorrect) : QString());
        SetLabelColor(Label9, tvQColor(ValidColor));
    }
}

void TFormNewAlarm::ShowAlarmValidity()
{
    const bool valid = AnyChecked(CheckListBox1) && AnyChecked(CheckListBox2);
    Label9->setText(Language ? Language->Dialogs.value(valid ? DialogsCorrect : DialogsIncorrect) : QString());
    SetLabelColor(Label9, tvQColor(valid ? ValidColor : InvalidColor));
}

void TFormNewAlarm::ComboBox2Change()
{
    LayoutFastAlarm();
    LeaveWizardMode();
}

void TFormNewAlarm::ComboBox2DropDown() { LeaveWizardMode(); }
void TFormNewAlarm::DateTimePicker1Change() { LeaveWizardMode(); }
void TFormNewAlarm::DateTimePicker2Change() { LeaveWizardMode(); }

void TFormNewAlarm::ApplyAllItemRule(tvCheckListBox* list)
{
    const int toggled = list->ItemIndex();
    if (toggled == 0) {
        const bool on = list->Checked(0);
        for (int i = 0; i < list->Count(); ++i) list->SetChecked(i, on);
        return;
    }
    if (!list->Checked(0)) return;
    for (int i = 1; i < list->Count(); ++i)
        if (!list->Checked(i)) {
            list->SetChecked(0, false);
            return;
        }
}

void TFormNewAlarm::CheckListBox1ClickCheck()
{
    LeaveWizardMode();
    ApplyAllItemRule(CheckListBox1);
    ShowAlarmValidity();
}

void TFormNewAlarm::CheckListBox2ClickCheck()
{
    LeaveWizardMode();
    ApplyAllItemRule(CheckListBox2);
    ShowAlarmValidity();
}

// ---------------------------------------------------------------- wizard mode

void TFormNewAlarm::FastAlarmLabels()
{
    Label10->setText(Language ? Language->Dialogs.value(DialogsQuickEnabled) : QString());
    SetLabelColor(Label10, WindowTextColor());
    Label11->setText(Language ? Language->Dialogs.value(DialogsWizardDisabled) : QString());
    SetLabelColor(Label11, GrayTextColor());
}

void TFormNewAlarm::EnterWizardLabels()
{
    Label10->setText(Language ? Language->Dialogs.value(DialogsQuickDisabled) : QString());
    SetLabelColor(Label10, GrayTextColor());
    Label11->setText(Language ? Language->Dialogs.value(DialogsWizardEnabled) : QString());
    SetLabelColor(Label11, WindowTextColor());
}

void TFormNewAlarm::LeaveWizardMode()
{
    if (!WizardMode) return;
    WizardMode = false;
    FastAlarmLabels();
}

void TFormNewAlarm::TabSheet2Show()
{
    if (WizardMode) return;
    WizardMode = true;
    EnterWizardLabels();
    Note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
}

// ---------------------------------------------------------------- wizard page

void TFormNewAlarm::RadioGroup4Click()
{
    const int item = RadioGroup4->ItemIndex();
    Panel7->setVisible(item == tvScheduleBlockView::FrequencyWeekly);
    Panel8->setVisible(item == tvScheduleBlockView::FrequencyMonthly);
    Panel9->setVisible(item == tvScheduleBlockView::FrequencySelectedDates);
    Panel10->setVisible(item == tvScheduleBlockView::FrequencyOther);
    if (item == tvScheduleBlockView::FrequencyOther) ForceExactAt();
}

bool TFormNewAlarm::ShortUnitWithoutExactAt() const
{
    return (RadioButton1->isChecked() || RadioButton2->isChecked()) && !RadioButton6->isChecked();
}

void TFormNewAlarm::ForceExactAt()
{
    if (!ShortUnitWithoutExactAt()) return;
    // Checking runs the button's handler, which clears a highlight: highlight afterwards.
    RadioButton6->setChecked(true);
    SetLabelColor(Label26, tvQColor(ExactAtLabelColor));
    QFont bold = Label26->font();
    bold.setBold(true);
    Label26->setFont(bold);
    DateTimePicker4->SetColor(ExactAtPickerColor);
    PageControl2->SetActivePageIndex(0);
}

void TFormNewAlarm::RadioButton1Click(QRadioButton* sender)
{
    ForceExactAt();
    for (size_t unit = 0; unit < EveryXButtons.size(); ++unit)
        EveryXSpins[unit]->setEnabled(EveryXButtons[unit] == sender);
}

void TFormNewAlarm::ClearExactAtHighlight()
{
    if (Label26->palette().color(QPalette::WindowText) == WindowTextColor()) return;
    SetLabelColor(Label26, WindowTextColor());
    QFont plain = Label26->font();
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    Label26->setFont(plain);
    DateTimePicker4->SetWindowColor();
}

void TFormNewAlarm::RadioGroup3Click()
{
    const bool until = RadioGroup3->ItemIndex() == tvScheduleBlockView::EndUntil;
    for (QWidget* w : std::initializer_list<QWidget*>{Label14, Label15, DateTimePicker3, DateTimePicker5})
        w->setEnabled(until);
}

void TFormNewAlarm::RadioGroup5Click()
{
    CSpinEdit3->setEnabled(RadioGroup5->ItemIndex() == tvScheduleBlockView::WeeklyEveryXWeeks);
}

void TFormNewAlarm::RadioGroup6Click()
{
    const int type = RadioGroup6->ItemIndex();
    const bool byDay = type == tvScheduleBlockView::MonthlySpecifiedDays;
    const bool byWeek = type == tvScheduleBlockView::MonthlyDaysByWeek;
    CheckListBox4->setVisible(byDay);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckListBox5, CheckListBox6, Label17, Label18})
        w->setVisible(byWeek);
}

void TFormNewAlarm::PageControl2Changing()
{
    if (RadioGroup4->ItemIndex() == tvScheduleBlockView::FrequencyOther && ShortUnitWithoutExactAt())
        RadioButton3->setChecked(true);
    ClearExactAtHighlight();
    if (RadioGroup3->ItemIndex() == tvScheduleBlockView::EndOnce) RadioGroup3->SetItemIndex(tvScheduleBlockView::EndNever);
}

void TFormNewAlarm::PageControl2Change()
{
    if (RadioGroup4->ItemIndex() == tvScheduleBlockView::FrequencyOther && ShortUnitWithoutExactAt())
        RadioButton3->setChecked(true);
}

void TFormNewAlarm::Label26Click()
{
    RadioButton6->setChecked(true);
    ClearExactAtHighlight();
}

void TFormNewAlarm::Label36Click()
{
    RadioButton7->setChecked(true);
    ClearExactAtHighlight();
}

void TFormNewAlarm::Label35Click()
{
    RadioButton8->setChecked(true);
    ClearExactAtHighlight();
}

void TFormNewAlarm::RadioButton6Click() { ClearExactAtHighlight(); }
void TFormNewAlarm::DateTimePicker4Change() { ClearExactAtHighlight(); }

// ---------------------------------------------------------------- selected dates

void TFormNewAlarm::ListSelectedDate(double date) { ListBox1->addItem(tvShortDateText(date)); }

void TFormNewAlarm::Button5Click()
{
    if (SelectedDateCount >= MaxSelectedDates) return;
    const double date = MonthCalendar2->Date();
    for (int i = 0; i < SelectedDateCount; ++i)
        if (SelectedDates[size_t(i)] == date) return;
    ListSelectedDate(date);
    SelectedDates[size_t(SelectedDateCount++)] = date;
}

void TFormNewAlarm::Button6Click()
{
    for (int row = ListBox1->count() - 1; row >= 0; --row) {
        if (!ListBox1->item(row)->isSelected()) continue;
        delete ListBox1->takeItem(row);
        if (row >= SelectedDateCount) continue;
        for (int i = row; i + 1 < SelectedDateCount; ++i) SelectedDates[size_t(i)] = SelectedDates[size_t(i + 1)];
        SelectedDates[size_t(--SelectedDateCount)] = 0.0;
    }
}

// ---------------------------------------------------------------- reminder and advanced

void TFormNewAlarm::CheckBox6Click()
{
    if (!CheckBox6->isChecked()) {
        PageControl3->setCurrentWidget(TabSheet5);
        PageControl3->repaint();
    }
    TabSheet7Show();
}

void TFormNewAlarm::TabSheet7Show()
{
    const bool on = CheckBox6->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label27, Label28, DateTimePicker6, DateTimePicker7})
        w->setEnabled(on);
}

void TFormNewAlarm::PageControl3Change()
{
    if (PageControl3->currentWidget() == TabSheet7) TabSheet7Show();
}

void TFormNewAlarm::CheckBox7Click()
{
    CheckBox8->setEnabled(CheckBox7->isChecked());
    Label37->setEnabled(CheckBox7->isChecked());
}

void TFormNewAlarm::CheckBox8Click() {}
