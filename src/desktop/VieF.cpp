#include "VieF.h"

#include "CMSDNHelp.h"
#include "Clock.h"
#include "DateTimeStr.h"
#include "Launcher.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "tvGMainVars.h"
#include "tvNoteAnim.h"
#include "tvPanelSkinParts.h"
#include "tvSystemMessage.h"
#include "tvTVPicture.h"
#include "SoundService.h"
#include "X11WindowState.h"
#include "tvNoteDialogs.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace {

void SetTextColor(QWidget* w, int32_t color)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, tvQColor(color));
    w->setPalette(p);
}

const tvImageList& BuiltInTiles()
{
    static const tvImageList tiles = [] {
        tvImageList list(NoteWindow::TileSize, NoteWindow::TileSize);
        tvAddBuiltInNoteTiles(list);
        return list;
    }();
    return tiles;
}

} // namespace

// Routes the mouse of the panel, the background, the labels and the buttons to the window.
class tvNoteMouseFilter : public QObject {
public:
    explicit tvNoteMouseFilter(NoteWindow* owner) : Owner(owner) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(object);
        const bool button = qobject_cast<QToolButton*>(object) != nullptr;
        const bool panel = w == Owner->Panel;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            if (button) return false;
            auto* e = static_cast<QMouseEvent*>(event);
            Owner->ControlMouseDown(e->button(), e->buttons(), e->globalPosition().toPoint());
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (Owner->Moving()) {
                Owner->MoveStep(e->globalPosition().toPoint());
                return true;
            }
            if (panel)
                Owner->PanelMouseMove();
            else
                Owner->ControlMouseMove();
            return button ? false : true;
        }
        case QEvent::MouseButtonRelease:
            if (Owner->Moving()) {
                Owner->EndMove();
                return true;
            }
            return false;
        case QEvent::MouseButtonDblClick: {
            if (button || panel) return false;
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton) return true;
            Owner->DoubleClick(w == Owner->Background);
            return true;
        }
        case QEvent::ContextMenu:
            if (button) return false;
            Owner->ContextPopup();
            return true;
        default:
            return false;
        }
    }

private:
    NoteWindow* Owner;
};

// ---- tvNoteFrame ----

tvNoteFrame::tvNoteFrame(NoteWindow* owner) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), Owner(owner)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void tvNoteFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), tvQColor(Owner->Note.BackColor));
}

namespace {
int32_t EdgesAt(const QRect& r, const QPoint& pos)
{
    const int32_t b = tvNoteFrame::Border;
    int32_t edges = 0;
    if (pos.x() < b) edges |= 1;
    if (pos.y() < b) edges |= 2;
    if (pos.x() >= r.width() - b) edges |= 4;
    if (pos.y() >= r.height() - b) edges |= 8;
    return edges;
}

Qt::CursorShape CursorFor(int32_t edges)
{
    switch (edges) {
    case 1 | 2:
    case 4 | 8: return Qt::SizeFDiagCursor;
    case 2 | 4:
    case 1 | 8: return Qt::SizeBDiagCursor;
    case 1:
    case 4: return Qt::SizeHorCursor;
    case 2:
    case 8: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
    }
}
} // namespace

void tvNoteFrame::mousePressEvent(QMouseEvent* e)
{
    // A note at the edge neither moves nor resizes; its busy state is its operation's.
    if (e->button() != Qt::LeftButton || Owner->Note.HiddenAtEdge) return;
    Edges = EdgesAt(rect(), e->position().toPoint());
    PressGlobal = e->globalPosition().toPoint();
    PressGeometry = geometry();
}

void tvNoteFrame::mouseMoveEvent(QMouseEvent* e)
{
    if (!Edges) {
        setCursor(CursorFor(EdgesAt(rect(), e->position().toPoint())));
        return;
    }
    const QPoint d = e->globalPosition().toPoint() - PressGlobal;
    int64_t left = PressGeometry.x(), top = PressGeometry.y();
    int64_t right = left + PressGeometry.width(), bottom = top + PressGeometry.height();
    if (Edges & 1) left += d.x();
    if (Edges & 2) top += d.y();
    if (Edges & 4) right += d.x();
    if (Edges & 8) bottom += d.y();
    // A drag past the opposite edge gives no negative size.
    if (right < left) (Edges & 1) ? left = right : right = left;
    if (bottom < top) (Edges & 2) ? top = bottom : bottom = top;
    QRect proposed(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top));
    // A drag of the left or top edge keeps the opposite edge where it is.
    const QRect clamped = tvNotePlacement::ClampSizing({}, proposed, Owner->MinTrackWidth, Owner->MinTrackHeight);
    if ((Edges & 1) && clamped.width() != proposed.width()) proposed.setLeft(int32_t(right) - clamped.width());
    if ((Edges & 2) && clamped.height() != proposed.height()) proposed.setTop(int32_t(bottom) - clamped.height());
    Owner->OnSizing(proposed);
}

