// The commands of a desktop note window: close, delete, remind later, on top, blink, quick
// edit, the edge hiding and the menus' preparation.
#include "NoteWindowFakes.h"
#include "SoundService.h"
#include "tvNoteAnim.h"
#include "tvNoteMemo.h"
#include "tvReminderLoop.h"
#include "tvTVMessageDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QToolTip>
#include <climits>

using namespace DesktopFakes;

namespace {

class NoteWindowCommandsTest : public NoteWindowFixture {
protected:
    NoteWindowCommandsTest() : Sounds(&Sound)
    {
        Host.Dispatch = true;
        Ctx.Settings.UseAnimation = false;
    }

    tvTVMessageDlg& Box() { return *Ctx.Settings.MessageDlg; }
    bool HasLog(const std::string& entry) const
    {
        return std::find(Host.Log.begin(), Host.Log.end(), entry) != Host.Log.end();
    }
    std::vector<QRect> Moves;
    void Watch(NoteWindow& w)
    {
        w.OnAnimationStep = [this](const QRect& r, int64_t) { Moves.push_back(r); };
    }

    FakeSoundService Sound;
    ScopedSoundService Sounds;
};

constexpr int32_t CaptionToTrash = NoteWindow::CaptionToTrashQuestion;

} // namespace

TEST_F(NoteWindowCommandsTest, CloseOfAFinishedNoteAndDeleteAskFirstAndNoChangesNothing)
{
    for (const bool useTrash : {true, false}) {
        for (const bool del : {false, true}) {
            SCOPED_TRACE(std::to_string(useTrash) + " " + std::to_string(del));
            Record().Finished = 1;
            Record().Shown = 1;
            Ctx.Settings.UseTrash = useTrash;
            auto w = OpenWindow();
            Box().Asked.clear();
            Host.Log.clear();
            Box().QueueNextAnswer(tvTVMessageDlg::IdNo);
            del ? w->DeleteNote() : w->CloseNote();
            ASSERT_EQ(Box().Asked.size(), 1u);
            const auto& asked = Box().Asked.front();
            EXPECT_EQ(asked.Text, useTrash ? QStringLiteral("Are you sure you want to move this sticker to the Trash?")
                                           : QStringLiteral("This sticker will be permanently lost. Continue?"));
            EXPECT_EQ(asked.Text, useTrash ? Language.Captions.value(CaptionToTrash)
                                           : Language.Dialogs.value(NoteWindow::DialogDeleteQuestion));
            EXPECT_EQ(asked.Caption, Language.Captions.value(0));
            EXPECT_EQ(asked.Owner, w->Handle());
            EXPECT_TRUE(asked.Buttons.Contains(tvTVMessageDlg::SetYesNoCancel));
            EXPECT_EQ(Host.Log, (std::vector<std::string>{"suspend topmost", "restore topmost"}));
            EXPECT_EQ(w->CloseState, tvNoteWindowOps::CloseOpen);
            ASSERT_NE(Ctx.Find(Uid), nullptr);
            EXPECT_FALSE(Record().IsInTrash());
            EXPECT_EQ(Record().Shown, 1);
            EXPECT_TRUE(w->Handle()->isVisible());

            Box().QueueNextAnswer(tvTVMessageDlg::IdYes);
            del ? w->DeleteNote() : w->CloseNote();
            EXPECT_EQ(w->CloseState, tvNoteWindowOps::CloseRemoved);
            EXPECT_EQ(Host.Removed.back(), Uid);
            EXPECT_FALSE(w->Handle()->isVisible());
            if (useTrash) {
                ASSERT_NE(Ctx.Find(Uid), nullptr);
                EXPECT_TRUE(Record().IsInTrash());
                EXPECT_TRUE(w->Note.Alarm.Block().HasFlag(tvScheduleBlockView::FlagInTrash)) << "later stores keep the trash bit";
                Record().SetInTrash(false);
            } else {
                EXPECT_EQ(Ctx.Find(Uid), nullptr);
                Ctx.AddNote(Uid);
                Record().Note.Header = QStringLiteral("Header");
            }
        }
    }
}

