#include "New_NoteAlarm.h"

#include "MLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <climits>

namespace {
struct SpinLimits {
    int Lowest, Highest, Start;
};
constexpr SpinLimits RemindBeforeLimits{0, 60, 0};
constexpr SpinLimits EveryXWeeksLimits{3, INT_MAX, 3};
constexpr std::array<SpinLimits, 5> EveryXLimits{{{1, 250, 30}, {1, 240, 1}, {1, 1024, 1}, {1, 120, 1}, {1, 10, 1}}};

// Caption numbers of the item lists.
constexpr int FastAlarmItemCaptions[9] = {22, 209, 210, 211, 212, 213, 214, 215, 23};
constexpr int MonthListFirst = 216;       // "Monthly", January .. December
constexpr int WeekdayListFirst = 229;     // "Daily", Sunday .. Saturday
constexpr int ViewingDaysFirst = 321;
constexpr int MonthWeekDaysFirst = 313;
constexpr int MonthWeeksFirst = 306;
constexpr int EveryXFirst = 294;
constexpr int MonthDayCount = 31;
constexpr int MonthDayColumns = 8;

QSpinBox* MakeSpin(QWidget* parent, const SpinLimits& limits, const QRect& place)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(limits.Lowest, limits.Highest);
    spin->setValue(limits.Start);
    spin->setGeometry(place);
    return spin;
}

QLabel* MakeLabel(QWidget* parent, const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    return label;
}

tvCheckListBox* MakeCheckList(QWidget* parent, int items, const QRect& place)
{
    auto* list = new tvCheckListBox(parent);
    list->setGeometry(place);
    QStringList blank;
    for (int i = 0; i < items; ++i) blank << QString();
    list->SetItems(blank);
    return list;
}

QStringList Range(const MLanguage* language, int first, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) texts << (language ? language->Captions.value(first + i) : QString());
    return texts;
}
} // namespace

TFormNewAlarm::TFormNewAlarm(QWidget* owner) : TFormNewPreview(owner)
{
    BuildFastAlarm();
    BuildReminderAndAdvanced();
    BuildWizard();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == TabSheet2) TabSheet2Show();
    });
    connect(PageControl3, &QTabWidget::currentChanged, this, [this] { PageControl3Change(); });

    // Keys in these leave the "Exact at" highlight alone and do not run the form's key handler.
    FormKeyExclusions.insert(FormKeyExclusions.end(), {CheckBox7, CheckBox8, CheckBox9, CSpinEdit9, PageControl2,
                                                       PageControl2->Tabs(), RadioButton6, RadioButton7, RadioButton8});
    for (QLineEdit* edit : CSpinEdit9->findChildren<QLineEdit*>()) FormKeyExclusions.push_back(edit);
    for (tvAlarmRadioGroup* group : {RadioGroup3, RadioGroup4, RadioGroup5, RadioGroup6}) {
        FormKeyExclusions.push_back(group);
        for (int i = 0; i < group->Count(); ++i) FormKeyExclusions.push_back(group->Button(i));
    }
}

TFormNewAlarm::~TFormNewAlarm() = default;

void TFormNewAlarm::BuildFastAlarm()
{
    QWidget* page = TabSheet5;
    Label10 = MakeLabel(page, QRect(4, 2, 300, 15));
    ComboBox2 = new tvDropDownComboBox(page);
    ComboBox2->setGeometry(4, 18, 130, 22);
    ComboBox2->setMaxVisibleItems(FastAlarmDropDownCount);
    for (int i = 0; i < tvQuickAlarm::ItemCount; ++i) ComboBox2->addItem(QString());
    DateTimePicker1 = new tvDateTimePicker(tvDateTimePicker::ShortDate, page);
    DateTimePicker1->setGeometry(136, 18, 96, 22);
    DateTimePicker2 = new tvDateTimePicker(tvDateTimePicker::TimeOnly, page);
    DateTimePicker2->setGeometry(234, 18, 80, 22);
    CheckListBox1 = MakeCheckList(page, 13, QRect(136, 18, 96, 64));
    CheckListBox2 = MakeCheckList(page, 8, QRect(234, 18, 90, 64));
    Label32 = MakeLabel(page, QRect(236, 21, 90, 15));
    CSpinEdit9 = MakeSpin(page, RemindBeforeLimits, QRect(330, 18, 44, 22));
    Label33 = MakeLabel(page, QRect(378, 21, 40, 15));
    Label9 = MakeLabel(page, QRect(300, 2, 190, 15));
    Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker2, CheckListBox1, CheckListBox2,
                                                      Label32, CSpinEdit9, Label33})
        w->hide();

    // A user's choice only: a changed item, an opened list or an edited picker.
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    ComboBox2->OnDropDown = [this] { ComboBox2DropDown(); };
    DateTimePicker1->OnChange = [this] { DateTimePicker1Change(); };
    DateTimePicker2->OnChange = [this] { DateTimePicker2Change(); };
    CheckListBox1->OnClickCheck = [this] { CheckListBox1ClickCheck(); };
    CheckListBox2->OnClickCheck = [this] { CheckListBox2ClickCheck(); };
}

