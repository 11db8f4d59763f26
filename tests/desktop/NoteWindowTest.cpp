#include "NoteWindowFakes.h"
#include "MLanguage.h"
#include "PowerService.h"
#include "ScreenList.h"
#include "VieF.h"
#include "tvPanelSkinParts.h"
#include "tvSystemMessage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRecursiveMutex>
#include <QWindow>
#include <climits>
#include <cmath>

using namespace DesktopFakes;

namespace {

class LoggingPower : public PowerService {
public:
    explicit LoggingPower(std::vector<std::string>& log) : Log(log) {}
    bool Request(uint32_t flags) override
    {
        Log.push_back("shutdown " + std::to_string(flags));
        return true;
    }
    std::vector<std::string>& Log;
};

using NoteWindowTest = NoteWindowFixture;

QColor PixelAt(QWidget* w, QPoint p)
{
    return w->grab().toImage().pixelColor(p);
}

} // namespace

TEST_F(NoteWindowTest, OpensAtTheNoteRectangleAsAToolWindowOnTopWhenAsked)
{
    for (const bool onTop : {false, true}) {
        SCOPED_TRACE(onTop);
        Record().Note.OnTop = onTop;
        auto w = OpenWindow();
        QWidget* frame = w->Handle();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->geometry(), QRect(10, 10, 200, 100));
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(frame->windowFlags().testFlag(Qt::Tool));
        EXPECT_EQ(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(w->DisplayState, tvNoteWindowOps::StateShown);
        EXPECT_DOUBLE_EQ(frame->windowOpacity(), 1.0);

        // The stay-on-top state changes in place: the window is not hidden on the way.
        onTop ? w->SetNonTopmost() : w->SetTopmost();
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint), !onTop);
        if (frame->windowHandle()) {
            EXPECT_EQ(frame->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), !onTop);
        }

        w->SetAlpha(100);
        EXPECT_NEAR(frame->windowOpacity(), 100 / 255.0, 0.01);
    }
}

TEST_F(NoteWindowTest, NoFocusFlagShowsWithoutActivation)
{
    for (const bool noFocus : {false, true}) {
        Record().Note.Alarm.Block().SetFlag(tvScheduleBlockView::FlagNoFocus, noFocus);
        auto w = OpenWindow();
        EXPECT_EQ(w->Handle()->testAttribute(Qt::WA_ShowWithoutActivating), noFocus);
    }
}

TEST_F(NoteWindowTest, OpenStoresTheAppearanceThenRunsActionsThenTurnsOff)
{
    LoggingPower power(Host.Log);
    Ctx.Settings.SetPowerService(&power);
    Ctx.Settings.TurnOffMessage = false;
    tvNoteAction action;
    action.Type = tvNoteAction::TypeAddress;
    action.Target = QStringLiteral("https://example.org/");
    Record().Note.Actions.Add(action);
    Record().Note.Alarm.Block().SetFlags(tvScheduleBlockView::FlagTurnOff | tvScheduleBlockView::FlagForceTurnOff);

    auto w = OpenWindow();
    EXPECT_DOUBLE_EQ(Record().Note.Alarm.Block().LastAppearDate(), At(2027, 2, 27, 12));
    ASSERT_EQ(Host.Launch.Calls.size(), 1u);
    EXPECT_EQ(Host.Launch.Calls[0].Url, QUrl(QStringLiteral("https://example.org/")));
    const std::vector<std::string> order{"actions", "refresh", "shutdown " + std::to_string(MVARS::EWX_SHUTDOWN | MVARS::EWX_FORCE)};
    EXPECT_EQ(Host.Log, order);

    Ctx.Settings.TurnOffMessage = true;
    Host.Log.clear();
    auto again = OpenWindow();
    EXPECT_EQ(Host.Log.back(), "countdown forced");
}

