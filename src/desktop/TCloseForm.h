#pragma once
// The turn-off countdown: counts the settings' seconds down once a second and then turns the
// computer off, unless the user stops it first. A normal window with a taskbar entry of its
// own, above the other windows, centred on the primary screen.
#include <QDialog>
#include <cstdint>

class MLanguage;
class MVARS;
class QLabel;
class QPushButton;
class QTimer;

class TCloseForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t LabelWidth = 361, LabelHeight = 49;
    static constexpr int32_t TimerIntervalMs = 1000;
    // Texts & Hints of the dialog.
    static constexpr int32_t HintExplanation = 67, HintCancelPart = 68, HintTurnOffPart = 69, HintCaption = 70,
                             HintStop = 71, HintContinue = 72;
    // Modal results of the two buttons.
    static constexpr int ResultContinue = 1, ResultStop = 2;

    TCloseForm(QWidget* owner, MLanguage* language, MVARS* settings);
    ~TCloseForm() override;

    void ApplyLanguage();
    void FormShow();
    void Timer1Timer();
    // Continue: turns the computer off, then closes.
    void Button2Click();
    // Stop: closes; nothing is turned off.
    void Button1Click();
    void FormClose();
    void FormActivate() {}
    // The form has no help context: nothing opens, and the platform's own help never does.
    bool FormHelp();

    // Esc and the close box are Stop.
    void reject() override;
    void done(int result) override;

    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;
    int32_t SecondsLeft = 0;
    bool Force = false;

    QLabel* TntLabel1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer* Timer1 = nullptr;
    int32_t HelpContext = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString Hint(int32_t n) const;
    QString ContinueText() const;
    // Once per dialog, whatever ends it.
    bool Counted = false;
    bool Ended = false;
    bool TurnedOff = false;
};
