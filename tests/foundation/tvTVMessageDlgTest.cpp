#include "tvTVMessageDlg.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>


namespace {
constexpr int32_t DialogColour = 0x00C0D0E0;

// A square of one colour with a keyed-out corner pixel, so the dialog colour shows there.
tvTVPicture Square(int32_t size, uint8_t shade)
{
    tvTVPicture p;
    p.BytesPerPixel = 3;
    p.Allocate(size, size);
    std::fill_n(p.Pixels.get(), p.ByteCount(), shade);
    p.Pixels[0] = p.Pixels[1] = p.Pixels[2] = 1;
    p.ColorKey = {1, 1, 1};
    p.UseColorKey = true;
    return p;
}

std::vector<tvTVPicture> Squares(int count, int32_t size)
{
    std::vector<tvTVPicture> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back(Square(size, uint8_t(40 + 20 * i)));
    return pictures;
}

std::unique_ptr<tvTVMessageDlg> MakeService(const std::vector<tvTVPicture>* icons = nullptr,
                                            const std::vector<tvTVPicture>* glyphs = nullptr, int32_t countdown = 0)
{
    auto service = std::make_unique<tvTVMessageDlg>(nullptr, icons, glyphs, nullptr, nullptr, countdown, DialogColour,
                                                    0, 0, TFontData{});
    service->SetPosition(0);
    return service;
}

QStringList Captions(const tvSMParameters& p)
{
    QStringList captions;
    for (const tvSMButton& b : p.Buttons) captions << b.Caption;
    return captions;
}

// Runs `act` on the modal message form once it is up; the guard ends a loop a test left open.
void WhenShown(std::function<void(tvSystemMessageForm&)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        auto* form = qobject_cast<tvSystemMessageForm*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no message form is shown";
            return;
        }
        QTimer::singleShot(10000, form, [form] {
            ADD_FAILURE() << "the message form stayed open";
            form->done(0);
        });
        act(*form);
    });
}

QPushButton* ButtonNamed(tvSystemMessageForm& form, const char* name)
{
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}
}

TEST(tvTVMessageDlg, LimitsFromTheWorkArea)
{
    struct Case { int32_t a, b, work, maxWidth, maxHeight; };
    const Case cases[] = {
        {0, 0, 1920, 960, 640}, {0, 0, 1001, 500, 333}, {600, 0, 1920, 600, 400},
        {600, 300, 1920, 600, 300}, {0, 300, 1920, 450, 300}, {0, 301, 1920, 451, 301},
    };
    for (const Case& c : cases) {
        int32_t w = -1, h = -1;
        tvTVMessageDlg::ComputeLimits(c.a, c.b, c.work, w, h);
        EXPECT_EQ(w, c.maxWidth) << c.a << " " << c.b;
        EXPECT_EQ(h, c.maxHeight) << c.a << " " << c.b;
    }
    const auto service = MakeService();
    const int32_t work = tvScreenWorkAreaWidth();
    EXPECT_EQ(service->MaxWidth, work / 2);
    EXPECT_EQ(service->MaxHeight, work / 2 * 2 / 3);
}

TEST(tvTVMessageDlg, CaptionListsShorterThanNeededGiveTheEnglishDefaults)
{
    const QStringList english{"Ok", "Cancel", "Close", "Yes", "No", "Yes To All", "No To All"};
    const QStringList checks{"Remember this choise", "Never Show Again"};
    const auto plain = MakeService();
    EXPECT_EQ(plain->ButtonCaptions, english);
    EXPECT_EQ(plain->CheckCaptions, checks);

    const QStringList six{"1", "2", "3", "4", "5", "6"};
    const QStringList seven{"1", "2", "3", "4", "5", "6", "7"};
    const QStringList one{"only"};
    const QStringList two{"a", "b"};
    tvTVMessageDlg given(nullptr, nullptr, nullptr, &six, &one, 0, DialogColour, 0, 0, TFontData{});
    EXPECT_EQ(given.ButtonCaptions, english);
    EXPECT_EQ(given.CheckCaptions, checks);
    tvTVMessageDlg taken(nullptr, nullptr, nullptr, &seven, &two, 0, DialogColour, 0, 0, TFontData{});
    EXPECT_EQ(taken.ButtonCaptions, seven);
    EXPECT_EQ(taken.CheckCaptions, two);

    EXPECT_EQ(taken.SetButtonCaptions(six), 0);
    EXPECT_EQ(taken.ButtonCaptions, english);
    EXPECT_EQ(taken.SetButtonCaptions(seven), 0);
    EXPECT_EQ(taken.ButtonCaptions, seven);
}

