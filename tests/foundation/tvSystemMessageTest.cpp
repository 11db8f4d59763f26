#include "tvImageControl.h"
#include "tvSystemMessage.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

using namespace tvModalResult;

namespace {
// Every character 6 pixels wide, lines 13 high, unless a text is given its own numbers.
class FixedMetrics : public tvSMMetrics {
public:
    int32_t TextWidth(const QString& text) const override
    {
        const auto it = Widths.find(text);
        return it != Widths.end() ? it->second : 6 * int32_t(text.size());
    }
    int32_t TextHeight(const QString& text) const override
    {
        const auto it = Heights.find(text);
        return it != Heights.end() ? it->second : 13;
    }
    int32_t CheckBoxHeight() const override { return 17; }
    int32_t WorkAreaWidth() const override { return WorkArea; }

    std::map<QString, int32_t> Widths;
    std::map<QString, int32_t> Heights;
    int32_t WorkArea = 1920;
};

tvSMButton Button(const QString& caption, int32_t modalResult)
{
    tvSMButton b;
    b.Caption = caption;
    b.ModalResult = modalResult;
    return b;
}

tvSMParameters AutoSized(const QString& text, std::vector<tvSMButton> buttons)
{
    tvSMParameters p;
    p.AutoSize = true;
    p.Width = 960;
    p.Height = 640;
    p.Text = text;
    p.Buttons = std::move(buttons);
    return p;
}

std::unique_ptr<tvSystemMessageForm> MakeForm(const tvSMParameters& p, const FixedMetrics& metrics = {},
                                              tvSMApplication application = {})
{
    return std::make_unique<tvSystemMessageForm>(nullptr, p, nullptr, tvColors::clBtnFace, std::move(application),
                                                 std::make_unique<FixedMetrics>(metrics));
}

QPushButton* ButtonNamed(tvSystemMessageForm& form, const QString& name)
{
    return form.findChild<QPushButton*>(name);
}

// Ends a modal loop that a test failed to end, so that no test can hang.
struct ModalGuard {
    explicit ModalGuard(QDialog& dialog)
    {
        Timer.setSingleShot(true);
        QObject::connect(&Timer, &QTimer::timeout, &dialog, [&dialog] {
            ADD_FAILURE() << "the dialog stayed open";
            dialog.done(0);
        });
        Timer.start(10000);
    }
    QTimer Timer;
};
}

TEST(tvSystemMessage, SplitWordsGivesWordsSpacesAndLineBreaksWithTheirWidths)
{
    FixedMetrics m;
    std::vector<tvTVWord> words;
    ASSERT_EQ(tvSystemMessageForm::SplitWords(QStringLiteral("ab  cd\r\nx"), m, words), 0);
    ASSERT_EQ(words.size(), 6u);
    const int32_t kinds[] = {0, 1, 1, 0, 2, 0};
    const char* texts[] = {"ab", " ", " ", "cd", "\r\n", "x"};
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].Kind, kinds[i]) << i;
        EXPECT_EQ(words[i].Text, QString::fromLatin1(texts[i])) << i;
        EXPECT_EQ(words[i].Width, m.TextWidth(words[i].Text)) << i;
    }
}

TEST(tvSystemMessage, MeasureTextTable)
{
    struct Case {
        const char* name;
        QString text;
        int32_t width, height;
        int32_t expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {"one short line", "Hello", 500, 640, 30, 13},
        {"short line, CR LF, longer line", "short\r\nlonger line", 500, 640, 66, 26},
        {"words wrap; a space may start the next line", "aaa bbb ccc", 45, 640, 42, 26},
        {"a word wider than the limit is cut into pieces", "abcdefghij", 25, 640, 24, 39},
        {"a character wider than the limit stands alone", "abc", 3, 640, 6, 39},
        {"a limit of zero still ends", "ab cd", 0, 640, 6, 65},
        {"a negative limit still ends", "abc", -200, 640, 6, 39},
        {"the height limit caps the lines", "a\r\nb\r\nc\r\nd\r\ne", 500, 50, 6, 50},
    };
    FixedMetrics m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t w = c.width, h = c.height;
        EXPECT_EQ(tvSystemMessageForm::MeasureText(c.text, m, w, h), 0);
        EXPECT_EQ(w, c.expectedWidth);
        EXPECT_EQ(h, c.expectedHeight);
    }
}

