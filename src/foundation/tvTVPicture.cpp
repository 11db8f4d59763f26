#include "tvTVPicture.h"

#include "tvImageControl.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "Format_RGB32 must lie blue, green, red, fourth byte in memory");

namespace {
constexpr int64_t MaxPictureBytes = std::numeric_limits<int32_t>::max();

// The pixel size the drawing reads with: every value but 1 and 4 reads three bytes.
int32_t ReadBytesPerPixel(int32_t bytesPerPixel)
{
    return bytesPerPixel == 1 || bytesPerPixel == 4 ? bytesPerPixel : 3;
}

bool HoldsPixels(const tvTVPicture& picture)
{
    if (picture.Width <= 0 || picture.Height <= 0) return true;
    const int64_t needed = int64_t(picture.Width) * picture.Height * ReadBytesPerPixel(picture.BytesPerPixel);
    return picture.Pixels && picture.AllocatedBytes >= needed;
}

bool KeyedOut(const tvTVPicture& picture, uint8_t b0, uint8_t b1, uint8_t b2)
{
    return picture.UseColorKey && picture.ColorKey[0] == b0 && picture.ColorKey[1] == b1 && picture.ColorKey[2] == b2;
}

// Only the weight is single precision; the sum is exact enough that truncation sees the
// weight's rounding (alpha 128 puts black over white as 126).
uint8_t Blend(uint8_t background, uint8_t source, float weight)
{
    const double v = (1.0 - double(weight)) * background + double(weight) * source;
    return v > 255.0 ? 255 : uint8_t(v);
}

// Copies the overlap of the two top-left aligned rectangles of size w x h.
void CopyTopLeft(const QImage& from, QImage& to, int w, int h)
{
    const int rows = std::min({h, from.height(), to.height()});
    const int bytes = std::min({w, from.width(), to.width()}) * 4;
    if (rows <= 0 || bytes <= 0) return;
    for (int y = 0; y < rows; ++y) std::memcpy(to.scanLine(y), from.constScanLine(y), size_t(bytes));
}

}

int32_t tvTVPicture::FreePixels()
{
    Pixels.reset();
    AllocatedBytes = 0;
    Width = 0;
    Height = 0;
    return 0;
}

int32_t tvTVPicture::Allocate(int32_t width, int32_t height)
{
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) return -2;
    if (BytesPerPixel != 1 && BytesPerPixel != 3 && BytesPerPixel != 4) return -2;
    const int64_t bytes = int64_t(width) * height; // at most 10^16: fits before the pixel size
    if (bytes > MaxPictureBytes / BytesPerPixel) return -2;
    const int64_t count = bytes * BytesPerPixel;
    std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[size_t(count)]);
    if (!fresh) return -2;
    FreePixels();
    Pixels = std::move(fresh);
    AllocatedBytes = count;
    Width = width;
    Height = height;
    return 0;
}

int32_t tvTVPicture::Assign(const tvTVPicture* other)
{
    if (!other || other == this) return 0;
    Signature = other->Signature;
    Reserved1 = other->Reserved1;
    Reserved2 = other->Reserved2;
    BytesPerPixel = other->BytesPerPixel;
    AssignColorKey(other->ColorKeyBytes());
    if (other->Width <= 0 || other->Height <= 0 || !other->Pixels || other->AllocatedBytes < other->ByteCount()) {
        FreePixels();
        return 0;
    }
    const int32_t status = Allocate(other->Width, other->Height);
    if (status != 0) {
        FreePixels();
        return status;
    }
    std::memcpy(Pixels.get(), other->Pixels.get(), size_t(ByteCount()));
    return 0;
}

void tvTVPicture::AssignColorKey(const std::array<uint8_t, 4>& key)
{
    ColorKey = {key[0], key[1], key[2]};
    UseColorKey = key[3] != 0;
}

std::array<uint8_t, 4> tvTVPicture::ColorKeyBytes() const
{
    return {ColorKey[0], ColorKey[1], ColorKey[2], uint8_t(UseColorKey ? 1 : 0)};
}

