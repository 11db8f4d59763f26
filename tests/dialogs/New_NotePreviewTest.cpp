#include "New_NotePreview.h"

#include "MLanguage.h"
#include "MVARS.h"
#include "ScreenList.h"
#include "tvTVPicture.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace {

MonitorInfo Monitor(const QRect& bounds, bool primary)
{
    MonitorInfo m;
    m.Bounds = bounds;
    m.WorkArea = bounds;
    m.Primary = primary;
    return m;
}

// The preview part on its own, with the show steps that touch it in the dialog's order.
class PreviewForm : public TFormNewPreview {
public:
    using TFormNewPreview::TFormNewPreview;

    void ShowPreview()
    {
        ProportionPreview();
        CreatePreviewBitmap();
        std::optional<MonitorInfo> monitor;
        Vars->MonitorAtPoint(Note.Left, Note.Top, monitor);
        MonitorIndex = monitor ? monitor->Index : -1;
        MonitorRect = monitor ? monitor->Bounds : QRect();
        ComputeDesktopOrigin();
        FitNoteToMonitor();
        GeometryOnShow();
        PaintPreview();
    }

    tvColorScheme SwatchColors() const override { return Swatches; }
    tvColorScheme Swatches{0x0000FF, 0x00FF00, 0xFF0000};

    void ApplyLanguage() override { ApplyPreviewLanguage(); }
    QWidget* Widget() override { return this; }
    QByteArray NoteUID() const override { return {}; }
    void SetClosedByMainForm() override {}
    void CloseDialog() override {}
    void ShowModeless() override { show(); }
    void BringToFront() override {}
};

class NotePreviewTest : public ::testing::Test {
protected:
    explicit NotePreviewTest(std::vector<MonitorInfo> monitors = {Monitor(QRect(0, 0, 1920, 1080), true)})
    {
        Screens.SetMonitors(std::move(monitors));
    }

    PreviewForm& Open(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        Form = std::make_unique<PreviewForm>();
        Form->Vars = &Vars;
        Form->Note.Left = left;
        Form->Note.Top = top;
        Form->Note.Width = width;
        Form->Note.Height = height;
        Form->ShowPreview();
        Form->show();
        return *Form;
    }

    QRect Rectangle() const
    {
        return QRect(Form->PreviewLeft, Form->PreviewTop, Form->PreviewWidth, Form->PreviewHeight);
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    static QColor Base(const QLineEdit* edit) { return edit->palette().color(QPalette::Base); }

    void Press(int x, int y) { QTest::mousePress(Form->TntPaintBox1, Qt::LeftButton, {}, QPoint(x, y)); }
    void MoveTo(int x, int y) { QTest::mouseMove(Form->TntPaintBox1, QPoint(x, y)); }
    // A move with no button held.
    void Hover(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Form->TntPaintBox1->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form->TntPaintBox1, &move);
    }
    void Release(int x, int y) { QTest::mouseRelease(Form->TntPaintBox1, Qt::LeftButton, {}, QPoint(x, y)); }

    FakeScreenList Screens;
    ScopedScreenList ScreensScope{&Screens};
    MVARS Vars;
    std::unique_ptr<PreviewForm> Form;
};

const QColor ErrorColor(0xFF, 0xC1, 0xC1);