void tvNoteFrame::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !Edges) return;
    Edges = 0;
    Owner->OnExitSizeMove();
}

void tvNoteFrame::closeEvent(QCloseEvent* e)
{
    // The window manager's close is the close command; the window itself stays.
    e->ignore();
    Owner->OnClose();
}

void tvNoteFrame::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Owner->OnHelp();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TMyPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Color);
}

void tvNoteBackground::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Bitmap);
}

// ---- NoteWindow ----

NoteWindow::NoteWindow() : Hided(std::make_unique<tvHidedParams>())
{
    DisplayState = StateConstructed;
    CloseState = CloseOpen;
    Opaque = true;
}

NoteWindow::~NoteWindow()
{
    for (QToolButton* b : {CloseButton, HideButton, RemindLaterButton, EditButton, OnTopOnButton, OnTopOffButton,
                           DeleteButton})
        delete b;
    if (Memo) Memo->clear();
    delete Memo;
    delete OkButton;
    delete CancelButton;
    delete SaveButton;
    for (QLabel* l : {HeaderLabel, TextLabel, DateLabel, AnniversaryLabel}) delete l;
    if (Host && !DialogUid.isEmpty() && DialogUid > QByteArray("-1")) Host->CloseNoteDialogOfNote(DialogUid);
    delete Background;
    delete Panel;
    Frame.reset();
}

bool NoteWindow::Guarded() const
{
    return IsBusy() || (Host && Host->BusyCount() > 0);
}

void NoteWindow::Command(tvNoteWindowHost::Command command)
{
    if (Host) Host->NoteCommand(*this, command);
}

tvNotePlacement::NoteBox NoteWindow::Box() const
{
    return {Note.Left, Note.Top, Note.Width, Note.Height};
}

void NoteWindow::SetBox(const tvNotePlacement::NoteBox& box)
{
    Note.Left = box.Left;
    Note.Top = box.Top;
    Note.Width = box.Width;
    Note.Height = box.Height;
}

bool NoteWindow::RecordShown() const
{
    if (!Notes) return false;
    tvNoteList record;
    return Notes->GetNote(Note.UID, record) == TNote::Ok && record.Shown;
}

QRect NoteWindow::PanelRect() const
{
    if (!Frame) return QRect(0, 0, std::max(Note.Width, 0), std::max(Note.Height, 0));
    return Frame->ClientRect();
}

void NoteWindow::Open()
{
    if (!Vars) return;
    Alpha = Vars->AlphaMax;
    MinTrackWidth = Vars->MinTrackWidth;
    MinTrackHeight = Vars->MinTrackHeight;
    Vars->CompactLayout = false;

    Frame = std::make_unique<tvNoteFrame>(this);
    Frame->setWindowTitle(QString());

    const TDateTime now = Host ? Host->TheClock().Now() : SystemClock::Instance().Now();
    Note.Alarm.Block().SetLastAppearDate(now);
    StoreNote();

    std::optional<MonitorInfo> monitor;
    Vars->MonitorAtPoint(Note.Left, Note.Top, monitor);
    if (monitor) {
        MonitorNumber = monitor->Index;
        MonitorRect = monitor->Bounds;
    }
    FindDesktopOrigin();
    KeepOnMonitor();
    BuildControls();

    // Collapsing to the edge is not there yet: such a note opens normally.
    Note.HiddenAtEdge = 0;
    ApplyLook();
    Frame->update();

    if (Host) Note.Actions.ExecuteAll(Host->ActionLauncher());

    tvGMainVars* g = Vars->GMainVars.get();
    if (Vars->UseAlpha && g) g->SetLayered(Frame.get());
    Alpha = 255;
    Note.OnTop ? SetTopmost() : SetNonTopmost();
    if (Vars->UseAlpha) SetAlpha(int32_t(Alpha));

    const tvScheduleBlockView block = Note.Alarm.Block();
    const bool noFocus = block.HasFlag(tvScheduleBlockView::FlagNoFocus);
    Frame->setAttribute(Qt::WA_ShowWithoutActivating, noFocus);
    const int32_t show = noFocus ? tvGMainVars::SW_SHOWNOACTIVATE : tvGMainVars::SW_SHOWNORMAL;
    if (!Vars->IsOsVersion6OrLater && g)
        g->ShowWithDropShadow(Frame.get(), show);
    else
        Frame->show();
    if (!noFocus) Frame->activateWindow();
    if (Host) Host->RefreshAllForms();

    if (block.HasFlag(tvScheduleBlockView::FlagTurnOff)) {
        const bool force = block.HasFlag(tvScheduleBlockView::FlagForceTurnOff);
        if (Vars->TurnOffMessage) {
            if (Host) Host->RunTurnOffCountdown(force);
        } else {
            Vars->ShutdownComputer(false, force);
        }
    }
    DisplayState = StateShown;
}

