#include "New_NotePreview.h"

#include "MLanguage.h"
#include "ScreenList.h"
#include "tvTVPicture.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Captions of the two labels.
constexpr qsizetype CaptionSize = 197, CaptionPosition = 237;

// Layout on Panel12 beside the paint box.
constexpr int Panel12Left = 296, Panel12Top = 2, Panel12Width = 204, Panel12Height = 100;
constexpr int BevelLeft = 5, BevelTop = 2;
constexpr int EditColumn1 = 126, EditColumn2 = 164, EditWidth = 34, EditHeight = 21;
constexpr int PositionLabelTop = 6, PositionEditTop = 22, SizeLabelTop = 50, SizeEditTop = 66;

int32_t Saturated(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Truncates toward zero; a value out of range or not a number gives the nearest end or 0.
int32_t Truncated(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

std::optional<int64_t> EditValue(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

// a × b div c, c > 0.
int64_t Scaled(int64_t a, int64_t b, int64_t c) { return a * b / c; }

// A pen line as the platform draws one: from the first point up to the last, without it.
// Only horizontal lines are drawn here.
void HorizontalLine(QImage& bitmap, int64_t y, int64_t fromX, int64_t toX, uint32_t pixel)
{
    if (y < 0 || y >= bitmap.height() || fromX == toX) return;
    int64_t first = fromX < toX ? fromX : toX + 1;
    int64_t last = fromX < toX ? toX - 1 : fromX;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, bitmap.width() - 1);
    auto* line = reinterpret_cast<uint32_t*>(bitmap.scanLine(int(y)));
    for (int64_t x = first; x <= last; ++x) line[x] = pixel;
}

// The right-angled triangle whose right angle sits at (right, bottom), `legs` pixels long,
// outline included.
void GripTriangle(QImage& bitmap, int64_t right, int64_t bottom, int64_t legs, uint32_t pixel)
{
    for (int64_t y = bottom - legs; y <= bottom; ++y) {
        if (y < 0 || y >= bitmap.height()) continue;
        auto* line = reinterpret_cast<uint32_t*>(bitmap.scanLine(int(y)));
        for (int64_t x = right - (y - (bottom - legs)); x <= right; ++x)
            if (x >= 0 && x < bitmap.width()) line[x] = pixel;
    }
}

// The platform's focus rectangle: every other pixel of the frame inverted.
void FocusRectangle(QImage& bitmap, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    auto invert = [&bitmap](int64_t x, int64_t y) {
        if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height()) return;
        auto* line = reinterpret_cast<uint32_t*>(bitmap.scanLine(int(y)));
        line[x] ^= 0x00FFFFFFu;
    };
    if (right <= left || bottom <= top) return;
    right = std::min<int64_t>(right, bitmap.width() + 1);
    bottom = std::min<int64_t>(bottom, bitmap.height() + 1);
    left = std::max<int64_t>(left, -1);
    top = std::max<int64_t>(top, -1);
    for (int64_t x = left; x < right; x += 2) {
        invert(x, top);
        if (bottom - 1 > top) invert(x, bottom - 1);
    }
    for (int64_t y = top + 2; y < bottom - 1; y += 2) {
        invert(left, y);
        if (right - 1 > left) invert(right - 1, y);
    }
}

// The edits' length limit holds for what the user types or pastes, not for the values the
// program writes: a left of "-1000" shows whole. An over-long text may still be shortened.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int maxLength) : QValidator(edit), MaxLength(maxLength)
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { Previous = text; });
    }
    State validate(QString& input, int&) const override
    {
        const bool grows = input.size() > MaxLength && input.size() >= Previous.size();
        return grows && !Writing ? Invalid : Acceptable;
    }
    static void Write(QLineEdit* edit, int64_t value)
    {
        auto* limit = const_cast<TypingLimit*>(static_cast<const TypingLimit*>(edit->validator()));
        limit->Writing = true;
        edit->setText(QString::number(value));
        limit->Writing = false;
    }

private:
    int MaxLength;
    QString Previous;
    bool Writing = false;
};

// Keeps a rectangle's edges where the drawing routines can take them without changing what
// lands on the bitmap.
int32_t ClipEdge(int64_t v, int64_t size) { return int32_t(std::clamp<int64_t>(v, -2, size + 2)); }

} // namespace

