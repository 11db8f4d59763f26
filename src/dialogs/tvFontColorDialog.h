#pragma once
// The font dialog of the options: Qt's own font chooser with a colour list beside it, since
// each font the program keeps carries its colour. The character set is kept as it was.
#include "tvStructs.h"

#include <QDialog>

class QComboBox;
class QFontDialog;

class tvFontColorDialog : public QDialog {
    Q_OBJECT
public:
    tvFontColorDialog(const TFontData& start, QWidget* owner = nullptr);

    // The chosen font with its colour and the start's character set.
    TFontData Chosen() const;
    // The sixteen standard colours (TColor), in the list's order.
    static const int32_t StandardColors[16];

    QFontDialog* Fonts = nullptr;
    QComboBox* Colors = nullptr;

private:
    TFontData Start;
};

// The font of the platform record as Qt's chooser takes it, and the record of a chosen font.
TFontData tvFontDataFromQFont(const QFont& font, const TFontData& like);
