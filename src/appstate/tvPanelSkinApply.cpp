// Cutting the active skin's atlas onto the main panel.
#include "tvPanelSkin.h"

#include "tvImageControl.h"
#include "tvPanelSkinParts.h"

#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <algorithm>

static void InitFolderPictureResources() { Q_INIT_RESOURCE(skin); }

namespace {
const QString FolderSelectResource = QStringLiteral(":/FolderSelect");
constexpr int32_t clFuchsia = tvSkinBitmap::clFuchsia;
constexpr int32_t TrayImageIndex = 0;

QRgb RgbOf(int32_t color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The scratch picture: the layout's size filled with the transparent colour, the atlas on top.
QImage ScratchAtlas(const tvSkinBitmap& atlas, int32_t width, int32_t height, int32_t transparent)
{
    QImage scratch(width, height, QImage::Format_RGB32);
    if (scratch.isNull()) throw std::bad_alloc();
    scratch.fill(RgbOf(transparent));
    const int32_t w = std::min(width, atlas.Width()), h = std::min(height, atlas.Height());
    for (int32_t y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(scratch.scanLine(y));
        for (int32_t x = 0; x < w; ++x) line[x] = RgbOf(atlas.Pixel(x, y));
    }
    return scratch;
}

void SetGlyph(tvPanelSkinParts* parts, int32_t button, const QImage& piece, int32_t transparent)
{
    const auto& order = tvPanelSkinParts::GlyphButtonOrder;
    const auto slot = std::find(order.begin(), order.end(), button) - order.begin();
    if (slot >= tvPanelSkinParts::GlyphSlots) return;
    tvGlyphBitmap* glyph = parts->Glyphs[size_t(slot)];
    if (!glyph) return;
    glyph->Bitmap = piece;
    glyph->TransparentColor = transparent;
}

int32_t MeanColor(const QImage& picture, int32_t width, int32_t height)
{
    int64_t red = 0, green = 0, blue = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const QRgb p = picture.pixel(x, y);
            red += qRed(p);
            green += qGreen(p);
            blue += qBlue(p);
        }
    const int64_t count = int64_t(width) * height;
    return int32_t(red / count + (green / count) * 256 + (blue / count) * 65536);
}
}

int32_t tvPanelSkin::ApplyToPanel(tvPanelSkinParts* parts, int32_t& meanColor)
{
    try {
        if (!ActiveSkin) return -2;
        if (!Selected) ActiveSkin->Assign(BuiltInSkin.get());
        if (ActiveSkin->Kind != ExpectedKind) return -2;
        if (!parts) return -1;
        const int32_t transparent = ActiveSkin->TransparentColor;
        const QImage atlas = ScratchAtlas(*ActiveSkin->Bitmap, AtlasWidth, AtlasHeight, transparent);
        const tvPanelSkinParts& p = *parts;

        // Row 1: the note menu.
        const int32_t menuY = 0;
        if (p.NoteMenuImages) {
            p.NoteMenuImages->Clear();
            p.NoteMenuImages->AddMasked(atlas.copy(0, menuY, p.MenuImageWidth * p.MenuImageCount, p.MenuImageHeight),
                                        transparent);
        }

        // Row 2: panel images and the speed-button glyphs, left to right.
        const int32_t rowY = menuY + p.MenuImageHeight;
        const int32_t gw = p.GlyphWidth, gh = p.GlyphHeight;
        tvImageList* panel = p.PanelImages;
        if (panel) {
            panel->Clear();
            panel->AddMasked(atlas.copy(0, rowY, 2 * p.PanelImageWidth, p.PanelImageHeight), transparent);
        }
        SetGlyph(parts, 3, atlas.copy(0, rowY, gw, gh), transparent);
        int32_t x = 2 * p.PanelImageWidth;
        const int32_t firstSmallButton = 4;
        for (int32_t k = 0; k < p.GlyphCount - 1; ++k, x += gw) {
            const QImage piece = atlas.copy(x, rowY, gw, gh);
            SetGlyph(parts, firstSmallButton + k, piece, transparent);
            if (panel) panel->AddMasked(piece, transparent);
        }
        const int32_t firstWideButton = firstSmallButton + p.GlyphCount - 1;
        for (int32_t k = 0; k < p.WideGlyphCount; ++k, x += p.WideGlyphWidth) {
            const QImage piece = atlas.copy(x, rowY, p.WideGlyphWidth, p.WideGlyphHeight);
            SetGlyph(parts, firstWideButton + k, piece, transparent);
            // Only the first state of a two-state glyph is a menu image.
            if (panel && panel->AddMasked(piece, transparent) >= 0) panel->Delete(panel->Count() - 1);
        }
        if (panel) panel->AddMasked(atlas.copy(x, rowY, 2 * p.PanelImageWidth, p.PanelImageHeight), transparent);

        // Row 3: the note windows' header buttons.
        const int32_t buttonY = rowY + p.PanelImageHeight;
        if (p.NoteButtonImages) {
            p.NoteButtonImages->Clear();
            p.NoteButtonImages->AddMasked(
                atlas.copy(0, buttonY, p.NoteButtonWidth * p.NoteButtonCount, p.NoteButtonHeight), transparent);
        }

        // Row 4: the background and the two small glyphs beside it.
        const int32_t backY = buttonY + p.NoteButtonHeight;
        const QImage background = atlas.copy(0, backY, p.PanelWidth, p.PanelHeight);
        SetGlyph(parts, 1, atlas.copy(p.PanelWidth, backY, p.SmallGlyphWidth, p.SmallGlyphHeight), transparent);
        SetGlyph(parts, 2, atlas.copy(p.PanelWidth + p.SmallGlyphWidth, backY, p.SmallGlyphWidth, p.SmallGlyphHeight),
                 transparent);
        if (p.Background) {
            QImage& picture = p.Background->Picture;
            if (picture.width() < p.PanelWidth || picture.height() < p.PanelHeight)
                p.Background->SetBitmapSize(std::max<int32_t>(picture.width(), p.PanelWidth),
                                            std::max<int32_t>(picture.height(), p.PanelHeight));
            {
                QPainter painter(&picture);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(0, 0, background);
            }
            p.Background->update();
            meanColor = MeanColor(picture, p.PanelWidth, p.PanelHeight);
        } else {
            meanColor = MeanColor(background, p.PanelWidth, p.PanelHeight);
        }

        if (panel && p.TrayIcon && panel->Count() > TrayImageIndex)
            p.TrayIcon->setIcon(QIcon(QPixmap::fromImage(panel->Images[TrayImageIndex])));

        if (panel) {
            InitFolderPictureResources();
            QImage folder(FolderSelectResource);
            if (folder.isNull()) return -1;
            panel->AddMasked(folder.convertToFormat(QImage::Format_RGB32), clFuchsia);
        }
        return 0;
    } catch (...) {
        return -1;
    }
}
