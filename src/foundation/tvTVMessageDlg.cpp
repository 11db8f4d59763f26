#include "tvTVMessageDlg.h"

#include <QWidget>

namespace {
constexpr int IconCount = 4;
constexpr int ButtonKindCount = 7;
constexpr int CheckCaptionCount = 2;

enum ButtonKind { KindOk, KindCancel, KindClose, KindYes, KindNo, KindYesToAll, KindNoToAll };

struct ButtonKindInfo {
    int32_t Id;
    int32_t ModalResult;
    bool Cancel;
};

// Indexed by kind, which is also the caption and glyph index.
constexpr ButtonKindInfo Kinds[ButtonKindCount] = {
    {tvTVMessageDlg::IdOk, tvModalResult::mrOk, false},
    {tvTVMessageDlg::IdCancel, tvModalResult::mrCancel, true},
    {tvTVMessageDlg::IdClose, tvModalResult::mrAbort, true},
    {tvTVMessageDlg::IdYes, tvModalResult::mrYes, false},
    {tvTVMessageDlg::IdNo, tvModalResult::mrNo, false},
    {tvTVMessageDlg::IdYesToAll, tvModalResult::mrYesToAll, false},
    {tvTVMessageDlg::IdNoToAll, tvModalResult::mrNoToAll, false},
};

struct SetElement {
    int Element;
    std::vector<ButtonKind> Buttons;
};

// The order in which the elements of a set add their buttons.
const std::vector<SetElement>& ElementOrder()
{
    static const std::vector<SetElement> order = {
        {tvTVMessageDlg::SetOkCancel, {KindOk, KindCancel}},
        {tvTVMessageDlg::SetYesNo, {KindYes, KindNo}},
        {tvTVMessageDlg::SetYesNoCancel, {KindYes, KindNo, KindCancel}},
        {tvTVMessageDlg::SetOk, {KindOk}},
        {tvTVMessageDlg::SetYes, {KindYes}},
        {tvTVMessageDlg::SetYesToAll, {KindYesToAll}},
        {tvTVMessageDlg::SetNo, {KindNo}},
        {tvTVMessageDlg::SetNoToAll, {KindNoToAll}},
        {tvTVMessageDlg::SetCancel, {KindCancel}},
        {tvTVMessageDlg::SetClose, {KindClose}},
    };
    return order;
}

std::vector<QImage> BitmapsFromPictures(const std::vector<tvTVPicture>* pictures, size_t needed, int32_t color)
{
    std::vector<QImage> bitmaps;
    if (!pictures || pictures->size() < needed) return bitmaps;
    for (const tvTVPicture& picture : *pictures) bitmaps.push_back(tvPictureOnColor(picture, color));
    return bitmaps;
}
}

tvSMButtonSet& tvSMButtonSet::Include(int element)
{
    if (element >= 0 && element < 256) Bytes[size_t(element / 8)] |= uint8_t(1u << (element % 8));
    return *this;
}

bool tvSMButtonSet::Contains(int element) const
{
    return element >= 0 && element < 256 && (Bytes[size_t(element / 8)] >> (element % 8)) & 1u;
}

QStringList tvTVMessageDlg::DefaultButtonCaptions()
{
    return {QStringLiteral("Ok"), QStringLiteral("Cancel"), QStringLiteral("Close"), QStringLiteral("Yes"),
            QStringLiteral("No"), QStringLiteral("Yes To All"), QStringLiteral("No To All")};
}

QStringList tvTVMessageDlg::DefaultCheckCaptions()
{
    return {QStringLiteral("Remember this choise"), QStringLiteral("Never Show Again")};
}

void tvTVMessageDlg::ComputeLimits(int32_t widthLimit, int32_t heightLimit, int32_t workAreaWidth, int32_t& maxWidth,
                                   int32_t& maxHeight)
{
    if (widthLimit == 0 && heightLimit == 0) {
        maxWidth = workAreaWidth / 2;
        maxHeight = maxWidth * 2 / 3;
    } else if (widthLimit != 0) {
        maxWidth = widthLimit;
        maxHeight = heightLimit != 0 ? heightLimit : widthLimit * 2 / 3;
    } else {
        maxHeight = heightLimit;
        maxWidth = heightLimit * 3 / 2;
    }
}

tvTVMessageDlg::tvTVMessageDlg(void* helper, const std::vector<tvTVPicture>* icons,
                               const std::vector<tvTVPicture>* glyphs, const QStringList* captions,
                               const QStringList* checkCaptions, int32_t countdownSeconds, int32_t color,
                               int32_t widthLimit, int32_t heightLimit, const TFontData& font)
    : Helper(helper), Font(font), Color(color), CountdownSeconds(countdownSeconds)
{
    Icons = BitmapsFromPictures(icons, IconCount, Color);
    Glyphs = BitmapsFromPictures(glyphs, ButtonKindCount, Color);
    ButtonCaptions = captions && captions->size() >= ButtonKindCount ? *captions : DefaultButtonCaptions();
    CheckCaptions = checkCaptions && checkCaptions->size() >= CheckCaptionCount ? *checkCaptions : DefaultCheckCaptions();
    ComputeLimits(widthLimit, heightLimit, tvScreenWorkAreaWidth(), MaxWidth, MaxHeight);
}

int32_t tvTVMessageDlg::SetPosition(int32_t mode)
{
    PositionMode = mode;
    return 0;
}

int32_t tvTVMessageDlg::SetButtonCaptions(const QStringList& captions)
{
    ButtonCaptions = captions.size() >= ButtonKindCount ? captions : DefaultButtonCaptions();
    return 0;
}