TEST_F(NotePreviewTest, ControlsAsDesigned)
{
    PreviewForm form;
    EXPECT_EQ(form.Panel12->parentWidget(), form.TabSheet5);
    EXPECT_EQ(form.TntPaintBox1->geometry(), QRect(8, 5, 110, 88));
    EXPECT_TRUE(form.TntPaintBox1->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(form.Label7->text(), "Coordinates:");
    MLanguage language;
    language.LoadBuiltIn();
    form.Language = &language;
    form.ApplyLanguage();
    EXPECT_EQ(form.Label6->text(), "Size:");
    EXPECT_EQ(form.Label7->text(), "Position:");
}

struct ProportionCase {
    int Width, Height;
    QSize Box;
};

class NotePreviewProportionTest : public NotePreviewTest, public ::testing::WithParamInterface<ProportionCase> {};

TEST_P(NotePreviewProportionTest, BoxFollowsTheDesktopsShape)
{
    Screens.SetMonitors({Monitor(QRect(0, 0, GetParam().Width, GetParam().Height), true)});
    Open(100, 100, 200, 150);
    EXPECT_EQ(Form->TntPaintBox1->size(), GetParam().Box);
    EXPECT_EQ(Form->Bevel5->size(), GetParam().Box + QSize(5, 5));
    EXPECT_EQ(Form->PreviewBitmap->size(), GetParam().Box);
    // The panel's call for a display change applies the same rule to the current size.
    Form->FitPreview(GetParam().Width / (GetParam().Height + 0.1));
    EXPECT_EQ(Form->TntPaintBox1->size(), GetParam().Box);
}

INSTANTIATE_TEST_SUITE_P(Desktops, NotePreviewProportionTest,
                         ::testing::Values(ProportionCase{1920, 1080, {110, 61}}, ProportionCase{1280, 1024, {109, 88}},
                                           ProportionCase{1000, 1000, {87, 88}}));

TEST_F(NotePreviewTest, ShowConvertsTheNoteAndFillsTheEdits)
{
    Open(960, 540, 200, 150);
    EXPECT_EQ(Rectangle(), QRect(54, 30, 11, 8));
    EXPECT_EQ(Form->TntEdit1->text(), "200");
    EXPECT_EQ(Form->TntEdit2->text(), "150");
    EXPECT_EQ(Form->TntEdit3->text(), "960");
    EXPECT_EQ(Form->TntEdit4->text(), "540");
    EXPECT_TRUE(Form->EditsFollowPreview);
    for (QLineEdit* edit : {Form->TntEdit1, Form->TntEdit2, Form->TntEdit3, Form->TntEdit4})
        EXPECT_NE(Base(edit), ErrorColor);
}

TEST_F(NotePreviewTest, TypingStopsAtFourCharacters)
{
    Open(960, 540, 200, 150);
    Type(Form->TntEdit1, "12345");
    EXPECT_EQ(Form->TntEdit1->text(), "1234");
}

TEST_F(NotePreviewTest, StoredSizeBelowTheMinimumShowsTheErrorColour)
{
    Open(960, 540, 30, 150);
    EXPECT_EQ(Base(Form->TntEdit1), ErrorColor);
    EXPECT_NE(Base(Form->TntEdit2), ErrorColor);
    // Written by the program: the rectangle keeps the converted width.
    EXPECT_EQ(Form->PreviewWidth, 110 * 30 / 1921);
}

TEST_F(NotePreviewTest, TypedWidthPastTheDesktopIsCutAndStoredAsTyped)
{
    Open(960, 540, 200, 150);
    Type(Form->TntEdit1, "1000");
    EXPECT_EQ(Base(Form->TntEdit1), ErrorColor);
    EXPECT_EQ(Form->PreviewWidth, 56);
    EXPECT_TRUE(Form->EditsFollowPreview);
    Form->GeometryOnOk();
    EXPECT_EQ(Form->Note.Width, 1000);
    EXPECT_EQ(Form->Note.Left, 920);
    EXPECT_EQ(Form->Note.Top, 540);
}

TEST_F(NotePreviewTest, TypedLeftMovesTheRectangleAndPastingOnlyColours)
{
    Open(960, 540, 200, 150);
    Type(Form->TntEdit3, "100");
    EXPECT_EQ(Form->PreviewLeft, 100 * 110 / 1921);
    EXPECT_NE(Base(Form->TntEdit3), ErrorColor);
    Type(Form->TntEdit3, "1900");
    EXPECT_EQ(Base(Form->TntEdit3), ErrorColor);
    // Stopped so that the note's width still fits.
    EXPECT_EQ(Form->PreviewLeft, (1920 - 1920 * 11 / 111) * 110 / 1921);

    // A paste with the mouse sends no key.
    const QRect before = Rectangle();
    Form->TntEdit1->selectAll();
    Form->TntEdit1->insert("1000");
    EXPECT_EQ(Base(Form->TntEdit1), ErrorColor);
    EXPECT_EQ(Rectangle(), before);
    Form->TntEdit3->selectAll();
    Form->TntEdit3->insert("500");
    EXPECT_EQ(Rectangle(), before);
    Form->GeometryOnOk();
    EXPECT_EQ(Form->Note.Width, 1000);
    EXPECT_EQ(Form->Note.Left, 500);
}

TEST_F(NotePreviewTest, PictureOfTheNoteOnItsMonitor)
{
    Open(960, 540, 200, 150);
    Form->PreviewLeft = 10;
    Form->PreviewTop = 5;
    Form->PreviewWidth = 40;
    Form->PreviewHeight = 20;
    Form->PaintPreview();
    const QImage& picture = *Form->PreviewBitmap;
    auto at = [&picture](int x, int y) { return picture.pixel(x, y) & 0xFFFFFFu; };
    const uint32_t back = 0xFF0000, header = 0x00FF00, text = 0x0000FF;
    const uint32_t desktop = tvColorToPixel(TFormNewPreview::clBackground);

    EXPECT_EQ(at(100, 40), desktop);
    EXPECT_EQ(at(10, 5), back);
    EXPECT_EQ(at(49, 24), back);
    EXPECT_EQ(at(50, 10), desktop);
    EXPECT_EQ(at(30, 25), desktop);
    // Lines stop one pixel before their end point.
    EXPECT_EQ(at(13, 7), back);
    EXPECT_EQ(at(14, 7), header);
    EXPECT_EQ(at(45, 7), header);
    EXPECT_EQ(at(46, 7), back);
    // A rectangle 20 high gets one text line, at y + 10.
    EXPECT_EQ(at(11, 15), back);
    EXPECT_EQ(at(12, 15), text);
    EXPECT_EQ(at(47, 15), text);
    EXPECT_EQ(at(48, 15), back);
    EXPECT_EQ(at(30, 13), back);
    EXPECT_EQ(at(30, 17), back);
    // The grip.
    for (QPoint p : {QPoint(48, 19), QPoint(48, 23), QPoint(44, 23), QPoint(46, 21)}) EXPECT_EQ(at(p.x(), p.y()), text);
    EXPECT_EQ(at(45, 20), back);
    EXPECT_EQ(at(47, 18), back);

    // The same picture reaches the screen.
    const QImage shown = Form->TntPaintBox1->grab().toImage();
    EXPECT_EQ(shown.pixel(20, 7) & 0xFFFFFFu, header);
    EXPECT_EQ(shown.pixel(20, 10) & 0xFFFFFFu, back);
}

TEST_F(NotePreviewTest, PictureShowsGreyWhereNoMonitorIs)
{
    Screens.SetMonitors({Monitor(QRect(0, 0, 1920, 1080), true), Monitor(QRect(1920, 0, 1280, 720), false)});
    Open(960, 540, 200, 150);
    const QImage& picture = *Form->PreviewBitmap;
    EXPECT_EQ(picture.pixel(100, 30) & 0xFFFFFFu, 0x808080u);
    EXPECT_EQ(picture.pixel(20, 20) & 0xFFFFFFu, tvColorToPixel(TFormNewPreview::clBackground));
}

TEST_F(NotePreviewTest, DragStopsAtTheLeftEdgeAtOneAndAtTheRightEdge)
{
    Open(960, 540, 200, 150);
    Press(57, 33);
    EXPECT_TRUE(Form->Moving);
    MoveTo(0, 33);
    EXPECT_EQ(Form->PreviewLeft, 1);
    EXPECT_EQ(Form->TntEdit3->text(), QString::number(1920 / 111));
    MoveTo(109, 33);
    EXPECT_EQ(Form->PreviewLeft + Form->PreviewWidth, 110);
    EXPECT_EQ(Form->TntEdit3->text(), QString::number(1920 * 99 / 111));
    // Written by the program: the edits only follow.
    EXPECT_EQ(Form->PreviewWidth, 11);
    Release(109, 33);
    EXPECT_FALSE(Form->Moving);
    EXPECT_EQ(Form->Note.Left, 1920 * 99 / 111);
    EXPECT_EQ(Form->Note.Top, 1080 * 30 / 62);
    EXPECT_EQ(Form->Note.Width, 1920 * 11 / 111);
}

TEST_F(NotePreviewTest, ResizingNeverShowsAWidthBelowTheMinimum)
{
    Open(960, 540, 200, 150);
    Press(64, 37);
    ASSERT_TRUE(Form->Resizing);
    MoveTo(70, 40);
    EXPECT_EQ(Form->PreviewWidth, 17);
    EXPECT_EQ(Form->PreviewHeight, 11);
    EXPECT_EQ(Form->TntEdit1->text(), QString::number(1920 * 17 / 111));
    EXPECT_EQ(Form->TntEdit2->text(), QString::number(1080 * 11 / 62));
    for (int x = 68; x >= 20; x -= 2) {
        MoveTo(x, 40);
        EXPECT_GE(Form->TntEdit1->text().toInt(), 60) << x;
        EXPECT_GE(Form->PreviewWidth, 110 * 60 / 1921) << x;
    }
    EXPECT_EQ(Form->TntEdit1->text(), "60");
    EXPECT_EQ(Form->PreviewLeft, 54);
    Release(20, 40);
    EXPECT_FALSE(Form->Resizing);
}

TEST_F(NotePreviewTest, LeavingTheBoxEndsAMoveButNotAResize)
{
    Open(960, 540, 200, 150);
    Press(57, 33);
    MoveTo(-5, 33);
    EXPECT_FALSE(Form->Moving);
    MoveTo(80, 33);
    EXPECT_EQ(Form->PreviewLeft, 54);
    Release(80, 33);

    Press(64, 37);
    MoveTo(120, 37);
    EXPECT_TRUE(Form->Resizing);
    MoveTo(100, 37);
    EXPECT_TRUE(Form->Resizing);
    EXPECT_NE(Form->PreviewWidth, 11);
    Release(100, 37);
    EXPECT_FALSE(Form->Resizing);
}

TEST_F(NotePreviewTest, CursorsByPlace)
{
    Open(960, 540, 200, 150);
    Hover(5, 5);
    EXPECT_EQ(Form->TntPaintBox1->cursor().shape(), Qt::CrossCursor);
    Hover(56, 32);
    EXPECT_EQ(Form->TntPaintBox1->cursor().shape(), Qt::PointingHandCursor);
    Hover(63, 36);
    EXPECT_EQ(Form->TntPaintBox1->cursor().shape(), Qt::SizeFDiagCursor);
}

class NotePreviewLeftMonitorTest : public NotePreviewTest {
protected:
    NotePreviewLeftMonitorTest()
        : NotePreviewTest({Monitor(QRect(0, 0, 1920, 1080), true), Monitor(QRect(-1920, 0, 1920, 1080), false)})
    {
    }
};

TEST_F(NotePreviewLeftMonitorTest, MonitorLeftOfThePrimaryGivesNegativeLefts)
{
    Open(-1000, 100, 1000, 600);
    EXPECT_EQ(Form->DesktopOriginLeft, -1920);
    EXPECT_EQ(Form->DesktopOriginTop, 0);
    EXPECT_EQ(Form->MonitorIndex, 1);
    EXPECT_EQ(Form->TntPaintBox1->size(), QSize(110, 30));
    EXPECT_EQ(Form->PreviewLeft, 920 * 110 / 3841);
    EXPECT_EQ(Form->TntEdit3->text(), "-1000");

    Press(Form->PreviewLeft + 2, Form->PreviewTop + 1);
    MoveTo(0, Form->PreviewTop + 1);
    EXPECT_EQ(Form->PreviewLeft, 1);
    EXPECT_EQ(Form->TntEdit3->text(), QString::number(3840 / 111 - 1920));
    Release(0, Form->PreviewTop + 1);
    Form->GeometryOnOk();
    EXPECT_EQ(Form->Note.Left, 3840 / 111 - 1920);
    EXPECT_EQ(Form->MonitorIndex, 1);
}

TEST_F(NotePreviewLeftMonitorTest, WrittenLeftShowsWholeButTypingCannotLengthenIt)
{
    Open(-1000, 100, 1000, 600);
    QLineEdit* left = Form->TntEdit3;
    left->setFocus();
    left->end(false);
    QTest::keyClick(left, Qt::Key_5);
    EXPECT_EQ(left->text(), "-1000");
    QTest::keyClick(left, Qt::Key_Backspace);
    EXPECT_EQ(left->text(), "-100");
    QTest::keyClick(left, Qt::Key_7);
    EXPECT_EQ(left->text(), "-100");
    QTest::keyClick(left, Qt::Key_Backspace);
    QTest::keyClick(left, Qt::Key_3);
    EXPECT_EQ(left->text(), "-103");
}

TEST_F(NotePreviewTest, DisplayChangeReproportionsAndRefitsTheEditsStay)
{
    Open(1700, 540, 200, 150);
    const QRect rectangle = Rectangle();
    Screens.SetMonitors({Monitor(QRect(0, 0, 1280, 1024), true)});
    // From the current size: the height stays 61.
    EXPECT_EQ(Form->TntPaintBox1->size(), QSize(int(1280 / 1024.1 * 61), 61));
    EXPECT_EQ(Form->Bevel5->size(), Form->TntPaintBox1->size() + QSize(5, 5));
    EXPECT_EQ(Form->Note.Left, 1080);
    EXPECT_EQ(Form->Note.Top, 540);
    EXPECT_EQ(Rectangle(), rectangle);
    EXPECT_EQ(Form->TntEdit3->text(), "1700");
    EXPECT_EQ(Form->TntEdit1->text(), "200");
    EXPECT_EQ(Form->PreviewBitmap->size(), QSize(110, 61));
}

struct OkCase {
    const char* Width;
    const char* Height;
    int32_t StoredWidth, StoredHeight;
};

class NotePreviewOkSizeTest : public NotePreviewTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(NotePreviewOkSizeTest, SizeFromTheEdits)
{
    Open(960, 540, 200, 150);
    Form->TntEdit1->setText(GetParam().Width);
    Form->TntEdit2->setText(GetParam().Height);
    Form->GeometryOnOk();
    EXPECT_EQ(Form->Note.Width, GetParam().StoredWidth);
    EXPECT_EQ(Form->Note.Height, GetParam().StoredHeight);
}

// No number, or more than the desktop: the rectangle's size converted back.
INSTANTIATE_TEST_SUITE_P(Values, NotePreviewOkSizeTest,
                         ::testing::Values(OkCase{"0", "0", 60, 60}, OkCase{"-99", "-99", 60, 60},
                                           OkCase{"59", "59", 60, 60}, OkCase{"60", "61", 60, 61},
                                           OkCase{"-", "", 1920 * 11 / 111, 1080 * 8 / 62},
                                           OkCase{"1921", "1081", 1920 * 11 / 111, 1080 * 8 / 62},
                                           OkCase{"1920", "1080", 1920, 1080}));

TEST_F(NotePreviewTest, PlaceFromTheEditsThenFitted)
{
    Open(960, 540, 200, 150);
    Type(Form->TntEdit3, "-");
    Type(Form->TntEdit4, "");
    Form->GeometryOnOk();
    EXPECT_EQ(Form->Note.Left, 1920 * 54 / 111);
    EXPECT_EQ(Form->Note.Top, 1080 * 30 / 62);
    Type(Form->TntEdit3, "-99");
    Type(Form->TntEdit4, "2000");
    Form->GeometryOnOk();
    EXPECT_EQ(Form->Note.Left, 0);
    EXPECT_EQ(Form->Note.Top, 1080 * Form->PreviewTop / 62);
}

TEST_F(NotePreviewTest, FittingKeepsTheOffsetFromTheNotesMonitor)
{
    Open(100, 100, 200, 150);
    // Partly off its monitor: the offset stays, then the desktop's edges hold it.
    Form->Note.Left = 1800;
    Form->Note.Top = 1000;
    Form->FitNoteToMonitor();
    EXPECT_EQ(Form->Note.Left, 1720);
    EXPECT_EQ(Form->Note.Top, 930);
    EXPECT_EQ(Form->MonitorIndex, 0);

    // Without a monitor it is placed on the primary one at its own left and top.
    Form->MonitorIndex = -1;
    Form->Note.Left = -50;
    Form->Note.Top = -40;
    Form->FitNoteToMonitor();
    EXPECT_EQ(Form->Note.Left, 0);
    EXPECT_EQ(Form->Note.Top, 0);
    EXPECT_EQ(Form->MonitorIndex, 0);

    // Its monitor is gone: the offset from that monitor's old corner, on the primary one.
    Form->MonitorIndex = 1;
    Form->MonitorRect = QRect(1920, 0, 1280, 1024);
    Form->Note.Left = 2000;
    Form->Note.Top = 1000;
    Form->FitNoteToMonitor();
    EXPECT_EQ(Form->Note.Left, 80);
    EXPECT_EQ(Form->Note.Top, 930);
    EXPECT_EQ(Form->MonitorIndex, 0);
    EXPECT_EQ(Form->MonitorRect, QRect(0, 0, 1920, 1080));
}

TEST_F(NotePreviewTest, PlacesNearTheIntegerLimits)
{
    constexpr int32_t big = std::numeric_limits<int32_t>::max() - 10;
    Form = std::make_unique<PreviewForm>();
    Form->Vars = &Vars;
    Form->Note.Left = big;
    Form->Note.Top = -big;
    Form->Note.Width = big;
    Form->Note.Height = big;
    Form->ProportionPreview();
    Form->CreatePreviewBitmap();
    Form->ComputeDesktopOrigin();
    Form->GeometryOnShow();
    EXPECT_EQ(Form->PreviewLeft, int32_t(int64_t(big) * 110 / 1921));
    EXPECT_EQ(Form->PreviewTop, int32_t(-int64_t(big) * 61 / 1081));
    EXPECT_EQ(Form->PreviewWidth, int32_t(int64_t(big) * 110 / 1921));
    Form->PaintPreview();
    Form->FitNoteToMonitor();
    EXPECT_EQ(Form->Note.Left, 1920 - big);
    EXPECT_EQ(Form->Note.Top, 1080 - big);
    Form->show();
    Press(50, 30);
    MoveTo(60, 40);
    Release(60, 40);
    // Edits of ten digits hold more than the desktop: the rectangle's values count.
    EXPECT_EQ(Form->TntEdit1->text(), QString::number(big));
    Form->GeometryOnOk();
    EXPECT_EQ(Form->Note.Width, int32_t(int64_t(1920) * Form->PreviewWidth / 111));
    EXPECT_EQ(Form->Note.Left, 1920 - Form->Note.Width);
}

class NotePreviewNoScreenTest : public NotePreviewTest {
protected:
    NotePreviewNoScreenTest() : NotePreviewTest({}) {}
};

TEST_F(NotePreviewNoScreenTest, EmptyScreenListDoesNotCrash)
{
    Open(960, 540, 200, 150);
    EXPECT_EQ(Form->MonitorIndex, -1);
    EXPECT_EQ(Form->TntPaintBox1->size(), QSize(88, 88));
    // Kept inside a desktop of no size: left and top become minus the size.
    EXPECT_EQ(Form->Note.Left, -200);
    EXPECT_EQ(Form->PreviewLeft, -200 * 88);
    Press(5, 5);
    MoveTo(-3, 200);
    Release(0, 0);
    Type(Form->TntEdit1, "300");
    Type(Form->TntEdit3, "-");
    Form->GeometryOnOk();
    EXPECT_EQ(Form->Note.Width, 60);
    Form->PaintPreview();
    Form->FitPreview(0);
    EXPECT_EQ(Form->TntPaintBox1->size(), QSize(88, 88));
}

} // namespace