TEST_F(NoteWindowCommandsTest, WithoutTheWarningAFinishedNoteShrinksAwayAndIsRemoved)
{
    Ctx.Settings.WarnOnDel = false;
    Ctx.Settings.UseAnimation = true;
    for (const bool useTrash : {true, false}) {
        SCOPED_TRACE(useTrash);
        Ctx.Settings.UseTrash = useTrash;
        if (!Ctx.Find(Uid)) Ctx.AddNote(Uid);
        Record().Finished = 1;
        Record().Shown = 1;
        Record().Note.PlaySound = 1;
        auto w = OpenWindow();
        Watch(*w);
        Moves.clear();
        Sound.Stops = 0;
        w->CloseNote();
        EXPECT_TRUE(Box().Asked.empty());
        EXPECT_EQ(Sound.Stops, 1);
        ASSERT_GT(Moves.size(), 2u);
        EXPECT_EQ(Moves.front(), QRect(13, 11, 194, 98)) << "toward the centre";
        EXPECT_EQ(Moves.back(), QRect(10, 10, 0, 0));
        EXPECT_FALSE(w->Handle()->isVisible());
        EXPECT_EQ(w->CloseState, tvNoteWindowOps::CloseRemoved);
        if (useTrash) {
            ASSERT_NE(Ctx.Find(Uid), nullptr);
            EXPECT_TRUE(Record().IsInTrash());
            Record().SetInTrash(false);
        } else {
            EXPECT_EQ(Ctx.Find(Uid), nullptr);
        }
    }
}

TEST_F(NoteWindowCommandsTest, CloseOfARepeatingNoteFadesReschedulesAndKeepsIt)
{
    Record().Finished = 0;
    auto w = OpenWindow();
    QTest::mouseClick(w->CloseButton, Qt::LeftButton);
    EXPECT_TRUE(Box().Asked.empty());
    EXPECT_EQ(Host.Commands.back(), tvNoteWindowHost::CmdClose);
    ASSERT_NE(Ctx.Find(Uid), nullptr);
    EXPECT_EQ(Record().Shown, 0);
    EXPECT_EQ(Record().ClosedByUser, 1);
    EXPECT_FALSE(Record().IsInTrash());
    EXPECT_EQ(w->CloseState, tvNoteWindowOps::CloseAgain);
    EXPECT_FALSE(w->Handle()->isVisible());

    // A note gone meanwhile: Close does nothing, Delete still shrinks and marks the window.
    auto other = OpenWindow();
    Ctx.Collection.Notes.clear();
    other->CloseNote();
    EXPECT_EQ(other->CloseState, tvNoteWindowOps::CloseOpen);
    EXPECT_TRUE(other->Handle()->isVisible());
    Box().QueueNextAnswer(tvTVMessageDlg::IdYes);
    other->DeleteNote();
    EXPECT_EQ(other->CloseState, tvNoteWindowOps::CloseRemoved);
    EXPECT_FALSE(other->Handle()->isVisible());
}

TEST_F(NoteWindowCommandsTest, RemindLaterArmsTheIntervalInTicksAndHides)
{
    struct Case {
        int32_t Interval, Tick, Ticks;
    };
    const Case cases[] = {
        {900000, 1000, 900}, {90000, 1000, 90}, {1, 1000, 0}, {INT_MAX, 1, INT_MAX}, {90000, 0, 90000}, {-5, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Interval);
        Ctx.Settings.RemindInterval = c.Interval;
        Ctx.Settings.TickInterval = c.Tick;
        Record().Shown = 1;
        Record().ClosedByUser = 0;
        auto w = OpenWindow();
        QTest::mouseClick(w->RemindLaterButton, Qt::LeftButton);
        EXPECT_EQ(Record().Note.RemindLaterTicks, c.Ticks);
        EXPECT_EQ(w->Note.RemindLaterTicks, c.Ticks);
        EXPECT_EQ(Record().ClosedByUser, 1);
        EXPECT_EQ(Record().Shown, 0);
        EXPECT_FALSE(w->Handle()->isVisible());
    }
}