// The paint box: opaque, so that nothing erases it before the picture is copied on.
class TFormNewPreview::PaintBox : public QWidget {
public:
    PaintBox(TFormNewPreview* form, QWidget* parent) : QWidget(parent), Form(form)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Form->TntPaintBox1Paint(painter);
    }
    // Any button starts a drag.
    void mousePressEvent(QMouseEvent* e) override { Form->Image1MouseDown(X(e), Y(e)); }
    void mouseMoveEvent(QMouseEvent* e) override { Form->Image1MouseMove(X(e), Y(e)); }
    void mouseReleaseEvent(QMouseEvent* e) override { Form->Image1MouseUp(X(e), Y(e)); }

private:
    static int32_t X(const QMouseEvent* e) { return Truncated(std::floor(e->position().x())); }
    static int32_t Y(const QMouseEvent* e) { return Truncated(std::floor(e->position().y())); }
    TFormNewPreview* Form;
};

// Sees the edits' keys before the edit acts on them, so that what the user types moves the
// rectangle while values the program writes only colour the edits.
class TFormNewPreview::EditKeyWatcher : public QObject {
public:
    explicit EditKeyWatcher(TFormNewPreview* form) : Form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) Form->TntEdit1KeyDown();
        else if (event->type() == QEvent::KeyRelease) Form->TntEdit1KeyUp();
        return QObject::eventFilter(watched, event);
    }

private:
    TFormNewPreview* Form;
};

TFormNewPreview::TFormNewPreview(QWidget* owner)
    : TFormNewBase(owner), KeyWatcher(std::make_unique<EditKeyWatcher>(this))
{
    Panel12 = new QWidget(TabSheet5);
    Panel12->setGeometry(Panel12Left, Panel12Top, Panel12Width, Panel12Height);
    // The frame first, so that the paint box lies over it.
    Bevel5 = new QFrame(Panel12);
    Bevel5->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel5->setGeometry(BevelLeft, BevelTop, PaintBoxWidth + BevelMargin, PaintBoxHeight + BevelMargin);
    TntPaintBox1 = new PaintBox(this, Panel12);
    TntPaintBox1->setGeometry(PaintBoxLeft, PaintBoxTop, PaintBoxWidth, PaintBoxHeight);

    Label7 = new QLabel(QStringLiteral("Coordinates:"), Panel12);
    Label7->move(EditColumn1, PositionLabelTop);
    TntEdit3 = new QLineEdit(Panel12);
    TntEdit3->setGeometry(EditColumn1, PositionEditTop, EditWidth, EditHeight);
    TntEdit4 = new QLineEdit(Panel12);
    TntEdit4->setGeometry(EditColumn2, PositionEditTop, EditWidth, EditHeight);
    Label6 = new QLabel(QStringLiteral("Size:"), Panel12);
    Label6->move(EditColumn1, SizeLabelTop);
    TntEdit1 = new QLineEdit(Panel12);
    TntEdit1->setGeometry(EditColumn1, SizeEditTop, EditWidth, EditHeight);
    TntEdit2 = new QLineEdit(Panel12);
    TntEdit2->setGeometry(EditColumn2, SizeEditTop, EditWidth, EditHeight);

    for (QLineEdit* edit : {TntEdit1, TntEdit2, TntEdit3, TntEdit4}) {
        edit->setValidator(new TypingLimit(edit, EditMaxLength));
        edit->installEventFilter(KeyWatcher.get());
    }
    // An edit's text changed by the program runs its handler too, as the original does.
    connect(TntEdit1, &QLineEdit::textChanged, this, [this] { TntEdit1Change(); });
    connect(TntEdit2, &QLineEdit::textChanged, this, [this] { TntEdit2Change(); });
    connect(TntEdit3, &QLineEdit::textChanged, this, [this] { TntEdit3Change(); });
    connect(TntEdit4, &QLineEdit::textChanged, this, [this] { TntEdit4Change(); });

    WatchedScreens = &ScreenList::Current();
    DisplayChangeHandler = WatchedScreens->AddChangeHandler([this] { OnDisplayChange(); });
}

TFormNewPreview::~TFormNewPreview()
{
    WatchedScreens->RemoveChangeHandler(DisplayChangeHandler);
    // The edits go with the form's children, after the watcher; they must not call it then.
    for (QLineEdit* edit : {TntEdit1, TntEdit2, TntEdit3, TntEdit4}) edit->removeEventFilter(KeyWatcher.get());
}