QImage tvNewBitmap(int32_t width, int32_t height)
{
    QImage bitmap(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    // Not QImage::fill, which would set the fourth byte to 255.
    if (!bitmap.isNull()) std::memset(bitmap.bits(), 0, size_t(bitmap.sizeInBytes()));
    return bitmap;
}

uint32_t tvColorToPixel(int32_t color)
{
    if ((uint32_t(color) & 0xFF000000u) == 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        QColor system;
        switch (color) {
        case tvColors::clWindow: system = palette.color(QPalette::Base); break;
        case tvColors::clWindowText: system = palette.color(QPalette::WindowText); break;
        default: system = palette.color(QPalette::Window); break;
        }
        return system.rgb() & 0x00FFFFFFu;
    }
    const uint32_t c = uint32_t(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

QColor tvQColor(int32_t color) { return QColor::fromRgb(tvColorToPixel(color)); }

int32_t tvTColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

void tvDrawRectangle(QImage& bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     int32_t penColor, int32_t brushColor)
{
    if (bitmap.format() != QImage::Format_RGB32) bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    const uint32_t pen = tvColorToPixel(penColor);
    const uint32_t brush = tvColorToPixel(brushColor);
    const int x0 = std::max(left, 0), x1 = std::min(right, bitmap.width());
    const int y0 = std::max(top, 0), y1 = std::min(bottom, bitmap.height());
    for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(bitmap.scanLine(y));
        const bool edgeRow = y == top || y == bottom - 1;
        for (int x = x0; x < x1; ++x) line[x] = edgeRow || x == left || x == right - 1 ? pen : brush;
    }
}

QImage tvPictureOnColor(const tvTVPicture& picture, int32_t color)
{
    QImage bitmap = tvNewBitmap(picture.Width, picture.Height);
    tvDrawRectangle(bitmap, 0, 0, bitmap.width(), bitmap.height(), color, color);
    DrawPictureToBitmap(picture, bitmap);
    return bitmap;
}

QImage tvOpaqueCopy(const QImage& bitmap)
{
    QImage copy = bitmap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) line[x] |= 0xFF000000u;
    }
    return copy;
}

int32_t DrawPicturePixels(const tvTVPicture& picture, uint8_t* bits, int64_t bytesPerLine, int32_t width, int32_t height)
{
    if (picture.Width <= 0 || picture.Height <= 0) return 0;
    if (!HoldsPixels(picture) || !bits || width < picture.Width || height < picture.Height || bytesPerLine < int64_t(picture.Width) * 4)
        return -1;
    const int32_t step = ReadBytesPerPixel(picture.BytesPerPixel);
    const uint8_t* source = picture.Pixels.get();
    for (int32_t y = 0; y < picture.Height; ++y) {
        uint8_t* target = bits + y * bytesPerLine;
        for (int32_t x = 0; x < picture.Width; ++x, source += step, target += 4) {
            if (step == 1) {
                const uint8_t v = source[0];
                if (KeyedOut(picture, v, v, v)) continue;
                target[0] = v; target[1] = v; target[2] = v; target[3] = 0;
            } else if (step == 4) {
                const uint8_t alpha = source[3];
                if (alpha == 0 && KeyedOut(picture, source[0], source[1], source[2])) continue;
                const float weight = float(alpha) * (1.0f / 255.0f);
                for (int i = 0; i < 3; ++i) target[i] = Blend(target[i], source[i], weight);
                target[3] = 0;
            } else {
                if (KeyedOut(picture, source[0], source[1], source[2])) continue;
                target[0] = source[0]; target[1] = source[1]; target[2] = source[2]; target[3] = 0;
            }
        }
    }
    return 0;
}

int32_t DrawPicturePixels(const tvTVPicture& picture, QImage& bitmap)
{
    if (picture.Width <= 0 || picture.Height <= 0) return 0;
    if (bitmap.format() != QImage::Format_RGB32) return -1;
    return DrawPicturePixels(picture, bitmap.bits(), bitmap.bytesPerLine(), bitmap.width(), bitmap.height());
}

int32_t DrawPictureToBitmap(const tvTVPicture& picture, QImage& bitmap)
{
    const int w = std::max(picture.Width, 0), h = std::max(picture.Height, 0);
    QImage work = tvNewBitmap(w, h);
    const QImage old = bitmap.convertToFormat(QImage::Format_RGB32);
    CopyTopLeft(old, work, w, h);
    // The target takes the picture's size before the drawing, as on the original platform.
    QImage sized = tvNewBitmap(w, h);
    CopyTopLeft(old, sized, w, h);
    bitmap = sized;
    const int32_t status = DrawPicturePixels(picture, work);
    if (status != 0) return status;
    bitmap = work;
    return 0;
}

int32_t DrawPictureToImage(const tvTVPicture& picture, tvImageControl& image)
{
    QImage work = tvNewBitmap(picture.Width, picture.Height);
    const int rw = image.Picture.width(), rh = image.Picture.height();
    CopyTopLeft(image.Picture.convertToFormat(QImage::Format_RGB32), work, rw, rh);
    if (rw == 0 && image.width() != 0) image.Rectangle(0, 0, image.width(), image.height());
    if (image.Picture.format() != QImage::Format_RGB32) image.Picture = image.Picture.convertToFormat(QImage::Format_RGB32);
    const int32_t status = DrawPicturePixels(picture, work);
    if (status != 0) return status;
    CopyTopLeft(work, image.Picture, rw, rh);
    image.update();
    return 0;
}