TEST_F(NoteWindowCommandsTest, OnTopButtonFlipsTheLayerTheStoredFlagAndTheGlyph)
{
    auto w = OpenWindow();
    QWidget* frame = w->Handle();
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->OnTopOffButton->isVisible());
    QTest::mouseClick(w->OnTopOffButton, Qt::LeftButton);
    EXPECT_EQ(Record().Note.OnTop, 1);
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->OnTopOnButton->isVisible());
    EXPECT_FALSE(w->OnTopOffButton->isVisible());
    QTest::mouseClick(w->OnTopOnButton, Qt::LeftButton);
    EXPECT_EQ(Record().Note.OnTop, 0);
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(frame->geometry(), QRect(10, 10, 200, 100));

    // Busy windows and a busy panel refuse.
    Host.Busy = 1;
    w->ToggleOnTop();
    EXPECT_EQ(Record().Note.OnTop, 0);
    Host.Busy = 0;
    w->Lock();
    w->ToggleOnTop();
    w->Unlock();
    EXPECT_EQ(Record().Note.OnTop, 0);

    // The transparency lock asks neither and takes the highest opacity.
    Host.Busy = 1;
    w->SetAlpha(100);
    w->ToggleLockTransparency();
    EXPECT_TRUE(w->LockTransparency);
    EXPECT_NEAR(frame->windowOpacity(), 1.0, 0.01);
}

TEST_F(NoteWindowCommandsTest, BlinkChangesOnlyWhatIsDrawn)
{
    Record().Note.VIP = 1;
    auto w = OpenWindow();
    const QColor back = tvQColor(0x00C0FFFF), header = tvQColor(0x00800000);
    EXPECT_EQ(w->Panel->Color, back);
    w->Blink();
    EXPECT_EQ(w->Panel->Color, header);
    EXPECT_EQ(w->Background->Bitmap.pixelColor(5, 5), header);
    EXPECT_EQ(w->HeaderLabel->palette().color(QPalette::WindowText), back);
    w->Blink();
    EXPECT_EQ(w->Panel->Color, back);
    w->Blink();
    EXPECT_EQ(Host.SchemeSounds, (std::vector<int32_t>{MVARS::SoundVIP, MVARS::SoundVIP, MVARS::SoundVIP}));
    EXPECT_EQ(w->Note.BackColor, 0x00C0FFFF);
    EXPECT_EQ(w->Note.HeaderColor, 0x00800000);

    // After an odd number of blinks a move and a close store the note's own colours.
    w->ControlMouseDown(Qt::LeftButton, Qt::LeftButton, QPoint(50, 50));
    w->MoveStep(QPoint(80, 90));
    w->EndMove();
    EXPECT_EQ(Record().Note.Left, 40);
    EXPECT_EQ(Record().Note.BackColor, 0x00C0FFFF);
    EXPECT_EQ(Record().Note.HeaderColor, 0x00800000);
    // A colour command draws from the note again.
    w->ApplyColors();
    EXPECT_EQ(w->Panel->Color, back);
    w->Blink();
    w->CloseNote();
    EXPECT_EQ(Record().Note.BackColor, 0x00C0FFFF);
    EXPECT_EQ(Record().Note.HeaderColor, 0x00800000);
}

TEST_F(NoteWindowCommandsTest, BlinkOfASkinnedNoteAlternatesItsBackgroundWithTheHeaderColour)
{
    Record().Note.VIP = 1;
    Record().Note.Alarm.Block().SetUseSkin(1);
    Record().Note.Alarm.Block().SetSkinIndex(0);
    auto w = OpenWindow();
    ASSERT_FALSE(Ctx.Collection.Skins.empty());
    const TSkin& skin = *Ctx.Collection.Skins[0];
    EXPECT_EQ(w->Panel->Color, tvQColor(skin.BackColor));
    w->Blink();
    EXPECT_EQ(w->Panel->Color, tvQColor(skin.HeaderColor));
    w->Blink();
    EXPECT_EQ(w->Panel->Color, tvQColor(skin.BackColor));
    EXPECT_EQ(w->HeaderLabel->palette().color(QPalette::WindowText), tvQColor(skin.HeaderColor));

    // A collapsed note does not blink.
    w->Blink();
    w->ToggleHideToEdge();
    const int sounds = int(Host.SchemeSounds.size());
    w->Blink();
    EXPECT_EQ(int(Host.SchemeSounds.size()), sounds);
}