TFormNewPreview::DesktopSize TFormNewPreview::Desktop() const
{
    const QRect desktop = ScreenList::Current().VirtualDesktop();
    return {desktop.width(), desktop.height()};
}

int64_t TFormNewPreview::PW() const { return TntPaintBox1->width(); }
int64_t TFormNewPreview::PH() const { return TntPaintBox1->height(); }

int32_t TFormNewPreview::PreviewToDesktopLeft() const
{
    return Saturated(Scaled(Desktop().W, PreviewLeft, PW() + 1) + DesktopOriginLeft);
}

int32_t TFormNewPreview::PreviewToDesktopTop() const
{
    return Saturated(Scaled(Desktop().H, PreviewTop, PH() + 1) + DesktopOriginTop);
}

int32_t TFormNewPreview::PreviewToDesktopWidth() const { return Saturated(Scaled(Desktop().W, PreviewWidth, PW() + 1)); }

int32_t TFormNewPreview::PreviewToDesktopHeight() const
{
    return Saturated(Scaled(Desktop().H, PreviewHeight, PH() + 1));
}

void TFormNewPreview::ProportionPreview()
{
    const DesktopSize d = Desktop();
    FitPreview(double(d.W) / (double(d.H) + 0.1));
}

void TFormNewPreview::FitPreview(double ratio)
{
    if (ratio == 0 || !std::isfinite(ratio)) ratio = 1;
    int32_t width = TntPaintBox1->width(), height = TntPaintBox1->height();
    if (ratio > WideDesktopRatio) height = Truncated(width / ratio);
    else width = Truncated(ratio * height);
    width = std::max(width, 0);
    height = std::max(height, 0);
    TntPaintBox1->resize(width, height);
    Bevel5->resize(width + BevelMargin, height + BevelMargin);
}

void TFormNewPreview::CreatePreviewBitmap()
{
    // A bitmap of no pixels has nothing to paint on.
    PreviewBitmap = std::make_unique<QImage>(
        tvNewBitmap(std::max(TntPaintBox1->width(), 1), std::max(TntPaintBox1->height(), 1)));
}

void TFormNewPreview::ComputeDesktopOrigin()
{
    DesktopOriginLeft = 0;
    DesktopOriginTop = 0;
    for (const MonitorInfo& m : ScreenList::Current().Monitors()) {
        DesktopOriginLeft = std::min(DesktopOriginLeft, m.Bounds.x());
        DesktopOriginTop = std::min(DesktopOriginTop, m.Bounds.y());
    }
}

void TFormNewPreview::FitNoteToMonitor()
{
    const std::vector<MonitorInfo> monitors = ScreenList::Current().Monitors();
    int64_t left = Note.Left, top = Note.Top;
    const int64_t width = Note.Width, height = Note.Height;
    bool placed = false;
    for (const MonitorInfo& m : monitors) {
        if (left >= m.Bounds.x() && top >= m.Bounds.y() && left + width <= m.Right() && top + height <= m.Bottom()) {
            MonitorIndex = m.Index;
            MonitorRect = m.Bounds;
            placed = true;
            break;
        }
    }
    if (!placed) {
        const int64_t dx = left - MonitorRect.x(), dy = top - MonitorRect.y();
        if (MonitorIndex >= 0 && size_t(MonitorIndex) < monitors.size()) {
            // The note keeps its offset from its own monitor's corner.
            MonitorRect = monitors[size_t(MonitorIndex)].Bounds;
            left = MonitorRect.x() + dx;
            top = MonitorRect.y() + dy;
        } else if (const std::optional<MonitorInfo> primary = ScreenList::Current().PrimaryMonitor()) {
            const int64_t offsetX = MonitorIndex != -1 ? dx : left;
            const int64_t offsetY = MonitorIndex != -1 ? dy : top;
            MonitorIndex = primary->Index;
            MonitorRect = primary->Bounds;
            left = MonitorRect.x() + offsetX;
            top = MonitorRect.y() + offsetY;
        }
    }
    const DesktopSize d = Desktop();
    const int64_t originLeft = DesktopOriginLeft, originTop = DesktopOriginTop;
    top = std::max(top, originTop);
    left = std::max(left, originLeft);
    if (top + height > originTop + d.H) top = originTop + d.H - height;
    if (left + width > originLeft + d.W) left = originLeft + d.W - width;
    Note.Left = Saturated(left);
    Note.Top = Saturated(top);
}

