#pragma once
// A note on the desktop: a frameless tool window in the note's rectangle whose 4-pixel
// border resizes it, with a client panel carrying the background picture, the header
// buttons and the labels.
#include "ScreenList.h"
#include "tvEdgeSteps.h"
#include "tvMainPanel.h"
#include "tvNotePlacement.h"
#include "tvNoteWindowHost.h"
#include "tvNoteWindowOps.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class NoteWindow;
class QTimer;
class tvImageList;
class tvNoteMemo;

// The raw top-level window: paints its border and turns border drags into sizing steps.
class tvNoteFrame : public QWidget {
public:
    static constexpr int32_t Border = 4;
    explicit tvNoteFrame(NoteWindow* owner);
    QRect ClientRect() const { return rect().adjusted(Border, Border, -Border, -Border); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    NoteWindow* Owner;
    // Edges being dragged: bit 0 left, 1 top, 2 right, 3 bottom.
    int32_t Edges = 0;
    QPoint PressGlobal;
    QRect PressGeometry;
};

// The client panel.
class TMyPanel : public QWidget {
public:
    static constexpr int32_t BorderWidth = 4;
    explicit TMyPanel(QWidget* parent) : QWidget(parent) {}
    NoteWindow* OwnerWindow = nullptr;
    QColor Color;
    // The mouse entering and leaving a collapsed note; the panel's own handling follows.
    bool WindowProcHook(QEvent* e);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
};

// The background picture.
class tvNoteBackground : public QWidget {
public:
    explicit tvNoteBackground(QWidget* parent) : QWidget(parent) {}
    QImage Bitmap;

protected:
    void paintEvent(QPaintEvent*) override;
};

class NoteWindow : public tvNoteWindowOps, public tvNoteWindowView {
public:
    static constexpr int32_t ButtonSize = 18;
    static constexpr int32_t PanelBorder = TMyPanel::BorderWidth;
    // Size of a skin tile in the tile list.
    static constexpr int32_t TileSize = 20;
    static constexpr int32_t HelpContext = 12;
    // Texts & Hints of the header buttons; Captions of the anniversary line.
    static constexpr int32_t HintClose = 34, HintHide = 35, HintRemindLater = 36, HintDelete = 37, HintEdit = 38,
                             HintOnTop = 39;
    static constexpr int32_t CaptionDaysBefore = 40, CaptionAnniversary = 41;
    // Glyph indexes in the header-button list.
    static constexpr int32_t GlyphClose = 0, GlyphHide = 1, GlyphRemindLater = 2, GlyphEdit = 3, GlyphOnTopOn = 4,
                             GlyphOnTopOff = 5, GlyphDelete = 7, GlyphSave = 8;
    // The close and delete question: Captions 491 with the trash, Dialogs 27 without; Captions 0.
    static constexpr int32_t CaptionToTrashQuestion = 491, DialogDeleteQuestion = 27, CaptionTitle = 0;
    // Quick edit: Captions 147 "OK", 148 "Cancel"; Texts & Hints 40, 41; Dialogs 2.
    static constexpr int32_t CaptionOk = 147, CaptionCancel = 148, HintCancel = 40, HintOk = 41, HintSave = 2;
    static constexpr int32_t QuickButtonWidth = 50, CompactOkWidth = 25;
    // The collapsed box's hint shows this long after the pointer entered, and the usual pauses.
    static constexpr int32_t EdgeHintPauseMs = 250, HintPauseMs = 500, HintHidePauseMs = 2500;
    // Drawn fonts stay within these point sizes.
    static constexpr int32_t MinFontPoints = 1, MaxFontPoints = 500;
    static constexpr int32_t CompactFontReduction = 3;
    // With no monitor to clamp to, a stored size larger than this is cut down to it.
    static constexpr int32_t LargestSideWithoutScreens = 4096;

    NoteWindow();
    ~NoteWindow() override;