TEST(tvSystemMessage, ButtonSizesFollowTheWidestCaptionAndTheTallestPicture)
{
    FixedMetrics m;
    m.Widths[QStringLiteral("Wide")] = 80;
    m.Widths[QStringLiteral("Narrow")] = 76;
    m.Heights[QStringLiteral("Tall")] = 30;
    EXPECT_EQ(tvSystemMessageForm::GetButtonWidth({Button("Yes", 6), Button("No", 7)}, m), 75);
    EXPECT_EQ(tvSystemMessageForm::GetButtonWidth({Button("Wide", 1), Button("Narrow", 2)}, m), 86);
    EXPECT_EQ(tvSystemMessageForm::GetButtonHeight({Button("Yes", 6)}, m), 25);
    EXPECT_EQ(tvSystemMessageForm::GetButtonHeight({Button("Tall", 6)}, m), 34);

    tvSMButton pictured = Button("Ok", 1);
    pictured.UsePicture = true;
    pictured.Picture.Allocate(70, 20);
    EXPECT_EQ(tvSystemMessageForm::GetButtonWidth({pictured}, m), 12 + 70 + 8 + 6);
    EXPECT_EQ(tvSystemMessageForm::GetButtonHeight({pictured}, m), 32);
}

TEST(tvSystemMessage, LayoutTable)
{
    struct Case {
        const char* name;
        std::vector<QString> captions;
        int32_t checkBoxes;
        QSize icon;
        int32_t workArea;
        int32_t bw, bh, clientWidth, clientHeight;
        std::vector<int32_t> buttonLefts;
        QRect label;
        QRect checkBox;
    };
    const Case cases[] = {
        {"short text: at least 240 x 40, widened to 4 x client height", {"Ok"}, 0, {0, 0}, 1920,
         75, 25, 356, 89, {140}, {16, 8, 332, 48}, {}},
        {"a narrow work area keeps 264", {"Ok"}, 0, {0, 0}, 300, 75, 25, 264, 89, {94}, {16, 8, 240, 48}, {}},
        {"three short buttons centred with gaps of 8", {"Yes", "No", "Cancel"}, 0, {0, 0}, 1920,
         75, 25, 356, 89, {57, 140, 223}, {16, 8, 332, 48}, {}},
        {"a caption 80 wide makes every button 86", {"Wide", "No"}, 0, {0, 0}, 1920,
         86, 25, 356, 89, {88, 182}, {16, 8, 332, 48}, {}},
        {"a tall caption makes buttons 3 x their height wide", {"Tall"}, 0, {0, 0}, 1920,
         102, 34, 392, 98, {145}, {16, 8, 368, 48}, {}},
        {"one check box above the buttons", {"Yes", "No"}, 1, {0, 0}, 1920,
         75, 25, 456, 114, {149, 232}, {16, 8, 432, 55}, {8, 64, 440, 17}},
        {"an icon left of the text", {"Ok"}, 0, {32, 64}, 1920,
         75, 25, 452, 113, {188}, {48, 8, 396, 72}, {}},
        {"many buttons widen the text block", {"1", "2", "3", "4", "5"}, 0, {0, 0}, 1920,
         75, 25, 439, 89, {16, 99, 182, 265, 348}, {16, 8, 415, 48}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedMetrics m;
        m.WorkArea = c.workArea;
        m.Widths[QStringLiteral("Wide")] = 80;
        m.Heights[QStringLiteral("Tall")] = 30;
        std::vector<tvSMButton> buttons;
        for (const QString& caption : c.captions) buttons.push_back(Button(caption, mrOk));
        tvSMParameters p = AutoSized(QStringLiteral("Short text"), buttons);
        for (int i = 0; i < c.checkBoxes; ++i) p.CheckBoxes.push_back({});
        if (!c.icon.isEmpty()) {
            p.UseBitmapIcon = true;
            p.SetIcon(QImage(c.icon, QImage::Format_RGB32));
        }
        const tvSMLayout l = tvSystemMessageForm::ComputeLayout(p, m);
        EXPECT_EQ(l.ButtonWidth, c.bw);
        EXPECT_EQ(l.ButtonHeight, c.bh);
        EXPECT_EQ(l.ClientWidth, c.clientWidth);
        EXPECT_EQ(l.ClientHeight, c.clientHeight);
        ASSERT_EQ(l.Buttons.size(), c.buttonLefts.size());
        for (size_t i = 0; i < l.Buttons.size(); ++i)
            EXPECT_EQ(l.Buttons[i], QRect(c.buttonLefts[i], c.clientHeight - c.bh - 4, c.bw, c.bh)) << i;
        EXPECT_EQ(l.Label, c.label);
        if (c.checkBoxes > 0) {
            EXPECT_EQ(l.CheckBoxes.front(), c.checkBox);
        }

        // The built window carries the same numbers.
        auto form = MakeForm(p, m);
        EXPECT_EQ(form->size(), QSize(c.clientWidth, c.clientHeight));
        for (size_t i = 0; i < l.Buttons.size(); ++i)
            EXPECT_EQ(ButtonNamed(*form, QStringLiteral("B%1").arg(i))->geometry(), l.Buttons[i]);
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("MessageText"))->geometry(), c.label);
        if (c.checkBoxes > 0) {
            EXPECT_EQ(form->findChild<QCheckBox*>(QStringLiteral("C0"))->geometry(), c.checkBox);
        }
    }
}

