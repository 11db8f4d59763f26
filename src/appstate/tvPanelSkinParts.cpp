#include "tvPanelSkinParts.h"

#include "tvMainPanel.h"

#include <QColor>

namespace {
// TColor 0x00BBGGRR as an RGB value.
QRgb RgbOf(int32_t color)
{
    const uint32_t c = uint32_t(color);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
}

int32_t tvImageList::AddMasked(const QImage& bitmap, int32_t maskColor)
{
    if (Width <= 0 || Height <= 0 || bitmap.width() < Width || bitmap.height() < Height) return -1;
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = RgbOf(maskColor) & 0x00FFFFFFu;
    const int32_t first = Count();
    for (int32_t x = 0; x + Width <= source.width(); x += Width) {
        QImage piece = source.copy(x, 0, Width, Height);
        for (int y = 0; y < piece.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int i = 0; i < piece.width(); ++i)
                line[i] = (line[i] & 0x00FFFFFFu) == mask ? 0u : (line[i] | 0xFF000000u);
        }
        Images.push_back(std::move(piece));
    }
    return first;
}

bool tvImageList::Delete(int32_t index)
{
    if (index < 0 || index >= Count()) return false;
    Images.erase(Images.begin() + index);
    return true;
}

tvPanelSkinParts::tvPanelSkinParts(tvMainPanel* panel)
{
    if (!panel) return;
    FormHandle = panel->PanelWidget();
    TrayIcon = panel->TrayIcon();
    Background = panel->Image1();
    NoteButtonImages = panel->ImageList2();
    NoteMenuImages = panel->ImageList4();
    PanelImages = panel->ImageList1();
    for (int32_t slot = 0; slot < GlyphSlots; ++slot) Glyphs[slot] = panel->SpeedButtonGlyph(GlyphButtonOrder[slot]);
}