    // ---- tvNoteWindowOps ----
    QWidget* Handle() const override { return Frame.get(); }
    void Open() override;
    void StartQuickEdit() override;
    void HideNote() override;
    void Blink() override;
    void LayoutAndPaint() override;
    void SetAlpha(int32_t alpha) override;
    void HideWindow() override;
    void RunEdgeAnimation() override;
    void SetEdgeControlsVisible(bool visible) override;
    void SetPanelHint(const QString& hint) override;
    void SetTopmost() override;
    void KeepOnMonitor() override;
    void PrepareSlideBack() override;
    void ApplyLook() override;
    void SetNonTopmost() override;
    void HideToEdge() override;
    void RestoreFromEdge() override;
    void BringToFront() override;
    void CloseNote() override;
    void DeleteNote() override;
    void RemoveNote(tvNoteList& record, bool useTrash) override;
    void RemindLater() override;
    void ToggleHideToEdge() override;
    void ToggleOnTop() override;
    void ToggleLockTransparency() override;
    // Opens the note dialog on a copy of the window's note and hides the window.
    void EditInDialog() override;
    void CloseAnimated() override;

    // ---- tvNoteWindowView ----
    void ApplyLanguage() override;
    QWidget* Widget() override { return Frame.get(); }
    void ApplyEditorFont() override;
    void GetNote(tvOneNote& note) const override { tvNoteWindowOps::GetNote(note); }
    void SetNote(const tvOneNote& note) override { tvNoteWindowOps::SetNote(note); }
    void StoreNote() override { tvNoteWindowOps::StoreNote(); }
    QByteArray UID() const override { return Note.UID; }

    void MakeOpaque();
    void ApplyColors();
    void FitLayout();
    void FindDesktopOrigin();
    void BeginSizing();
    void EndSizing();

    // The window's messages.
    void OnSizing(const QRect& proposed);
    void OnExitSizeMove();
    void OnClose();
    void OnDisplayChange();
    void OnHelp();

    // Mouse on the panel, the background and the labels.
    void ControlMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint& global);
    void ControlMouseMove();
    void PanelMouseMove();
    void DoubleClick(bool onBackground);
    // The member that a request handed to the host stands for.
    void RunCommand(tvNoteWindowHost::Command command);
    // The right click: the panel prepares and opens the note menu.
    void RequestContextMenu();
    // Before the note menu and the memo menu open.
    void ContextPopup();
    void MemoPopup();

    // Quick edit.
    void AcceptQuickEdit();
    void SaveQuickEdit();
    void CancelQuickEdit();
    void MemoKeyDown(QKeyEvent* e);
    void MemoChange();

    // The edge animations, inside the worker's operations.
    void SlideToEdge();
    void SlideFromEdge();
    void AnimateShrink();

    // The collapsed box under the pointer.
    void MouseEnteredBox();
    void MouseLeftBox();
    // Steps of the move loop that a press on the note starts.
    void MoveStep(const QPoint& global);
    void EndMove();
    bool Moving() const { return MoveActive; }

    // Whole days and the compare result of the anniversary line, and its caption.
    QString AnniversaryCaption() const;

    tvHidedParams* HidedParams() { return Hided.get(); }

    tvNoteWindowHost* Host = nullptr;
    tvImageList* Glyphs = nullptr; // header-button glyphs, not owned
    tvImageList* Tiles = nullptr;  // skin tiles, not owned; the built-in ones when empty
    QByteArray DialogUid = "-1";