TEST_F(NoteWindowCommandsTest, QuickEditSplitsTheMemoAtItsFirstDisplayedRow)
{
    struct Case {
        QString Memo, Header, Text;
    };
    const Case cases[] = {
        {QStringLiteral("Shopping\r\nmilk\r\neggs\r\n"), QStringLiteral("Shopping"), QStringLiteral("milk\r\neggs")},
        {QStringLiteral("single"), QStringLiteral("single"), QString()},
        {QStringLiteral("\r\nafter the break"), QString(), QStringLiteral("after the break")},
        {QString(), QString(), QString()},
        {QStringLiteral("\r\n\r\n"), QString(), QString()},
    };
    auto w = OpenWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Memo.toStdString());
        w->StartQuickEdit();
        ASSERT_TRUE(w->QuickEdit);
        w->Memo->SetText(c.Memo);
        w->AcceptQuickEdit();
        EXPECT_FALSE(w->QuickEdit);
        EXPECT_EQ(Record().Note.Header, c.Header);
        EXPECT_EQ(Record().Note.Text, c.Text);
        EXPECT_EQ(w->HeaderLabel->text(), c.Header);
        EXPECT_EQ(w->TextLabel->text(), c.Text);
    }
    // A first line wider than the memo: the header ends where it wraps.
    const QString line = QStringLiteral("a very long first line that cannot fit into a note of two hundred pixels");
    w->StartQuickEdit();
    w->Memo->SetText(line);
    w->AcceptQuickEdit();
    EXPECT_FALSE(Record().Note.Header.isEmpty());
    EXPECT_LT(Record().Note.Header.size(), line.size());
    EXPECT_EQ(Record().Note.Header + Record().Note.Text, line);
}