TEST(tvTVMessageDlg, ButtonSetElementsAddTheirButtonsInTheFixedOrder)
{
    struct Case { std::vector<int> elements; QStringList captions; };
    const Case cases[] = {
        {{8}, {"Yes", "No", "Cancel"}},
        {{6, 1}, {"Ok", "Cancel", "Ok"}},
        {{}, {}},
        {{3, 2}, {"Cancel", "Close"}},
        {{10, 9}, {"Yes To All", "No To All"}},
        {{5, 4, 7}, {"Yes", "No", "Yes", "No"}},
        {{0, 11, 255}, {}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {"Ok", "Cancel", "Yes", "No", "Yes", "No", "Cancel", "Ok", "Yes", "Yes To All", "No", "No To All", "Cancel", "Close"}},
    };
    const auto service = MakeService();
    for (const Case& c : cases) {
        tvSMButtonSet set;
        for (int e : c.elements) set.Include(e);
        tvSMParameters p;
        EXPECT_EQ(service->BuildParameters(1, "Title", "Text", set, tvTVMessageDlg::IdOk, p), 0);
        EXPECT_EQ(Captions(p), c.captions);
    }
    tvSMButtonSet set{9};
    EXPECT_EQ(set.Bytes[1], 0x02);
    EXPECT_TRUE(set.Contains(9));
    EXPECT_FALSE(set.Contains(8));
}

TEST(tvTVMessageDlg, ParametersOfAShow)
{
    const auto service = MakeService();
    service->SetPosition(2);
    tvSMParameters p;
    service->BuildParameters(1, "Title", "Text", tvSMButtonSet{8}, tvTVMessageDlg::IdYes, p);
    EXPECT_TRUE(p.AutoSize);
    EXPECT_EQ(p.Width, service->MaxWidth);
    EXPECT_EQ(p.Height, service->MaxHeight);
    EXPECT_EQ(p.Position, 2);
    EXPECT_EQ(p.Left, 100);
    EXPECT_EQ(p.Top, 100);
    EXPECT_TRUE(p.AllowClose);
    EXPECT_TRUE(p.StayOnTop);
    EXPECT_EQ(p.Caption, "Title");
    EXPECT_EQ(p.Text, "Text");
    EXPECT_FALSE(p.UseBitmapIcon); // no icon list: no icon for any kind
    ASSERT_EQ(p.Buttons.size(), 3u);
    EXPECT_TRUE(p.Buttons[0].Default);
    EXPECT_FALSE(p.Buttons[1].Default);
    EXPECT_FALSE(p.Buttons[2].Default);
}