TEST(tvSystemMessage, LongTextWrapsAtTheLimitAndFixedSizeUsesWidthAndHeight)
{
    FixedMetrics m;
    QString text;
    for (int i = 0; i < 60; ++i) text += QStringLiteral("word ");
    tvSMParameters p = AutoSized(text, {Button("Ok", mrOk)});
    p.Width = 324; // a 300 pixel limit for the text
    tvSMLayout l = tvSystemMessageForm::ComputeLayout(p, m);
    // 10 pieces of 30 fit a line of 300; 60 words take 6 lines of 13.
    EXPECT_EQ(l.ClientWidth, 4 * l.ClientHeight);
    EXPECT_EQ(l.ClientHeight, 25 + 78 + 24);

    p.AutoSize = false;
    p.Width = 300;
    p.Height = 400;
    l = tvSystemMessageForm::ComputeLayout(p, m);
    EXPECT_EQ(l.ClientWidth, 300);
    EXPECT_EQ(l.ClientHeight, 400);
}

TEST(tvSystemMessage, AnIconWiderThanTheLimitStillGivesALayout)
{
    FixedMetrics m;
    m.WorkArea = 300;
    tvSMParameters p = AutoSized(QStringLiteral("several words of text"), {Button("Ok", mrOk)});
    p.Width = 100;
    p.UsePictureIcon = true;
    ASSERT_EQ(p.IconPicture.Allocate(200, 20), 0);
    const tvSMLayout l = tvSystemMessageForm::ComputeLayout(p, m);
    EXPECT_EQ(l.IconWidth, 200);
    EXPECT_EQ(l.ClientWidth, 200 + 240 + 24);
}

