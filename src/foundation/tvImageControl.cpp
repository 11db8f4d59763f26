#include "tvImageControl.h"

#include "tvTVPicture.h"

#include <QPainter>
#include <algorithm>

tvImageControl::tvImageControl(QWidget* parent) : QWidget(parent) {}

void tvImageControl::SetBitmapSize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (Picture.width() == width && Picture.height() == height && Picture.format() == QImage::Format_RGB32) return;
    QImage sized = tvNewBitmap(width, height);
    const QImage old = Picture.convertToFormat(QImage::Format_RGB32);
    const int rows = std::min(height, old.height());
    const int bytes = std::min(width, old.width()) * 4;
    for (int y = 0; y < rows; ++y) std::copy_n(old.constScanLine(y), bytes, sized.scanLine(y));
    Picture = sized;
    update();
}

void tvImageControl::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (Picture.isNull() || Picture.width() == 0) SetBitmapSize(width(), height());
    tvDrawRectangle(Picture, left, top, right, bottom, PenColor, BrushColor);
    update();
}

void tvImageControl::paintEvent(QPaintEvent*)
{
    if (Picture.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, tvOpaqueCopy(Picture));
}