void TFormNewPreview::GeometryOnShow()
{
    const DesktopSize d = Desktop();
    const int64_t pw = PW(), ph = PH();
    const int64_t left = int64_t(Note.Left) - DesktopOriginLeft, top = int64_t(Note.Top) - DesktopOriginTop;
    if (d.W != 0 && d.H != 0) {
        PreviewLeft = Saturated(Scaled(left, pw, d.W + 1));
        PreviewTop = Saturated(Scaled(top, ph, d.H + 1));
        PreviewWidth = Saturated(Scaled(pw, Note.Width, d.W + 1));
        PreviewHeight = Saturated(Scaled(ph, Note.Height, d.H + 1));
    } else {
        PreviewLeft = Saturated(left * pw);
        PreviewTop = Saturated(top * ph);
        PreviewWidth = Saturated(pw * Note.Width);
        PreviewHeight = Saturated(ph * Note.Height);
    }
    EditsFollowPreview = true;
    TypingLimit::Write(TntEdit1, Note.Width);
    TypingLimit::Write(TntEdit2, Note.Height);
    TypingLimit::Write(TntEdit3, Note.Left);
    TypingLimit::Write(TntEdit4, Note.Top);
}

void TFormNewPreview::GeometryOnOk()
{
    const DesktopSize d = Desktop();
    auto take = [](const QLineEdit* edit, int64_t limit, int32_t fallback) {
        const std::optional<int64_t> v = EditValue(edit);
        return v && *v <= limit ? int32_t(*v) : fallback;
    };
    const int32_t top = take(TntEdit4, d.H, PreviewToDesktopTop());
    const int32_t left = take(TntEdit3, d.W, PreviewToDesktopLeft());
    // A size below the smallest note would be read as a size class on the next show.
    const int32_t width = std::max(take(TntEdit1, d.W, PreviewToDesktopWidth()), Vars->MinTrackWidth);
    const int32_t height = std::max(take(TntEdit2, d.H, PreviewToDesktopHeight()), Vars->MinTrackHeight);
    Note.Top = top;
    Note.Left = left;
    Note.Width = width;
    Note.Height = height;
    FitNoteToMonitor();
}

tvColorScheme TFormNewPreview::SwatchColors() const { return {Note.BackColor, Note.HeaderColor, Note.TextColor}; }

void TFormNewPreview::RenderPreview()
{
    if (!PreviewBitmap) return;
    QImage& bitmap = *PreviewBitmap;
    const int64_t bw = bitmap.width(), bh = bitmap.height();
    tvDrawRectangle(bitmap, 0, 0, int(bw), int(bh), PreviewBackground, PreviewBackground);

    const DesktopSize d = Desktop();
    const int64_t pw = std::max<int64_t>(PW(), 1), ph = std::max<int64_t>(PH(), 1);
    double sx = double(d.W) / double(pw), sy = double(d.H) / double(ph);
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    const std::vector<MonitorInfo> monitors = ScreenList::Current().Monitors();
    auto mapped = [&](const MonitorInfo& m) {
        return std::array<int32_t, 4>{Truncated((double(m.Bounds.x()) - DesktopOriginLeft) / sx),
                                      Truncated((double(m.Bounds.y()) - DesktopOriginTop) / sy),
                                      Truncated((double(m.Right()) - DesktopOriginLeft) / sx),
                                      Truncated((double(m.Bottom()) - DesktopOriginTop) / sy)};
    };
    for (const MonitorInfo& m : monitors) {
        const auto r = mapped(m);
        tvDrawRectangle(bitmap, ClipEdge(r[0], bw), ClipEdge(r[1], bh), ClipEdge(r[2], bw), ClipEdge(r[3], bh),
                        clBackground, clBackground);
    }

    const tvColorScheme colors = SwatchColors();
    const int64_t x = PreviewLeft, y = PreviewTop, w = PreviewWidth, h = PreviewHeight;
    tvDrawRectangle(bitmap, ClipEdge(x, bw), ClipEdge(y, bh), ClipEdge(x + w, bw), ClipEdge(y + h, bh), colors.Back,
                    colors.Back);
    HorizontalLine(bitmap, y + 2, x + 4, x + w - 4, tvColorToPixel(colors.Header));
    const uint32_t text = tvColorToPixel(colors.Text);
    // Only the lines that land on the bitmap are drawn: a rectangle may reach far past it.
    int64_t j = 4;
    if (y + 2 * j + 2 < 0) j = (-y - 2 + 1) / 2;
    for (; j < h / 2 - 5 && y + 2 * j + 2 < bh; ++j) HorizontalLine(bitmap, y + 2 * j + 2, x + 2, x + w - 2, text);
    GripTriangle(bitmap, x + w - 2, y + h - 2, 4, text);

    for (const MonitorInfo& m : monitors) {
        const auto r = mapped(m);
        FocusRectangle(bitmap, r[0], r[1], r[2], r[3]);
    }
}

