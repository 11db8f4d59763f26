#include "tvFontColorDialog.h"

#include "tvSystemMessage.h"
#include "tvTVPicture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPixmap>
#include <QVBoxLayout>

const int32_t tvFontColorDialog::StandardColors[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

TFontData tvFontDataFromQFont(const QFont& font, const TFontData& like)
{
    TFontData data = like;
    data.Name = font.family();
    if (font.pointSize() > 0) data.SetSize(font.pointSize());
    uint8_t style = 0;
    if (font.bold()) style |= fsBold;
    if (font.italic()) style |= fsItalic;
    if (font.underline()) style |= fsUnderline;
    if (font.strikeOut()) style |= fsStrikeOut;
    data.Style = style;
    return data;
}

tvFontColorDialog::tvFontColorDialog(const TFontData& start, QWidget* owner) : QDialog(owner), Start(start)
{
    Fonts = new QFontDialog(tvQFontFromFontData(start), this);
    Fonts->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    Fonts->setWindowFlags(Qt::Widget);
    Colors = new QComboBox(this);
    // The start colour leads the list when it is none of the standard ones.
    auto add = [this](int32_t color) {
        QPixmap swatch(16, 16);
        swatch.fill(tvQColor(color));
        Colors->addItem(QIcon(swatch), tvQColor(color).name(), color);
    };
    bool standard = false;
    for (int32_t c : StandardColors) standard = standard || c == start.Color;
    if (!standard) add(start.Color);
    for (int32_t c : StandardColors) add(c);
    Colors->setCurrentIndex(Colors->findData(start.Color));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Fonts);
    layout->addWidget(Colors);
    layout->addWidget(buttons);
}

TFontData tvFontColorDialog::Chosen() const
{
    TFontData data = tvFontDataFromQFont(Fonts->currentFont(), Start);
    data.Color = Colors->currentData().toInt();
    data.Charset = Start.Charset;
    return data;
}