void NoteWindow::ApplySkinColors()
{
    tvScheduleBlock block = Note.Alarm.Block();
    if (block.UseSkin() == 1 && Notes && !Notes->Skins.empty()) {
        if (block.SkinIndex() < 0 || block.SkinIndex() >= int32_t(Notes->Skins.size())) block.SetSkinIndex(0);
        const TSkin& skin = *Notes->Skins[size_t(block.SkinIndex())];
        Note.BackColor = skin.BackColor;
        Note.HeaderColor = skin.HeaderColor;
        Note.TextColor = skin.TextColor;
        TileIndex = skin.TileIndex;
    }
}

QToolButton* NoteWindow::MakeHeaderButton(int32_t glyph, int32_t hint, tvNoteWindowHost::Command command)
{
    auto* b = new QToolButton(Panel);
    b->setAutoRaise(true);
    b->setGeometry(0, PanelBorder, ButtonSize, ButtonSize);
    if (Glyphs && glyph >= 0 && glyph < Glyphs->Count()) {
        const QImage& image = Glyphs->Images[size_t(glyph)];
        const QImage left = image.copy(0, 0, image.width() / 2, image.height());
        b->setIcon(QIcon(QPixmap::fromImage(left)));
        b->setIconSize(left.size());
    }
    if (Language) b->setToolTip(Language->TextsAndHints.value(hint));
    b->setMouseTracking(true);
    b->installEventFilter(Filter.get());
    QObject::connect(b, &QToolButton::clicked, [this, command] {
        if (!Guarded()) Command(command);
    });
    b->show();
    return b;
}

QLabel* NoteWindow::MakeLabel()
{
    auto* l = new QLabel(Panel);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAutoFillBackground(false);
    l->setMouseTracking(true);
    l->installEventFilter(Filter.get());
    l->raise();
    l->show();
    return l;
}

int32_t NoteWindow::ClampedPoints(int32_t points) const
{
    return std::clamp(points, MinFontPoints, MaxFontPoints);
}

void NoteWindow::MeasureLines()
{
    QFont text = tvQFontFromFontData(Note.TextFont.Font);
    text.setPointSize(ClampedPoints(Note.TextFont.GetSize()));
    DateLineHeight = QFontMetrics(text).height();
    AnniversaryLineHeight = DateLineHeight;
    QFont header = tvQFontFromFontData(Note.HeaderFont.Font);
    header.setPointSize(ClampedPoints(Note.HeaderFont.GetSize()));
    HeaderLineHeight = QFontMetrics(header).height();
}

void NoteWindow::SetLabelFonts(int32_t reduction)
{
    QFont header = tvQFontFromFontData(Note.HeaderFont.Font);
    header.setPointSize(ClampedPoints(Note.HeaderFont.GetSize() - reduction));
    QFont text = tvQFontFromFontData(Note.TextFont.Font);
    text.setPointSize(ClampedPoints(Note.TextFont.GetSize() - reduction));
    if (HeaderLabel) HeaderLabel->setFont(header);
    for (QLabel* l : {TextLabel, DateLabel, AnniversaryLabel})
        if (l) l->setFont(text);
}

