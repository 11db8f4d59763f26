// The options dialog's note painter: the default-note example with its Change and Reset
// buttons, and the About page's tips.
#include "Options.h"

#include "MVARS.h"
#include "New_Note.h"
#include "ScreenList.h"
#include "Clock.h"
#include "tvOneNote.h"
#include "tvPanelSkinParts.h"
#include "tvScheduleBlock.h"
#include "tvSystemMessage.h"
#include "tvTVPicture.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QTimer>

namespace {

constexpr int32_t HintHeader = 50, HintText = 51;
constexpr int32_t SkyBlue = 0xF0CAA6, Navy = 0x800000, Blue = 0xFF0000, Black = 0x000000;
// The system colours the painter frames a note with.
const QColor ButtonShadow(0xA0, 0xA0, 0xA0), ButtonFace(0xF0, 0xF0, 0xF0);

// The pixels GDI's Rectangle covers: the outline on a .. c - 1, b .. d - 1 and the inside
// filled; a wider pen grows the outline inwards from there.
void GdiRectangle(QPainter& p, int a, int b, int c, int d, const QColor& pen, const QColor* brush, int penWidth = 1)
{
    if (c <= a || d <= b) return;
    if (brush) p.fillRect(QRect(QPoint(a, b), QPoint(c - 1, d - 1)), *brush);
    for (int i = 0; i < penWidth; ++i) {
        const int l = a + i, t = b + i, r = c - 1 - i, bo = d - 1 - i;
        if (r < l || bo < t) break;
        p.fillRect(QRect(QPoint(l, t), QPoint(r, t)), pen);
        p.fillRect(QRect(QPoint(l, bo), QPoint(r, bo)), pen);
        p.fillRect(QRect(QPoint(l, t), QPoint(l, bo)), pen);
        p.fillRect(QRect(QPoint(r, t), QPoint(r, bo)), pen);
    }
}

void DrawListImage(QPainter& p, const tvImageList* list, int32_t index, int x, int y)
{
    if (!list || index < 0 || index >= list->Count()) return;
    p.drawImage(x, y, list->Images[size_t(index)]);
}

} // namespace

uint32_t TForm2::Draw(uint32_t bound)
{
    if (bound == 0) return 0;
    const uint32_t value = TipRandom ? TipRandom(bound) : QRandomGenerator::global()->bounded(bound);
    return value < bound ? value : bound - 1;
}

