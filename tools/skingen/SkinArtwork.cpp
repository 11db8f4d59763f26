#include "SkinArtwork.h"

#include "TStream.h"

#include <QBuffer>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

constexpr int32_t AtlasWidth = 308;
constexpr int32_t AtlasHeight = 90;
constexpr int32_t Fuchsia = 0xFF00FF;

// Rows of the atlas as the panel cuts them.
constexpr int32_t MenuRowY = 0, MenuSide = 14, MenuCount = 17;
constexpr int32_t PanelRowY = 14, PanelSide = 16;
constexpr int32_t ButtonRowY = 30, ButtonWidth = 28, ButtonHeight = 14, ButtonCount = 11;
constexpr int32_t BackgroundY = 44, BackgroundWidth = 228, BackgroundHeight = 46;
constexpr int32_t SmallGlyphSide = 10;

constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Palette of the skin.
constexpr int32_t Ink = Rgb(40, 44, 52);
constexpr int32_t Paper = Rgb(255, 236, 140);
constexpr int32_t PaperEdge = Rgb(196, 160, 40);
constexpr int32_t Sky = Rgb(70, 130, 200);
constexpr int32_t Leaf = Rgb(60, 160, 80);
constexpr int32_t Brick = Rgb(200, 70, 60);
constexpr int32_t Steel = Rgb(120, 130, 145);
constexpr int32_t White = Rgb(255, 255, 255);
constexpr int32_t HotBack = Rgb(255, 210, 120);

int32_t Mix(int32_t a, int32_t b, int32_t num, int32_t den)
{
    auto part = [&](int shift) {
        const int32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return (ca + (cb - ca) * num / den) << shift;
    };
    return part(0) | part(8) | part(16);
}

class Canvas {
public:
    explicit Canvas(tvSkinBitmap& bitmap) : B(bitmap) {}

    void Dot(int32_t x, int32_t y, int32_t c)
    {
        if (x >= 0 && y >= 0 && x < B.Width() && y < B.Height()) B.SetPixel(x, y, c);
    }
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c)
    {
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) Dot(x + i, y + j, c);
    }
    void Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c)
    {
        Fill(x, y, w, 1, c);
        Fill(x, y + h - 1, w, 1, c);
        Fill(x, y, 1, h, c);
        Fill(x + w - 1, y, 1, h, c);
    }
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t c)
    {
        const int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int32_t err = dx + dy;
        for (;;) {
            Dot(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            const int32_t e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
        }
    }
    // Disc and ring about the centre of the square (x, y, d, d).
    void Disc(int32_t x, int32_t y, int32_t d, int32_t c)
    {
        for (int32_t j = 0; j < d; ++j)
            for (int32_t i = 0; i < d; ++i) {
                const int32_t u = 2 * i + 1 - d, v = 2 * j + 1 - d;
                if (u * u + v * v <= d * d) Dot(x + i, y + j, c);
            }
    }
    void Ring(int32_t x, int32_t y, int32_t d, int32_t c)
    {
        for (int32_t j = 0; j < d; ++j)
            for (int32_t i = 0; i < d; ++i) {
                const int32_t u = 2 * i + 1 - d, v = 2 * j + 1 - d, q = u * u + v * v;
                if (q <= d * d && q > (d - 4) * (d - 4)) Dot(x + i, y + j, c);
            }
    }
    void Gradient(int32_t x, int32_t y, int32_t w, int32_t h, int32_t top, int32_t bottom)
    {
        for (int32_t j = 0; j < h; ++j) Fill(x, y + j, w, 1, Mix(top, bottom, j, std::max(1, h - 1)));
    }

private:
    tvSkinBitmap& B;
};

// A sticky note with a folded corner, the program's own mark.
void NotePage(Canvas& c, int32_t x, int32_t y, int32_t s, int32_t paper)
{
    const int32_t fold = s / 4;
    c.Fill(x + 1, y + 1, s - 2, s - 2, paper);
    c.Frame(x + 1, y + 1, s - 2, s - 2, PaperEdge);
    c.Fill(x + s - 1 - fold, y + 1, fold, fold, Fuchsia);
    c.Line(x + s - 1 - fold, y + 1, x + s - 2, y + fold, PaperEdge);
    c.Line(x + s - 1 - fold, y + 1, x + s - 1 - fold, y + fold, PaperEdge);
    c.Line(x + s - 1 - fold, y + fold, x + s - 2, y + fold, PaperEdge);
    for (int32_t row = y + fold + 2; row < y + s - 3; row += 3) c.Fill(x + 3, row, s - 6 - (row % 2), 1, Steel);
}