TEST_F(NoteWindowTest, CompactLayoutBelowTheSmallestDefaultSize)
{
    struct Case {
        int32_t Width, Height;
        bool Compact;
    } const cases[] = {{149, 100, true}, {150, 99, true}, {150, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        Record().Note.Width = c.Width;
        Record().Note.Height = c.Height;
        auto w = OpenWindow();
        EXPECT_EQ(Ctx.Settings.CompactLayout, c.Compact);
        EXPECT_EQ(w->CloseButton->isHidden(), c.Compact);
        EXPECT_EQ(w->EditButton->isHidden(), c.Compact);
        EXPECT_EQ(w->HeaderLabel->y(), c.Compact ? 2 : NoteWindow::ButtonSize + 2);
        EXPECT_EQ(w->HeaderLabel->font().pointSize(), c.Compact ? 9 : 12);
        EXPECT_EQ(w->TextLabel->font().pointSize(), c.Compact ? 7 : 10);
        EXPECT_EQ(w->HeaderLineHeight, QFontMetrics(tvQFontFromFontData(Record().Note.HeaderFont.Font)).height());
    }
}

TEST_F(NoteWindowTest, PaintsBodyBorderAndSkinTiles)
{
    auto plain = OpenWindow();
    const QColor body(0xFF, 0xFF, 0xC0);
    EXPECT_EQ(PixelAt(plain->Handle(), {1, 1}), body);      // the resize border
    EXPECT_EQ(PixelAt(plain->Handle(), {100, 95}), body);   // the background

    // A skin index past the list falls back to skin 0, whose colours the blink keeps.
    Record().Note.Alarm.Block().SetUseSkin(1);
    Record().Note.Alarm.Block().SetSkinIndex(7);
    auto skinned = OpenWindow();
    EXPECT_EQ(skinned->Note.Alarm.Block().SkinIndex(), 0);
    const TSkin& skin = *Ctx.Collection.Skins[0];
    EXPECT_EQ(skinned->Note.BackColor, skin.BackColor);
    EXPECT_EQ(skinned->BlinkBackColor, skin.BackColor);
    skinned->StoreNote();
    EXPECT_EQ(Record().Note.Alarm.Block().SkinIndex(), 0);

    // With no tiles from the panel skin the built-in ones are drawn, 20 pixels apart.
    tvImageList builtIn(20, 20);
    tvAddBuiltInNoteTiles(builtIn);
    ASSERT_EQ(builtIn.Count(), TNote::BuiltInSkinCount);
    const QImage tile = builtIn.Images[size_t(skin.TileIndex)];
    const QImage shot = skinned->Handle()->grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 19), QPoint(19, 19)}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        EXPECT_EQ(shot.pixelColor(QPoint(8, 8) + p), tile.pixelColor(p));
        EXPECT_EQ(shot.pixelColor(QPoint(28, 48) + p), tile.pixelColor(p));
    }
}

TEST_F(NoteWindowTest, HeaderButtonsShowTheLeftHalfOfTheirGlyph)
{
    for (int i = 0; i < 8; ++i) {
        QImage glyph(28, 14, QImage::Format_ARGB32);
        glyph.fill(Qt::blue);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) glyph.setPixelColor(x, y, QColor(10 * i, 200, 0));
        Glyphs.Images.push_back(glyph);
    }
    auto w = OpenWindow();
    const std::pair<QToolButton*, int> buttons[] = {{w->CloseButton, NoteWindow::GlyphClose},
                                                    {w->DeleteButton, NoteWindow::GlyphDelete},
                                                    {w->OnTopOffButton, NoteWindow::GlyphOnTopOff}};
    for (const auto& [button, glyph] : buttons) {
        const QImage shown = button->icon().pixmap(14, 14).toImage();
        EXPECT_EQ(shown.pixelColor(13, 7), QColor(10 * glyph, 200, 0));
    }
    EXPECT_EQ(w->CloseButton->geometry(), QRect(200 - 8 - 18 - 2, 4, 18, 18));
    EXPECT_EQ(w->DeleteButton->x(), 200 - 8 - 4 * 20);
}

