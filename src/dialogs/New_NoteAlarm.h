#pragma once
// The note dialog's alarm settings: fast alarm, reminder, advanced flags and the alarm
// wizard. The dialog runs these steps at their places in its show and OK.
#include "New_NoteAlarmControls.h"
#include "New_NotePreview.h"

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFormNewAlarm : public TFormNewPreview {
    Q_OBJECT
public:
    explicit TFormNewAlarm(QWidget* owner = nullptr);
    ~TFormNewAlarm() override;

    // TColor values the alarm controls are drawn in.
    static constexpr int32_t ValidColor = 0x008000;
    static constexpr int32_t InvalidColor = 0x0000FF;
    static constexpr int32_t ExactAtLabelColor = 0x000080;
    static constexpr int32_t ExactAtPickerColor = 0xB7B7FF;
    static constexpr int FastAlarmDropDownCount = 9;
    static constexpr int FastAlarmGap = 2;
    static constexpr int AnniversaryGap = 4;

    // Show steps 1 to 12 and OK steps 1 to 7 of the alarm settings.
    void AlarmShowStep(int step);
    void AlarmOkStep(int step);
    // Texts of the alarm controls, from the language lists.
    void ApplyAlarmLanguage();
    void ClearExactAtHighlight();

    // ---- General tab: the fast alarm
    QLabel* Label10 = nullptr;
    tvDropDownComboBox* ComboBox2 = nullptr;
    tvDateTimePicker* DateTimePicker1 = nullptr;
    tvDateTimePicker* DateTimePicker2 = nullptr;
    tvCheckListBox* CheckListBox1 = nullptr;
    tvCheckListBox* CheckListBox2 = nullptr;
    QLabel* Label32 = nullptr;
    QSpinBox* CSpinEdit9 = nullptr;
    QLabel* Label33 = nullptr;
    QLabel* Label9 = nullptr;
    // ---- Reminder tab
    QCheckBox* CheckBox6 = nullptr;
    QLabel* Label27 = nullptr;
    tvDateTimePicker* DateTimePicker7 = nullptr;
    tvDateTimePicker* DateTimePicker6 = nullptr;
    QLabel* Label28 = nullptr;
    // ---- Advanced tab
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QLabel* Label37 = nullptr;
    QFrame* Bevel6 = nullptr;
    // ---- Alarm Wizard page
    QLabel* Label11 = nullptr;
    QLabel* Label34 = nullptr;
    tvPageControl* PageControl2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    // "Start/End Date"
    tvMonthCalendar* MonthCalendar1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    tvClickLabel* Label26 = nullptr;
    tvDateTimePicker* DateTimePicker4 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    tvClickLabel* Label36 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    tvClickLabel* Label35 = nullptr;
    tvAlarmRadioGroup* RadioGroup3 = nullptr;
    QLabel* Label14 = nullptr;
    tvDateTimePicker* DateTimePicker3 = nullptr;
    QLabel* Label15 = nullptr;
    tvDateTimePicker* DateTimePicker5 = nullptr;
    // "Repeat"
    tvAlarmRadioGroup* RadioGroup4 = nullptr;
    QWidget* Panel7 = nullptr;
    QLabel* Label16 = nullptr;
    tvCheckListBox* CheckListBox3 = nullptr;
    tvAlarmRadioGroup* RadioGroup5 = nullptr;
    QSpinBox* CSpinEdit3 = nullptr;
    QWidget* Panel8 = nullptr;
    tvAlarmRadioGroup* RadioGroup6 = nullptr;
    tvCheckListBox* CheckListBox4 = nullptr;
    QLabel* Label17 = nullptr;
    tvCheckListBox* CheckListBox5 = nullptr;
    QLabel* Label18 = nullptr;
    tvCheckListBox* CheckListBox6 = nullptr;
    QWidget* Panel9 = nullptr;
    tvMonthCalendar* MonthCalendar2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QWidget* Panel10 = nullptr;
    // Every X minutes, hours, days, months, years; tags 0..4 are their indices.
    std::array<QRadioButton*, 5> EveryXButtons{};
    std::array<QSpinBox*, 5> EveryXSpins{};
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr, *RadioButton5 = nullptr;
    QSpinBox *CSpinEdit4 = nullptr, *CSpinEdit5 = nullptr, *CSpinEdit6 = nullptr, *CSpinEdit7 = nullptr,
             *CSpinEdit8 = nullptr;

    // ---- handlers
    void LayoutFastAlarm();
    void ComboBox2Change();
    void ComboBox2DropDown();
    void DateTimePicker1Change();
    void DateTimePicker2Change();
    void CheckListBox1ClickCheck();
    void CheckListBox2ClickCheck();
    void TabSheet2Show();
    void RadioGroup4Click();
    void RadioButton1Click(QRadioButton* sender);
    void RadioGroup3Click();
    void RadioGroup5Click();
    void RadioGroup6Click();
    void PageControl2Changing();
    void PageControl2Change();
    void Label26Click();
    void Label36Click();
    void Label35Click();
    void RadioButton6Click();
    void DateTimePicker4Change();
    void Button5Click();
    void Button6Click();
    void CheckBox6Click();
    void TabSheet7Show();
    void PageControl3Change();
    void CheckBox7Click();
    void CheckBox8Click();

private:
    void BuildFastAlarm();
    void BuildReminderAndAdvanced();
    void BuildWizard();
    void BuildStartEndPage();
    void BuildRepeatPage();

    void LeaveWizardMode();
    // Header texts and colours of the two modes.
    void FastAlarmLabels();
    void EnterWizardLabels();
    void ForceExactAt();
    void ShowAlarmValidity();
    // Item 0 ("Monthly", "Daily") ticks or clears all; a cleared item clears item 0.
    void ApplyAllItemRule(tvCheckListBox* list);
    // "Every X Minute(s)" or "Every X Hour(s)" checked while "Exact at" is not.
    bool ShortUnitWithoutExactAt() const;
    void SetLabelColor(QLabel* label, const QColor& color);
    QColor WindowTextColor() const;
    QColor GrayTextColor() const;

    void LoadFastAlarmLists();
    void LoadQuickAlarmItem();
    void LoadWizard();
    void StoreWizard();
    void ListSelectedDate(double date);
};