QStringList TForm2::WrapLines(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    const QStringList paragraphs = normal.split(u'\n');
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

void TForm2::DrawNotePreview(QImage& image, const tvOneNote& note)
{
    if (image.isNull()) return;
    const int L = note.Left, T = note.Top, W = note.Width, H = note.Height;
    if (W <= 0 || H <= 0) return;
    QPainter p(&image);
    const QColor back = tvQColor(note.BackColor);
    GdiRectangle(p, L - 1, T - 1, L + W + 1, T + H + 1, ButtonShadow, nullptr);
    GdiRectangle(p, L, T, L + W, T + H, ButtonFace, &back);
    const tvScheduleBlockView block = note.Alarm.Block();
    if (block.UseSkin() == 1 && W > 2 && H > 2) {
        const tvImageList* tiles = Form1 ? Form1->ImageList3() : nullptr;
        const int32_t index = block.SkinIndex();
        if (tiles && index >= 0 && index < tiles->Count()) {
            QImage tiled(W - 2, H - 2, QImage::Format_ARGB32);
            tiled.fill(back);
            QPainter t(&tiled);
            for (int row = 0; row <= H / tiles->Height; ++row)
                for (int col = 0; col <= W / tiles->Width; ++col)
                    t.drawImage(col * tiles->Width, row * tiles->Height, tiles->Images[size_t(index)]);
            t.end();
            p.drawImage(L + 1, T + 1, tiled);
        }
    }
    const tvImageList* buttons = Form1 ? Form1->ImageList4() : nullptr;
    DrawListImage(p, buttons, 0, L + W - 22, T + 4);
    DrawListImage(p, buttons, 1, L + W - 42, T + 4);
    DrawListImage(p, buttons, 2, L + W - 62, T + 4);
    DrawListImage(p, buttons, 7, L + W - 82, T + 4);
    DrawListImage(p, buttons, 3, L + 26, T + 4);
    DrawListImage(p, buttons, 4, L + 4, T + 4);

    const QFont headerFont = tvQFontFromFontData(note.HeaderFont.Font);
    const QFontMetrics hm(headerFont);
    const int h = hm.height();
    const int headerWidth = hm.horizontalAdvance(note.Header);
    int x = 0;
    switch (block.HeaderAlignment()) {
    case 1: x = L + 4; break;
    case 3: x = L + W - 4 - headerWidth; break;
    default: x = L + 4 + (W - 8) / 2 - headerWidth / 2; break;
    }
    p.setFont(headerFont);
    p.setPen(tvQColor(note.HeaderColor));
    p.save();
    p.setClipRect(QRect(QPoint(L + 4, T + 26), QPoint(L + W - 5, T + 26 + h - 1)));
    p.drawText(x, T + 26 + hm.ascent(), note.Header);
    p.restore();

    const QFont textFont = tvQFontFromFontData(note.TextFont.Font);
    if (WrapMemo) {
        WrapMemo->setFont(textFont);
        WrapMemo->setFixedWidth(std::max(1, W - 8));
        WrapMemo->setPlainText(note.Text);
    }
    const QFontMetrics tm(textFont);
    const int lh = std::max(1, tm.height());
    const int hdr = h + 26;
    const QStringList lines = WrapLines(note.Text, textFont, W - 8);
    p.setFont(textFont);
    p.setPen(tvQColor(note.TextColor));
    for (qsizetype j = 0; j < lines.size(); ++j) {
        if (H < (int(j) + 1) * lh + hdr) break;
        const int lineWidth = tm.horizontalAdvance(lines[j]);
        int lx = L + 4;
        if (block.TextAlignment() == 2) lx = L + 4 + (W - 8) / 2 - lineWidth / 2;
        if (block.TextAlignment() == 3) lx = L + W - 4 - lineWidth;
        p.drawText(lx, T + hdr + int(j) * lh + tm.ascent(), lines[j]);
    }
}

void TForm2::TabSheet6Show()
{
    if (!DefaultNoteCopy) return;
    if (Image2Bitmap.isNull()) {
        Image2Bitmap = QImage(Image2Width, Image2Height, QImage::Format_RGB32);
        Image2Bitmap.fill(Qt::white);
    }
    const int w = Image2Bitmap.width(), hgt = Image2Bitmap.height();
    {
        QPainter p(&Image2Bitmap);
        const QColor navy = tvQColor(Navy);
        GdiRectangle(p, 1, 1, w, hgt, tvQColor(Black), nullptr, 2);
        GdiRectangle(p, 2, 2, w - 1, hgt - 1, tvQColor(SkyBlue), &navy);
    }
    // The placeholders and the place are the drawing's only: the copy stays as it is.
    tvOneNote drawn = *DefaultNoteCopy;
    drawn.Left = 10;
    drawn.Top = 10;
    drawn.Width = w - 20;
    drawn.Height = hgt - 20;
    if (drawn.Header.isEmpty()) drawn.Header = Hint(HintHeader);
    if (drawn.Text.isEmpty()) drawn.Text = QStringList(3, Hint(HintText)).join(u' ');
    DrawNotePreview(Image2Bitmap, drawn);
    Image2->setPixmap(QPixmap::fromImage(Image2Bitmap));
}

void TForm2::Button12Click()
{
    if (!DefaultNoteCopy || NoteDialog) return;
    tvOneNote edited = *DefaultNoteCopy;
    const int result = RunDefaultNoteDialog(this, edited, &NoteDialog);
    // Closed meanwhile (the panel's shut-down): nothing is copied.
    if (CloseDone || result != QDialog::Accepted) return;
    *DefaultNoteCopy = edited;
    TabSheet6Show();
}

void TForm2::CloseNoteDialog()
{
    if (NoteDialog) NoteDialog->reject();
}

void TForm2::Button13Click()
{
    if (!Vars || !DefaultNoteCopy) return;
    tvOneNote& n = *DefaultNoteCopy;
    n = tvOneNote();
    n.OldNumber = 0;
    n.BackColor = Vars->ColorSchemes[0].Back;
    n.HeaderColor = Vars->ColorSchemes[0].Header;
    n.TextColor = Vars->ColorSchemes[0].Text;
    const QRect desktop = ScreenList::Current().VirtualDesktop();
    n.Left = desktop.width() / 4;
    n.Top = desktop.height() / 4;
    n.Width = n.Height = 0;
    n.OnTop = 1;
    n.PlaySound = n.VIP = n.ReservedFlag = 0;
    n.Alarm.AlarmTime.SetTime(SystemClock::Instance().Now());
    n.Alarm.SetQuickCode(0);
    n.HeaderFont = Vars->HeaderFont;
    n.TextFont = Vars->TextFont;
    n.HiddenAtEdge = 0;
    n.RemindLaterTicks = -1;
    n.Alarm.Block().SetAddModificationDate(1);
    TabSheet6Show();
}

void TForm2::ShowNextTip()
{
    if (!Vars || !TipNote || Tips.empty()) return;
    if (Image3Bitmap.isNull()) {
        Image3Bitmap = QImage(Image3Width, Image3Height, QImage::Format_RGB32);
        Image3Bitmap.fill(Qt::white);
    }
    TipIndex = TipIndex + 1 >= int32_t(Tips.size()) ? 0 : TipIndex + 1;
    if (TipIndex == 0) {
        QPainter p(&Image3Bitmap);
        const QColor navy = tvQColor(Navy);
        GdiRectangle(p, 1, 1, Image3Bitmap.width(), Image3Bitmap.height(), tvQColor(Blue), &navy);
        for (auto& tip : Tips) tip->Scheme = -1;
    }
    mTips& tip = *Tips[size_t(TipIndex)];
    const int32_t previousTop = TipNote->Top, previousLeft = TipNote->Left;
    TipNote->Width = TipWidth;
    TipNote->Height = TipHeight;
    // The scheme among those no other tip of the cycle holds: the odds of drawing again.
    std::vector<int32_t> free;
    for (int32_t s = 0; s < TipSchemeCount; ++s) {
        bool held = false;
        for (const auto& other : Tips) held = held || (other.get() != &tip && other->Scheme == s);
        if (!held) free.push_back(s);
    }
    const int32_t scheme = free.empty() ? int32_t(Draw(TipSchemeCount)) : free[Draw(uint32_t(free.size()))];
    const tvColorScheme colors = scheme == TipSchemeCount - 1 ? Vars->CustomScheme : Vars->ColorSchemes[size_t(scheme)];
    TipNote->BackColor = colors.Back;
    TipNote->HeaderColor = colors.Header;
    TipNote->TextColor = colors.Text;
    tip.Scheme = scheme;
    // The place among those far enough from the last one; an empty range gives 4.
    const int topCount = std::max(0, Image3Bitmap.height() - TipHeight - 4 - 4);
    const int leftCount = std::max(0, Image3Bitmap.width() - TipWidth - 4 - 4);
    int top = 4 + (topCount > 0 ? int(Draw(uint32_t(topCount))) : 0);
    int left = 4 + (leftCount > 0 ? int(Draw(uint32_t(leftCount))) : 0);
    auto admissible = [&](int t, int l) {
        return std::abs(t - previousTop) >= 16 || std::abs(l - previousLeft) >= 80;
    };
    if (!admissible(top, left) && topCount > 0 && leftCount > 0) {
        std::vector<std::pair<int, int>> places;
        for (int t = 0; t < topCount; ++t)
            for (int l = 0; l < leftCount; ++l)
                if (admissible(4 + t, 4 + l)) places.emplace_back(4 + t, 4 + l);
        // None admissible: the first draw stands.
        if (!places.empty()) std::tie(top, left) = places[Draw(uint32_t(places.size()))];
    }
    TipNote->Top = top;
    TipNote->Left = left;
    TipNote->Header = QString::fromUtf8(tip.Title);
    TipNote->Text = QString::fromUtf8(tip.Body);
    DrawNotePreview(Image3Bitmap, *TipNote);
    Image3->setPixmap(QPixmap::fromImage(Image3Bitmap));
}

void TForm2::Image3Click()
{
    Timer1->stop();
    ShowNextTip();
    Timer1->start();
}

void TForm2::TntLabel2Click()
{
    if (Vars) Vars->OpenSkinsPage();
}

void TForm2::TntLabel7Click()
{
    if (Vars) Vars->OpenHelpPage();
}