TEST(tvSystemMessage, TheLabelIsMeasuredWithTheFontItShows)
{
    TFontData given;
    given.Name = QStringLiteral("DejaVu Serif");
    given.Height = -20;
    given.Style = fsBold;
    const QString text(80, u'W');
    tvSMParameters p = AutoSized(text, {Button("Ok", mrOk)});
    p.Width = 5000;
    tvSystemMessageForm form(nullptr, p, &given, tvColors::clBtnFace);
    const QLabel* label = form.findChild<QLabel*>(QStringLiteral("MessageText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().family(), QStringLiteral("Tahoma"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(form.Layout().ClientWidth, QFontMetrics(label->font()).horizontalAdvance(text) + 24);
}

TEST(tvSystemMessage, CountdownCaptionsThenTheButtonPressesItself)
{
    tvSMButton yes = Button("Yes", mrYes);
    yes.Default = true;
    yes.Counting = true;
    yes.CountingDown = true;
    yes.ClickAtEnd = true;
    yes.CountValue = 3;
    yes.CountEnd = 0;
    auto form = MakeForm(AutoSized(QStringLiteral("Exit?"), {yes, Button("No", mrNo)}));
    QPushButton* control = ButtonNamed(*form, QStringLiteral("B0"));
    EXPECT_EQ(control->text(), QStringLiteral("Yes [3]"));
    EXPECT_EQ(form->CountdownTimer(), nullptr);
    form->show();
    ASSERT_NE(form->CountdownTimer(), nullptr);
    EXPECT_EQ(form->CountdownTimer()->interval(), 1000);
    EXPECT_TRUE(form->CountdownTimer()->isActive());

    for (const char* expected : {"Yes [2]", "Yes [1]", "Yes"}) {
        form->OnCountdownTimer();
        EXPECT_EQ(control->text(), QString::fromLatin1(expected));
        EXPECT_TRUE(form->isVisible());
    }
    form->OnCountdownTimer();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ResultCode(), 4);
    EXPECT_FALSE(form->CountdownTimer()->isActive());
}

TEST(tvSystemMessage, CountersThatNeverReachTheirEndAndTheEnabledToggle)
{
    tvSMButton wrongSide = Button("Ok", mrOk);
    wrongSide.Counting = wrongSide.CountingDown = wrongSide.ClickAtEnd = true;
    wrongSide.CountValue = -2;
    tvSMButton toggling = Button("Go", mrOk);
    toggling.Counting = toggling.EnableToggleAtEnd = true;
    toggling.CountValue = 0;
    toggling.CountEnd = 1;
    auto form = MakeForm(AutoSized(QStringLiteral("x"), {wrongSide, toggling}));
    form->show();
    QPushButton* first = ButtonNamed(*form, QStringLiteral("B0"));
    QPushButton* second = ButtonNamed(*form, QStringLiteral("B1"));
    EXPECT_EQ(second->text(), QStringLiteral("Go [0]"));
    form->OnCountdownTimer();
    EXPECT_EQ(first->text(), QStringLiteral("Ok [-2]"));
    EXPECT_EQ(second->text(), QStringLiteral("Go"));
    EXPECT_FALSE(second->isEnabled());
    form->OnCountdownTimer();
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(form->isVisible());
}

TEST(tvSystemMessage, EveryButtonGivesItsResultCode)
{
    struct Case { int32_t modalResult, expected; };
    const Case cases[] = {{mrOk, 1}, {mrCancel, 2}, {mrAbort, 3}, {mrYes, 4}, {mrNo, 5},
                          {mrYesToAll, 6}, {mrNoToAll, 7}, {mrNone, 2}, {42, 0}};
    std::vector<tvSMButton> buttons;
    for (const Case& c : cases) buttons.push_back(Button(QString::number(c.modalResult), c.modalResult));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].modalResult);
        auto form = MakeForm(AutoSized(QStringLiteral("Pick one"), buttons));
        form->show();
        QTest::mouseClick(ButtonNamed(*form, QStringLiteral("B%1").arg(i)), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->ResultCode(), cases[i].expected);
    }
}

TEST(tvSystemMessage, ExecuteRunsModallyAndHandsTopmostOverAroundIt)
{
    std::vector<std::string> log;
    tvSystemMessageForm* shown = nullptr;
    tvSMApplication application;
    application.NormalizeAllTopMosts = [&] { log.push_back(shown && shown->isVisible() ? "normalize late" : "normalize"); };
    application.RestoreTopMosts = [&] { log.push_back(shown && shown->isVisible() ? "restore early" : "restore"); };
    auto form = MakeForm(AutoSized(QStringLiteral("Save?"), {Button("Yes", mrYes), Button("No", mrNo)}), {}, application);
    shown = form.get();
    ModalGuard guard(*form);
    QTimer::singleShot(0, form.get(), [&] {
        log.push_back("shown");
        QTest::mouseClick(ButtonNamed(*form, QStringLiteral("B1")), Qt::LeftButton);
    });
    EXPECT_EQ(form->Execute(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"normalize", "shown", "restore"}));
}

