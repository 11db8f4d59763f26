#include "tvSystemMessage.h"

#include "tvImageControl.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int32_t MinButtonWidth = 75;
constexpr int32_t MinButtonHeight = 25;
constexpr int32_t ButtonGap = 8;
constexpr int32_t MinTextWidth = 240;
constexpr int32_t MinTextHeight = 40;
constexpr int32_t CountdownIntervalMs = 1000;
const QString ShownFontName = QStringLiteral("Tahoma");
const QString CheckBoxProbeCaption = QStringLiteral("12345");

QColor QColorFromTColor(int32_t color)
{
    return QColor::fromRgb(tvColorToPixel(color));
}

// The shown part of a glyph strip; as on the original platform the bottom-left pixel's
// colour is transparent.
QPixmap GlyphPixmap(const QImage& strip, int32_t numGlyphs, int32_t index)
{
    const int32_t count = std::clamp(numGlyphs, 1, 4);
    const int w = strip.width() / count;
    if (w <= 0 || strip.height() <= 0 || index >= count) return {};
    QImage glyph = strip.copy(index * w, 0, w, strip.height()).convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1) & 0x00FFFFFFu;
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFFu) == transparent ? 0u : (line[x] | 0xFF000000u);
    }
    return QPixmap::fromImage(glyph);
}

QSize PictureSize(const tvTVPicture& picture) { return {std::max(picture.Width, 0), std::max(picture.Height, 0)}; }

QSize IconSize(const tvSMParameters& p)
{
    if (p.UsePictureIcon) return PictureSize(p.IconPicture);
    if (p.UseBitmapIcon) return p.IconBitmap.size();
    return {0, 0};
}

QString CountingCaption(const tvSMButton& b, const QString& open, const QString& close)
{
    if (b.CountValue == b.CountEnd) return b.Caption;
    return b.Caption + open + QString::number(b.CountValue) + close;
}
}

int32_t tvSMButton::SetGlyph(const QImage& glyph)
{
    Glyph = glyph.copy();
    return 0;
}

int32_t tvSMParameters::SetIcon(const QImage& bitmap)
{
    IconBitmap = bitmap.copy();
    return 0;
}

QFont tvQFontFromFontData(const TFontData& font)
{
    QFont f(font.Name);
    if (font.Height != 0) f.setPixelSize(std::abs(font.Height));
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    if (font.Pitch == 2) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    return f;
}

int32_t tvScreenWorkAreaWidth(const QWidget* near)
{
    QScreen* screen = near ? near->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 0;
}

tvSMFontMetrics::tvSMFontMetrics(const QFont& font, QScreen* screen) : Font(font), Screen(screen) {}

int32_t tvSMFontMetrics::TextWidth(const QString& text) const { return QFontMetrics(Font).horizontalAdvance(text); }

int32_t tvSMFontMetrics::TextHeight(const QString&) const { return QFontMetrics(Font).height(); }

int32_t tvSMFontMetrics::CheckBoxHeight() const
{
    QCheckBox probe(CheckBoxProbeCaption);
    probe.setFont(Font);
    return probe.sizeHint().height();
}

int32_t tvSMFontMetrics::WorkAreaWidth() const
{
    QScreen* screen = Screen ? Screen : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 0;
}

