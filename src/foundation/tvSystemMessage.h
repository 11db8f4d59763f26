#pragma once
// A message dialog built in code from a parameter record: caption, text, optional icon, a row
// of buttons, optional check boxes and optionally a button that counts down and presses itself.
#include "tvStructs.h"
#include "tvTVPicture.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QScreen;
class QTimer;
class tvImageControl;

// The modal results that buttons carry, numbered as on the original platform.
namespace tvModalResult {
constexpr int32_t mrNone = 0;
constexpr int32_t mrOk = 1;
constexpr int32_t mrCancel = 2;
constexpr int32_t mrAbort = 3;
constexpr int32_t mrYes = 6;
constexpr int32_t mrNo = 7;
constexpr int32_t mrNoToAll = 13;
constexpr int32_t mrYesToAll = 14;
}

class tvSMButton {
public:
    void Assign(const tvSMButton* other) { if (other && other != this) *this = *other; }
    int32_t SetGlyph(const QImage& glyph);

    bool UsePicture = false;
    tvTVPicture Picture;
    bool UseGlyph = false;
    QImage Glyph;
    int32_t NumGlyphs = 1;
    QString Hint;
    QString Caption;
    int32_t ModalResult = tvModalResult::mrNone;
    bool Enabled = true;
    bool Default = false;
    bool Cancel = false;
    bool Counting = false;
    bool CountingDown = false;
    int32_t CountValue = 0;
    int32_t CountEnd = 0;
    bool EnableToggleAtEnd = false;
    bool ClickAtEnd = false;
    QAbstractButton* Control = nullptr; // owned by the form
};

class tvSMCheckBox {
public:
    void Assign(const tvSMCheckBox* other) { if (other && other != this) *this = *other; }

    QString Caption;
    bool Checked = false;
    QString Hint;
};

class tvSMParameters {
public:
    void Assign(const tvSMParameters* other) { if (other && other != this) *this = *other; }
    int32_t SetIcon(const QImage& bitmap);

    bool AutoSize = false;
    int32_t Width = 300;
    int32_t Height = 400;
    int32_t Left = 100;
    int32_t Top = 100;
    int32_t Position = -1;
    QString Caption;
    QString Text;
    bool UsePictureIcon = false;
    bool UseBitmapIcon = false;
    QImage IconBitmap;
    tvTVPicture IconPicture;
    std::vector<tvSMButton> Buttons;
    std::vector<tvSMCheckBox> CheckBoxes;
    bool AllowClose = true;
    bool StayOnTop = true;
};

class tvTVWord {
public:
    static constexpr int32_t KindWord = 0;
    static constexpr int32_t KindSpace = 1;
    static constexpr int32_t KindLineBreak = 2;

    int32_t Kind = KindWord;
    QString Text;
    int32_t Width = 0;
};

// What the layout measures; the dialog uses the real font, tests give fixed numbers.
class tvSMMetrics {
public:
    virtual ~tvSMMetrics() = default;
    virtual int32_t TextWidth(const QString& text) const = 0;
    virtual int32_t TextHeight(const QString& text) const = 0;
    // Height of a check box with a short caption.
    virtual int32_t CheckBoxHeight() const = 0;
    virtual int32_t WorkAreaWidth() const = 0;
};

class tvSMFontMetrics : public tvSMMetrics {
public:
    tvSMFontMetrics(const QFont& font, QScreen* screen);
    int32_t TextWidth(const QString& text) const override;
    int32_t TextHeight(const QString& text) const override;
    int32_t CheckBoxHeight() const override;
    int32_t WorkAreaWidth() const override;

private:
    QFont Font;
    QScreen* Screen;
};

// Width of the work area of the screen that `near` is on (the primary screen without it).
int32_t tvScreenWorkAreaWidth(const QWidget* near = nullptr);
// The platform font as Qt draws it.
QFont tvQFontFromFontData(const TFontData& font);

// What the dialog asks of the program around it; empty members do nothing.
struct tvSMApplication {
    std::function<void()> NormalizeAllTopMosts;
    std::function<void()> RestoreTopMosts;
    std::function<QWidget*()> MainForm;
};

// The numbers of one laid-out dialog, in client coordinates.
struct tvSMLayout {
    int32_t ButtonWidth = 0;
    int32_t ButtonHeight = 0;
    int32_t CheckArea = 0;
    int32_t IconWidth = 0;
    int32_t IconHeight = 0;
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    QRect Label;
    std::vector<QRect> Buttons;
    std::vector<QRect> CheckBoxes;
};

class tvBitBtn : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class tvSystemMessageForm : public QDialog {
    Q_OBJECT
public:
    // Without metrics the dialog measures with its own font on the owner's screen.
    tvSystemMessageForm(QWidget* owner, const tvSMParameters& parameters, const TFontData* font, int32_t color,
                        tvSMApplication application = {}, std::unique_ptr<tvSMMetrics> metrics = nullptr);
    ~tvSystemMessageForm() override;

    // Runs the dialog modally: 1 Ok, 2 Cancel, 3 Close, 4 Yes, 5 No, 6 Yes To All, 7 No To All, 0 else.
    int32_t Execute();
    static int32_t ResultFromModalResult(int32_t modalResult);
    // The result code of the modal result set so far (0 while none is).
    int32_t ResultCode() const { return ResultFromModalResult(ModalResult); }
    const tvSMLayout& Layout() const { return FormLayout; }
    QTimer* CountdownTimer() const { return Timer; }

    static int32_t SplitWords(const QString& text, const tvSMMetrics& metrics, std::vector<tvTVWord>& words);
    static void ClearWords(std::vector<tvTVWord>& words) { words.clear(); }
    static int32_t MeasureText(const QString& text, const tvSMMetrics& metrics, int32_t& width, int32_t& height);
    static int32_t GetButtonWidth(const std::vector<tvSMButton>& buttons, const tvSMMetrics& metrics);
    static int32_t GetButtonHeight(const std::vector<tvSMButton>& buttons, const tvSMMetrics& metrics);
    static tvSMLayout ComputeLayout(const tvSMParameters& parameters, const tvSMMetrics& metrics);

    // The form's own copy; check boxes hold their final state after Execute.
    tvSMParameters Parameters;
    QString CountOpen;
    QString CountClose;

public slots:
    void OnCountdownTimer();
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateCountdownCaptions();
    void OnFormShow();
    void PressButton(size_t index);
    void OnButtonClick();
    void OnCheckBoxClick(size_t tag, bool checked);
    void PlaceForm(QWidget* owner);

    tvSMApplication Application;
    std::unique_ptr<tvSMMetrics> Metrics;
    tvSMLayout FormLayout;
    QTimer* Timer = nullptr;
    QLabel* TextLabel = nullptr;
    tvImageControl* Icon = nullptr;
    int32_t ModalResult = tvModalResult::mrNone;
    bool Shown = false;
};