TEST(tvSystemMessage, WithoutStayOnTopNoHandOverAndNoTopmostFlag)
{
    int calls = 0;
    tvSMApplication application;
    application.NormalizeAllTopMosts = [&] { ++calls; };
    application.RestoreTopMosts = [&] { ++calls; };
    tvSMParameters p = AutoSized(QStringLiteral("x"), {Button("Ok", mrOk)});
    p.StayOnTop = false;
    auto form = MakeForm(p, {}, application);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    ModalGuard guard(*form);
    QTimer::singleShot(0, form.get(), [&] { QTest::mouseClick(ButtonNamed(*form, QStringLiteral("B0")), Qt::LeftButton); });
    EXPECT_EQ(form->Execute(), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(MakeForm(AutoSized(QStringLiteral("x"), {}))->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(tvSystemMessage, ClosingWithoutAButtonGivesCancel)
{
    struct Case { const char* name; Qt::Key key; Qt::KeyboardModifiers modifiers; };
    const Case cases[] = {{"Esc", Qt::Key_Escape, Qt::NoModifier},
                          {"Alt+F4", Qt::Key_F4, Qt::AltModifier},
                          {"close box", Qt::Key_unknown, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = MakeForm(AutoSized(QStringLiteral("x"), {Button("Yes", mrYes), Button("No", mrNo)}));
        EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
        form->show();
        if (c.key != Qt::Key_unknown) QTest::keyClick(ButtonNamed(*form, QStringLiteral("B0")), c.key, c.modifiers);
        else form->close();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->ResultCode(), 2);
    }
    // No buttons at all: closing is the only way out.
    auto empty = MakeForm(AutoSized(QStringLiteral("x"), {}));
    ModalGuard guard(*empty);
    QTimer::singleShot(0, empty.get(), [&] { QTest::keyClick(empty.get(), Qt::Key_Escape); });
    EXPECT_EQ(empty->Execute(), 2);
}

TEST(tvSystemMessage, EscClosesAsCancelAlsoPastACloseButtonMarkedCancel)
{
    tvSMButton close = Button("Close", mrAbort);
    close.Cancel = true;
    auto form = MakeForm(AutoSized(QStringLiteral("x"), {Button("Ok", mrOk), close}));
    form->show();
    QTest::keyClick(ButtonNamed(*form, QStringLiteral("B0")), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ResultCode(), 2);

    // Without the close box Esc does nothing, even with a button marked Cancel.
    tvSMParameters locked = AutoSized(QStringLiteral("x"), {Button("Ok", mrOk), close, Button("Cancel", mrCancel)});
    locked.Buttons[2].Cancel = true;
    locked.AllowClose = false;
    auto lockedForm = MakeForm(locked);
    lockedForm->show();
    QTest::keyClick(ButtonNamed(*lockedForm, QStringLiteral("B0")), Qt::Key_Escape);
    QTest::keyClick(lockedForm.get(), Qt::Key_Escape);
    EXPECT_TRUE(lockedForm->isVisible());
    EXPECT_EQ(lockedForm->ResultCode(), 0);
}

TEST(tvSystemMessage, TheFirstCheckBoxSitsAboveTheButtonsAndFurtherOnesStackUpwards)
{
    FixedMetrics m;
    tvSMParameters p = AutoSized(QStringLiteral("Short text"), {Button("Ok", mrOk)});
    p.CheckBoxes.resize(2);
    const tvSMLayout l = tvSystemMessageForm::ComputeLayout(p, m);
    // Check area 2 x (17 + 8), buttons 25, text block 40, margins 24.
    ASSERT_EQ(l.ClientHeight, 50 + 25 + 40 + 24);
    ASSERT_EQ(l.CheckBoxes.size(), 2u);
    EXPECT_EQ(l.CheckBoxes[0], QRect(8, l.ClientHeight - 8 - 25 - 17, l.ClientWidth - 16, 17));
    EXPECT_EQ(l.CheckBoxes[1], QRect(8, l.CheckBoxes[0].top() - 25, l.ClientWidth - 16, 17));
    EXPECT_EQ(l.Label.height(), l.CheckBoxes[1].top() - (17 - 8));
    EXPECT_GE(l.Label.height(), 40);
}

TEST(tvSystemMessage, EnterPressesTheDefaultButton)
{
    tvSMButton no = Button("No", mrNo);
    no.Default = true;
    auto form = MakeForm(AutoSized(QStringLiteral("x"), {Button("Yes", mrYes), no}));
    form->show();
    EXPECT_TRUE(ButtonNamed(*form, QStringLiteral("B1"))->isDefault());
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(form->ResultCode(), 5);
}

TEST(tvSystemMessage, WithoutAllowCloseEscAltF4AndTheCloseBoxDoNothing)
{
    tvSMParameters p = AutoSized(QStringLiteral("x"), {Button("Ok", mrOk)});
    p.AllowClose = false;
    auto form = MakeForm(p);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    form->show();
    QPushButton* ok = ButtonNamed(*form, QStringLiteral("B0"));
    QTest::keyClick(ok, Qt::Key_Escape);
    QTest::keyClick(ok, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ResultCode(), 0);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(form->ResultCode(), 1);
}

TEST(tvSystemMessage, CheckBoxesKeepTheirStateInTheFormsParameters)
{
    tvSMParameters p = AutoSized(QStringLiteral("x"), {Button("Ok", mrOk)});
    tvSMCheckBox box;
    box.Caption = QStringLiteral("Never Show Again");
    box.Hint = QStringLiteral("hint");
    p.CheckBoxes.push_back(box);
    auto form = MakeForm(p);
    form->show();
    QCheckBox* control = form->findChild<QCheckBox*>(QStringLiteral("C0"));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->text(), box.Caption);
    EXPECT_EQ(control->toolTip(), box.Hint);
    EXPECT_FALSE(control->isChecked());
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2)); // on the box itself
    EXPECT_TRUE(form->Parameters.CheckBoxes[0].Checked);
    QTest::mouseClick(ButtonNamed(*form, QStringLiteral("B0")), Qt::LeftButton);
    EXPECT_EQ(form->ResultCode(), 1);
    EXPECT_TRUE(form->Parameters.CheckBoxes[0].Checked);
}