TEST_F(NoteWindowTest, AnniversaryLine)
{
    Record().Note.Alarm.Block().SetQuickSubMode(tvQuickAlarm::SubModeAnniversary);
    Record().Note.Alarm.Block().SetAnniversaryDate(DateUtils::EncodeDate(2000, 2, 29));
    auto before = OpenWindow();
    ASSERT_NE(before->AnniversaryLabel, nullptr);
    EXPECT_EQ(before->AnniversaryLabel->text(), QStringLiteral("1 days before the anniversary"));
    Ctx.Time.Set(At(2027, 2, 28, 9));
    auto onTheDay = OpenWindow();
    EXPECT_EQ(onTheDay->AnniversaryLabel->text(), QStringLiteral("Anniversary!"));
    EXPECT_EQ(onTheDay->DateLabel, nullptr);
}

TEST_F(NoteWindowTest, SizingKeepsTheSmallestSizeAndStoresTheRectangle)
{
    auto w = OpenWindow();
    w->OnSizing(QRect(50, 60, 40, 40));
    EXPECT_TRUE(w->Sizing);
    EXPECT_TRUE(w->CloseButton->isHidden());
    EXPECT_EQ(w->Handle()->geometry(), QRect(50, 60, 60, 60));
    EXPECT_EQ(Record().Note.Left, 50);
    EXPECT_EQ(Record().Note.Width, 60);
    EXPECT_EQ(Record().Note.Height, 60);
    w->OnExitSizeMove();
    EXPECT_FALSE(w->Sizing);
    EXPECT_EQ(Host.IdleResets, std::vector<QByteArray>{Uid});
    w->OnExitSizeMove();
    EXPECT_EQ(Host.IdleResets.size(), 1u);
}

TEST_F(NoteWindowTest, MoveLoopStoresThePlaceAndRightPressNeverMoves)
{
    auto w = OpenWindow();
    w->ControlMouseDown(Qt::RightButton, Qt::RightButton, QPoint(20, 20));
    EXPECT_FALSE(w->Moving());
    Host.Busy = 1;
    w->ControlMouseDown(Qt::LeftButton, Qt::LeftButton, QPoint(20, 20));
    EXPECT_FALSE(w->Moving());
    Host.Busy = 0;
    w->ControlMouseDown(Qt::LeftButton, Qt::LeftButton, QPoint(20, 20));
    ASSERT_TRUE(w->Moving());
    EXPECT_TRUE(w->NoFade);
    w->MoveStep(QPoint(320, 420));
    w->EndMove();
    EXPECT_FALSE(w->NoFade);
    EXPECT_EQ(Record().Note.Left, 310);
    EXPECT_EQ(Record().Note.Top, 410);
    EXPECT_EQ(Host.IdleResets.size(), 1u);
}

TEST_F(NoteWindowTest, WindowManagerCloseIsTheCloseCommand)
{
    auto w = OpenWindow();
    w->Handle()->close();
    EXPECT_TRUE(w->Handle()->isVisible());
    EXPECT_EQ(Host.Commands, std::vector<tvNoteWindowHost::Command>{tvNoteWindowHost::CmdClose});
    w->CloseState = tvNoteWindowOps::CloseAgain;
    w->Handle()->close();
    EXPECT_EQ(Host.Commands.size(), 1u);
}

TEST_F(NoteWindowTest, HideNoteAndLanguage)
{
    auto w = OpenWindow();
    Language.TextsAndHints[NoteWindow::HintClose] = QStringLiteral("Schliessen");
    w->ApplyLanguage();
    EXPECT_EQ(w->CloseButton->toolTip(), QStringLiteral("Schliessen"));
    EXPECT_TRUE(w->Handle()->isVisible());
    w->HideNote();
    EXPECT_FALSE(w->Handle()->isVisible());
    EXPECT_EQ(Record().Shown, 0);
}

TEST_F(NoteWindowTest, DestroyingAWindowClosesItsNoteDialog)
{
    for (const QByteArray& dialog : {QByteArray("-1"), QByteArray(), QByteArray("abc")}) {
        auto w = OpenWindow();
        w->DialogUid = dialog;
        w.reset();
    }
    EXPECT_EQ(Host.ClosedDialogs, std::vector<QByteArray>{"abc"});
}

