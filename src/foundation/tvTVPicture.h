#pragma once
// An uncompressed picture held in memory, and the routines that put it onto 32-bit bitmaps
// (QImage in Format_RGB32, whose bytes lie blue, green, red, fourth byte) and image controls.
#include <QColor>
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>

class tvImageControl;

class tvTVPicture {
public:
    static constexpr uint32_t PictureSignature = 0xAAC341;
    static constexpr int32_t MaxSide = 100000000;

    tvTVPicture() = default;
    tvTVPicture(const tvTVPicture& other) { Assign(&other); }
    tvTVPicture& operator=(const tvTVPicture& other) { Assign(&other); return *this; }

    // Frees the pixels; the size becomes 0 x 0 with them, so nothing reads a freed buffer.
    int32_t FreePixels();
    // -2 for a side outside 1..MaxSide, a pixel size other than 1, 3 or 4 bytes, or a byte
    // count that cannot be had; the old pixels stay until the new buffer exists.
    int32_t Allocate(int32_t width, int32_t height);
    // Deep copy; 0, or the status of the allocation (the picture is then left empty).
    int32_t Assign(const tvTVPicture* other);
    // The 4 key bytes: ColorKey's three, then UseColorKey.
    void AssignColorKey(const std::array<uint8_t, 4>& key);
    std::array<uint8_t, 4> ColorKeyBytes() const;
    static bool ColorKeyEquals(const std::array<uint8_t, 4>& a, const std::array<uint8_t, 4>& b) { return a == b; }

    int64_t ByteCount() const { return int64_t(Width) * Height * BytesPerPixel; }
    uint8_t* PixelAt(int32_t x, int32_t y) { return Pixels.get() + (int64_t(y) * Width + x) * BytesPerPixel; }

    uint32_t Signature = PictureSignature;
    int32_t Reserved1 = 2;
    int32_t Reserved2 = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BytesPerPixel = 3;
    std::array<uint8_t, 3> ColorKey{0, 0, 0};
    bool UseColorKey = false;
    std::unique_ptr<uint8_t[]> Pixels;
    // Size of the buffer in Pixels, so that a changed field never makes a routine read past it.
    int64_t AllocatedBytes = 0;
};

namespace tvColors {
// System colours: the high byte 0x80 and a colour index, taken from the palette when drawn.
constexpr int32_t clBtnFace = int32_t(0x8000000F);
constexpr int32_t clWindow = int32_t(0x80000005);
constexpr int32_t clWindowText = int32_t(0x80000008);
}

// A 32-bit bitmap with every byte 0.
QImage tvNewBitmap(int32_t width, int32_t height);
// TColor (0x00BBGGRR, or a system colour) as a bitmap pixel value: blue, green, red in
// memory, fourth byte 0.
uint32_t tvColorToPixel(int32_t color);
// The same as a colour to draw with, and a drawn colour back as a TColor.
QColor tvQColor(int32_t color);
int32_t tvTColor(const QColor& color);
// A pen-and-brush rectangle as the platform canvas draws one: the outline in the pen colour,
// the inside in the brush colour; clipped to the bitmap.
void tvDrawRectangle(QImage& bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     int32_t penColor, int32_t brushColor);
// A 32-bit bitmap of the picture's size, filled with the colour and with the picture over it.
QImage tvPictureOnColor(const tvTVPicture& picture, int32_t color);
// The bitmap as Qt should paint it: the fourth byte is not alpha on the original platform.
QImage tvOpaqueCopy(const QImage& bitmap);

// The pixel routine on a raw 32-bit buffer of `width` x `height` pixels, `bytesPerLine` apart.
// -1 when the target cannot hold the picture or the picture has no pixels for its size.
int32_t DrawPicturePixels(const tvTVPicture& picture, uint8_t* bits, int64_t bytesPerLine,
                          int32_t width, int32_t height);
int32_t DrawPicturePixels(const tvTVPicture& picture, QImage& bitmap);
int32_t DrawPictureToBitmap(const tvTVPicture& picture, QImage& bitmap);
int32_t DrawPictureToImage(const tvTVPicture& picture, tvImageControl& image);