TEST(tvSystemMessage, PositionModesAndTheFormsDesignedPlace)
{
    tvSMParameters p = AutoSized(QStringLiteral("x"), {Button("Ok", mrOk)});
    p.Position = 7;
    p.Left = 123;
    p.Top = 45;
    EXPECT_EQ(MakeForm(p)->pos(), QPoint(123, 45));

    QWidget main;
    main.setGeometry(1000, 500, 400, 300);
    tvSMApplication application;
    application.MainForm = [&] { return &main; };
    p.Position = 1;
    auto centred = MakeForm(p, {}, application);
    EXPECT_NEAR(centred->geometry().center().x(), main.frameGeometry().center().x(), 1);
    EXPECT_NEAR(centred->geometry().center().y(), main.frameGeometry().center().y(), 1);
}

TEST(tvSystemMessage, PictureAndGlyphButtonsAndThePictureIcon)
{
    tvSMButton pictured = Button("Ok", mrOk);
    pictured.UsePicture = true;
    pictured.Picture.BytesPerPixel = 3;
    ASSERT_EQ(pictured.Picture.Allocate(16, 16), 0);
    std::fill_n(pictured.Picture.Pixels.get(), 16 * 16 * 3, uint8_t(200));
    tvSMButton glyphed = Button("No", mrNo);
    glyphed.UseGlyph = true;
    glyphed.NumGlyphs = 2;
    glyphed.SetGlyph(QImage(32, 16, QImage::Format_RGB32));

    tvSMParameters p = AutoSized(QStringLiteral("x"), {pictured, glyphed});
    p.UsePictureIcon = true;
    p.IconPicture.BytesPerPixel = 1;
    ASSERT_EQ(p.IconPicture.Allocate(2, 1), 0);
    p.IconPicture.Pixels[0] = 0;
    p.IconPicture.Pixels[1] = 90;
    p.IconPicture.UseColorKey = true; // key black: the first pixel shows the form colour
    auto form = std::make_unique<tvSystemMessageForm>(nullptr, p, nullptr, 0x00332211, tvSMApplication{},
                                                      std::make_unique<FixedMetrics>());
    auto* bb0 = form->findChild<tvBitBtn*>(QStringLiteral("BB0"));
    auto* bb1 = form->findChild<tvBitBtn*>(QStringLiteral("BB1"));
    ASSERT_NE(bb0, nullptr);
    ASSERT_NE(bb1, nullptr);
    EXPECT_EQ(bb0->iconSize(), QSize(16, 16));
    EXPECT_EQ(bb1->iconSize(), QSize(16, 16));
    EXPECT_FALSE(bb1->icon().isNull());
    EXPECT_EQ(form->Layout().ButtonHeight, 28);

    auto* icon = form->findChild<tvImageControl*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->geometry(), QRect(8, 8, 2, 1));
    const uint8_t* pixels = icon->Picture.constScanLine(0);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0, 90, 90, 90, 0}));
    form->show();
    QTest::mouseClick(bb1, Qt::LeftButton);
    EXPECT_EQ(form->ResultCode(), 5);
}