TEST_F(NoteWindowTest, BadRecordsOpenSafely)
{
    struct Case {
        const char* Name;
        std::function<void(tvOneNote&)> Change;
    } const cases[] = {
        {"zero size", [](tvOneNote& n) { n.Width = 0; n.Height = 0; }},
        {"negative size", [](tvOneNote& n) { n.Width = -50; n.Height = -7; }},
        {"far past the desktop", [](tvOneNote& n) { n.Width = 100000; n.Height = 90000; }},
        {"near the int32 limits", [](tvOneNote& n) { n.Left = INT32_MAX - 1; n.Top = INT32_MIN + 1; }},
        {"skin byte 2", [](tvOneNote& n) { n.Alarm.Block().SetUseSkin(2); }},
        {"alignment bytes of 9",
         [](tvOneNote& n) {
             n.Alarm.Block().SetAlignmentValid(1);
             n.Alarm.Block().SetHeaderAlignment(9);
             n.Alarm.Block().SetTextAlignment(9);
         }},
        {"tiny fonts", [](tvOneNote& n) { n.HeaderFont.Font.SetSize(0); n.TextFont.Font.SetSize(3); n.Width = 100; }},
        {"huge fonts", [](tvOneNote& n) { n.HeaderFont.Font.SetSize(5000); n.TextFont.Font.SetSize(5000); }},
        {"bad dates",
         [](tvOneNote& n) {
             n.Alarm.Block().SetAddModificationDate(1);
             n.Alarm.Block().SetModificationTime(std::nan(""));
             n.Alarm.Block().SetQuickSubMode(tvQuickAlarm::SubModeAnniversary);
             n.Alarm.Block().SetAnniversaryDate(10'000'000.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        tvOneNote saved = Record().Note;
        c.Change(Record().Note);
        auto w = OpenWindow();
        const QRect g = w->Handle()->geometry();
        EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(g));
        EXPECT_GE(g.width(), 1);
        EXPECT_LE(w->Background->Bitmap.width(), 1920);
        EXPECT_LE(w->Background->Bitmap.height(), 1080);
        for (QLabel* l : {w->HeaderLabel, w->TextLabel}) {
            EXPECT_GE(l->font().pointSize(), NoteWindow::MinFontPoints);
            EXPECT_GE(l->height(), 0);
        }
        if (w->Note.Alarm.Block().AlignmentValid()) {
            EXPECT_TRUE(w->HeaderLabel->alignment().testFlag(Qt::AlignHCenter));
            EXPECT_TRUE(w->TextLabel->alignment().testFlag(Qt::AlignLeft));
        }
        if (w->AnniversaryLabel) {
            EXPECT_EQ(w->AnniversaryLabel->text(), QStringLiteral("Anniversary!"));
        }
        Record().Note = saved;
    }
}

TEST_F(NoteWindowTest, OpensOnAScreenEvenWithoutAnyMonitor)
{
    Screens.SetMonitors({});
    auto w = OpenWindow();
    EXPECT_EQ(w->MonitorNumber, -1);
    EXPECT_EQ(w->DisplayState, tvNoteWindowOps::StateShown);
    w.reset();

    // Without a desktop to clamp to, stored extremes still give a window and a picture of
    // a bounded size whose edges stay inside the coordinate range.
    struct Case {
        int32_t Left, Top, Width, Height;
    } const cases[] = {{INT32_MAX - 1, INT32_MAX - 1, 300, 200},
                       {INT32_MIN + 1, INT32_MIN + 1, 300, 200},
                       {10, 10, 100000, 90000},
                       {10, 10, INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Left);
        Record().Note.Left = c.Left;
        Record().Note.Top = c.Top;
        Record().Note.Width = c.Width;
        Record().Note.Height = c.Height;
        auto bad = OpenWindow();
        const tvOneNote& n = bad->Note;
        EXPECT_LE(int64_t(n.Left) + n.Width, int64_t(INT32_MAX));
        EXPECT_LE(int64_t(n.Top) + n.Height, int64_t(INT32_MAX));
        EXPECT_LE(n.Width, NoteWindow::LargestSideWithoutScreens);
        EXPECT_LE(n.Height, NoteWindow::LargestSideWithoutScreens);
        EXPECT_LE(bad->Background->Bitmap.width(), NoteWindow::LargestSideWithoutScreens);
        EXPECT_LE(bad->Background->Bitmap.height(), NoteWindow::LargestSideWithoutScreens);
    }
}