void NoteWindow::BuildControls()
{
    ApplySkinColors();
    // The blink of a skinned note alternates with the background it has now.
    BlinkBackColor = Note.BackColor;

    Frame->setGeometry(Note.Left, Note.Top, std::max(Note.Width, 1), std::max(Note.Height, 1));
    const QRect client = PanelRect();
    Filter = std::make_unique<tvNoteMouseFilter>(this);

    Panel = new TMyPanel(Frame.get());
    Panel->OwnerWindow = this;
    Panel->setGeometry(client);
    Panel->Color = tvQColor(Note.BackColor);
    Panel->setMouseTracking(true);
    Panel->installEventFilter(Filter.get());
    Panel->show();

    Background = new tvNoteBackground(Panel);
    Background->setGeometry(PanelBorder, PanelBorder, std::max(client.width() - 2 * PanelBorder, 0),
                            std::max(client.height() - 2 * PanelBorder, 0));
    Background->setMouseTracking(true);
    Background->installEventFilter(Filter.get());
    Background->raise();
    Background->show();

    using H = tvNoteWindowHost;
    CloseButton = MakeHeaderButton(GlyphClose, HintClose, H::CmdClose);
    HideButton = MakeHeaderButton(GlyphHide, HintHide, H::CmdHideToEdge);
    RemindLaterButton = MakeHeaderButton(GlyphRemindLater, HintRemindLater, H::CmdRemindLater);
    DeleteButton = MakeHeaderButton(GlyphDelete, HintDelete, H::CmdDelete);
    EditButton = MakeHeaderButton(GlyphEdit, HintEdit, H::CmdEditInDialog);
    OnTopOnButton = MakeHeaderButton(GlyphOnTopOn, HintOnTop, H::CmdToggleOnTop);
    OnTopOffButton = MakeHeaderButton(GlyphOnTopOff, HintOnTop, H::CmdToggleOnTop);
    EditButton->move(ButtonSize + 4, PanelBorder);
    OnTopOnButton->move(2, PanelBorder);
    OnTopOffButton->move(2, PanelBorder);
    OnTopOffButton->hide();

    MeasureLines();
    const tvScheduleBlockView block = Note.Alarm.Block();
    const bool valid = block.AlignmentValid() == 1;

    HeaderLabel = MakeLabel();
    HeaderLabel->setText(Note.Header);
    Qt::Alignment h = Qt::AlignHCenter;
    if (valid && block.HeaderAlignment() == tvScheduleBlockView::AlignLeft) h = Qt::AlignLeft;
    if (valid && block.HeaderAlignment() == tvScheduleBlockView::AlignRight) h = Qt::AlignRight;
    HeaderLabel->setAlignment(h | Qt::AlignTop);
    SetTextColor(HeaderLabel, Note.HeaderColor);

    TextLabel = MakeLabel();
    TextLabel->setWordWrap(true);
    TextLabel->setText(Note.Text);
    Qt::Alignment t = Qt::AlignLeft;
    if (valid && block.TextAlignment() == tvScheduleBlockView::AlignCentre) t = Qt::AlignHCenter;
    if (valid && block.TextAlignment() == tvScheduleBlockView::AlignRight) t = Qt::AlignRight;
    TextLabel->setAlignment(t | Qt::AlignTop);
    SetTextColor(TextLabel, Note.TextColor);

    if (block.AddModificationDate() == 1) {
        DateLabel = MakeLabel();
        DateLabel->setWordWrap(true);
        DateLabel->setText(DateUtils::DateTimeToStr(block.ModificationTime()));
        DateLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
        SetTextColor(DateLabel, Note.HeaderColor);
    }
    if (block.QuickSubMode() == tvQuickAlarm::SubModeAnniversary) {
        AnniversaryLabel = MakeLabel();
        AnniversaryLabel->setWordWrap(true);
        AnniversaryLabel->setText(AnniversaryCaption());
        AnniversaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetTextColor(AnniversaryLabel, Note.HeaderColor);
    }
    if (Note.VIP) {
        VipBackColor = Note.BackColor;
        VipHeaderColor = Note.HeaderColor;
    }
    LayoutAndPaint();
}

QString NoteWindow::AnniversaryCaption() const
{
    const TDateTime now = Host ? Host->TheClock().Now() : SystemClock::Instance().Now();
    int32_t r = 0;
    int64_t days = 0;
    tvNotePlacement::AnniversaryDays(Note.Alarm.Block().AnniversaryDate(), now, r, days);
    const QString before = Language ? Language->Captions.value(CaptionDaysBefore) : QString();
    const QString anniversary = Language ? Language->Captions.value(CaptionAnniversary) : QString();
    if (r < 0 && days > 0) return QString::number(days) + QLatin1Char(' ') + before;
    return anniversary;
}

void NoteWindow::PaintBackground()
{
    if (!Background) return;
    const QSize size = Background->size();
    QImage bitmap(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&bitmap);
    const tvImageList* tiles = Tiles && Tiles->Count() > 0 ? Tiles : &BuiltInTiles();
    if (Note.Alarm.Block().UseSkin() != 0 && tiles->Count() > 0) {
        const int32_t index = TileIndex >= 0 && TileIndex < tiles->Count() ? TileIndex : 0;
        const QImage& tile = tiles->Images[size_t(index)];
        for (int32_t row = 0; row <= size.height() / TileSize; ++row)
            for (int32_t column = 0; column <= size.width() / TileSize; ++column)
                p.drawImage(column * TileSize, row * TileSize, tile);
    } else {
        p.fillRect(bitmap.rect(), tvQColor(Note.BackColor));
    }
    p.end();
    Background->Bitmap = bitmap;
    Background->update();
}