TEST_F(NoteWindowCommandsTest, QuickEditShowsTheMemoAndItsButtons)
{
    Record().Note.PlaySound = 1;
    auto w = OpenWindow();
    Sound.Stops = 0;
    QTest::mouseDClick(w->HeaderLabel, Qt::LeftButton);
    ASSERT_TRUE(w->QuickEdit);
    EXPECT_EQ(Host.Commands.back(), tvNoteWindowHost::CmdQuickEdit);
    EXPECT_EQ(Sound.Stops, 1);
    ASSERT_NE(w->Memo, nullptr);
    EXPECT_TRUE(w->Memo->isVisible());
    EXPECT_FALSE(w->HeaderLabel->isVisible());
    EXPECT_FALSE(w->TextLabel->isVisible());
    EXPECT_EQ(w->Memo->Text(), QStringLiteral("Header\r\nSome text\r\n"));
    EXPECT_EQ(w->Memo->textCursor().position(), 6) << "the caret at the end of the first line";
    EXPECT_EQ(w->Memo->contextMenuPolicy(), Qt::CustomContextMenu);
    const int32_t pw = w->Panel->width(), ph = w->Panel->height();
    EXPECT_EQ(w->Memo->geometry(), QRect(4, 24, pw - 8, ph - 44));
    EXPECT_EQ(w->CancelButton->geometry(), QRect(pw - 52, 24 + ph - 44 + 2, 50, 18));
    EXPECT_EQ(w->OkButton->geometry(), QRect(pw - 104, 24 + ph - 44 + 2, 50, 18));
    EXPECT_EQ(w->SaveButton->geometry(), QRect(4, 24 + ph - 44 + 2, 18, 18));
    EXPECT_EQ(w->CancelButton->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(w->OkButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(w->CancelButton->toolTip(), Language.TextsAndHints.value(NoteWindow::HintCancel));
    EXPECT_EQ(w->SaveButton->toolTip(), Language.Dialogs.value(NoteWindow::HintSave));
    EXPECT_FALSE(w->SaveButton->isEnabled());
    EXPECT_TRUE(w->NoFade);

    Language.Captions[NoteWindow::CaptionOk] = QStringLiteral("Gut");
    w->ApplyLanguage();
    EXPECT_EQ(w->OkButton->text(), QStringLiteral("Gut"));
    w->CancelQuickEdit();
    EXPECT_FALSE(w->Memo->isVisible());
    EXPECT_FALSE(w->OkButton->isVisible());
    EXPECT_TRUE(w->HeaderLabel->isVisible());
}

TEST_F(NoteWindowCommandsTest, QuickEditKeysSaveAndCancel)
{
    auto w = OpenWindow();
    w->StartQuickEdit();
    // Ctrl+S without a change stores nothing and leaves Save disabled.
    Record().Note.Header = QStringLiteral("stored elsewhere");
    QTest::keyClick(w->Memo, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Record().Note.Header, QStringLiteral("stored elsewhere"));
    EXPECT_FALSE(w->SaveButton->isEnabled());
    EXPECT_EQ(w->Memo->Text(), QStringLiteral("Header\r\nSome text\r\n")) << "no character is left behind";

    // Save, then Cancel, shows the saved text.
    QTest::keyClicks(w->Memo, QStringLiteral("!"));
    EXPECT_TRUE(w->SaveButton->isEnabled());
    QTest::keyClick(w->Memo, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Record().Note.Header, QStringLiteral("Header!"));
    EXPECT_FALSE(w->SaveButton->isEnabled());
    EXPECT_TRUE(w->QuickEdit);
    QTest::keyClicks(w->Memo, QStringLiteral("?"));
    QTest::mouseClick(w->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(w->QuickEdit);
    EXPECT_FALSE(w->NoFade);
    EXPECT_EQ(w->HeaderLabel->text(), QStringLiteral("Header!"));
    EXPECT_EQ(Record().Note.Header, QStringLiteral("Header!"));

    // Esc ends it without storing and leaves NoFade set.
    w->StartQuickEdit();
    QTest::keyClicks(w->Memo, QStringLiteral("#"));
    QTest::keyClick(w->Memo, Qt::Key_Escape);
    EXPECT_FALSE(w->QuickEdit);
    EXPECT_TRUE(w->NoFade);
    EXPECT_EQ(Record().Note.Header, QStringLiteral("Header!"));

    // Ctrl+Enter, with Shift too and on the keypad, accepts and types no line break.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                         std::pair{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
                                         std::pair{Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier}}) {
        w->StartQuickEdit();
        QTest::keyClicks(w->Memo, QStringLiteral("x"));
        QTest::keyClick(w->Memo, key, modifiers);
        EXPECT_FALSE(w->QuickEdit);
        EXPECT_FALSE(w->NoFade);
        EXPECT_TRUE(Record().Note.Header.endsWith(QLatin1Char('x')));
        EXPECT_EQ(Record().Note.Text, QStringLiteral("Some text"));
    }
}

TEST_F(NoteWindowCommandsTest, LongNotesLoadWholeAndOnlyTypingIsLimited)
{
    QString text;
    for (int i = 0; i < 100; ++i) text += QString(48, QChar(u'a' + i % 26)) + QStringLiteral("\r\n");
    text.chop(2);
    ASSERT_GT(text.size(), tvNoteMemo::MaxLength);
    Record().Note.Text = text;
    auto w = OpenWindow();
    w->StartQuickEdit();
    w->AcceptQuickEdit();
    EXPECT_EQ(Record().Note.Text, text);
    EXPECT_EQ(Record().Note.Header, QStringLiteral("Header"));

    w->StartQuickEdit();
    QTest::keyClicks(w->Memo, QStringLiteral("z"));
    EXPECT_FALSE(w->MemoModified) << "a note over the limit takes no further character";
    QTest::keyClick(w->Memo, Qt::Key_Backspace);
    w->AcceptQuickEdit();
    EXPECT_EQ(Record().Note.Header, QStringLiteral("Heade"));
    EXPECT_EQ(Record().Note.Text, text);

    // Odd texts survive: NULs, only line ends, an emptied memo.
    for (const QString& odd : {QString(reinterpret_cast<const QChar*>(u"a\0b"), 3), QStringLiteral("\r\n\r\n\r\n"), QString()}) {
        Record().Note.Text = odd;
        w->SetNote(Record().Note);
        w->StartQuickEdit();
        w->Memo->clear();
        w->AcceptQuickEdit();
        EXPECT_TRUE(Record().Note.Header.isEmpty());
        EXPECT_TRUE(Record().Note.Text.isEmpty());
    }
}

TEST_F(NoteWindowCommandsTest, HideButtonCollapsesAtTheNearerEdgeAndAClickBringsItBack)
{
    Record().Note.Left = 1500;
    auto w = OpenWindow();
    Watch(*w);
    QWidget* frame = w->Handle();
    QTest::mouseClick(w->HideButton, Qt::LeftButton);
    EXPECT_EQ(Record().Note.HiddenAtEdge, 1);
    EXPECT_EQ(frame->geometry(), QRect(1920 - 18, 10, 18, 23));
    EXPECT_EQ(Moves, std::vector<QRect>{QRect(1902, 10, 18, 23)}) << "one move without animation";
    EXPECT_EQ(w->DisplayState, tvNoteWindowOps::StateHidden);
    EXPECT_FALSE(w->CloseButton->isVisible());
    EXPECT_FALSE(w->HeaderLabel->isVisible());
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the box is on top";
    EXPECT_TRUE(w->PanelHint.startsWith(Language.Captions.value(tvNotesAnim::HintCaption)));
    EXPECT_EQ(Record().Note.Left, 1500) << "the full rectangle stays stored";
    EXPECT_EQ(Record().Note.Width, 200);

    // A collapsed note neither moves nor resizes; a press brings it back.
    w->OnSizing(QRect(0, 0, 300, 300));
    EXPECT_EQ(frame->geometry(), QRect(1902, 10, 18, 23));
    Moves.clear();
    QTest::mousePress(w->Panel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Record().Note.HiddenAtEdge, 0);
    EXPECT_EQ(frame->geometry(), QRect(1500, 10, 200, 100));
    EXPECT_EQ(Moves.size(), 1u);
    EXPECT_EQ(w->DisplayState, tvNoteWindowOps::StateShown);
    EXPECT_TRUE(w->CloseButton->isVisible());
    EXPECT_TRUE(w->HeaderLabel->isVisible());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "back in its note's layer";
    EXPECT_FALSE(w->NoFade);

    // Hide on a note marked at the edge brings it back.
    w->ToggleHideToEdge();
    w->ToggleHideToEdge();
    EXPECT_EQ(Record().Note.HiddenAtEdge, 0);
    EXPECT_EQ(frame->geometry(), QRect(1500, 10, 200, 100));
}

TEST_F(NoteWindowCommandsTest, AnimatedSlidesRunTheirStepsAndStoreZeroStepsAsTen)
{
    Ctx.Settings.UseAnimation = true;
    Ctx.Settings.AnimationSteps = 0;
    Ctx.Settings.AnimationTime = 0;
    Record().Note.Left = 1000;
    auto w = OpenWindow();
    Watch(*w);
    w->ToggleHideToEdge();
    EXPECT_EQ(Ctx.Settings.AnimationSteps, 10);
    ASSERT_GT(Moves.size(), 10u);
    EXPECT_EQ(Moves.front(), QRect(1030, 10, 200, 100));
    EXPECT_EQ(Moves.back(), QRect(1902, 10, 18, 23));
    EXPECT_EQ(w->Handle()->geometry(), QRect(1902, 10, 18, 23));
    Moves.clear();
    w->ControlMouseDown(Qt::LeftButton, Qt::LeftButton, QPoint());
    ASSERT_GT(Moves.size(), 10u);
    EXPECT_EQ(Moves.front(), QRect(1872, 10, 18, 23));
    EXPECT_EQ(Moves.back(), QRect(1000, 10, 200, 100));
    EXPECT_EQ(w->Handle()->geometry(), QRect(1000, 10, 200, 100));
    EXPECT_EQ(w->Panel->geometry(), QRect(4, 4, 192, 92));
}

TEST_F(NoteWindowCommandsTest, ANoteStoredAtTheEdgeOpensCollapsedAfterItsActions)
{
    Record().Note.HiddenAtEdge = 1;
    auto w = OpenWindow();
    EXPECT_EQ(w->Handle()->geometry(), QRect(0, 10, 18, 23));
    EXPECT_EQ(Record().Note.HiddenAtEdge, 1);
    EXPECT_EQ(Record().Note.Left, 10);
    EXPECT_TRUE(w->NoFade);
    EXPECT_EQ(w->HidedParams()->LastKind, tvHidedParams::KindSlideToEdge);
    // A later look does not slide it again.
    w->ApplyLook();
    EXPECT_EQ(w->HidedParams()->PendingKind, tvHidedParams::KindNone);
    EXPECT_EQ(w->Handle()->geometry(), QRect(0, 10, 18, 23));
}

TEST_F(NoteWindowCommandsTest, AScreenChangeMovesTheBoxOntoTheNewLayout)
{
    Screens.SetMonitors({});
    Screens.AddMonitor(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), true);
    Screens.AddMonitor(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), false);
    Record().Note.Left = 3000;
    auto w = OpenWindow();
    w->ToggleHideToEdge();
    EXPECT_EQ(w->Handle()->geometry(), QRect(3200 - 18, 10, 18, 23));
    // The second monitor goes: the box lands on the first, at once.
    Watch(*w);
    Screens.SetMonitors({});
    Screens.AddMonitor(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), true);
    const QRect box = w->Handle()->geometry();
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(box)) << box.x();
    EXPECT_EQ(box.size(), QSize(18, 23));
    EXPECT_TRUE(Moves.empty()) << "no animation";
    EXPECT_EQ(w->HidedParams()->LastKind, tvHidedParams::KindSlideToEdge);
    w->ApplyLook();
    EXPECT_EQ(w->Handle()->geometry(), box);
}