TEST(tvTVMessageDlg, ButtonMakersTable)
{
    using Maker = int32_t (tvTVMessageDlg::*)(tvSMButton&, int32_t);
    struct Case { Maker make; int32_t id; const char* caption; int32_t modalResult; bool cancel; };
    const Case cases[] = {
        {&tvTVMessageDlg::MakeOkButton, 1, "Ok", 1, false},
        {&tvTVMessageDlg::MakeCancelButton, 2, "Cancel", 2, true},
        {&tvTVMessageDlg::MakeCloseButton, 3, "Close", 3, true},
        {&tvTVMessageDlg::MakeYesButton, 4, "Yes", 6, false},
        {&tvTVMessageDlg::MakeNoButton, 5, "No", 7, false},
        {&tvTVMessageDlg::MakeYesToAllButton, 9, "Yes To All", 14, false},
        {&tvTVMessageDlg::MakeNoToAllButton, 10, "No To All", 13, false},
    };
    const auto counting = MakeService(nullptr, nullptr, 5);
    const auto negative = MakeService(nullptr, nullptr, -3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        tvSMButton b;
        EXPECT_EQ(((*counting).*c.make)(b, c.id), 0);
        EXPECT_EQ(b.Caption, c.caption);
        EXPECT_EQ(b.ModalResult, c.modalResult);
        EXPECT_EQ(b.Cancel, c.cancel);
        EXPECT_TRUE(b.Enabled);
        EXPECT_EQ(b.NumGlyphs, 2);
        EXPECT_FALSE(b.UseGlyph);
        EXPECT_TRUE(b.Default);
        EXPECT_TRUE(b.Counting);
        EXPECT_TRUE(b.CountingDown);
        EXPECT_TRUE(b.ClickAtEnd);
        EXPECT_FALSE(b.EnableToggleAtEnd);
        EXPECT_EQ(b.CountValue, 5);
        EXPECT_EQ(b.CountEnd, 0);
        EXPECT_EQ(tvSystemMessageForm::ResultFromModalResult(b.ModalResult), int32_t(&c - cases) + 1);

        tvSMButton other;
        ((*counting).*c.make)(other, c.id == 1 ? 2 : 1);
        EXPECT_FALSE(other.Default);
        EXPECT_FALSE(other.Counting);
        tvSMButton notCounting;
        ((*negative).*c.make)(notCounting, c.id);
        EXPECT_TRUE(notCounting.Default);
        EXPECT_FALSE(notCounting.Counting);
    }
}

TEST(tvTVMessageDlg, IconsAndGlyphsComeFromPicturesOnTheDialogColour)
{
    const auto icons = Squares(4, 32);
    const auto glyphs = Squares(7, 16);
    const auto service = MakeService(&icons, &glyphs);
    ASSERT_EQ(service->Icons.size(), 4u);
    ASSERT_EQ(service->Glyphs.size(), 7u);
    const QImage& third = service->Icons[2];
    EXPECT_EQ(third.size(), QSize(32, 32));
    const uint8_t* row = third.constScanLine(0);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 8), (std::vector<uint8_t>{0xC0, 0xD0, 0xE0, 0, 80, 80, 80, 0}));

    tvSMParameters p;
    service->BuildParameters(3, "t", "x", tvSMButtonSet{7}, 4, p);
    EXPECT_TRUE(p.UseBitmapIcon);
    EXPECT_EQ(p.IconBitmap, third);
    ASSERT_EQ(p.Buttons.size(), 2u);
    EXPECT_TRUE(p.Buttons[0].UseGlyph);
    EXPECT_EQ(p.Buttons[0].Glyph, service->Glyphs[3]); // Yes
    EXPECT_EQ(p.Buttons[1].Glyph, service->Glyphs[4]); // No
    service->BuildParameters(5, "t", "x", tvSMButtonSet{7}, 4, p);
    EXPECT_TRUE(p.UseBitmapIcon);
    EXPECT_TRUE(p.IconBitmap.isNull());

    const auto fewIcons = Squares(3, 32);
    const auto fewGlyphs = Squares(6, 16);
    const auto none = MakeService(&fewIcons, &fewGlyphs);
    EXPECT_TRUE(none->Icons.empty());
    EXPECT_TRUE(none->Glyphs.empty());
}

TEST(tvTVMessageDlg, QueuedAnswersComeBackWithoutAWindow)
{
    const auto service = MakeService();
    service->QueueNextAnswer(5);
    service->QueueNextAnswer(4, true);
    service->QueueNextAnswer(2);
    EXPECT_EQ(service->Show(nullptr, 1, "t", "Continue?", tvSMButtonSet{8}, 4), 5);
    bool checked = false;
    EXPECT_EQ(service->ShowWithCheck(nullptr, 1, "t", "Exit?", tvSMButtonSet{8}, 4, 255, checked), 4);
    EXPECT_TRUE(checked);
    EXPECT_EQ(service->ShowWithCheck(nullptr, 1, "t", "Exit?", tvSMButtonSet{8}, 4, 255, checked), 2);
    EXPECT_TRUE(checked); // no state queued: the flag stays
    EXPECT_EQ(service->QueuedAnswers(), 0u);
}