void NoteWindow::PlaceLabels(bool compact)
{
    const int32_t pw = Panel->width(), ph = Panel->height();
    const int32_t top = compact ? 0 : ButtonSize;
    const int32_t textTop = compact ? HeaderLineHeight + 4 : ButtonSize + HeaderLineHeight + 6;
    int32_t textHeight = ph - HeaderLineHeight - (compact ? 4 : ButtonSize + 4);
    if (DateLabel) textHeight -= DateLineHeight;
    if (AnniversaryLabel) textHeight -= AnniversaryLineHeight;
    textHeight = std::max(textHeight, 0);
    const int32_t width = std::max(pw - 4, 0);
    HeaderLabel->setGeometry(2, top + 2, width, HeaderLineHeight);
    TextLabel->setGeometry(2, textTop, width, textHeight);
    const int32_t below = top + HeaderLineHeight + textHeight + (compact ? 0 : 2);
    if (DateLabel)
        DateLabel->setGeometry(2, below, std::max(Background->width() - 4, 0), DateLineHeight);
    if (AnniversaryLabel) {
        const int32_t at = top + HeaderLineHeight + textHeight + 2 + (DateLabel ? DateLineHeight : 0);
        AnniversaryLabel->setGeometry(2, at, width, AnniversaryLineHeight);
    }
}

void NoteWindow::LayoutAndPaint()
{
    if (!Panel) return;
    Background->setGeometry(PanelBorder, PanelBorder, std::max(Panel->width() - 2 * PanelBorder, 0),
                            std::max(Panel->height() - 2 * PanelBorder, 0));
    PaintBackground();
    if (Memo && Memo->isVisible() && !QuickEdit) {
        Memo->hide();
        for (QToolButton* b : {OkButton, CancelButton, SaveButton})
            if (b) b->hide();
    }
    if (!QuickEdit) {
        PlaceLabels(Vars && Vars->CompactLayout);
        for (QLabel* l : {DateLabel, AnniversaryLabel}) {
            if (!l) continue;
            l->setVisible(!HiddenAtEdge());
            SetTextColor(l, Note.HeaderColor);
        }
    }
    int32_t left = Panel->width() - ButtonSize - 2;
    for (QToolButton* b : {CloseButton, HideButton, RemindLaterButton, DeleteButton}) {
        b->move(left, PanelBorder);
        left -= ButtonSize + 2;
    }
    FitLayout();
    if (!QuickEdit && !HiddenAtEdge()) {
        TextLabel->show();
        HeaderLabel->show();
        Background->update();
    }
}

void NoteWindow::FitLayout()
{
    if (!Panel || !Vars) return;
    const bool compact = Note.Height < Vars->MinNoteHeight || Note.Width < Vars->MinNoteWidth;
    Vars->CompactLayout = compact;
    SetLabelFonts(compact ? CompactFontReduction : 0);
    MeasureLines();
    if (compact) {
        for (QToolButton* b : {CloseButton, HideButton, RemindLaterButton, EditButton, OnTopOnButton, OnTopOffButton,
                               DeleteButton})
            b->hide();
    } else if (!Sizing && !HiddenAtEdge()) {
        for (QToolButton* b : {CloseButton, HideButton, EditButton, DeleteButton, RemindLaterButton}) b->show();
    }
    PlaceLabels(compact);
    if (Memo) {
        const int32_t ph = Panel->height();
        if (compact)
            Memo->setGeometry(Memo->x(), 2, Memo->width(), std::max(ph - ButtonSize - 4, 0));
        else
            Memo->setGeometry(Memo->x(), ButtonSize + 6, Memo->width(), std::max(ph - 2 * ButtonSize - 8, 0));
    }
    if (!compact && !HiddenAtEdge()) {
        OnTopOnButton->setVisible(Note.OnTop && !Sizing);
        OnTopOffButton->setVisible(!Note.OnTop);
    }
}

void NoteWindow::ApplyColors()
{
    ApplySkinColors();
    if (!Panel) return;
    Panel->Color = tvQColor(Note.BackColor);
    Panel->update();
    if (Frame) Frame->update();
    SetTextColor(HeaderLabel, Note.HeaderColor);
    SetTextColor(TextLabel, Note.TextColor);
    SetTextColor(DateLabel, Note.HeaderColor);
    SetTextColor(AnniversaryLabel, Note.HeaderColor);
    LayoutAndPaint();
}