void Plus(Canvas& c, int32_t cx, int32_t cy, int32_t r, int32_t col)
{
    c.Fill(cx - r, cy - 1, 2 * r + 1, 2, col);
    c.Fill(cx - 1, cy - r, 2, 2 * r + 1, col);
}

void Cross(Canvas& c, int32_t x, int32_t y, int32_t s, int32_t col)
{
    for (int32_t k = 0; k < 2; ++k) {
        c.Line(x + k, y, x + s - 1, y + s - 1 - k, col);
        c.Line(x + s - 1 - k, y, x, y + s - 1 - k, col);
    }
}

void Clock(Canvas& c, int32_t x, int32_t y, int32_t s, int32_t face)
{
    c.Disc(x, y, s, face);
    c.Ring(x, y, s, Ink);
    c.Line(x + s / 2, y + s / 2, x + s / 2, y + 3, Ink);
    c.Line(x + s / 2, y + s / 2, x + s - 4, y + s / 2, Ink);
}

void Gear(Canvas& c, int32_t x, int32_t y, int32_t s, int32_t col)
{
    c.Fill(x + s / 2 - 1, y, 2, s, col);
    c.Fill(x, y + s / 2 - 1, s, 2, col);
    c.Line(x + 2, y + 2, x + s - 3, y + s - 3, col);
    c.Line(x + s - 3, y + 2, x + 2, y + s - 3, col);
    c.Disc(x + 2, y + 2, s - 4, col);
    c.Disc(x + s / 2 - 2, y + s / 2 - 2, 4, White);
}

void Eye(Canvas& c, int32_t x, int32_t y, int32_t s, bool open)
{
    c.Disc(x, y + s / 4, s, White);
    c.Ring(x, y + s / 4, s, Ink);
    c.Fill(x, y, s, s / 4 + 1, Fuchsia);
    c.Fill(x, y + s / 4 + s / 2 + 1, s, s, Fuchsia);
    if (open) c.Disc(x + s / 2 - 3, y + s / 2 - 2, 6, Sky);
    else c.Fill(x + 1, y + s / 2, s - 2, 2, Ink);
}

void List(Canvas& c, int32_t x, int32_t y, int32_t s, int32_t col)
{
    c.Fill(x + 1, y + 1, s - 2, s - 2, White);
    c.Frame(x + 1, y + 1, s - 2, s - 2, Ink);
    for (int32_t row = y + 4; row < y + s - 3; row += 3) {
        c.Fill(x + 3, row, 2, 2, col);
        c.Fill(x + 6, row, s - 9, 1, Ink);
    }
}

void Info(Canvas& c, int32_t x, int32_t y, int32_t s, int32_t col)
{
    c.Disc(x, y, s, col);
    c.Fill(x + s / 2 - 1, y + 3, 2, 2, White);
    c.Fill(x + s / 2 - 1, y + 6, 2, s - 9, White);
}

void Lightning(Canvas& c, int32_t x, int32_t y, int32_t s)
{
    c.Line(x + s - 5, y + 1, x + 4, y + s / 2, Brick);
    c.Line(x + 4, y + s / 2, x + s - 4, y + s / 2, Brick);
    c.Line(x + s - 4, y + s / 2, x + 5, y + s - 2, Brick);
}

void Clipboard(Canvas& c, int32_t x, int32_t y, int32_t s)
{
    c.Fill(x + 2, y + 2, s - 4, s - 2, Rgb(170, 120, 70));
    c.Fill(x + 4, y + 4, s - 8, s - 6, White);
    c.Fill(x + s / 2 - 3, y, 6, 4, Steel);
    for (int32_t row = y + 7; row < y + s - 3; row += 2) c.Fill(x + 5, row, s - 10, 1, Steel);
}

// One glyph of a panel button. Kinds follow the buttons from new note to about.
void PanelGlyph(Canvas& c, int32_t x, int32_t y, int32_t kind, bool hot)
{
    const int32_t s = PanelSide;
    if (hot) c.Fill(x + 1, y + 1, s - 2, s - 2, HotBack);
    switch (kind) {
    case 0: NotePage(c, x, y, s, Paper); Plus(c, x + 11, y + 11, 3, Leaf); break;          // new note
    case 1: NotePage(c, x, y, s, Paper); Lightning(c, x, y, s); break;                      // quick note
    case 2: Clipboard(c, x, y, s); break;                                                   // clipboard note
    case 3: Clock(c, x + 1, y + 1, s - 2, White); break;                                   // scheduled notes
    case 4: Eye(c, x, y, s, true); break;                                                   // show all
    case 5: Eye(c, x, y, s, false); break;                                                  // hide all
    case 6: List(c, x, y, s, Sky); break;                                                   // notes editor
    case 7: Gear(c, x + 1, y + 1, s - 2, Steel); break;                                    // options
    case 8: Info(c, x + 1, y + 1, s - 2, Sky); break;                                      // about
    case 9: NotePage(c, x, y, s, Rgb(255, 250, 205)); break;                                // tray, older desktops
    case 10: c.Disc(x + 3, y + 3, s - 6, Leaf); break;                                      // note shown
    default: c.Disc(x + 3, y + 3, s - 6, Brick); break;                                     // note hidden
    }
}