TEST(tvTVMessageDlg, TheRealDialogAnswersWithThePressedButton)
{
    const auto service = MakeService();
    std::vector<std::string> log;
    tvSMApplication application;
    application.NormalizeAllTopMosts = [&] { log.push_back("normalize"); };
    application.RestoreTopMosts = [&] { log.push_back("restore"); };
    service->SetApplication(application);
    WhenShown([&](tvSystemMessageForm& form) {
        log.push_back("shown");
        ASSERT_NE(ButtonNamed(form, "B2"), nullptr);
        EXPECT_TRUE(ButtonNamed(form, "B0")->isDefault());
        EXPECT_EQ(ButtonNamed(form, "B0")->text(), "Yes");
        EXPECT_EQ(ButtonNamed(form, "B2")->text(), "Cancel");
        EXPECT_EQ(form.windowTitle(), "Tolvane Notes");
        QTest::mouseClick(ButtonNamed(form, "B1"), Qt::LeftButton);
    });
    EXPECT_EQ(service->Show(nullptr, 1, "Tolvane Notes", "Continue?", tvSMButtonSet{8}, tvTVMessageDlg::IdYes), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"normalize", "shown", "restore"}));
}

TEST(tvTVMessageDlg, ClosedWithoutAButtonGivesTwoAlsoWithoutCancel)
{
    const auto service = MakeService();
    WhenShown([](tvSystemMessageForm& form) { form.close(); });
    EXPECT_EQ(service->Show(nullptr, 1, "t", "Save?", tvSMButtonSet{7}, 4), 2);
    WhenShown([](tvSystemMessageForm& form) {
        EXPECT_TRUE(form.findChildren<QPushButton*>().isEmpty());
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(service->Show(nullptr, 3, "t", "Nothing to press", tvSMButtonSet{}, 1), 2);
}

TEST(tvTVMessageDlg, ShowWithCheckHandsTheBoxStateBack)
{
    const auto service = MakeService();
    struct Case { int32_t kind; QString shownCaption; };
    service->SetCustomCheckText(QString());
    const Case cases[] = {{1, "Remember this choise"}, {2, "Never Show Again"}, {255, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        bool checked = false;
        WhenShown([&](tvSystemMessageForm& form) {
            auto* box = form.findChild<QCheckBox*>(QStringLiteral("C0"));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), c.shownCaption);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            QTest::mouseClick(ButtonNamed(form, "B0"), Qt::LeftButton);
        });
        EXPECT_EQ(service->ShowWithCheck(nullptr, 1, "t", "Exit?", tvSMButtonSet{8}, 4, c.kind, checked), 4);
        EXPECT_TRUE(checked);
    }
    // An unknown kind shows no box and leaves the flag alone.
    bool checked = true;
    WhenShown([](tvSystemMessageForm& form) {
        EXPECT_EQ(form.findChild<QCheckBox*>(), nullptr);
        QTest::mouseClick(ButtonNamed(form, "B2"), Qt::LeftButton);
    });
    EXPECT_EQ(service->ShowWithCheck(nullptr, 1, "t", "Exit?", tvSMButtonSet{8}, 4, 7, checked), 2);
    EXPECT_TRUE(checked);
}

TEST(tvTVMessageDlg, TheCountingDefaultButtonAnswersWhenItRunsOut)
{
    const auto service = MakeService(nullptr, nullptr, 3);
    WhenShown([](tvSystemMessageForm& form) {
        QPushButton* yes = ButtonNamed(form, "B0");
        EXPECT_EQ(yes->text(), "Yes [3]");
        for (int tick = 0; tick < 4; ++tick) form.OnCountdownTimer();
    });
    EXPECT_EQ(service->Show(nullptr, 1, "t", "Exit?", tvSMButtonSet{8}, tvTVMessageDlg::IdYes), 4);
}