TEST_F(NoteWindowCommandsTest, WithoutAnyMonitorTheBoxIsPlacedWithoutSliding)
{
    Ctx.Settings.UseAnimation = true;
    auto w = OpenWindow();
    Watch(*w);
    Screens.SetMonitors({});
    w->ToggleHideToEdge();
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves.front().size(), QSize(18, 23));
    Moves.clear();
    w->ControlMouseDown(Qt::LeftButton, Qt::LeftButton, QPoint());
    EXPECT_EQ(Moves.size(), 1u);
}

TEST_F(NoteWindowCommandsTest, TopmostNeverAppliesABoxNotYetReached)
{
    auto w = OpenWindow();
    w->Note.HiddenAtEdge = 1;
    w->SetTopmost();
    EXPECT_EQ(w->Handle()->geometry(), QRect(10, 10, 200, 100));
    w->SetNonTopmost();
    EXPECT_EQ(w->Handle()->geometry(), QRect(10, 10, 200, 100));
}

TEST_F(NoteWindowCommandsTest, TheCollapsedBoxTakesTheActivationAndGivesItBack)
{
    auto w = OpenWindow();
    w->ToggleHideToEdge();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w->Panel, &enter);
    EXPECT_TRUE(w->MouseInside);
    // The hint shows a quarter of a second after the pointer entered, and stays.
    QTest::qWait(100);
    EXPECT_FALSE(QToolTip::isVisible());
    QTest::qWait(400);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), w->PanelHint);
    QTest::qWait(3000);
    EXPECT_TRUE(QToolTip::isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->Panel, &leave);
    EXPECT_FALSE(w->MouseInside);
    // Qt lets a hidden tip go after a short fade.
    QTest::qWait(500);
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_EQ(w->SavedForeground, 0u);
}

