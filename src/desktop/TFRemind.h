#pragma once
// The reminder date-and-time dialog: turns the one-shot reminder of a note's schedule block
// on or off and sets its date and time. It edits a copy of the note, given back only on OK.
#include "tvMainPanel.h"
#include "tvOneNote.h"

#include <QDialog>
#include <cstdint>
#include <memory>

class Clock;
class MLanguage;
class MVARS;
class QCalendarWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimeEdit;

class TFRemind : public QDialog, public tvPanelWindow {
    Q_OBJECT
public:
    static constexpr int32_t ClientWidth = 225, ClientHeight = 321;
    static constexpr int32_t HelpContextNumber = 1;
    // Captions and Texts & Hints of the dialog.
    static constexpr int32_t CaptionOk = 6, CaptionCancel = 33, CaptionTitle = 152, CaptionActivate = 153,
                             CaptionChoose = 154, CaptionActivateHint = 155;
    static constexpr int32_t HintCalendar = 42, HintTime = 43;

    explicit TFRemind(QWidget* owner);
    ~TFRemind() override;

    // tvPanelWindow: also run on a language change while the dialog is open.
    void ApplyLanguage() override;
    QWidget* Widget() override { return this; }

    void InitHelpContexts();
    void FormShow();
    void CheckBox1Click();
    void Button1Click();
    bool FormHelp();

    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;
    // The note whose reminder is edited; only its schedule block is read and written.
    std::unique_ptr<tvOneNote> Note;
    // "Now" of the dialog; the system's when none is set. Not owned.
    const Clock* TheClock = nullptr;
    int32_t HelpContext = 0;

    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QCalendarWidget* MonthCalendar1 = nullptr;
    QTimeEdit* DateTimePicker1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString Caption(int32_t n) const;
    QString Hint(int32_t n) const;
};
