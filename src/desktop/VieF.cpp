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
#include "tvMainLockScope.h"
#include "tvNoteMemo.h"
#include "tvScheduleEvaluator.h"
#include "tvTVMessageDlg.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <QToolTip>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRecursiveMutex>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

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

// The question icon of the message box.
constexpr int32_t QuestionIcon = 1;

} // namespace

// Routes the mouse of the panel, the background, the labels and the buttons to the window.
class tvNoteMouseFilter : public QObject {
public:
    explicit tvNoteMouseFilter(NoteWindow* owner) : Owner(owner) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(object);
        // The memo keeps its own mouse; only its moves count as the mouse over the note.
        if (Owner->Memo && object == Owner->Memo->viewport()) {
            if (event->type() == QEvent::MouseMove) Owner->ControlMouseMove();
            return false;
        }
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
            Owner->RequestContextMenu();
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
    p.fillRect(rect(), tvQColor(Owner->DrawnBackColor));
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
    // A note at the edge neither moves nor resizes: a press on its border brings it back.
    if (Owner->Note.HiddenAtEdge) {
        Owner->ControlMouseDown(e->button(), e->buttons(), e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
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

bool TMyPanel::event(QEvent* e)
{
    WindowProcHook(e);
    return QWidget::event(e);
}

bool TMyPanel::WindowProcHook(QEvent* e)
{
    if (!OwnerWindow || !OwnerWindow->Note.HiddenAtEdge) return false;
    if (e->type() == QEvent::Enter) OwnerWindow->MouseEnteredBox();
    if (e->type() == QEvent::Leave) OwnerWindow->MouseLeftBox();
    return false;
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
    if (Screens) Screens->RemoveChangeHandler(ScreenHandler);
    HintTimer.reset();
    for (QToolButton* b : {CloseButton, HideButton, RemindLaterButton, EditButton, OnTopOnButton, OnTopOffButton,
                           DeleteButton})
        delete b;
    if (Memo) {
        // Its viewport's last events must not reach the filter through a half-destroyed memo.
        tvNoteMemo* memo = std::exchange(Memo, nullptr);
        memo->viewport()->removeEventFilter(Filter.get());
        memo->clear();
        delete memo;
    }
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

void NoteWindow::RunCommand(tvNoteWindowHost::Command command)
{
    using H = tvNoteWindowHost;
    switch (command) {
    case H::CmdClose: CloseNote(); break;
    case H::CmdHideToEdge: ToggleHideToEdge(); break;
    case H::CmdRemindLater: RemindLater(); break;
    case H::CmdDelete: DeleteNote(); break;
    case H::CmdEditInDialog: EditInDialog(); break;
    case H::CmdToggleOnTop: ToggleOnTop(); break;
    case H::CmdQuickEdit: StartQuickEdit(); break;
    case H::CmdContextMenu: ContextPopup(); break;
    case H::CmdMemoMenu: MemoPopup(); break;
    }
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
    if (!Screens) {
        Screens = &ScreenList::Current();
        ScreenHandler = Screens->AddChangeHandler([this] { OnDisplayChange(); });
    }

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

    // A note kept at the edge lays out whole first and collapses after its actions started.
    const bool hiddenAtEdge = HiddenAtEdge();
    Note.HiddenAtEdge = 0;
    ApplyLook();
    Frame->update();

    if (Host) Note.Actions.ExecuteAll(Host->ActionLauncher());
    if (hiddenAtEdge) {
        Note.HiddenAtEdge = 1;
        ApplyLook();
        Frame->update();
    }

    tvGMainVars* g = Vars->GMainVars.get();
    if (Vars->UseAlpha && g) g->SetLayered(Frame.get());
    Alpha = 255;
    Note.OnTop ? SetTopmost() : SetNonTopmost();
    if (Vars->UseAlpha) SetAlpha(int32_t(Alpha));

    const tvScheduleBlockView block = Note.Alarm.Block();
    const bool noFocus = block.HasFlag(tvScheduleBlockView::FlagNoFocus);
    const bool deferred = !noFocus && Host && Host->DeferActivation(Frame.get());
    Frame->setAttribute(Qt::WA_ShowWithoutActivating, noFocus || deferred);
    const int32_t show = noFocus || deferred ? tvGMainVars::SW_SHOWNOACTIVATE : tvGMainVars::SW_SHOWNORMAL;
    if (!Vars->IsOsVersion6OrLater && g)
        g->ShowWithDropShadow(Frame.get(), show);
    else
        Frame->show();
    if (!noFocus && !deferred) Frame->activateWindow();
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

void NoteWindow::ResetDrawnColors()
{
    DrawnBackColor = Note.BackColor;
    DrawnHeaderColor = Note.HeaderColor;
}

void NoteWindow::BuildControls()
{
    ApplySkinColors();
    ResetDrawnColors();
    // The blink of a skinned note alternates with the background it has now.
    BlinkBackColor = Note.BackColor;

    Frame->setGeometry(Note.Left, Note.Top, std::max(Note.Width, 1), std::max(Note.Height, 1));
    const QRect client = PanelRect();
    Filter = std::make_unique<tvNoteMouseFilter>(this);

    Panel = new TMyPanel(Frame.get());
    Panel->OwnerWindow = this;
    Panel->setGeometry(client);
    Panel->Color = tvQColor(DrawnBackColor);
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
    const tvImageList* tiles = Tiles && Tiles->Count() > 0 ? Tiles : &BuiltInTiles();
    const QImage* tile = nullptr;
    if (Note.Alarm.Block().UseSkin() != 0 && tiles->Count() > 0)
        tile = &tiles->Images[size_t(TileIndex >= 0 && TileIndex < tiles->Count() ? TileIndex : 0)];
    // Every layout repaints; a window opening lays out more than once with the same look.
    const BackgroundLook look{size, tile ? tile->cacheKey() : 0, tile ? 0 : DrawnBackColor};
    if (look == PaintedBackground && !Background->Bitmap.isNull()) return;
    QImage bitmap(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&bitmap);
    if (tile) {
        for (int32_t row = 0; row <= size.height() / TileSize; ++row)
            for (int32_t column = 0; column <= size.width() / TileSize; ++column)
                p.drawImage(column * TileSize, row * TileSize, *tile);
    } else {
        p.fillRect(bitmap.rect(), tvQColor(DrawnBackColor));
    }
    p.end();
    Background->Bitmap = bitmap;
    PaintedBackground = look;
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
    const int32_t pw = Panel->width(), ph = Panel->height();
    if (QuickEdit && Memo) {
        int32_t memoHeight = ph - 2 * ButtonSize - 8;
        if (Vars && Vars->CompactLayout) memoHeight += ButtonSize + 4;
        Memo->resize(std::max(pw - 2 * PanelBorder, 0), std::max(memoHeight, 0));
        PlaceQuickEditControls(Memo->height());
    }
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
    int32_t left = pw - ButtonSize - 2;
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

void NoteWindow::PlaceQuickEditControls(int32_t memoHeight)
{
    if (!Memo || !Panel) return;
    const int32_t top = Memo->y() + memoHeight + 2;
    if (CancelButton) CancelButton->move(Panel->width() - CancelButton->width() - 2, top);
    if (OkButton && CancelButton) OkButton->move(CancelButton->x() - OkButton->width() - 2, top);
    if (SaveButton) SaveButton->move(PanelBorder, top);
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
        if (QuickEdit && Memo) {
            for (QToolButton* b : {OkButton, SaveButton, CancelButton})
                if (b) b->show();
            Memo->show();
        }
    }
    PlaceLabels(compact);
    if (Memo) {
        const int32_t ph = Panel->height();
        if (compact)
            Memo->setGeometry(Memo->x(), 2, Memo->width(), std::max(ph - ButtonSize - 4, 0));
        else
            Memo->setGeometry(Memo->x(), ButtonSize + 6, Memo->width(), std::max(ph - 2 * ButtonSize - 8, 0));
        if (QuickEdit) {
            if (OkButton) OkButton->resize(compact ? CompactOkWidth : QuickButtonWidth, ButtonSize);
            if (CancelButton) CancelButton->resize(QuickButtonWidth, ButtonSize);
            PlaceQuickEditControls(Memo->height());
        }
    }
    if (!compact && !HiddenAtEdge()) {
        OnTopOnButton->setVisible(Note.OnTop && !Sizing);
        OnTopOffButton->setVisible(!Note.OnTop);
    }
}

void NoteWindow::PaintDrawnColors()
{
    if (!Panel) return;
    Panel->Color = tvQColor(DrawnBackColor);
    Panel->update();
    if (Frame) Frame->update();
    SetTextColor(HeaderLabel, DrawnHeaderColor);
}

void NoteWindow::ApplyColors()
{
    ApplySkinColors();
    ResetDrawnColors();
    if (!Panel) return;
    PaintDrawnColors();
    SetTextColor(TextLabel, Note.TextColor);
    SetTextColor(DateLabel, Note.HeaderColor);
    SetTextColor(AnniversaryLabel, Note.HeaderColor);
    if (QuickEdit) SetMemoColors();
    LayoutAndPaint();
}

void NoteWindow::SetMemoColors()
{
    if (!Memo) return;
    QPalette p = Memo->palette();
    p.setColor(QPalette::Base, tvQColor(Note.BackColor));
    p.setColor(QPalette::Text, tvQColor(Note.TextColor));
    Memo->setPalette(p);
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
        if (CancelButton) {
            CancelButton->setText(Language->Captions.value(CaptionCancel));
            CancelButton->setToolTip(hints.value(HintCancel));
        }
        if (OkButton) {
            OkButton->setText(Language->Captions.value(CaptionOk));
            OkButton->setToolTip(hints.value(HintOk));
        }
    }
    if (!Notes || !Frame) return;
    tvNoteList record;
    if (Notes->GetNote(Note.UID, record) == TNote::Ok && !record.Shown) Frame->hide();
}

void NoteWindow::ApplyEditorFont()
{
    if (!Memo || !Vars) return;
    Vars->ApplyEditorFontToMemo(Memo, Vars->EditorFont.get());
    QPalette p = Memo->palette();
    p.setColor(QPalette::Text, tvQColor(Note.TextColor));
    Memo->setPalette(p);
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
    Panel->Color = tvQColor(DrawnBackColor);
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
    // Not at the edge yet, and no edge animation on its way.
    if (HiddenAtEdge() && Hided->PendingKind == tvHidedParams::KindNone &&
        Hided->LastKind != tvHidedParams::KindSlideToEdge) {
        Alpha = 255;
        SetAlpha(255);
        HideToEdge();
    }
}

void NoteWindow::ComputeEdgeBox()
{
    Hided->PendingKind = tvHidedParams::KindSlideToEdge;
    Hided->LastKind = tvHidedParams::KindNone;
    std::optional<MonitorInfo> monitor;
    if (Vars) Vars->MonitorAtPoint(Note.Left, Note.Top, monitor);
    std::optional<QRect> bounds;
    if (monitor) bounds = monitor->Bounds;
    const int32_t frame = Frame ? Frame->width() - Frame->ClientRect().width() : 0;
    tvEdgeSteps::ComputeBox(*Hided, QRect(Note.Left, Note.Top, Note.Width, Note.Height), bounds,
                            ScreenList::Current().PrimaryWorkArea(), frame);
}

void NoteWindow::HideToEdge()
{
    KeepOnMonitor();
    ComputeEdgeBox();
    Request(naCollapseToEdge);
}

void NoteWindow::RestoreFromEdge() { Request(naExpandFromEdge); }

void NoteWindow::CloseAnimated()
{
    PrepareEdgeAnimation(tvHidedParams::KindShrink);
    Request(naShrinkAndHide);
}

void NoteWindow::Request(int32_t operation)
{
    if (Host && Host->Animations())
        Host->Animations()->Add(this, operation);
    else
        tvNotesAnim::RunAtOnce(this, operation);
}

void NoteWindow::BringToFront()
{
    if (!Frame || !Frame->isVisible()) return;
    Frame->raise();
    if (!(Host && Host->DeferActivation(Frame.get()))) Frame->activateWindow();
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
        if (QuickEdit && Memo) {
            Memo->hide();
            for (QToolButton* b : {OkButton, SaveButton, CancelButton})
                if (b) b->hide();
        }
    }
    Panel->setGeometry(PanelRect());
    Background->setGeometry(PanelBorder, PanelBorder, std::max(Panel->width() - 2 * PanelBorder, 0),
                            std::max(Panel->height() - 2 * PanelBorder, 0));
    if (QuickEdit && Memo) {
        SizeQuickEdit();
    } else {
        if (Memo && Memo->isVisible()) {
            Memo->hide();
            for (QToolButton* b : {OkButton, CancelButton})
                if (b) b->hide();
        }
        HeaderLabel->show();
        TextLabel->show();
        if (DateLabel) DateLabel->setVisible(!HiddenAtEdge());
        if (AnniversaryLabel) AnniversaryLabel->setVisible(!HiddenAtEdge());
        PlaceLabels(Vars->CompactLayout);
    }
    if (RecordShown()) Note.OnTop ? SetTopmost() : SetNonTopmost();
    FitLayout();
}

void NoteWindow::SizeQuickEdit()
{
    if (!Memo || !Panel || !Vars) return;
    const int32_t ph = Panel->height();
    const int32_t h = Vars->CompactLayout ? ph - ButtonSize - 4 : ph - 2 * ButtonSize - 8;
    Memo->resize(std::max(Panel->width() - 2 * PanelBorder, 0), std::max(h, 0));
    PlaceQuickEditControls(Memo->height());
}

void NoteWindow::EndSizing()
{
    if (!Panel || !Vars) return;
    Sizing = false;
    Background->show();
    LayoutAndPaint();
    if (QuickEdit && Memo) {
        SizeQuickEdit();
        Memo->show();
        for (QToolButton* b : {OkButton, SaveButton, CancelButton})
            if (b) b->show();
    } else if (Memo && Memo->isVisible()) {
        Memo->hide();
        for (QToolButton* b : {OkButton, CancelButton})
            if (b) b->hide();
    }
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
    // The box goes to its place on the new layout at once: the old one may lie off every
    // monitor now.
    if (!HiddenAtEdge() || !Frame) return;
    KeepOnMonitor();
    ComputeEdgeBox();
    MoveFrame(tvEdgeSteps::Box(*Hided));
    Hided->PendingKind = tvHidedParams::KindNone;
    Hided->LastKind = tvHidedParams::KindSlideToEdge;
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
        // The pointer's leaving is no longer the box's: the activation stays with the note.
        MouseInside = false;
        SavedForeground = 0;
        if (HintTimer) HintTimer->stop();
        QToolTip::hideText();
        RestoreFromEdge();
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
        TakeForeground();
    }
}

void NoteWindow::TakeForeground()
{
    if (!Frame) return;
    MouseInside = true;
    SavedForeground = ActiveX11Window();
    if (SavedForeground != quint64(Frame->winId())) Frame->activateWindow();
}

void NoteWindow::MouseEnteredBox()
{
    if (!HintTimer) {
        HintTimer = std::make_unique<QTimer>();
        HintTimer->setSingleShot(true);
        QObject::connect(HintTimer.get(), &QTimer::timeout, [this] { ShowHint(); });
    }
    HintTimer->start(EdgeHintPauseMs);
    if (!MouseInside) TakeForeground();
}

void NoteWindow::MouseLeftBox()
{
    if (HintTimer) HintTimer->stop();
    QToolTip::hideText();
    if (!MouseInside) return;
    MouseInside = false;
    if (Frame && SavedForeground != 0 && SavedForeground != quint64(Frame->winId()))
        ActivateX11Window(SavedForeground);
    SavedForeground = 0;
}

void NoteWindow::ShowHint()
{
    // The hint stays until the pointer leaves.
    if (!Panel || PanelHint.isEmpty() || !HiddenAtEdge()) return;
    QToolTip::showText(QCursor::pos(), PanelHint, Panel, QRect(), std::numeric_limits<int>::max());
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
        // Undo the blink on screen; the note's own colours never took it.
        ResetDrawnColors();
        PaintDrawnColors();
        LayoutAndPaint();
    }
    StopSound();
    if (!NoteDialogFactory) return;
    QWidget* owner = Form1 ? Form1->PanelWidget() : nullptr;
    tvNoteDialogView* dialog = NoteDialogFactory->CreateNoteDialog(owner, nfmEditFromWindow, Note);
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
    if (Host)
        Host->AddNoteDialog(dialog);
    else if (Form1)
        Form1->AddNoteDialog(dialog);
    dialog->ShowModeless();
}

void NoteWindow::RequestContextMenu()
{
    if (Guarded()) return;
    Command(tvNoteWindowHost::CmdContextMenu);
}

void NoteWindow::ContextPopup()
{
    if (Guarded()) return;
    if (Host) Host->SetCurrentNoteId(Note.UID);
}

void NoteWindow::MemoPopup()
{
    if (Guarded()) return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (!Host) return;
    Host->SetCurrentNoteId(Note.UID);
    if (!Memo) return;
    const bool selected = Memo->textCursor().hasSelection();
    Host->EnableMemoMenuItems(selected, selected, selected, !text.isEmpty());
}

void NoteWindow::StartQuickEdit()
{
    if (Guarded() || !Panel || !Vars) return;
    StopSound();
    const int32_t width = std::max(Panel->width() - 2 * PanelBorder, 0);
    if (!Memo) {
        Memo = new tvNoteMemo(Panel);
        Memo->hide();
        Memo->setGeometry(PanelBorder, ButtonSize + 6, width, Memo->height());
        // The memo's menu is the panel's.
        Memo->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(Memo, &QWidget::customContextMenuRequested,
                         [this] { Command(tvNoteWindowHost::CmdMemoMenu); });
        Memo->KeyDown = [this](QKeyEvent* e) { MemoKeyDown(e); };
        QObject::connect(Memo, &QPlainTextEdit::textChanged, [this] { MemoChange(); });
        Memo->viewport()->setMouseTracking(true);
        Memo->viewport()->installEventFilter(Filter.get());
        ApplyEditorFont();
        Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        Memo->setGeometry(PanelBorder, Memo->y(), width, Memo->height());
        Memo->show();
    }
    SetMemoColors();

    Memo->SetText(tvNoteMemo::JoinText(Note.Header, Note.Text));
    QTextCursor caret(Memo->document()->firstBlock());
    caret.movePosition(QTextCursor::EndOfBlock);
    Memo->setTextCursor(caret);

    if (!CancelButton) {
        CancelButton = MakeQuickButton(CaptionCancel, HintCancel, &NoteWindow::CancelQuickEdit);
        CancelButton->resize(QuickButtonWidth, ButtonSize);
        OkButton = MakeQuickButton(CaptionOk, HintOk, &NoteWindow::AcceptQuickEdit);
        OkButton->resize(QuickButtonWidth, ButtonSize);
        SaveButton = MakeQuickButton(-1, -1, &NoteWindow::SaveQuickEdit);
        SaveButton->resize(ButtonSize, ButtonSize);
        if (Language) SaveButton->setToolTip(Language->Dialogs.value(HintSave));
        if (Glyphs && GlyphSave < Glyphs->Count()) {
            const QImage& image = Glyphs->Images[size_t(GlyphSave)];
            const int32_t half = image.width() / 2;
            QIcon icon(QPixmap::fromImage(image.copy(0, 0, half, image.height())));
            icon.addPixmap(QPixmap::fromImage(image.copy(half, 0, image.width() - half, image.height())),
                           QIcon::Disabled);
            SaveButton->setIcon(icon);
            SaveButton->setIconSize(QSize(half, image.height()));
        }
    }
    for (QToolButton* b : {CancelButton, OkButton, SaveButton}) {
        SetTextColor(b, Note.TextColor);
        b->show();
        b->raise();
    }
    PlaceQuickEditControls(Memo->height());

    HeaderLabel->hide();
    TextLabel->hide();
    if (DateLabel && Note.Alarm.Block().AddModificationDate() == 1) DateLabel->hide();
    if (AnniversaryLabel) AnniversaryLabel->hide();
    Memo->show();
    Memo->raise();
    if (Frame) {
        Frame->raise();
        Frame->activateWindow();
    }
    Memo->setFocus();

    QuickEdit = true;
    if (Vars->UseAlpha) {
        Alpha = float(Vars->AlphaMax);
        SetAlpha(int32_t(Alpha));
    }
    NoFade = true;
    MemoModified = false;
    SaveButton->setEnabled(false);
    FitLayout();
}

QToolButton* NoteWindow::MakeQuickButton(int32_t caption, int32_t hint, void (NoteWindow::*handler)())
{
    auto* b = new QToolButton(Panel);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (Language && caption >= 0) b->setText(Language->Captions.value(caption));
    if (Language && hint >= 0) b->setToolTip(Language->TextsAndHints.value(hint));
    b->setMouseTracking(true);
    b->installEventFilter(Filter.get());
    QObject::connect(b, &QToolButton::clicked, [this, handler] { (this->*handler)(); });
    return b;
}

void NoteWindow::MemoKeyDown(QKeyEvent* e)
{
    if (Guarded() || !QuickEdit || !Memo) return;
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    const int key = e->key();
    if (key == Qt::Key_Escape) {
        QuickEdit = false;
        Memo->SwallowKey = true;
        LayoutAndPaint();
    } else if (ctrl && key == Qt::Key_S) {
        KeyHandled = true;
        SaveQuickEdit();
        Memo->SwallowKey = true;
    } else if (ctrl && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        KeyHandled = true;
        Memo->SwallowKey = true;
        AcceptQuickEdit();
    }
    // A swallowed key brings no character with it.
    if (Memo->SwallowKey) KeyHandled = false;
}

void NoteWindow::MemoChange()
{
    if (MemoModified) return;
    MemoModified = true;
    if (SaveButton) SaveButton->setEnabled(true);
}

void NoteWindow::TakeMemo()
{
    Note.Header = Memo->FirstRow();
    Note.Text = tvNoteMemo::TextAfterHeader(Memo->Text(), int(Note.Header.size()));
    TextLabel->setText(Note.Text);
    HeaderLabel->setText(Note.Header);
    tvScheduleBlock block = Note.Alarm.Block();
    if (block.AddModificationDate() == 1) {
        const TDateTime now = Host ? Host->TheClock().Now() : SystemClock::Instance().Now();
        block.SetModificationTime(now);
        if (DateLabel) DateLabel->setText(DateUtils::DateTimeToStr(now));
    }
}

void NoteWindow::AcceptQuickEdit()
{
    if (Guarded() || !Memo) return;
    TakeMemo();
    StoreNote();
    NoFade = false;
    QuickEdit = false;
    LayoutAndPaint();
}

void NoteWindow::SaveQuickEdit()
{
    if (Guarded() || !Memo) return;
    if (MemoModified) {
        TakeMemo();
        StoreNote();
    }
    MemoModified = false;
    if (SaveButton) SaveButton->setEnabled(false);
}

void NoteWindow::CancelQuickEdit()
{
    if (Guarded()) return;
    NoFade = false;
    QuickEdit = false;
    LayoutAndPaint();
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
    // A box not yet reached (or never computed) is no place for the window.
    if (HiddenAtEdge() && Hided->LastKind == tvHidedParams::KindSlideToEdge && tvEdgeSteps::HasBox(*Hided))
        MoveFrame(tvEdgeSteps::Box(*Hided));
    else if (!HiddenAtEdge() || Hided->LastKind != tvHidedParams::KindSlideToEdge)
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

// ---- commands ----

void NoteWindow::StopSound()
{
    if (Note.PlaySound) SoundService::Current().Stop();
}

bool NoteWindow::ConfirmRemoval()
{
    if (!Vars) return false;
    if (!Vars->WarnOnDel) return true;
    if (!Vars->MessageDlg || !Language) return false;
    const QString text = Vars->UseTrash ? Language->Captions.value(CaptionToTrashQuestion)
                                        : Language->Dialogs.value(DialogDeleteQuestion);
    // The box's events may take the window out of the list; it stays until this returns.
    ++Asking;
    if (Host) Host->SuspendTopmost();
    const int32_t answer = Vars->MessageDlg->Show(Frame.get(), QuestionIcon, Language->Captions.value(CaptionTitle),
                                                  text, tvSMButtonSet{tvTVMessageDlg::SetYesNoCancel},
                                                  tvTVMessageDlg::IdYes);
    if (Host) Host->RestoreTopmost();
    --Asking;
    return answer == tvTVMessageDlg::IdYes && !Unlisted;
}

void NoteWindow::CloseNote()
{
    if (Guarded() || !Notes || !Vars) return;
    tvNoteList record;
    if (Notes->GetNote(Note.UID, record) != TNote::Ok) return;
    const bool finished = record.Finished != 0;
    const Clock& clock = Host ? Host->TheClock() : SystemClock::Instance();
    if (finished) {
        if (Vars->WarnOnDel) {
            if (!ConfirmRemoval()) return;
            // The record read before the question may be stale by now.
            if (Notes->GetNote(Note.UID, record) != TNote::Ok) return;
        }
        CloseAnimated();
    } else {
        HideNote();
        tvScheduleEvaluator(clock).ComputeNextReminder(record, clock.Now(), false);
    }
    StopSound();
    record.InEditor = 0;
    record.Shown = 0;
    record.ClosedByUser = 1;
    SetNote(record.Note);
    Notes->UpdateNote(record.Note.UID, record);
    const MainLockScope lock(Host ? Host->MainLock() : nullptr);
    if (Note.Alarm.Block().ReminderOn() == 1 || !finished) {
        CloseState = CloseAgain;
    } else {
        CloseState = CloseRemoved;
        RemoveNote(record, Vars->UseTrash);
    }
}

void NoteWindow::DeleteNote()
{
    if (Guarded() || !Vars) return;
    if (!ConfirmRemoval()) return;
    StopSound();
    const MainLockScope lock(Host ? Host->MainLock() : nullptr);
    CloseState = CloseRemoved;
    CloseAnimated();
    tvNoteList record;
    if (!Notes || Notes->GetNote(Note.UID, record) != TNote::Ok) return;
    record.InEditor = 0;
    record.Shown = 0;
    record.ClosedByUser = 1;
    Notes->UpdateNote(record.Note.UID, record);
    RemoveNote(record, Vars->UseTrash);
}

void NoteWindow::RemoveNote(tvNoteList& record, bool useTrash)
{
    const QByteArray uid = record.Note.UID;
    if (Host) Host->MarkNoteWindowsRemoved(uid);
    if (Note.UID == uid) CloseState = CloseRemoved;
    if (!Notes) return;
    if (useTrash) {
        Notes->MoveToTrash(uid);
        // Later stores of this window keep the trash bit.
        if (Notes->GetNote(uid, record) == TNote::Ok) SetNote(record.Note);
    } else {
        Notes->DeleteNote(uid);
    }
}

void NoteWindow::RemindLater()
{
    if (Guarded()) return;
    StopSound();
    tvNoteList record;
    if (Notes && Vars && Notes->GetNote(Note.UID, record) == TNote::Ok) {
        const int64_t ticks = int64_t(Vars->RemindInterval) / std::max<int64_t>(1, Vars->TickInterval);
        record.Note.RemindLaterTicks = int32_t(std::clamp<int64_t>(ticks, 0, std::numeric_limits<int32_t>::max()));
        SetNote(record.Note);
        record.ClosedByUser = 1;
        Notes->UpdateNote(record.Note.UID, record);
    }
    HideNote();
}

void NoteWindow::ToggleHideToEdge()
{
    if (Guarded()) return;
    // Hide on a note already marked at the edge brings it back: collapsing it again with the
    // mark cleared would leave a box that no click restores.
    if (HiddenAtEdge()) {
        Note.HiddenAtEdge = 0;
        StoreNote();
        RestoreFromEdge();
        return;
    }
    Note.HiddenAtEdge = 1;
    StoreNote();
    HideToEdge();
}

void NoteWindow::ToggleOnTop()
{
    if (Guarded()) return;
    Note.OnTop = Note.OnTop ? 0 : 1;
    StoreNote();
    FitLayout();
    Note.OnTop ? SetTopmost() : SetNonTopmost();
}

void NoteWindow::ToggleLockTransparency()
{
    LockTransparency = !LockTransparency;
    if (LockTransparency && Vars && Vars->UseAlpha) {
        Alpha = float(Vars->AlphaMax);
        SetAlpha(int32_t(Alpha));
    }
}

void NoteWindow::Blink()
{
    if (Guarded() || HiddenAtEdge() || !Panel) return;
    if (Note.Alarm.Block().UseSkin() == 0) {
        std::swap(DrawnBackColor, DrawnHeaderColor);
    } else if (DrawnBackColor != DrawnHeaderColor) {
        BlinkBackColor = DrawnBackColor;
        DrawnBackColor = DrawnHeaderColor;
    } else {
        DrawnBackColor = BlinkBackColor;
    }
    PaintDrawnColors();
    LayoutAndPaint();
    if (Host) Host->PlaySchemeSound(MVARS::SoundVIP);
}

void NoteWindow::RunEdgeAnimation()
{
    const int32_t kind = Hided->PendingKind;
    switch (kind) {
    case tvHidedParams::KindSlideToEdge: SlideToEdge(); break;
    case tvHidedParams::KindSlideBack: SlideFromEdge(); break;
    case tvHidedParams::KindShrink: AnimateShrink(); break;
    default: return;
    }
    Hided->LastKind = kind;
    // A request made while the slide processed events keeps its own kind.
    if (Hided->PendingKind == kind) Hided->PendingKind = tvHidedParams::KindNone;
}

void NoteWindow::MoveFrame(const QRect& r)
{
    if (!Frame) return;
    // A size of 0 is the smallest the window system takes.
    Frame->setGeometry(r.x(), r.y(), std::max(r.width(), 1), std::max(r.height(), 1));
    Frame->repaint();
}

void NoteWindow::Pause(const QRect& r, int64_t wait, bool pump)
{
    if (pump && Host && Host->Animations()) QCoreApplication::processEvents();
    if (OnAnimationStep) OnAnimationStep(r, wait);
    if (Vars && Vars->GMainVars) Vars->GMainVars->Delay(wait);
}

bool NoteWindow::Animated()
{
    if (!Vars || !Vars->UseAnimation) return false;
    if (Vars->AnimationSteps == 0) Vars->AnimationSteps = tvEdgeSteps::StepsWhenZero;
    if (Vars->GMainVars) Vars->GMainVars->ClearLayered(Frame.get());
    return true;
}

void NoteWindow::SlideToEdge()
{
    if (!Vars || !Frame) return;
    // Requests made while events are processed may change the geometry: this slide keeps its own.
    const tvHidedParams p = *Hided;
    // Without a monitor the box is placed without sliding.
    if (tvEdgeSteps::MonitorWidth(p) > 0 && Animated()) {
        int32_t x = p.SavedLeft;
        for (const tvEdgeSteps::Step& step : tvEdgeSteps::SlideToEdgeSlide(p, Vars->AnimationTime, Vars->AnimationSteps)) {
            if (EdgeStopped()) break;
            MoveFrame(step.Box);
            Pause(step.Box, step.Wait, true);
            x = step.Box.x();
        }
        if (Vars->AnimationSteps == 0) Vars->AnimationSteps = tvEdgeSteps::StepsWhenZero;
        if (!EdgeStopped()) {
            for (const tvEdgeSteps::Step& step :
                 tvEdgeSteps::SlideToEdgeShrink(p, x, Vars->AnimationTime, Vars->AnimationSteps)) {
                if (EdgeStopped()) break;
                MoveFrame(step.Box);
                Pause(step.Box, step.Wait, true);
            }
        }
    }
    // A screen change while events were processed put the box where it now belongs.
    const QRect box = tvEdgeSteps::Box(*Hided);
    MoveFrame(box);
    if (OnAnimationStep) OnAnimationStep(box, 0);
}

void NoteWindow::SlideFromEdge()
{
    if (!Vars || !Frame) return;
    const tvHidedParams p = *Hided;
    const bool animation = Vars->UseAnimation;
    if (tvEdgeSteps::HasBox(p) && tvEdgeSteps::MonitorWidth(p) > 0 && Animated()) {
        for (const tvEdgeSteps::Step& step : tvEdgeSteps::SlideBackSlide(p, Vars->AnimationTime, Vars->AnimationSteps)) {
            if (EdgeStopped()) break;
            MoveFrame(step.Box);
            Pause(step.Box, step.Wait, false);
        }
        if (Vars->AnimationSteps == 0) Vars->AnimationSteps = tvEdgeSteps::StepsWhenZero;
        if (!EdgeStopped()) {
            for (const tvEdgeSteps::Step& step :
                 tvEdgeSteps::SlideBackGrow(p, Vars->AnimationTime, Vars->AnimationSteps)) {
                if (EdgeStopped()) break;
                MoveFrame(step.Box);
                if (Panel) Panel->setGeometry(PanelRect());
                LayoutAndPaint();
                Pause(step.Box, step.Wait, false);
            }
        }
    }
    MoveFrame(tvEdgeSteps::Saved(p));
    if (OnAnimationStep) OnAnimationStep(tvEdgeSteps::Saved(p), 0);
    if (Panel) Panel->setGeometry(PanelRect());
    LayoutAndPaint();
    if (animation && Vars->GMainVars) Vars->GMainVars->SetLayered(Frame.get());
    // The collapse put the box on top; back from the edge the note takes its own layer.
    SetStaysOnTop(Note.OnTop != 0);
}

void NoteWindow::AnimateShrink()
{
    if (!Vars || !Frame) return;
    const tvHidedParams p = *Hided;
    const QRect start = HiddenAtEdge() && tvEdgeSteps::HasBox(p) ? tvEdgeSteps::Box(p) : tvEdgeSteps::Saved(p);
    if (Animated()) {
        for (const tvEdgeSteps::Step& step : tvEdgeSteps::ShrinkAway(start, Vars->AnimationTime, Vars->AnimationSteps)) {
            if (EdgeStopped()) break;
            MoveFrame(step.Box);
            Pause(step.Box, step.Wait, false);
        }
    }
    const QRect end(p.SavedLeft, p.SavedTop, 0, 0);
    MoveFrame(end);
    if (OnAnimationStep) OnAnimationStep(end, 0);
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
    PanelHint = hint;
    if (!hint.isEmpty()) return;
    if (HintTimer) HintTimer->stop();
    if (MouseInside) QToolTip::hideText();
}

void NoteWindow::PrepareSlideBack() { PrepareEdgeAnimation(tvHidedParams::KindSlideBack); }

void NoteWindow::PrepareEdgeAnimation(int32_t kind)
{
    Hided->PendingKind = kind;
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