int32_t tvTVMessageDlg::SetCustomCheckText(const QString& text)
{
    CustomCheckText = text;
    return 0;
}

int32_t tvTVMessageDlg::MakeButton(int kind, tvSMButton& button, int32_t defaultButton)
{
    const ButtonKindInfo& info = Kinds[kind];
    if (!Glyphs.empty()) {
        button.UseGlyph = true;
        button.SetGlyph(Glyphs[size_t(kind)]);
    }
    button.NumGlyphs = 2;
    button.Caption = ButtonCaptions.value(kind);
    button.ModalResult = info.ModalResult;
    button.Cancel = info.Cancel;
    button.Enabled = true;
    button.Default = defaultButton == info.Id;
    button.Counting = button.Default && CountdownSeconds > 0;
    if (button.Counting) {
        button.ClickAtEnd = true;
        button.EnableToggleAtEnd = false;
        button.CountingDown = true;
        button.CountValue = CountdownSeconds;
        button.CountEnd = 0;
    }
    return 0;
}

int32_t tvTVMessageDlg::MakeOkButton(tvSMButton& button, int32_t defaultButton) { return MakeButton(KindOk, button, defaultButton); }
int32_t tvTVMessageDlg::MakeCancelButton(tvSMButton& button, int32_t defaultButton) { return MakeButton(KindCancel, button, defaultButton); }
int32_t tvTVMessageDlg::MakeCloseButton(tvSMButton& button, int32_t defaultButton) { return MakeButton(KindClose, button, defaultButton); }
int32_t tvTVMessageDlg::MakeYesButton(tvSMButton& button, int32_t defaultButton) { return MakeButton(KindYes, button, defaultButton); }
int32_t tvTVMessageDlg::MakeNoButton(tvSMButton& button, int32_t defaultButton) { return MakeButton(KindNo, button, defaultButton); }
int32_t tvTVMessageDlg::MakeYesToAllButton(tvSMButton& button, int32_t defaultButton) { return MakeButton(KindYesToAll, button, defaultButton); }
int32_t tvTVMessageDlg::MakeNoToAllButton(tvSMButton& button, int32_t defaultButton) { return MakeButton(KindNoToAll, button, defaultButton); }

int32_t tvTVMessageDlg::BuildParameters(int32_t iconKind, const QString& caption, const QString& text,
                                        const tvSMButtonSet& buttons, int32_t defaultButton, tvSMParameters& parameters)
{
    parameters = tvSMParameters{};
    parameters.AutoSize = true;
    parameters.Width = MaxWidth;
    parameters.Height = MaxHeight;
    parameters.Position = PositionMode;
    parameters.Caption = caption;
    parameters.Text = text;
    if (!Icons.empty()) {
        parameters.UseBitmapIcon = true;
        if (iconKind >= 1 && iconKind <= IconCount) parameters.SetIcon(Icons[size_t(iconKind - 1)]);
    }
    for (const SetElement& element : ElementOrder()) {
        if (!buttons.Contains(element.Element)) continue;
        for (ButtonKind kind : element.Buttons) {
            tvSMButton button;
            MakeButton(kind, button, defaultButton);
            parameters.Buttons.push_back(std::move(button));
        }
    }
    return 0;
}

void tvTVMessageDlg::QueueNextAnswer(int32_t result, std::optional<bool> checked)
{
    Answers.push_back({result, checked});
}

int32_t tvTVMessageDlg::ShowDialog(QWidget* owner, int32_t iconKind, const QString& caption, const QString& text,
                                   const tvSMButtonSet& buttons, int32_t defaultButton, const QString* checkCaption,
                                   bool& checked)
{
    try {
        tvSMParameters parameters;
        BuildParameters(iconKind, caption, text, buttons, defaultButton, parameters);
        if (checkCaption) {
            tvSMCheckBox box;
            box.Caption = *checkCaption;
            box.Checked = checked;
            parameters.CheckBoxes.push_back(box);
        }
        if (!Answers.empty()) {
            const QueuedAnswer answer = Answers.front();
            Answers.pop_front();
            Asked.push_back({owner, iconKind, caption, text, buttons});
            if (WhileAsking) WhileAsking();
            if (checkCaption && answer.Checked) checked = *answer.Checked;
            return answer.Result;
        }
        tvSystemMessageForm form(owner, parameters, &Font, Color, Application);
        const int32_t result = form.Execute();
        if (checkCaption && !form.Parameters.CheckBoxes.empty()) checked = form.Parameters.CheckBoxes.front().Checked;
        return result;
    } catch (...) {
        return 0;
    }
}

int32_t tvTVMessageDlg::Show(QWidget* owner, int32_t iconKind, const QString& caption, const QString& text,
                             const tvSMButtonSet& buttons, int32_t defaultButton)
{
    bool unused = false;
    return ShowDialog(owner, iconKind, caption, text, buttons, defaultButton, nullptr, unused);
}

int32_t tvTVMessageDlg::ShowWithCheck(QWidget* owner, int32_t iconKind, const QString& caption, const QString& text,
                                      const tvSMButtonSet& buttons, int32_t defaultButton, int32_t checkKind,
                                      bool& checked)
{
    // Only the three known kinds show a box; any other shows none and leaves the flag alone.
    QString checkCaption;
    const QString* shown = nullptr;
    if (checkKind == 1 || checkKind == 2) {
        checkCaption = CheckCaptions.value(checkKind - 1);
        shown = &checkCaption;
    } else if (checkKind == CheckKindCustom) {
        checkCaption = CustomCheckText;
        shown = &checkCaption;
    }
    return ShowDialog(owner, iconKind, caption, text, buttons, defaultButton, shown, checked);
}