TEST_F(NoteWindowCommandsTest, MenusActOnThisNote)
{
    auto w = OpenWindow();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 50));
    QApplication::sendEvent(w->Background, &menu);
    EXPECT_EQ(Host.Commands.back(), tvNoteWindowHost::CmdContextMenu);
    EXPECT_EQ(Host.CurrentNoteId, Uid);

    Host.CurrentNoteId.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    w->StartQuickEdit();
    w->MemoPopup();
    EXPECT_EQ(Host.CurrentNoteId, Uid);
    EXPECT_EQ(Host.MemoItems, (std::vector<bool>{false, false, false, true}));
    w->Memo->selectAll();
    QGuiApplication::clipboard()->clear();
    w->MemoPopup();
    EXPECT_EQ(Host.MemoItems, (std::vector<bool>{true, true, true, QGuiApplication::clipboard()->text().size() > 0}));
}

TEST_F(NoteWindowCommandsTest, EditInDialogGivesTheDrawingItsNoteColoursBack)
{
    Record().Note.VIP = 1;
    auto w = OpenWindow();
    w->Blink();
    // The colour changed since the window opened.
    w->Note.BackColor = 0x00112233;
    w->EditInDialog();
    EXPECT_EQ(w->Panel->Color, tvQColor(0x00112233));
    EXPECT_EQ(w->DrawnHeaderColor, 0x00800000);
}

// ---- windows that go while their own code waits ----