void NoteWindow::ApplyLanguage()
{
    if (Language) {
        const QStringList& hints = Language->TextsAndHints;
        const std::pair<QToolButton*, int32_t> items[] = {
            {CloseButton, HintClose}, {HideButton, HintHide},  {RemindLaterButton, HintRemindLater},
            {DeleteButton, HintDelete}, {EditButton, HintEdit}, {OnTopOnButton, HintOnTop},
            {OnTopOffButton, HintOnTop}};
        for (const auto& [button, hint] : items)
            if (button) button->setToolTip(hints.value(hint));
    }
    if (!Notes || !Frame) return;
    tvNoteList record;
    if (Notes->GetNote(Note.UID, record) == TNote::Ok && !record.Shown) Frame->hide();
}

void NoteWindow::ApplyEditorFont()
{
    // The quick-edit memo comes with the note commands.
}

void NoteWindow::FindDesktopOrigin()
{
    const QPoint origin = tvNotePlacement::DesktopOrigin(ScreenList::Current().Monitors());
    DesktopOriginLeft = origin.x();
    DesktopOriginTop = origin.y();
}

void NoteWindow::KeepOnMonitor()
{
    const std::vector<MonitorInfo> monitors = ScreenList::Current().Monitors();
    const QRect desk = ScreenList::Current().VirtualDesktop();
    // No window larger than the desktop, none smaller than a user could make it.
    if (!desk.isEmpty()) {
        Note.Width = std::clamp(Note.Width, std::min(MinTrackWidth, desk.width()), desk.width());
        Note.Height = std::clamp(Note.Height, std::min(MinTrackHeight, desk.height()), desk.height());
    } else {
        // Nothing to place it on: keep the window's size and edges representable.
        Note.Width = std::clamp(Note.Width, 1, LargestSideWithoutScreens);
        Note.Height = std::clamp(Note.Height, 1, LargestSideWithoutScreens);
        Note.Left = std::min(Note.Left, INT32_MAX - Note.Width);
        Note.Top = std::min(Note.Top, INT32_MAX - Note.Height);
    }
    tvNotePlacement::NoteBox box = Box();
    tvNotePlacement::MonitorSlot slot{MonitorNumber, MonitorRect};
    tvNotePlacement::KeepOnMonitor(monitors, box, slot);
    SetBox(box);
    MonitorNumber = slot.Number;
    MonitorRect = slot.Bounds;
}

void NoteWindow::ApplyLook()
{
    KeepOnMonitor();
    if (!Panel || !Vars) return;
    Panel->setGeometry(PanelRect());
    Panel->Color = tvQColor(Note.BackColor);
    LayoutAndPaint();
    tvNotePlacement::NoteBox box = Box();
    if (tvNotePlacement::PullInsideDesktop(ScreenList::Current().Monitors(), box, !HiddenAtEdge())) {
        SetBox(box);
        StoreNote();
    }
    if (HiddenAtEdge()) NoFade = true;
    tvGMainVars* g = Vars->GMainVars.get();
    if (!NoFade && !LockTransparency && g) {
        if (Vars->UseAlpha) {
            g->SetLayered(Frame.get());
            SetAlpha(int32_t(Alpha));
        } else {
            g->ClearLayered(Frame.get());
        }
    }
    if (RecordShown()) Note.OnTop ? SetTopmost() : SetNonTopmost();
    FitLayout();
    if (HiddenAtEdge()) HideToEdge();
}

// The slides to the edge and back come with the note commands; until then a note marked
// hidden at the edge stays where it is.
void NoteWindow::HideToEdge() {}

void NoteWindow::RestoreFromEdge() {}

void NoteWindow::BringToFront()
{
    if (!Frame || !Frame->isVisible()) return;
    Frame->raise();
    Frame->activateWindow();
}