int32_t tvSystemMessageForm::SplitWords(const QString& text, const tvSMMetrics& metrics, std::vector<tvTVWord>& words)
{
    try {
        const QString lineBreak = QStringLiteral("\r\n");
        qsizetype at = 0;
        while (at < text.size()) {
            tvTVWord word;
            if (text.mid(at, 2) == lineBreak) {
                word.Kind = tvTVWord::KindLineBreak;
                word.Text = lineBreak;
            } else if (text[at] == u' ') {
                word.Kind = tvTVWord::KindSpace;
                word.Text = QStringLiteral(" ");
            } else {
                qsizetype end = text.size();
                const qsizetype blank = text.indexOf(u' ', at);
                const qsizetype crlf = text.indexOf(lineBreak, at);
                if (blank >= 0) end = blank;
                if (crlf >= 0) end = std::min(end, crlf);
                word.Text = text.mid(at, end - at);
            }
            at += word.Text.size();
            word.Width = metrics.TextWidth(word.Text);
            words.push_back(std::move(word));
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t tvSystemMessageForm::MeasureText(const QString& text, const tvSMMetrics& metrics, int32_t& width, int32_t& height)
{
    try {
        std::vector<tvTVWord> words;
        if (SplitWords(text, metrics, words) != 0) return -1;
        const int32_t limit = std::max(width, 1);
        int32_t widest = 0, lines = 1, line = 0;
        for (size_t i = 0; i < words.size();) {
            tvTVWord& word = words[i];
            if (word.Kind == tvTVWord::KindLineBreak) {
                widest = std::max(widest, line);
                ++lines;
                line = 0;
                ++i;
            } else if (line + word.Width <= limit) {
                line += word.Width;
                ++i;
            } else if (line > 0) {
                widest = std::max(widest, line);
                ++lines;
                line = 0;
            } else {
                // Wider than the limit on an empty line: keep the longest prefix that fits,
                // but at least one character, so that every pass consumes something.
                qsizetype keep = word.Text.size();
                for (qsizetype n = 1; n <= word.Text.size(); ++n) {
                    if (metrics.TextWidth(word.Text.left(n)) > limit) {
                        keep = std::max<qsizetype>(n - 1, 1);
                        break;
                    }
                }
                if (keep == word.Text.size()) {
                    // Nothing to split off: the piece fills the line by itself.
                    line = word.Width;
                    ++i;
                    continue;
                }
                tvTVWord rest;
                rest.Kind = word.Kind;
                rest.Text = word.Text.mid(keep);
                const int32_t keptWidth = metrics.TextWidth(word.Text.left(keep));
                rest.Width = word.Width - keptWidth;
                word.Text = word.Text.left(keep);
                word.Width = keptWidth;
                words.insert(words.begin() + qsizetype(i) + 1, std::move(rest));
                widest = std::max(widest, keptWidth);
                ++lines;
                line = 0;
                ++i;
            }
        }
        widest = std::max(widest, line);
        const int32_t lineHeight = metrics.TextHeight(QStringLiteral(" "));
        height = std::min(lines * lineHeight, height);
        width = widest;
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t tvSystemMessageForm::GetButtonWidth(const std::vector<tvSMButton>& buttons, const tvSMMetrics& metrics)
{
    try {
        int32_t result = MinButtonWidth;
        for (const tvSMButton& b : buttons) {
            int32_t w = metrics.TextWidth(b.Caption);
            if (b.UsePicture) w += b.Picture.Width + 8;
            if (w > result) result = w + 6;
        }
        return result;
    } catch (...) {
        return MinButtonWidth;
    }
}

int32_t tvSystemMessageForm::GetButtonHeight(const std::vector<tvSMButton>& buttons, const tvSMMetrics& metrics)
{
    try {
        int32_t result = MinButtonHeight;
        for (const tvSMButton& b : buttons) {
            const int32_t h = metrics.TextHeight(b.Caption);
            if (h > result) result = h + 4;
            if (b.UsePicture) result = std::max(result, b.Picture.Height + 12);
        }
        return result;
    } catch (...) {
        return MinButtonHeight;
    }
}

tvSMLayout tvSystemMessageForm::ComputeLayout(const tvSMParameters& p, const tvSMMetrics& metrics)
{
    tvSMLayout l;
    l.ButtonHeight = GetButtonHeight(p.Buttons, metrics);
    l.ButtonWidth = std::max(GetButtonWidth(p.Buttons, metrics), 3 * l.ButtonHeight);
    const int32_t boxHeight = p.CheckBoxes.empty() ? 0 : metrics.CheckBoxHeight();
    l.CheckArea = int32_t(p.CheckBoxes.size()) * (boxHeight + 8);
    const QSize icon = IconSize(p);
    l.IconWidth = icon.width();
    l.IconHeight = icon.height();
    const int32_t buttonCount = int32_t(p.Buttons.size());

    if (p.AutoSize) {
        // A large icon must not take the limit to zero or below, or the text would never split.
        int32_t w = std::max(p.Width - 24 - l.IconWidth, 1);
        int32_t h = p.Height;
        MeasureText(p.Text, metrics, w, h);
        w = std::max(w, buttonCount * (l.ButtonWidth + ButtonGap));
        w = std::max(w, MinTextWidth);
        h = std::max(h, MinTextHeight);
        l.ClientWidth = l.IconWidth + w + 24;
        const int32_t textBlock = std::max(h, l.IconHeight);
        l.ClientHeight = l.CheckArea + l.ButtonHeight + textBlock + 24;
        if (4 * l.ClientHeight < metrics.WorkAreaWidth() - 40 && l.ClientWidth < 4 * l.ClientHeight)
            l.ClientWidth = 4 * l.ClientHeight;
    } else {
        l.ClientWidth = p.Width;
        l.ClientHeight = p.Height;
    }

    const int32_t firstLeft = (l.ClientWidth + 8 - buttonCount * (l.ButtonWidth + ButtonGap)) / 2;
    const int32_t buttonTop = l.ClientHeight - l.ButtonHeight - 4;
    for (int32_t i = 0; i < buttonCount; ++i)
        l.Buttons.emplace_back(firstLeft + i * (l.ButtonWidth + ButtonGap), buttonTop, l.ButtonWidth, l.ButtonHeight);

    // The first box sits right above the buttons; further ones stack upwards, each a box
    // height and 8 pixels above the one before, and the text ends above the topmost.
    int32_t labelHeight = l.ClientHeight - l.ButtonHeight - 16;
    const int32_t boxCount = int32_t(p.CheckBoxes.size());
    const int32_t firstTop = l.ClientHeight - 8 - l.ButtonHeight - boxHeight;
    for (int32_t i = 0; i < boxCount; ++i)
        l.CheckBoxes.emplace_back(8, firstTop - i * (boxHeight + 8), l.ClientWidth - 16, boxHeight);
    if (boxCount > 0) labelHeight = l.CheckBoxes.back().top() - (boxHeight - 8);

    l.Label = QRect(l.IconWidth + 16, 8, l.ClientWidth - l.IconWidth - 24, labelHeight);
    return l;
}

int32_t tvSystemMessageForm::ResultFromModalResult(int32_t modalResult)
{
    using namespace tvModalResult;
    switch (modalResult) {
    case mrOk: return 1;
    case mrCancel: return 2;
    case mrAbort: return 3;
    case mrYes: return 4;
    case mrNo: return 5;
    case mrYesToAll: return 6;
    case mrNoToAll: return 7;
    default: return 0;
    }
}

tvSystemMessageForm::tvSystemMessageForm(QWidget* owner, const tvSMParameters& parameters, const TFontData* font,
                                         int32_t color, tvSMApplication application, std::unique_ptr<tvSMMetrics> metrics)
    : QDialog(owner), Parameters(parameters), Application(std::move(application)), Metrics(std::move(metrics))
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (Parameters.AllowClose) flags |= Qt::WindowCloseButtonHint;
    if (Parameters.StayOnTop) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColorFromTColor(color));

    // The text is measured with the font it is shown in.
    TFontData shown = font ? *font : TFontData{};
    shown.Name = ShownFontName;
    const QFont formFont = tvQFontFromFontData(shown);
    setFont(formFont);
    if (font) {
        const QColor text = QColorFromTColor(font->Color);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::ButtonText, text);
    }
    setPalette(palette);
    if (!Metrics) Metrics = std::make_unique<tvSMFontMetrics>(formFont, owner ? owner->screen() : nullptr);

    FormLayout = ComputeLayout(Parameters, *Metrics);
    setFixedSize(FormLayout.ClientWidth, FormLayout.ClientHeight);
    setWindowTitle(Parameters.Caption);

    if (FormLayout.IconWidth > 0 || FormLayout.IconHeight > 0) {
        Icon = new tvImageControl(this);
        Icon->setGeometry(8, 8, FormLayout.IconWidth, FormLayout.IconHeight);
        if (Parameters.UsePictureIcon) {
            Icon->SetBitmapSize(FormLayout.IconWidth, FormLayout.IconHeight);
            Icon->PenColor = color;
            Icon->BrushColor = color;
            Icon->Rectangle(0, 0, FormLayout.IconWidth, FormLayout.IconHeight);
            DrawPictureToImage(Parameters.IconPicture, *Icon);
        } else {
            Icon->Picture = Parameters.IconBitmap.convertToFormat(QImage::Format_RGB32);
        }
    }

    for (size_t i = 0; i < Parameters.Buttons.size(); ++i) {
        tvSMButton& b = Parameters.Buttons[i];
        QPushButton* control = nullptr;
        if (b.UsePicture || b.UseGlyph) {
            auto* bit = new tvBitBtn(this);
            QImage strip;
            if (b.UsePicture) {
                strip = tvNewBitmap(b.Picture.Width, b.Picture.Height);
                DrawPictureToBitmap(b.Picture, strip);
            } else {
                strip = b.Glyph;
            }
            QIcon glyph(GlyphPixmap(strip, b.NumGlyphs, 0));
            if (b.NumGlyphs >= 2) glyph.addPixmap(GlyphPixmap(strip, b.NumGlyphs, 1), QIcon::Disabled);
            bit->setIcon(glyph);
            if (!strip.isNull()) bit->setIconSize(QSize(strip.width() / std::clamp(b.NumGlyphs, 1, 4), strip.height()));
            bit->setObjectName(QStringLiteral("BB%1").arg(i));
            control = bit;
        } else {
            control = new QPushButton(this);
            control->setObjectName(QStringLiteral("B%1").arg(i));
        }
        control->setGeometry(FormLayout.Buttons[i]);
        control->setText(b.Caption);
        control->setDefault(b.Default);
        control->setEnabled(b.Enabled);
        control->setProperty("tag", int(i));
        if (!b.Hint.isEmpty()) control->setToolTip(b.Hint);
        connect(control, &QPushButton::clicked, this, [this, i] { PressButton(i); });
        b.Control = control;
    }

    CountOpen = QStringLiteral(" [");
    CountClose = QStringLiteral("]");
    UpdateCountdownCaptions();

    for (size_t i = 0; i < Parameters.CheckBoxes.size(); ++i) {
        const tvSMCheckBox& c = Parameters.CheckBoxes[i];
        auto* box = new QCheckBox(c.Caption, this);
        box->setObjectName(QStringLiteral("C%1").arg(i));
        box->setGeometry(FormLayout.CheckBoxes[i]);
        box->setProperty("tag", int(i));
        if (!c.Hint.isEmpty()) box->setToolTip(c.Hint);
        box->setChecked(c.Checked);
        connect(box, &QCheckBox::toggled, this, [this, i](bool checked) { OnCheckBoxClick(i, checked); });
    }

    TextLabel = new QLabel(this);
    TextLabel->setObjectName(QStringLiteral("MessageText"));
    TextLabel->setGeometry(FormLayout.Label);
    TextLabel->setWordWrap(true);
    TextLabel->setTextFormat(Qt::PlainText);
    TextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TextLabel->setText(QString(Parameters.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    PlaceForm(owner);
}

tvSystemMessageForm::~tvSystemMessageForm() = default;

void tvSystemMessageForm::PlaceForm(QWidget* owner)
{
    QRect around;
    QWidget* target = nullptr;
    if (Parameters.Position == 1 && Application.MainForm) target = Application.MainForm();
    if (Parameters.Position == 2 && owner) target = owner->window();
    if (target) {
        around = target->frameGeometry();
    } else if (Parameters.Position == 0 || Parameters.Position == 1 || Parameters.Position == 2) {
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen) around = screen->geometry();
    } else {
        move(Parameters.Left, Parameters.Top);
        return;
    }
    if (around.isValid()) move(around.center() - QPoint(width() / 2, height() / 2));
}

int32_t tvSystemMessageForm::Execute()
{
    if (Parameters.StayOnTop && Application.NormalizeAllTopMosts) Application.NormalizeAllTopMosts();
    exec();
    if (Parameters.StayOnTop && Application.RestoreTopMosts) Application.RestoreTopMosts();
    return ResultCode();
}

void tvSystemMessageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!Shown) {
        Shown = true;
        OnFormShow();
    }
}

void tvSystemMessageForm::OnFormShow()
{
    for (tvSMButton& b : Parameters.Buttons) {
        if (b.Default && b.Control) b.Control->setFocus();
        if (b.Counting) {
            Timer = new QTimer(this);
            Timer->setInterval(CountdownIntervalMs);
            connect(Timer, &QTimer::timeout, this, &tvSystemMessageForm::OnCountdownTimer);
            Timer->start();
            if (b.Control) b.Control->setFocus();
            break;
        }
    }
}

void tvSystemMessageForm::OnCountdownTimer()
{
    for (size_t i = 0; i < Parameters.Buttons.size(); ++i) {
        tvSMButton& b = Parameters.Buttons[i];
        if (!b.Counting) continue;
        if (b.CountValue == b.CountEnd && b.ClickAtEnd) PressButton(i);
        // A counter on the far side of its end would never reach it: it stays where it is.
        if (b.CountingDown && b.CountValue > b.CountEnd) --b.CountValue;
        else if (!b.CountingDown && b.CountValue < b.CountEnd) ++b.CountValue;
        if (b.CountValue == b.CountEnd && b.EnableToggleAtEnd && b.Control) b.Control->setEnabled(!b.Control->isEnabled());
    }
    UpdateCountdownCaptions();
}

void tvSystemMessageForm::UpdateCountdownCaptions()
{
    for (tvSMButton& b : Parameters.Buttons)
        if (b.Counting && b.Control) b.Control->setText(CountingCaption(b, CountOpen, CountClose));
}

// What a click does on the original platform, also when the counter presses a disabled button.
void tvSystemMessageForm::PressButton(size_t index)
{
    if (index >= Parameters.Buttons.size()) return;
    const tvSMButton& b = Parameters.Buttons[index];
    if (b.ModalResult != tvModalResult::mrNone) done(b.ModalResult);
    else OnButtonClick();
}

void tvSystemMessageForm::OnButtonClick()
{
    done(tvModalResult::mrCancel);
}

void tvSystemMessageForm::OnCheckBoxClick(size_t tag, bool checked)
{
    if (tag < Parameters.CheckBoxes.size()) Parameters.CheckBoxes[tag].Checked = checked;
}

void tvSystemMessageForm::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_Escape && !alt) {
        // Esc closes like the close box (result 2), also past a Close button that carries
        // the Cancel flag, and does nothing while closing is not allowed.
        if (Parameters.AllowClose && ModalResult == tvModalResult::mrNone) done(tvModalResult::mrCancel);
        return;
    }
    if (event->key() == Qt::Key_F4 && alt) {
        if (Parameters.AllowClose) close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void tvSystemMessageForm::done(int result)
{
    ModalResult = result;
    if (Timer) Timer->stop();
    QDialog::done(result);
}

void tvSystemMessageForm::reject()
{
    // The close box and the window manager's close come here; they end as Cancel.
    if (Parameters.AllowClose) done(tvModalResult::mrCancel);
}
