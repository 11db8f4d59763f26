#include "New_NoteAlarmControls.h"

#include "tvTVPicture.h"

#include <QButtonGroup>
#include <QLocale>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

QString TimeFormat()
{
    // A picker cannot show a time zone.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return format.trimmed();
}
} // namespace

QString tvShortDateText(TDateTime value)
{
    return QLocale().toString(tvDateOfValue(value), QLocale::ShortFormat);
}


// ---------------------------------------------------------------- pickers

tvDateTimePicker::tvDateTimePicker(Kind kind, QWidget* parent) : QDateTimeEdit(parent), TheKind(kind)
{
    setDateRange(tvFirstPickerDate, tvLastPickerDate);
    switch (kind) {
    case ShortDate: setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat)); break;
    case LongDate: setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat)); break;
    case TimeOnly: setDisplayFormat(TimeFormat()); break;
    }
    if (kind != TimeOnly) setCalendarPopup(true);
    SetValue(0.0);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (OnChange) OnChange();
    });
}

TDateTime tvDateTimePicker::Value() const
{
    return TheKind == TimeOnly ? tvValueOfTime(time()) : tvValueOfDate(date());
}

void tvDateTimePicker::SetValue(TDateTime value)
{
    const QSignalBlocker quiet(this);
    if (TheKind == TimeOnly)
        setTime(tvTimeOfValue(value));
    else
        setDate(tvDateOfValue(value));
}

void tvDateTimePicker::SetColor(int32_t color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, tvQColor(color));
    setPalette(p);
}

void tvDateTimePicker::SetWindowColor() { setPalette(QPalette()); }

void tvDateTimePicker::mousePressEvent(QMouseEvent* event)
{
    QDateTimeEdit::mousePressEvent(event);
    if (OnClick) OnClick();
}

tvMonthCalendar::tvMonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setDateRange(tvFirstPickerDate, tvLastPickerDate);
    setGridVisible(false);
    connect(this, &QCalendarWidget::activated, this, [this] {
        if (OnDblClick) OnDblClick();
    });
}

void tvMonthCalendar::SetDate(TDateTime value)
{
    const QSignalBlocker quiet(this);
    setSelectedDate(tvDateOfValue(value));
}

// ---------------------------------------------------------------- check lists

tvCheckListBox::tvCheckListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (Filling) return;
        // The toggled box is the current item, as when the user clicks it.
        SetItemIndex(row(item));
        if (OnClickCheck) OnClickCheck();
    });
}

void tvCheckListBox::SetItems(const QStringList& texts)
{
    Filling = true;
    if (count() == texts.size()) {
        for (int i = 0; i < count(); ++i) item(i)->setText(texts[i]);
    } else {
        clear();
        for (const QString& text : texts) {
            auto* entry = new QListWidgetItem(text, this);
            entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            entry->setCheckState(Qt::Unchecked);
        }
    }
    Filling = false;
}

bool tvCheckListBox::Checked(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry && entry->checkState() == Qt::Checked;
}

void tvCheckListBox::SetChecked(int index, bool on)
{
    QListWidgetItem* entry = item(index);
    if (!entry) return;
    Filling = true;
    entry->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    Filling = false;
}

void tvCheckListBox::ClearChecks()
{
    for (int i = 0; i < count(); ++i) SetChecked(i, false);
}

void tvCheckListBox::SetItemIndex(int index)
{
    const QSignalBlocker quiet(this);
    setCurrentRow(index);
}

void tvCheckListBox::SetColumns(int columns)
{
    if (columns < 2) return;
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setGridSize(QSize(qMax(24, (width() - 4) / columns), fontMetrics().height() + 4));
}

// ---------------------------------------------------------------- radio groups

tvAlarmRadioGroup::tvAlarmRadioGroup(QWidget* parent) : QGroupBox(parent), Group(new QButtonGroup(this))
{
    Group->setExclusive(true);
    new QVBoxLayout(this);
    layout()->setContentsMargins(6, 2, 6, 2);
    layout()->setSpacing(0);
    connect(Group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on && OnClick) OnClick();
    });
}

void tvAlarmRadioGroup::SetItems(const QStringList& texts)
{
    if (int(Buttons.size()) == texts.size()) {
        for (int i = 0; i < texts.size(); ++i) Buttons[size_t(i)]->setText(texts[i]);
        return;
    }
    const QSignalBlocker quiet(Group);
    for (QRadioButton* button : Buttons) delete button;
    Buttons.clear();
    for (int i = 0; i < texts.size(); ++i) {
        auto* button = new QRadioButton(texts[i], this);
        Group->addButton(button, i);
        layout()->addWidget(button);
        Buttons.push_back(button);
    }
}

int tvAlarmRadioGroup::ItemIndex() const { return Group->checkedId(); }

void tvAlarmRadioGroup::SetItemIndex(int index)
{
    if (Buttons.empty()) return;
    if (index >= Count()) index = Count() - 1;
    if (index < 0) {
        Group->setExclusive(false);
        for (QRadioButton* button : Buttons) button->setChecked(false);
        Group->setExclusive(true);
        return;
    }
    Buttons[size_t(index)]->setChecked(true);
}

QRadioButton* tvAlarmRadioGroup::Button(int index) const
{
    return index >= 0 && index < Count() ? Buttons[size_t(index)] : nullptr;
}

void tvClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

// ---------------------------------------------------------------- page control

tvPageControl::tvPageControl(QWidget* parent)
    : QWidget(parent), Bar(new QTabBar(this)), Stack(new QStackedWidget(this))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    Bar->setDrawBase(true);
    Bar->setExpanding(false);
    box->addWidget(Bar);
    box->addWidget(Stack, 1);
    connect(Bar, &QTabBar::currentChanged, this, [this](int index) {
        if (!FromCode) TurnTo(index, true);
    });
}

int tvPageControl::AddPage(QWidget* page, const QString& caption, std::function<void()> onShow)
{
    const QSignalBlocker quiet(Bar);
    Stack->addWidget(page);
    PageShow.push_back(std::move(onShow));
    return Bar->addTab(caption);
}

void tvPageControl::SetPageCaption(int index, const QString& caption) { Bar->setTabText(index, caption); }

int tvPageControl::ActivePageIndex() const { return Stack->currentIndex(); }

QWidget* tvPageControl::ActivePage() const { return Stack->currentWidget(); }

void tvPageControl::SetActivePageIndex(int index)
{
    if (index < 0 || index >= Stack->count() || index == Stack->currentIndex()) return;
    FromCode = true;
    Bar->setCurrentIndex(index);
    FromCode = false;
    TurnTo(index, false);
}

void tvPageControl::TurnTo(int index, bool byUser)
{
    if (index < 0 || index >= Stack->count()) return;
    if (byUser && OnChanging) OnChanging();
    Stack->setCurrentIndex(index);
    if (PageShow[size_t(index)]) PageShow[size_t(index)]();
    if (byUser && OnChange) OnChange();
}