void TFormNewAlarm::BuildReminderAndAdvanced()
{
    CheckBox6 = new QCheckBox(TabSheet7);
    CheckBox6->setGeometry(8, 8, 300, 18);
    Label27 = MakeLabel(TabSheet7, QRect(8, 34, 300, 15));
    DateTimePicker7 = new tvDateTimePicker(tvDateTimePicker::LongDate, TabSheet7);
    DateTimePicker7->setGeometry(8, 52, 200, 22);
    DateTimePicker6 = new tvDateTimePicker(tvDateTimePicker::TimeOnly, TabSheet7);
    DateTimePicker6->setGeometry(212, 52, 90, 22);
    Label28 = MakeLabel(TabSheet7, QRect(8, 82, 400, 15));
    connect(CheckBox6, &QCheckBox::clicked, this, [this] { CheckBox6Click(); });

    CheckBox9 = new QCheckBox(TabSheet12);
    CheckBox9->setGeometry(8, 8, 400, 18);
    CheckBox7 = new QCheckBox(TabSheet12);
    CheckBox7->setGeometry(8, 30, 400, 18);
    CheckBox8 = new QCheckBox(TabSheet12);
    CheckBox8->setGeometry(24, 52, 380, 18);
    Bevel6 = new QFrame(TabSheet12);
    Bevel6->setFrameShape(QFrame::HLine);
    Bevel6->setFrameShadow(QFrame::Sunken);
    Bevel6->setGeometry(8, 76, 480, 4);
    Label37 = MakeLabel(TabSheet12, QRect(8, 84, 480, 44));
    Label37->setWordWrap(true);
    connect(CheckBox7, &QCheckBox::clicked, this, [this] { CheckBox7Click(); });
    connect(CheckBox8, &QCheckBox::clicked, this, [this] { CheckBox8Click(); });
}

void TFormNewAlarm::BuildWizard()
{
    Label11 = MakeLabel(TabSheet2, QRect(8, 4, 300, 15));
    Label34 = MakeLabel(TabSheet2, QRect(8, 20, 480, 15));
    PageControl2 = new tvPageControl(TabSheet2);
    PageControl2->setGeometry(4, 38, 492, 292);
    TabSheet3 = new QWidget;
    TabSheet4 = new QWidget;
    PageControl2->AddPage(TabSheet3, QString());
    PageControl2->AddPage(TabSheet4, QString(), [this] { RadioGroup4Click(); });
    PageControl2->OnChanging = [this] { PageControl2Changing(); };
    PageControl2->OnChange = [this] { PageControl2Change(); };
    BuildStartEndPage();
    BuildRepeatPage();
}

