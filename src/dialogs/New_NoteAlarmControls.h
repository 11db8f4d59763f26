#pragma once
// Controls of the alarm settings that behave as their VCL counterparts: a value set from code
// runs no change handler (check marks, pickers, calendars), a radio group runs its click handler
// whenever its item changes, and a page control asks before and tells after a page change by
// the user. Dates and times are TDateTime values.
#include "PickerDates.h"
#include "TDateTime.h"
#include "tvTVPicture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QStackedWidget;
class QTabBar;

// A date in the short date format of the user's locale.
QString tvShortDateText(TDateTime value);

class tvDateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    enum Kind { ShortDate, LongDate, TimeOnly };
    explicit tvDateTimePicker(Kind kind, QWidget* parent = nullptr);

    // The date part (date pickers) or the time part (time pickers) of the shown value.
    TDateTime Value() const;
    // Sets the value from code; no change handler runs.
    void SetValue(TDateTime value);
    // The picker's background (TColor).
    void SetColor(int32_t color);
    void SetWindowColor();

    std::function<void()> OnChange;
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Kind TheKind;
};

class tvMonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit tvMonthCalendar(QWidget* parent = nullptr);
    TDateTime Date() const { return tvValueOfDate(selectedDate()); }
    void SetDate(TDateTime value);
    std::function<void()> OnDblClick;
};

// A list of check boxes; a check mark set from code runs no handler.
class tvCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit tvCheckListBox(QWidget* parent = nullptr);

    // Fills the list with unchecked items, or replaces the texts in place when the count is
    // the same, keeping the check marks.
    void SetItems(const QStringList& texts);
    int Count() const { return count(); }
    bool Checked(int index) const;
    void SetChecked(int index, bool on);
    void ClearChecks();
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    // Lays the items out in that many columns, row by row.
    void SetColumns(int columns);

    // The user toggled the current item.
    std::function<void()> OnClickCheck;

private:
    bool Filling = false;
};

// A titled group of radio buttons, one per item; changing the item, from code or by the
// user, runs the click handler.
class tvAlarmRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit tvAlarmRadioGroup(QWidget* parent = nullptr);

    void SetItems(const QStringList& texts);
    int Count() const { return int(Buttons.size()); }
    int ItemIndex() const;
    // An index past the last item selects the last, as the VCL does; -1 selects none.
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;

    std::function<void()> OnClick;

private:
    QButtonGroup* Group;
    std::vector<QRadioButton*> Buttons;
};

// A combo box that tells when its list is about to open.
class tvDropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override
    {
        if (OnDropDown) OnDropDown();
        QComboBox::showPopup();
    }
};

// A label with a click handler.
class tvClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Tabs over stacked pages. A page turned by the user runs OnChanging, then the new page's
// OnShow, then OnChange; a page turned from code runs only its OnShow.
class tvPageControl : public QWidget {
    Q_OBJECT
public:
    explicit tvPageControl(QWidget* parent = nullptr);

    int AddPage(QWidget* page, const QString& caption, std::function<void()> onShow = {});
    void SetPageCaption(int index, const QString& caption);
    int ActivePageIndex() const;
    QWidget* ActivePage() const;
    void SetActivePageIndex(int index);
    QTabBar* Tabs() const { return Bar; }

    std::function<void()> OnChanging;
    std::function<void()> OnChange;

private:
    void TurnTo(int index, bool byUser);
    QTabBar* Bar;
    QStackedWidget* Stack;
    std::vector<std::function<void()>> PageShow;
    bool FromCode = false;
};