// Pictures of the note menu, one per entry.
void MenuImage(Canvas& c, int32_t x, int32_t y, int32_t i)
{
    const int32_t s = MenuSide;
    const int32_t colours[] = {Sky, Leaf, Brick, PaperEdge, Steel};
    const int32_t col = colours[i % 5];
    switch (i) {
    case 0: NotePage(c, x, y, s, Paper); break;
    case 1: Plus(c, x + 7, y + 7, 5, Leaf); break;
    case 2: Cross(c, x + 2, y + 2, s - 4, Brick); break;
    case 3: Clock(c, x + 1, y + 1, s - 2, White); break;
    case 4: List(c, x, y, s, Sky); break;
    case 5: Gear(c, x + 1, y + 1, s - 2, Steel); break;
    case 6: Eye(c, x, y, s, true); break;
    case 7: Eye(c, x, y, s, false); break;
    case 8: c.Fill(x + 3, y + 2, 8, 10, Steel); c.Fill(x + 2, y + 2, 10, 2, Ink); break;   // trash
    case 9: c.Disc(x + 2, y + 2, 10, Paper); c.Ring(x + 2, y + 2, 10, PaperEdge); break;   // colours
    case 10: c.Fill(x + 3, y + 2, 2, 10, Ink); c.Fill(x + 3, y + 2, 6, 2, Ink); c.Fill(x + 3, y + 6, 5, 2, Ink); break;
    case 11: c.Line(x + 2, y + 11, x + 11, y + 2, col); c.Line(x + 2, y + 12, x + 12, y + 2, col); break;
    case 12: c.Fill(x + 2, y + 6, 10, 2, col); c.Line(x + 2, y + 7, x + 6, y + 3, col); c.Line(x + 2, y + 7, x + 6, y + 11, col); break;
    case 13: c.Fill(x + 2, y + 6, 10, 2, col); c.Line(x + 11, y + 7, x + 7, y + 3, col); c.Line(x + 11, y + 7, x + 7, y + 11, col); break;
    case 14: c.Fill(x + 3, y + 6, 8, 6, PaperEdge); c.Ring(x + 4, y + 1, 6, Ink); break;   // lock
    case 15: c.Disc(x + 3, y + 2, 8, PaperEdge); c.Fill(x + 2, y + 8, 10, 2, PaperEdge); c.Fill(x + 6, y + 10, 2, 2, Ink); break; // bell
    default: c.Fill(x + 2, y + 2, 10, 10, col); c.Frame(x + 2, y + 2, 10, 10, Ink); break;
    }
}

// Header buttons of the note windows: a rounded face with a symbol.
void NoteButton(Canvas& c, int32_t x, int32_t y, int32_t i)
{
    const int32_t w = ButtonWidth, h = ButtonHeight;
    const bool hot = i % 2 == 1;
    c.Gradient(x + 1, y + 1, w - 2, h - 2, hot ? HotBack : White, hot ? PaperEdge : Rgb(200, 205, 215));
    c.Frame(x + 1, y + 1, w - 2, h - 2, Steel);
    c.Dot(x + 1, y + 1, Fuchsia);
    c.Dot(x + w - 2, y + 1, Fuchsia);
    c.Dot(x + 1, y + h - 2, Fuchsia);
    c.Dot(x + w - 2, y + h - 2, Fuchsia);
    const int32_t cx = x + w / 2, cy = y + h / 2;
    switch (i / 2) {
    case 0: Cross(c, cx - 3, cy - 3, 7, Brick); break;                          // close
    case 1: c.Fill(cx - 4, cy + 2, 8, 2, Ink); break;                           // minimize
    case 2: c.Line(cx - 4, cy - 2, cx, cy + 2, Ink); c.Line(cx, cy + 2, cx + 4, cy - 2, Ink); break; // menu
    case 3: Clock(c, cx - 5, cy - 5, 10, White); break;                         // reminder
    case 4: c.Fill(cx - 4, cy - 3, 8, 6, Leaf); break;                          // pin
    default: c.Disc(cx - 3, cy - 3, 6, Sky); break;                             // edit
    }
}