void TFormNewAlarm::BuildStartEndPage()
{
    QWidget* page = TabSheet3;
    MonthCalendar1 = new tvMonthCalendar(page);
    MonthCalendar1->setGeometry(4, 4, 236, 170);

    GroupBox1 = new QGroupBox(page);
    GroupBox1->setGeometry(246, 4, 236, 96);
    const auto appearRow = [this](int top, QRadioButton*& button, tvClickLabel*& label) {
        button = new QRadioButton(GroupBox1);
        button->setGeometry(8, top, 18, 18);
        label = new tvClickLabel(GroupBox1);
        label->setGeometry(28, top + 1, 100, 16);
    };
    appearRow(20, RadioButton6, Label26);
    appearRow(46, RadioButton7, Label36);
    appearRow(70, RadioButton8, Label35);
    DateTimePicker4 = new tvDateTimePicker(tvDateTimePicker::TimeOnly, GroupBox1);
    DateTimePicker4->setGeometry(130, 18, 96, 22);
    RadioButton6->setChecked(true);
    Label26->OnClick = [this] { Label26Click(); };
    Label36->OnClick = [this] { Label36Click(); };
    Label35->OnClick = [this] { Label35Click(); };
    for (QRadioButton* button : {RadioButton6, RadioButton7, RadioButton8})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) RadioButton6Click();
        });
    DateTimePicker4->OnChange = [this] { DateTimePicker4Change(); };
    DateTimePicker4->OnClick = [this] { DateTimePicker4Change(); };

    RadioGroup3 = new tvAlarmRadioGroup(page);
    RadioGroup3->setGeometry(246, 104, 236, 72);
    RadioGroup3->SetItems({QString(), QString(), QString()});
    RadioGroup3->SetItemIndex(0);
    RadioGroup3->OnClick = [this] { RadioGroup3Click(); };

    Label14 = MakeLabel(page, QRect(4, 186, 40, 15));
    DateTimePicker3 = new tvDateTimePicker(tvDateTimePicker::ShortDate, page);
    DateTimePicker3->setGeometry(46, 182, 110, 22);
    Label15 = MakeLabel(page, QRect(170, 186, 40, 15));
    DateTimePicker5 = new tvDateTimePicker(tvDateTimePicker::TimeOnly, page);
    DateTimePicker5->setGeometry(212, 182, 96, 22);
}

void TFormNewAlarm::BuildRepeatPage()
{
    QWidget* page = TabSheet4;
    RadioGroup4 = new tvAlarmRadioGroup(page);
    RadioGroup4->setGeometry(4, 4, 130, 110);
    RadioGroup4->SetItems({QString(), QString(), QString(), QString()});
    RadioGroup4->SetItemIndex(0);
    RadioGroup4->OnClick = [this] { RadioGroup4Click(); };
    const QRect panelPlace(140, 4, 344, 250);

    Panel7 = new QWidget(page);
    Panel7->setGeometry(panelPlace);
    Label16 = MakeLabel(Panel7, QRect(4, 2, 150, 15));
    CheckListBox3 = MakeCheckList(Panel7, 7, QRect(4, 18, 130, 120));
    RadioGroup5 = new tvAlarmRadioGroup(Panel7);
    RadioGroup5->setGeometry(140, 4, 200, 80);
    RadioGroup5->SetItems({QString(), QString(), QString()});
    RadioGroup5->SetItemIndex(0);
    RadioGroup5->OnClick = [this] { RadioGroup5Click(); };
    CSpinEdit3 = MakeSpin(Panel7, EveryXWeeksLimits, QRect(140, 90, 100, 22));

    Panel8 = new QWidget(page);
    Panel8->setGeometry(panelPlace);
    RadioGroup6 = new tvAlarmRadioGroup(Panel8);
    RadioGroup6->setGeometry(4, 4, 336, 88);
    RadioGroup6->SetItems({QString(), QString(), QString(), QString()});
    RadioGroup6->SetItemIndex(0);
    RadioGroup6->OnClick = [this] { RadioGroup6Click(); };
    CheckListBox4 = MakeCheckList(Panel8, MonthDayCount, QRect(4, 96, 336, 100));
    CheckListBox4->SetColumns(MonthDayColumns);
    QStringList days;
    for (int d = 1; d <= MonthDayCount; ++d) days << QString::number(d);
    CheckListBox4->SetItems(days);
    Label17 = MakeLabel(Panel8, QRect(4, 96, 150, 15));
    CheckListBox5 = MakeCheckList(Panel8, 7, QRect(4, 112, 150, 130));
    Label18 = MakeLabel(Panel8, QRect(170, 96, 150, 15));
    CheckListBox6 = MakeCheckList(Panel8, 7, QRect(170, 112, 150, 130));

    Panel9 = new QWidget(page);
    Panel9->setGeometry(panelPlace);
    MonthCalendar2 = new tvMonthCalendar(Panel9);
    MonthCalendar2->setGeometry(4, 4, 220, 170);
    MonthCalendar2->OnDblClick = [this] { Button5Click(); };
    ListBox1 = new QListWidget(Panel9);
    ListBox1->setGeometry(230, 4, 110, 170);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button6Click(); });
    Button5 = new QPushButton(Panel9);
    Button5->setGeometry(4, 180, 100, 24);
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    Button6 = new QPushButton(Panel9);
    Button6->setGeometry(230, 180, 110, 24);
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });

    Panel10 = new QWidget(page);
    Panel10->setGeometry(panelPlace);
    for (int unit = 0; unit < 5; ++unit) {
        auto* button = new QRadioButton(Panel10);
        button->setGeometry(4, 4 + 28 * unit, 180, 20);
        EveryXButtons[size_t(unit)] = button;
        EveryXSpins[size_t(unit)] = MakeSpin(Panel10, EveryXLimits[size_t(unit)], QRect(190, 2 + 28 * unit, 80, 22));
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            if (on) RadioButton1Click(button);
        });
    }
    RadioButton1 = EveryXButtons[0];
    RadioButton2 = EveryXButtons[1];
    RadioButton3 = EveryXButtons[2];
    RadioButton4 = EveryXButtons[3];
    RadioButton5 = EveryXButtons[4];
    CSpinEdit4 = EveryXSpins[0];
    CSpinEdit5 = EveryXSpins[1];
    CSpinEdit6 = EveryXSpins[2];
    CSpinEdit7 = EveryXSpins[3];
    CSpinEdit8 = EveryXSpins[4];
    {
        // The start button is in place before any handler can look at it.
        const QSignalBlocker quiet(RadioButton3);
        RadioButton3->setChecked(true);
    }
    for (QWidget* panel : {Panel8, Panel9, Panel10}) panel->hide();
}