void TFormNewPreview::PaintPreview()
{
    RenderPreview();
    TntPaintBox1->update();
}

void TFormNewPreview::TntPaintBox1Paint(QPainter& painter)
{
    RenderPreview();
    if (PreviewBitmap) painter.drawImage(0, 0, tvOpaqueCopy(*PreviewBitmap));
}

void TFormNewPreview::Image1MouseDown(int32_t X, int32_t Y)
{
    const int64_t x = PreviewLeft, y = PreviewTop, w = PreviewWidth, h = PreviewHeight;
    const bool inside = x <= X && X <= x + w && y <= Y && Y <= y + h;
    const bool inGrip = inside && X >= x + w - GripSize && Y >= y + h - GripSize;
    Moving = false;
    Resizing = false;
    if (inGrip) {
        Resizing = true;
        LastMouseX = X;
        LastMouseY = Y;
    } else if (inside) {
        TntPaintBox1->setCursor(Qt::ArrowCursor);
        Moving = true;
        LastMouseX = PreviewLeft;
        LastMouseY = PreviewTop;
        DragDeltaX = Saturated(X - x);
        DragDeltaY = Saturated(Y - y);
    } else {
        TntPaintBox1->setCursor(Qt::CrossCursor);
    }
}

void TFormNewPreview::Image1MouseMove(int32_t X, int32_t Y)
{
    const DesktopSize d = Desktop();
    const int64_t pw = PW(), ph = PH();
    if (X < 0 || X > pw || Y < 0 || Y > ph) Moving = false;

    {
        const int64_t x = PreviewLeft, y = PreviewTop, w = PreviewWidth, h = PreviewHeight;
        const bool inside = x <= X && X <= x + w && y <= Y && Y <= y + h;
        const bool inGrip = inside && X >= x + w - GripSize && Y >= y + h - GripSize;
        TntPaintBox1->setCursor(!inside ? Qt::CrossCursor : inGrip ? Qt::SizeFDiagCursor : Qt::PointingHandCursor);
    }

    if (Resizing) {
        int64_t dx = int64_t(X) - LastMouseX, dy = int64_t(Y) - LastMouseY;
        LastMouseX = X;
        LastMouseY = Y;
        if (X + dx >= pw || X + dx < 0) dx = 0;
        if (Y + dy >= ph || Y + dy < 0) dy = 0;
        DragDeltaX = Saturated(dx);
        DragDeltaY = Saturated(dy);
        if (dx != 0 || dy != 0) {
            int64_t w = int64_t(PreviewWidth) + dx, h = int64_t(PreviewHeight) + dy;
            w = std::max(w, Scaled(pw, Vars->MinTrackWidth, d.W + 1));
            h = std::max(h, Scaled(ph, Vars->MinTrackHeight, d.H + 1));
            w = std::min(w, pw);
            h = std::min(h, ph);
            PreviewWidth = Saturated(w);
            PreviewHeight = Saturated(h);
            TypingLimit::Write(TntEdit1, std::max<int64_t>(Scaled(d.W, w, pw + 1), Vars->MinTrackWidth));
            TypingLimit::Write(TntEdit2, std::max<int64_t>(Scaled(d.H, h, ph + 1), Vars->MinTrackHeight));
            PaintPreview();
        }
    }

    if (Moving) {
        const int64_t w = PreviewWidth, h = PreviewHeight;
        int64_t dx = DragDeltaX, dy = DragDeltaY;
        // The right and bottom edges stop at the box's edges, the left and top ones at 1.
        if (X - dx + w >= pw) dx = X + w - pw;
        if (Y - dy + h >= ph) dy = Y + h - ph;
        if (X - dx < 0) dx = int64_t(X) - 1;
        if (Y - dy < 0) dy = int64_t(Y) - 1;
        // The grab point slides over the rectangle for the rest of the drag.
        DragDeltaX = Saturated(dx);
        DragDeltaY = Saturated(dy);
        const int64_t newX = X - dx, newY = Y - dy;
        if (newX == PreviewLeft && newY == PreviewTop) return;
        LastMouseX = PreviewLeft;
        LastMouseY = PreviewTop;
        PreviewLeft = Saturated(newX);
        PreviewTop = Saturated(newY);
        TypingLimit::Write(TntEdit3, PreviewToDesktopLeft());
        TypingLimit::Write(TntEdit4, PreviewToDesktopTop());
        PaintPreview();
    }
}