namespace {

// A reminder loop whose windows are real note windows on the fixture's host.
class RealWindowContext : public FakeContext {
public:
    using FakeContext::FakeContext;
    std::unique_ptr<tvNoteWindowOps> CreateNoteWindow() override
    {
        auto w = tvMakeNoteWindow(&Settings, Language, &Collection, Host, nullptr, nullptr);
        return w;
    }
    MLanguage* Language = nullptr;
    tvNoteWindowHost* Host = nullptr;
};

class WindowsThatGoTest : public NoteWindowCommandsTest {
protected:
    WindowsThatGoTest() : Loop(&Real)
    {
        Real.Language = &Language;
        Real.Host = &Host;
        UseDefaults(Real.Settings);
        Real.Settings.IsOsVersion6OrLater = true;
        Loop.CreateNoteWindowList();
        Loop.CreateAnimationsAndLock();
        Host.Worker = Loop.Animations.get();
        tvNoteList& record = Real.AddNote(Uid);
        record.Note.Header = QStringLiteral("Header");
    }
    ~WindowsThatGoTest() override
    {
        Host.Worker = nullptr;
        Loop.DestroyAnimations();
        Loop.DestroyAllNoteWindows();
    }
    NoteWindow* Window()
    {
        AList* entry = nullptr;
        if (Loop.FindNoteWindow(Uid, entry) != tvReminderLoop::Ok || !entry) return nullptr;
        return static_cast<NoteWindow*>(entry->Window.get());
    }
    tvNoteList& RealRecord() { return *Real.Find(Uid); }

    RealWindowContext Real{At(2027, 2, 27, 12)};
    tvReminderLoop Loop;
};

} // namespace

TEST_F(WindowsThatGoTest, AWindowTakenOutDuringItsSlideStoresNothing)
{
    Real.Settings.UseAnimation = true;
    Loop.OpenNoteWindow(Uid, false);
    NoteWindow* w = Window();
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> frame = w->Handle();
    int steps = 0;
    w->OnAnimationStep = [&](const QRect&, int64_t) {
        if (++steps != 2) return;
        Loop.CloseNoteWindow(Uid);
        // Stored after the window went: the window must not write over it.
        RealRecord().Note.Header = QStringLiteral("changed meanwhile");
    };
    w->ToggleHideToEdge();
    QElapsedTimer timer;
    timer.start();
    while (frame && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(frame.isNull()) << "the window went once its operation returned";
    EXPECT_GE(steps, 2);
    EXPECT_LT(steps, 10) << "the slide stopped at once";
    EXPECT_EQ(RealRecord().Note.Header, QStringLiteral("changed meanwhile"));
}

TEST_F(WindowsThatGoTest, RemindLaterReopensTheNoteAfterTheCountdown)
{
    Real.Settings.RemindInterval = 3000;
    Loop.OpenNoteWindow(Uid, false);
    NoteWindow* w = Window();
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> frame = w->Handle();
    QTest::mouseClick(w->RemindLaterButton, Qt::LeftButton);
    EXPECT_EQ(RealRecord().Note.RemindLaterTicks, 3);
    QElapsedTimer timer;
    timer.start();
    while (frame && frame->isVisible() && timer.elapsed() < 5000) QCoreApplication::processEvents();
    EXPECT_FALSE(frame && frame->isVisible()) << "hidden at once";
    for (int i = 0; i < 3; ++i) {
        Real.Time.AdvanceSeconds(1);
        Loop.Timer1Timer();
        EXPECT_FALSE(RealRecord().Shown) << i;
    }
    Real.Time.AdvanceSeconds(1);
    Loop.Timer1Timer();
    EXPECT_TRUE(RealRecord().Shown);
    NoteWindow* again = Window();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Handle()->isVisible());
    EXPECT_EQ(Real.Sound.Played.back(), Real.Settings.Sounds[MVARS::SoundRemind]);
}

TEST_F(WindowsThatGoTest, AWindowReplacedWhileItsDeleteQuestionWaitsIsLeftAlone)
{
    Loop.OpenNoteWindow(Uid, false);
    NoteWindow* w = Window();
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> frame = w->Handle();
    Real.Settings.MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdYes);
    // A due check fires the same note while the question waits: its window is replaced.
    Real.Settings.MessageDlg->WhileAsking = [&] { Loop.OpenNoteWindow(Uid, false); };
    w->DeleteNote();
    Real.Settings.MessageDlg->WhileAsking = nullptr;
    ASSERT_NE(Real.Find(Uid), nullptr) << "the old window's Yes deletes nothing";
    EXPECT_FALSE(RealRecord().IsInTrash());
    NoteWindow* now = Window();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now->Handle(), frame.data());
    EXPECT_EQ(now->CloseState, tvNoteWindowOps::CloseOpen);
    EXPECT_FALSE(frame.isNull()) << "parked until its command returned";
    Loop.Timer1Timer();
    EXPECT_TRUE(frame.isNull()) << "the next sweep frees it";
}