void NoteWindow::BeginSizing()
{
    if (!Panel || !Vars) return;
    if (!Sizing) {
        Sizing = true;
        Background->hide();
        for (QToolButton* b : {CloseButton, HideButton, RemindLaterButton, EditButton, OnTopOnButton, OnTopOffButton,
                               DeleteButton})
            b->hide();
        if (Vars->UseAlpha && Vars->GMainVars) Vars->GMainVars->ClearLayered(Frame.get());
    }
    Panel->setGeometry(PanelRect());
    Background->setGeometry(PanelBorder, PanelBorder, std::max(Panel->width() - 2 * PanelBorder, 0),
                            std::max(Panel->height() - 2 * PanelBorder, 0));
    HeaderLabel->show();
    TextLabel->show();
    if (DateLabel) DateLabel->setVisible(!HiddenAtEdge());
    if (AnniversaryLabel) AnniversaryLabel->setVisible(!HiddenAtEdge());
    PlaceLabels(Vars->CompactLayout);
    if (RecordShown()) Note.OnTop ? SetTopmost() : SetNonTopmost();
    FitLayout();
}

void NoteWindow::EndSizing()
{
    if (!Panel || !Vars) return;
    Sizing = false;
    Background->show();
    LayoutAndPaint();
    if (Vars->UseAlpha && Vars->GMainVars) {
        Vars->GMainVars->SetLayered(Frame.get());
        SetAlpha(int32_t(Alpha));
    }
}

void NoteWindow::OnSizing(const QRect& proposed)
{
    if (HiddenAtEdge() || !Frame || !Vars) return;
    if (Vars->UseAlpha && !Opaque) MakeOpaque();
    const QRect r = tvNotePlacement::ClampSizing(ScreenList::Current().Monitors(), proposed, MinTrackWidth,
                                                 MinTrackHeight);
    SetBox({r.x(), r.y(), r.width(), r.height()});
    StoreNote();
    Frame->setGeometry(r);
    BeginSizing();
}

void NoteWindow::OnExitSizeMove()
{
    if (!Sizing) return;
    if (Host) Host->ResetIdleTicks(Note.UID);
    EndSizing();
}

void NoteWindow::OnClose()
{
    if (CloseState == CloseOpen) Command(tvNoteWindowHost::CmdClose);
}

void NoteWindow::OnDisplayChange()
{
    // Only a note collapsed to the edge follows a new screen layout, and collapsing comes
    // with the note commands.
}

void NoteWindow::OnHelp()
{
    if (Vars && Vars->Help) Vars->Help->ShowHelpContext(HelpContext, Vars->HelpFile);
}

void NoteWindow::ControlMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint& global)
{
    if (Guarded() || !Frame || !Vars) return;
    if (HiddenAtEdge()) {
        Note.HiddenAtEdge = 0;
        StoreNote();
        return;
    }
    if (button == Qt::RightButton || (buttons & Qt::RightButton)) return;
    if (button != Qt::LeftButton) return;
    if (Vars->UseAlpha && !Opaque) MakeOpaque();
    NoFade = true;
    MoveActive = true;
    MoveOffset = global - Frame->pos();
}

void NoteWindow::MoveStep(const QPoint& global)
{
    if (MoveActive && Frame) Frame->move(global - MoveOffset);
}

void NoteWindow::EndMove()
{
    if (!MoveActive || !Frame) return;
    MoveActive = false;
    Note.Left = Frame->x();
    Note.Top = Frame->y();
    StoreNote();
    if (!QuickEdit) NoFade = false;
    if (Host) Host->ResetIdleTicks(Note.UID);
}

void NoteWindow::ControlMouseMove()
{
    if (Guarded() || !Vars) return;
    if (!HiddenAtEdge()) {
        if (Vars->UseAlpha && !Opaque) MakeOpaque();
    } else if (!MouseInside) {
        MouseInside = true;
        if (Frame) Frame->activateWindow();
    }
}

void NoteWindow::PanelMouseMove()
{
    if (Guarded() || !Vars || HiddenAtEdge()) return;
    if (Vars->UseAlpha && !Opaque) MakeOpaque();
}

void NoteWindow::DoubleClick(bool onBackground)
{
    if (Guarded()) return;
    Command(onBackground ? tvNoteWindowHost::CmdEditInDialog : tvNoteWindowHost::CmdQuickEdit);
}

void NoteWindow::EditInDialog()
{
    if (Guarded() || !EditButton || !EditButton->isEnabled()) return;
    if (Note.VIP) {
        // Undo the blink.
        Note.BackColor = VipBackColor;
        Note.HeaderColor = VipHeaderColor;
    }
    SoundService::Current().Stop();
    if (!NoteDialogFactory || !Form1) return;
    tvNoteDialogView* dialog = NoteDialogFactory->CreateNoteDialog(Form1->PanelWidget(), nfmEditFromWindow, Note);
    if (!dialog) return;
    if (QWidget* form = dialog->Widget()) {
        std::optional<MonitorInfo> monitor;
        if (Vars) Vars->MonitorAtPoint(Note.Left, Note.Top, monitor);
        const QRect area = monitor ? monitor->WorkArea : ScreenList::Current().PrimaryWorkArea();
        const QSize size = form->frameGeometry().size();
        form->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    }
    tvNoteList record;
    DialogUid = Notes && Notes->GetNote(Note.UID, record) == TNote::Ok ? Note.UID : QByteArray();
    HideNote();
    Form1->AddNoteDialog(dialog);
    dialog->ShowModeless();
}