void Background(Canvas& c, int32_t x, int32_t y)
{
    const int32_t w = BackgroundWidth, h = BackgroundHeight;
    c.Gradient(x, y, w, h, Rgb(92, 124, 172), Rgb(36, 52, 88));
    c.Frame(x, y, w, h, Rgb(20, 28, 48));
    c.Frame(x + 1, y + 1, w - 2, h - 2, Rgb(140, 170, 215));
    // The wells behind the nine big buttons and the strip for the two small ones.
    for (int32_t k = 0; k < 9; ++k) c.Frame(x + 6 + 24 * k, y + 17, 25, 25, Rgb(60, 84, 128));
    c.Gradient(x + 2, y + 2, w - 4, 12, Rgb(150, 180, 225), Rgb(92, 124, 172));
    NotePage(c, x + 4, y + 1, 13, Paper);
}

void SmallGlyph(Canvas& c, int32_t x, int32_t y, bool close)
{
    const int32_t s = SmallGlyphSide;
    if (close) Cross(c, x + 1, y + 1, s - 2, White);
    else c.Fill(x + 1, y + s - 4, s - 2, 2, White);
}

void DrawAtlas(tvSkinBitmap& bitmap)
{
    Canvas c(bitmap);
    bitmap.Fill(Fuchsia);
    for (int32_t i = 0; i < MenuCount; ++i) MenuImage(c, MenuSide * i, MenuRowY, i);
    // Row 2: new-note glyph and the older tray picture, five glyphs, three double glyphs
    // (normal and hot), then the two pictures of the note lists.
    PanelGlyph(c, 0, PanelRowY, 0, false);
    PanelGlyph(c, 16, PanelRowY, 9, false);
    for (int32_t k = 1; k <= 5; ++k) PanelGlyph(c, 16 + 16 * k, PanelRowY, k, false);
    for (int32_t k = 0; k < 3; ++k) {
        PanelGlyph(c, 112 + 32 * k, PanelRowY, 6 + k, false);
        PanelGlyph(c, 128 + 32 * k, PanelRowY, 6 + k, true);
    }
    PanelGlyph(c, 208, PanelRowY, 10, false);
    PanelGlyph(c, 224, PanelRowY, 11, false);
    for (int32_t i = 0; i < ButtonCount; ++i) NoteButton(c, ButtonWidth * i, ButtonRowY, i);
    Background(c, 0, BackgroundY);
    SmallGlyph(c, BackgroundWidth, BackgroundY, false);
    SmallGlyph(c, BackgroundWidth + SmallGlyphSide, BackgroundY, true);
}

} // namespace

namespace SkinArtwork {

std::unique_ptr<tvTNSkin> MakeBuiltInSkin()
{
    auto skin = std::make_unique<tvTNSkin>();
    std::copy(tvTNSkin::PanelSignature.begin(), tvTNSkin::PanelSignature.end(), skin->Signature.begin());
    skin->Kind = 1;
    skin->Subkind = 1;
    skin->Version = 1;
    skin->Width = AtlasWidth;
    skin->Height = AtlasHeight;
    skin->TransparentColor = Fuchsia;
    skin->Name = QStringLiteral("Classic Skin");
    skin->VersionText = QStringLiteral("1.0");
    skin->Author = QStringLiteral("Tolvane Soft");
    skin->EMail = QStringLiteral("support@tolvane.example");
    if (!skin->Bitmap->SetSize(AtlasWidth, AtlasHeight)) return nullptr;
    DrawAtlas(*skin->Bitmap);
    return skin;
}

QByteArray BuiltInSkinBytes()
{
    auto skin = MakeBuiltInSkin();
    TMemoryStream stream;
    if (!skin || skin->WriteToStream(stream) != 0) return {};
    return stream.Bytes();
}

QImage MakeFolderSelect()
{
    tvSkinBitmap bitmap;
    bitmap.SetSize(PanelSide, PanelSide);
    bitmap.Fill(Fuchsia);
    Canvas c(bitmap);
    c.Fill(1, 3, 6, 2, PaperEdge);
    c.Fill(1, 4, 14, 10, Rgb(240, 196, 80));
    c.Frame(1, 4, 14, 10, PaperEdge);
    c.Fill(2, 7, 12, 1, Rgb(255, 226, 140));
    QImage image(PanelSide, PanelSide, QImage::Format_RGB888);
    // The default resolution follows the screen; the file must not.
    constexpr int DotsPerMeter96Dpi = 3780;
    image.setDotsPerMeterX(DotsPerMeter96Dpi);
    image.setDotsPerMeterY(DotsPerMeter96Dpi);
    for (int32_t y = 0; y < PanelSide; ++y)
        for (int32_t x = 0; x < PanelSide; ++x) {
            const int32_t v = bitmap.Pixel(x, y);
            image.setPixel(x, y, qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
        }
    return image;
}

QByteArray FolderSelectBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!MakeFolderSelect().save(&buffer, "BMP")) return {};
    return bytes;
}

} // namespace SkinArtwork
