#include "VieF.h"

#include "tvPanelSkinParts.h"

#include <QPainter>

namespace {
QColor Rgb(int r, int g, int b) { return QColor(r, g, b); }
}

// Paper, bubbles, school squares and squares, each on its skin's background colour.
void tvAddBuiltInNoteTiles(tvImageList& tiles)
{
    const int s = NoteWindow::TileSize;
    auto make = [&](const QColor& back, auto&& draw) {
        QImage tile(s, s, QImage::Format_ARGB32);
        tile.fill(back);
        QPainter p(&tile);
        draw(p);
        p.end();
        tiles.Images.push_back(tile);
    };
    make(Rgb(250, 250, 200), [&](QPainter& p) {
        p.setPen(Rgb(215, 215, 170));
        p.drawLine(0, s - 1, s - 1, s - 1);
    });
    make(Rgb(230, 230, 230), [&](QPainter& p) {
        p.setPen(Rgb(200, 200, 210));
        p.drawEllipse(3, 3, 9, 9);
        p.drawEllipse(13, 13, 4, 4);
    });
    make(Rgb(240, 170, 255), [&](QPainter& p) {
        p.setPen(Rgb(215, 150, 235));
        p.drawLine(0, s - 1, s - 1, s - 1);
        p.drawLine(s - 1, 0, s - 1, s - 1);
    });
    make(Rgb(165, 255, 255), [&](QPainter& p) {
        p.fillRect(6, 6, 8, 8, Rgb(140, 230, 230));
    });
}
