#pragma once
// The image control of the platform: a widget that shows its 32-bit bitmap at (0, 0) and
// offers the canvas rectangle that the picture routines and dialogs use.
#include <QImage>
#include <QWidget>
#include <cstdint>

class tvImageControl : public QWidget {
    Q_OBJECT
public:
    explicit tvImageControl(QWidget* parent = nullptr);

    // Sizes the bitmap; the overlapping pixels stay, new ones are 0.
    void SetBitmapSize(int32_t width, int32_t height);
    // Drawing on an empty picture first gives it a bitmap of the control's size, as the
    // platform's image canvas does.
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);

    QImage Picture;
    int32_t PenColor = 0x000000;   // clBlack
    int32_t BrushColor = 0xFFFFFF; // clWhite

protected:
    void paintEvent(QPaintEvent* event) override;
};
