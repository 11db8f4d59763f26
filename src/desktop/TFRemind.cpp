#include "TFRemind.h"

#include "CMSDNHelp.h"
#include "Clock.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "PickerDates.h"
#include "tvScheduleBlock.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace {
constexpr int Margin = 8;
constexpr int InnerWidth = TFRemind::ClientWidth - 2 * Margin;
constexpr int ButtonWidth = 75, ButtonHeight = 25;
} // namespace

TFRemind::TFRemind(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), Note(std::make_unique<tvOneNote>())
{
    setObjectName("FRemind");
    setFixedSize(ClientWidth, ClientHeight);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName("CheckBox1");
    QFont bold = CheckBox1->font();
    bold.setBold(true);
    CheckBox1->setFont(bold);
    CheckBox1->setGeometry(Margin, Margin, InnerWidth, 17);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setGeometry(Margin, 30, InnerWidth, 30);
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName("MonthCalendar1");
    MonthCalendar1->setDateRange(tvFirstPickerDate, tvLastPickerDate);
    MonthCalendar1->setGridVisible(false);
    MonthCalendar1->setGeometry(Margin, 62, InnerWidth, 180);
    DateTimePicker1 = new QTimeEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DateTimePicker1->setGeometry(Margin, 250, InnerWidth, 22);
    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(ClientWidth / 2 - ButtonWidth - 4, ClientHeight - ButtonHeight - Margin, ButtonWidth,
                         ButtonHeight);
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(ClientWidth / 2 + 4, ClientHeight - ButtonHeight - Margin, ButtonWidth, ButtonHeight);
    Button2->setAutoDefault(false);
    // The check box goes first in the tab order, as it takes the focus.
    setTabOrder(CheckBox1, MonthCalendar1);
    setTabOrder(MonthCalendar1, DateTimePicker1);
    setTabOrder(DateTimePicker1, Button1);
    setTabOrder(Button1, Button2);
    connect(CheckBox1, &QCheckBox::toggled, this, &TFRemind::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click();
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TFRemind::~TFRemind() = default;

QString TFRemind::Caption(int32_t n) const { return Language ? Language->Captions.value(n) : QString(); }

QString TFRemind::Hint(int32_t n) const { return Language ? Language->TextsAndHints.value(n) : QString(); }

void TFRemind::ApplyLanguage()
{
    setWindowTitle(Caption(CaptionTitle));
    Label1->setText(Caption(CaptionChoose));
    Button1->setText(Caption(CaptionOk));
    Button2->setText(Caption(CaptionCancel));
    CheckBox1->setText(Caption(CaptionActivate));
    CheckBox1->setToolTip(Caption(CaptionActivateHint));
    MonthCalendar1->setToolTip(Hint(HintCalendar));
    DateTimePicker1->setToolTip(Hint(HintTime));
}

void TFRemind::InitHelpContexts()
{
    // No help file of the form's own; F1 goes to the program's help at context 1.
    HelpContext = HelpContextNumber;
}

void TFRemind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFRemind::FormShow()
{
    InitHelpContexts();
    ApplyLanguage();
    const tvScheduleBlockView block = Note->Alarm.Block();
    const QSignalBlocker quiet(CheckBox1);
    if (block.ReminderOn() == 1) {
        CheckBox1->setChecked(true);
        MonthCalendar1->setSelectedDate(tvDateOfValue(block.ReminderDate()));
        DateTimePicker1->setTime(tvTimeOfValue(block.ReminderTime()));
    } else {
        CheckBox1->setChecked(false);
        const TDateTime now = TheClock ? TheClock->Now() : SystemClock::Instance().Now();
        MonthCalendar1->setSelectedDate(tvDateOfValue(now));
        DateTimePicker1->setTime(tvTimeOfValue(now));
    }
    CheckBox1Click();
    CheckBox1->setFocus();
}

void TFRemind::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(MonthCalendar1),
                       static_cast<QWidget*>(DateTimePicker1)})
        w->setEnabled(on);
}

void TFRemind::Button1Click()
{
    tvScheduleBlock block = Note->Alarm.Block();
    if (CheckBox1->isChecked()) {
        block.SetReminderOn(1);
        block.SetReminderDate(tvValueOfDate(MonthCalendar1->selectedDate()));
        block.SetReminderTime(tvValueOfTime(DateTimePicker1->time()));
    } else {
        block.SetReminderOn(0);
    }
}

bool TFRemind::FormHelp()
{
    if (HelpContext <= 0 || !Vars || !Vars->Help) return false;
    return Vars->Help->ShowHelpContext(HelpContext, Vars->HelpFile);
}

void TFRemind::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        event->accept();
        FormHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}