void NoteWindow::ContextPopup()
{
    if (Guarded()) return;
    Command(tvNoteWindowHost::CmdContextMenu);
}

void NoteWindow::StartQuickEdit()
{
    Command(tvNoteWindowHost::CmdQuickEdit);
}

void NoteWindow::SetStaysOnTop(bool on)
{
    if (!Frame) return;
    Frame->overrideWindowFlags(SetWindowStaysOnTop(Frame->windowHandle(), Frame->windowFlags(), on));
    if (on && Frame->isVisible()) Frame->raise();
}

void NoteWindow::SetStaysOnTopAt(bool on)
{
    if (!Frame) return;
    if (HiddenAtEdge())
        Frame->setGeometry(Hided->EdgeLeft, Hided->EdgeTop, Hided->EdgeWidth, Hided->EdgeHeight);
    else
        Frame->setGeometry(Note.Left, Note.Top, std::max(Note.Width, 1), std::max(Note.Height, 1));
    SetStaysOnTop(on);
}

void NoteWindow::SetTopmost() { SetStaysOnTopAt(true); }

void NoteWindow::SetNonTopmost() { SetStaysOnTopAt(false); }

void NoteWindow::SetAlpha(int32_t alpha)
{
    if (!Vars || !Vars->GMainVars || !Frame) return;
    Vars->GMainVars->SetLayeredWindowAttributes(Frame.get(), 0, uint8_t(std::clamp(alpha, 0, 255)),
                                                tvGMainVars::LWA_ALPHA);
}

void NoteWindow::MakeOpaque()
{
    if (Host && Host->Animations()) {
        Host->Animations()->Add(this, naShowOpaque);
        return;
    }
    // Without the worker the step is taken at once.
    if (!Vars) return;
    Alpha = Vars->AlphaMax;
    SetAlpha(int32_t(Alpha));
    Opaque = true;
    Faded = false;
    DisplayState = StateShown;
}

void NoteWindow::HideNote()
{
    if (Host && Host->Animations())
        Host->Animations()->Add(this, naFadeOutAndHide);
    else
        HideWindow();
    if (!Notes) return;
    tvNoteList record;
    if (Notes->GetNote(Note.UID, record) != TNote::Ok) return;
    record.Shown = 0;
    Notes->UpdateNote(Note.UID, record);
}

void NoteWindow::HideWindow()
{
    if (Frame) Frame->hide();
}

void NoteWindow::RunEdgeAnimation()
{
    Hided->LastKind = Hided->PendingKind;
    Hided->PendingKind = tvHidedParams::KindNone;
}

void NoteWindow::SetEdgeControlsVisible(bool visible)
{
    if (!Panel) return;
    for (QToolButton* b : {CloseButton, HideButton, RemindLaterButton, EditButton, DeleteButton})
        b->setVisible(visible && !(Vars && Vars->CompactLayout));
    for (QLabel* l : {HeaderLabel, TextLabel, DateLabel, AnniversaryLabel})
        if (l) l->setVisible(visible && !QuickEdit);
    if (visible) FitLayout();
    else {
        OnTopOnButton->hide();
        OnTopOffButton->hide();
    }
}

void NoteWindow::SetPanelHint(const QString& hint)
{
    if (Panel) Panel->setToolTip(hint);
}

void NoteWindow::PrepareSlideBack()
{
    Hided->PendingKind = tvHidedParams::KindSlideBack;
    Hided->LastKind = tvHidedParams::KindNone;
    Hided->SavedLeft = Note.Left;
    Hided->SavedTop = Note.Top;
    Hided->SavedWidth = Note.Width;
    Hided->SavedHeight = Note.Height;
}

std::unique_ptr<NoteWindow> tvMakeNoteWindow(MVARS* vars, MLanguage* language, TNote* notes, tvNoteWindowHost* host,
                                             tvImageList* glyphs, tvImageList* tiles)
{
    auto window = std::make_unique<NoteWindow>();
    window->Vars = vars;
    window->Language = language;
    window->Notes = notes;
    window->Host = host;
    window->Glyphs = glyphs;
    window->Tiles = tiles;
    return window;
}