    TMyPanel* Panel = nullptr;
    QToolButton* CloseButton = nullptr;
    QToolButton* HideButton = nullptr;
    QToolButton* RemindLaterButton = nullptr;
    QToolButton* EditButton = nullptr;
    QToolButton* OnTopOnButton = nullptr;
    QToolButton* OnTopOffButton = nullptr;
    QToolButton* DeleteButton = nullptr;
    tvNoteMemo* Memo = nullptr;
    QToolButton* OkButton = nullptr;
    QToolButton* CancelButton = nullptr;
    QToolButton* SaveButton = nullptr;
    bool MemoModified = false;
    bool KeyHandled = false;
    QLabel* AnniversaryLabel = nullptr;
    int32_t AnniversaryLineHeight = 0;
    QLabel* HeaderLabel = nullptr;
    QLabel* TextLabel = nullptr;
    QLabel* DateLabel = nullptr;
    tvNoteBackground* Background = nullptr;
    bool Sizing = false;
    int32_t HeaderLineHeight = 0;
    int32_t DateLineHeight = 0;
    int32_t TileIndex = 0;
    int32_t BlinkBackColor = 0, VipBackColor = 0, VipHeaderColor = 0;
    // The colours drawn; the blink changes these, never the note's.
    int32_t DrawnBackColor = 0, DrawnHeaderColor = 0;
    // What the background bitmap was last painted from.
    struct BackgroundLook {
        QSize Size;
        qint64 Tile = 0;
        int32_t Color = 0;
        bool operator==(const BackgroundLook&) const = default;
    };
    BackgroundLook PaintedBackground;
    int32_t MinTrackWidth = 0, MinTrackHeight = 0;
    int32_t MonitorNumber = -1;
    QRect MonitorRect;
    bool MouseInside = false;
    quint64 SavedForeground = 0;
    // The collapsed box's hint; empty while hints are off.
    QString PanelHint;
    // Tests: every move of an edge animation, with the wait after it.
    std::function<void(const QRect&, int64_t)> OnAnimationStep;
    int32_t DesktopOriginLeft = 0, DesktopOriginTop = 0;

private:
    void BuildControls();
    // Draws from the note's colours again.
    void ResetDrawnColors();
    // The question of Close and Delete; true for Yes.
    bool ConfirmRemoval();
    void StopSound();
    // A worker request, or the operation at once when there is no worker.
    void Request(int32_t operation);
    // The split of the memo into the note's header and text, and the labels after it.
    void TakeMemo();
    void PlaceQuickEditControls(int32_t memoHeight);
    // The memo and its buttons as a resize leaves them.
    void SizeQuickEdit();
    void SetMemoColors();
    // Caption and hint by number; -1 none.
    QToolButton* MakeQuickButton(int32_t caption, int32_t hint, void (NoteWindow::*handler)());
    void PaintDrawnColors();
    // The next edge animation is `kind`, none ran since, and it starts from the note's rectangle.
    void PrepareEdgeAnimation(int32_t kind);
    // Steps 2 to 5 of the hide to the edge: the saved rectangle, the monitor and the box.
    void ComputeEdgeBox();
    void TakeForeground();
    void ShowHint();
    // A move of an edge animation with its repaint, and the wait after it.
    void MoveFrame(const QRect& r);
    void Pause(const QRect& r, int64_t wait, bool pump);
    // Animation on: AnimationSteps 0 stored as 10, the layered style off.
    bool Animated();
    void ApplySkinColors();
    QToolButton* MakeHeaderButton(int32_t glyph, int32_t hint, tvNoteWindowHost::Command command);
    QLabel* MakeLabel();
    QRect PanelRect() const;
    void PaintBackground();
    void SetLabelFonts(int32_t reduction);
    void MeasureLines();
    void PlaceLabels(bool compact);
    void SetStaysOnTop(bool on);
    // At the note's rectangle, or the edge box of a collapsed note.
    void SetStaysOnTopAt(bool on);
    bool RecordShown() const;
    bool Guarded() const;
    bool HiddenAtEdge() const { return Note.HiddenAtEdge != 0; }
    void Command(tvNoteWindowHost::Command command);
    tvNotePlacement::NoteBox Box() const;
    void SetBox(const tvNotePlacement::NoteBox& box);
    int32_t ClampedPoints(int32_t points) const;

    std::unique_ptr<tvHidedParams> Hided;
    std::unique_ptr<tvNoteFrame> Frame;
    std::unique_ptr<QObject> Filter;
    bool MoveActive = false;
    QPoint MoveOffset;
    std::unique_ptr<QTimer> HintTimer;
    ScreenList* Screens = nullptr;
    int32_t ScreenHandler = 0;
};

// A note window as the main panel's factory hands it out: pointers set, not opened. The
// host, the lists and the pointed-to objects must outlive the window.
std::unique_ptr<NoteWindow> tvMakeNoteWindow(MVARS* vars, MLanguage* language, TNote* notes, tvNoteWindowHost* host,
                                             tvImageList* glyphs, tvImageList* tiles);

// The built-in note skins' four tiles, drawn from simple shapes.
void tvAddBuiltInNoteTiles(tvImageList& tiles);
