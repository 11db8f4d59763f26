#pragma once
// The main panel's skin targets and the numbers of the skin atlas layout. The record points
// to the panel's objects and owns none of them.
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

class QSystemTrayIcon;
class QWidget;
class tvImageControl;
class tvMainPanel;

// A speed button's glyph: the bitmap and the colour drawn transparent.
struct tvGlyphBitmap {
    QImage Bitmap;
    int32_t TransparentColor = 0;
};

// A list of equally sized images, each drawn with its mask colour transparent.
class tvImageList {
public:
    tvImageList(int32_t width, int32_t height) : Width(width), Height(height) {}

    int32_t Count() const { return int32_t(Images.size()); }
    void Clear() { Images.clear(); }
    // Cuts the bitmap into as many images of the list's width as it holds, each with the
    // pixels of `maskColor` (TColor) transparent; the index of the first, or -1 when the
    // bitmap is narrower or lower than one image.
    int32_t AddMasked(const QImage& bitmap, int32_t maskColor);
    bool Delete(int32_t index);

    int32_t Width;
    int32_t Height;
    std::vector<QImage> Images; // ARGB32
};

class tvPanelSkinParts {
public:
    static constexpr int32_t GlyphSlots = 11;
    // The panel's speed buttons in the order of the glyph slots (the fourth holds the fifth
    // button's glyph and the fifth the fourth's).
    static constexpr std::array<int32_t, GlyphSlots> GlyphButtonOrder{1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11};

    tvPanelSkinParts() = default;
    // Collects the targets of the panel; a null panel leaves every target null.
    explicit tvPanelSkinParts(tvMainPanel* panel);

    QWidget* FormHandle = nullptr;
    QSystemTrayIcon* TrayIcon = nullptr;
    tvImageControl* Background = nullptr;
    tvImageList* NoteButtonImages = nullptr;
    tvImageList* NoteMenuImages = nullptr;
    tvImageList* PanelImages = nullptr;
    std::array<tvGlyphBitmap*, GlyphSlots> Glyphs{};

    int32_t PanelWidth = 228;
    int32_t PanelHeight = 46;
    int32_t NoteButtonWidth = 28;
    int32_t NoteButtonHeight = 14;
    int32_t MenuImageWidth = 14;
    int32_t MenuImageHeight = 14;
    int32_t PanelImageWidth = 16;
    int32_t PanelImageHeight = 16;
    int32_t NoteButtonCount = 11;
    int32_t MenuImageCount = 17;
    int32_t PanelImageCount = 12;
    int32_t SmallGlyphWidth = 10;
    int32_t SmallGlyphHeight = 10;
    int32_t GlyphCount = 6;
    int32_t WideGlyphCount = 3;
    int32_t GlyphWidth = 16;
    int32_t GlyphHeight = 16;
    int32_t WideGlyphWidth = 32;
    int32_t WideGlyphHeight = 16;
};
