#pragma once
// The program's own message box: a standard set of buttons, an optional icon, button glyphs,
// an optional check box and an optional counting default button.
#include "tvStructs.h"
#include "tvSystemMessage.h"
#include "tvTVPicture.h"

#include <QImage>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QWidget;

// Elements 0..255; element n is bit n mod 8 of byte n div 8.
class tvSMButtonSet {
public:
    tvSMButtonSet() = default;
    tvSMButtonSet(std::initializer_list<int> elements) { for (int e : elements) Include(e); }
    tvSMButtonSet& Include(int element);
    bool Contains(int element) const;

    std::array<uint8_t, 32> Bytes{};
};

class tvTVMessageDlg {
public:
    // Button-set elements.
    static constexpr int SetOk = 1, SetCancel = 2, SetClose = 3, SetYes = 4, SetNo = 5, SetOkCancel = 6,
                         SetYesNo = 7, SetYesNoCancel = 8, SetYesToAll = 9, SetNoToAll = 10;
    // Default-button ids.
    static constexpr int32_t IdOk = 1, IdCancel = 2, IdClose = 3, IdYes = 4, IdNo = 5, IdYesToAll = 9, IdNoToAll = 10;
    static constexpr int32_t CheckKindCustom = 255;

    // Absent lists are null. The limits 0 take half the work area's width.
    tvTVMessageDlg(void* helper, const std::vector<tvTVPicture>* icons, const std::vector<tvTVPicture>* glyphs,
                   const QStringList* captions, const QStringList* checkCaptions, int32_t countdownSeconds,
                   int32_t color, int32_t widthLimit, int32_t heightLimit, const TFontData& font);

    static QStringList DefaultButtonCaptions();
    static QStringList DefaultCheckCaptions();
    static void ComputeLimits(int32_t widthLimit, int32_t heightLimit, int32_t workAreaWidth, int32_t& maxWidth,
                              int32_t& maxHeight);

    int32_t SetPosition(int32_t mode);
    int32_t SetButtonCaptions(const QStringList& captions);
    int32_t SetCustomCheckText(const QString& text);
    // The topmost hand-over and the main form come from the program; until then they do nothing.
    void SetApplication(tvSMApplication application) { Application = std::move(application); }

    int32_t Show(QWidget* owner, int32_t iconKind, const QString& caption, const QString& text,
                 const tvSMButtonSet& buttons, int32_t defaultButton);
    int32_t ShowWithCheck(QWidget* owner, int32_t iconKind, const QString& caption, const QString& text,
                          const tvSMButtonSet& buttons, int32_t defaultButton, int32_t checkKind, bool& checked);
    // The parameter record that Show hands to the dialog (without a check box).
    int32_t BuildParameters(int32_t iconKind, const QString& caption, const QString& text, const tvSMButtonSet& buttons,
                            int32_t defaultButton, tvSMParameters& parameters);

    int32_t MakeOkButton(tvSMButton& button, int32_t defaultButton);
    int32_t MakeCancelButton(tvSMButton& button, int32_t defaultButton);
    int32_t MakeCloseButton(tvSMButton& button, int32_t defaultButton);
    int32_t MakeYesButton(tvSMButton& button, int32_t defaultButton);
    int32_t MakeNoButton(tvSMButton& button, int32_t defaultButton);
    int32_t MakeYesToAllButton(tvSMButton& button, int32_t defaultButton);
    int32_t MakeNoToAllButton(tvSMButton& button, int32_t defaultButton);

    // Tests: the next Show or ShowWithCheck returns this answer without opening a window; a
    // given `checked` becomes the check box's final state.
    void QueueNextAnswer(int32_t result, std::optional<bool> checked = std::nullopt);
    size_t QueuedAnswers() const { return Answers.size(); }
    // Tests: what the boxes answered from the queue asked, and what runs before each such
    // answer, as the events of a box's modal loop would.
    struct AskedQuestion {
        QWidget* Owner;
        int32_t Icon;
        QString Caption, Text;
        tvSMButtonSet Buttons;
    };
    std::vector<AskedQuestion> Asked;
    std::function<void()> WhileAsking;

    void* Helper = nullptr;
    TFontData Font;
    int32_t Color = 0;
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    // 0 none, above 0 the default button counts down; a negative number counts nothing.
    int32_t CountdownSeconds = 0;
    std::vector<QImage> Icons;
    std::vector<QImage> Glyphs;
    QStringList ButtonCaptions;
    QStringList CheckCaptions;
    int32_t PositionMode = 0;
    QString CustomCheckText;

private:
    struct QueuedAnswer {
        int32_t Result;
        std::optional<bool> Checked;
    };
    int32_t MakeButton(int kind, tvSMButton& button, int32_t defaultButton);
    int32_t ShowDialog(QWidget* owner, int32_t iconKind, const QString& caption, const QString& text,
                       const tvSMButtonSet& buttons, int32_t defaultButton, const QString* checkCaption, bool& checked);

    tvSMApplication Application;
    std::deque<QueuedAnswer> Answers;
};