void TFormNewAlarm::ApplyAlarmLanguage()
{
    const MLanguage* lang = Language;
    if (!lang) return;
    const auto C = [lang](int n) { return lang->Captions.value(n); };
    const auto T = [lang](int n) { return lang->TextsAndHints.value(n); };

    Label10->setText(C(208));
    {
        // Refilled from scratch: no item is selected afterwards and no handler runs.
        const QSignalBlocker quiet(ComboBox2);
        ComboBox2->clear();
        for (int n : FastAlarmItemCaptions) ComboBox2->addItem(C(n));
        ComboBox2->setCurrentIndex(-1);
    }
    Label32->setText(C(24));
    Label33->setText(C(25));
    CheckListBox1->SetItems(Range(lang, MonthListFirst, 13));
    CheckListBox2->SetItems(Range(lang, WeekdayListFirst, 8));

    CheckBox6->setText(C(153));
    Label27->setText(C(154));
    Label28->setText(C(155));
    CheckBox9->setText(C(170));
    CheckBox9->setToolTip(QString());
    CheckBox7->setText(T(77));
    CheckBox7->setToolTip(T(73));
    CheckBox8->setText(T(74));
    Label37->setText(T(75));

    Label11->setText(C(278));
    Label34->setText(C(279));
    PageControl2->SetPageCaption(0, C(280));
    PageControl2->SetPageCaption(1, C(281));
    GroupBox1->setTitle(C(348) + QLatin1Char(' '));
    Label26->setText(C(74));
    Label36->setText(C(75));
    Label35->setText(C(76));
    RadioGroup3->SetItems(Range(lang, 284, 3));
    Label14->setText(C(287));
    Label15->setText(C(288));
    RadioGroup4->setTitle(C(289) + QLatin1Char(' '));
    RadioGroup4->SetItems(Range(lang, 290, 4));
    for (int unit = 0; unit < 5; ++unit) EveryXButtons[size_t(unit)]->setText(C(EveryXFirst + unit));
    Button5->setText(C(299));
    Button6->setText(C(300));
    RadioGroup6->setTitle(C(301) + QLatin1Char(' '));
    RadioGroup6->SetItems(Range(lang, 302, 4));
    CheckListBox6->SetItems(Range(lang, MonthWeeksFirst, 7));
    CheckListBox5->SetItems(Range(lang, MonthWeekDaysFirst, 7));
    Label16->setText(C(320));
    CheckListBox3->SetItems(Range(lang, ViewingDaysFirst, 7));
    RadioGroup5->setTitle(C(328) + QLatin1Char(' '));
    RadioGroup5->SetItems(Range(lang, 329, 3));
    Label17->setText(C(340));
    Label18->setText(C(341));
}

// ---------------------------------------------------------------- colours

void TFormNewAlarm::SetLabelColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

QColor TFormNewAlarm::WindowTextColor() const { return palette().color(QPalette::Active, QPalette::WindowText); }

QColor TFormNewAlarm::GrayTextColor() const { return palette().color(QPalette::Disabled, QPalette::WindowText); }