void TFormNewPreview::Image1MouseUp(int32_t, int32_t)
{
    Moving = false;
    Resizing = false;
    // OK takes the geometry from the edits again.
    Note.Left = PreviewToDesktopLeft();
    Note.Top = PreviewToDesktopTop();
    Note.Width = PreviewToDesktopWidth();
    Note.Height = PreviewToDesktopHeight();
}

void TFormNewPreview::SetEditColor(QLineEdit* edit, bool valid)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(tvColorToPixel(valid ? Vars->EditorBackColor : Vars->EditorErrorColor)));
    edit->setPalette(p);
}

void TFormNewPreview::SizeEditChanged(QLineEdit* edit, bool horizontal)
{
    const std::optional<int64_t> typed = EditValue(edit);
    if (!typed) {
        SetEditColor(edit, false);
        return;
    }
    const DesktopSize d = Desktop();
    const int64_t desk = horizontal ? d.W : d.H, box = horizontal ? PW() : PH();
    const int64_t minimum = horizontal ? Vars->MinTrackWidth : Vars->MinTrackHeight;
    // The note's near edge relative to the origin, as the rectangle shows it.
    const int64_t start = Scaled(desk, horizontal ? PreviewLeft : PreviewTop, box + 1);
    int64_t v = *typed;
    SetEditColor(edit, v >= minimum && start + v + 5 <= desk);
    if (EditsFollowPreview) return;
    if (start + v + 5 > desk) v = desk - start - 5;
    v = std::max(v, minimum);
    (horizontal ? PreviewWidth : PreviewHeight) = Saturated(Scaled(v, box, desk + 1));
    PaintPreview();
}

void TFormNewPreview::PlaceEditChanged(QLineEdit* edit, bool horizontal)
{
    const std::optional<int64_t> typed = EditValue(edit);
    if (!typed) {
        SetEditColor(edit, false);
        return;
    }
    const DesktopSize d = Desktop();
    const int64_t desk = horizontal ? d.W : d.H, box = horizontal ? PW() : PH();
    int64_t v = *typed - (horizontal ? DesktopOriginLeft : DesktopOriginTop);
    const int64_t size = Scaled(desk, horizontal ? PreviewWidth : PreviewHeight, box + 1);
    // No lower bound: the fitting on OK brings the note back.
    SetEditColor(edit, v + size <= desk);
    if (EditsFollowPreview) return;
    if (v + size > desk) v = desk - size;
    (horizontal ? PreviewLeft : PreviewTop) = Saturated(Scaled(v, box, desk + 1));
    PaintPreview();
}

void TFormNewPreview::TntEdit1Change() { SizeEditChanged(TntEdit1, true); }
void TFormNewPreview::TntEdit2Change() { SizeEditChanged(TntEdit2, false); }
void TFormNewPreview::TntEdit3Change() { PlaceEditChanged(TntEdit3, true); }
void TFormNewPreview::TntEdit4Change() { PlaceEditChanged(TntEdit4, false); }

void TFormNewPreview::TntEdit1KeyDown() { EditsFollowPreview = false; }
void TFormNewPreview::TntEdit1KeyUp() { EditsFollowPreview = true; }

void TFormNewPreview::OnDisplayChange()
{
    // The rectangle, the edits and the bitmap stay as they are; OK takes the edits.
    ProportionPreview();
    FitNoteToMonitor();
}

void TFormNewPreview::ApplyPreviewLanguage()
{
    if (!Language) return;
    Label6->setText(Language->Captions.value(CaptionSize));
    Label7->setText(Language->Captions.value(CaptionPosition));
}
