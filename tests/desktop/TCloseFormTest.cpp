#include "TCloseForm.h"

#include "MLanguage.h"
#include "MVARS.h"
#include "PowerService.h"
#include "ScreenList.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

class CloseFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Language.LoadBuiltIn();
        Vars.SetPowerService(&Power);
        Vars.TurnOffSeconds = 30;
    }

    std::unique_ptr<TCloseForm> Shown(bool force)
    {
        auto form = std::make_unique<TCloseForm>(nullptr, &Language, &Vars);
        form->Force = force;
        form->show();
        return form;
    }

    static void Ticks(TCloseForm& form, int n)
    {
        for (int i = 0; i < n; ++i) form.Timer1Timer();
    }

    FakeScreenList Screens = FakeScreenList::SingleMonitor(1920, 1040, 40);
    ScopedScreenList RedirectScreens{&Screens};
    MLanguage Language;
    MVARS Vars;
    FakePowerService Power;
};

TEST_F(CloseFormTest, TextsPlaceAndCount)
{
    auto form = Shown(true);
    EXPECT_EQ(form->windowTitle(), "Turn the computer off");
    EXPECT_EQ(form->Button1->text(), "Stop");
    EXPECT_EQ(form->Button2->text(), "Continue [30]");
    EXPECT_EQ(form->TntLabel1->text(), "The computer will be turned off. Click \"Stop\" to cancel this operation or "
                                       "\"Continue\" to turn it off immediately.");
    EXPECT_EQ(form->TntLabel1->textFormat(), Qt::PlainText);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_TRUE(form->Button1->isDefault());
    EXPECT_FALSE(form->Button2->isDefault());
    EXPECT_EQ(form->focusWidget(), form->Button1);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    // Centred on the whole primary screen, not its work area.
    const QPoint off = form->frameGeometry().center() - QRect(0, 0, 1920, 1080).center();
    EXPECT_LE(off.manhattanLength(), 1) << off.x() << ", " << off.y();
    EXPECT_EQ(Vars.OpenDialogCount, 1);
    form->Button1->click();
    EXPECT_EQ(Vars.OpenDialogCount, 0);
    form.reset();
    EXPECT_EQ(Vars.OpenDialogCount, 0);
}

struct CountCase {
    const char* What;
    int32_t Seconds;
    bool Force;
    int Ticks;
    std::vector<uint32_t> Requests;
    bool Closed;
    QString Continue;
};

TEST_F(CloseFormTest, CountdownTable)
{
    const CountCase cases[] = {
        {"30, force, 1 tick", 30, true, 1, {}, false, "Continue [29]"},
        {"30, force, 29 ticks", 30, true, 29, {}, false, "Continue [1]"},
        {"30, force, 30 ticks", 30, true, 30, {5}, true, "Continue [0]"},
        {"30, normal, 30 ticks", 30, false, 30, {1}, true, "Continue [0]"},
        {"0, 1 tick", 0, false, 1, {1}, true, "Continue [0]"},
        {"-1 of an older file counts as 0", -1, false, 1, {1}, true, "Continue [0]"},
        {"30, 40 ticks: once", 30, true, 40, {5}, true, "Continue [0]"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.What);
        Power.Requests.clear();
        Vars.TurnOffSeconds = c.Seconds;
        auto form = Shown(c.Force);
        Ticks(*form, c.Ticks);
        EXPECT_EQ(Power.Requests, c.Requests);
        EXPECT_EQ(!form->isVisible(), c.Closed);
        EXPECT_EQ(form->Timer1->isActive(), !c.Closed);
        EXPECT_EQ(form->Button2->text(), c.Continue);
        EXPECT_EQ(Vars.OpenDialogCount, c.Closed ? 0 : 1);
        form.reset();
        EXPECT_EQ(Vars.OpenDialogCount, 0);
    }
}

TEST_F(CloseFormTest, LargestCountShows)
{
    Vars.TurnOffSeconds = std::numeric_limits<int32_t>::max();
    auto form = Shown(true);
    EXPECT_EQ(form->Button2->text(), "Continue [2147483647]");
    form->Timer1Timer();
    EXPECT_EQ(form->Button2->text(), "Continue [2147483646]");
    EXPECT_TRUE(Power.Requests.empty());
}

TEST_F(CloseFormTest, EveryStopTurnsNothingOff)
{
    const std::pair<const char*, std::function<void(TCloseForm&)>> ends[] = {
        {"Stop after 29 ticks",
         [](TCloseForm& f) {
             Ticks(f, 29);
             f.Button1->click();
         }},
        {"Esc", [](TCloseForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"Return", [](TCloseForm& f) { QTest::keyClick(&f, Qt::Key_Return); }},
        {"close box", [](TCloseForm& f) { f.close(); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        Power.Requests.clear();
        auto form = Shown(true);
        end(*form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_EQ(form->result(), TCloseForm::ResultStop);
        EXPECT_EQ(Vars.OpenDialogCount, 0);
        // A tick already on its way, and the buttons of a closed dialog, change nothing.
        Ticks(*form, 40);
        form->Button2Click();
        EXPECT_TRUE(Power.Requests.empty());
        EXPECT_EQ(Vars.OpenDialogCount, 0);
    }
}

TEST_F(CloseFormTest, ContinueOnceAndRefusal)
{
    auto form = Shown(true);
    form->Button2->click();
    EXPECT_EQ(Power.Requests, std::vector<uint32_t>{5});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), TCloseForm::ResultContinue);
    Ticks(*form, 40);
    EXPECT_EQ(Power.Requests.size(), 1u);
    EXPECT_EQ(Vars.OpenDialogCount, 0);

    // The service refuses: the dialog closes all the same and asks no second time.
    Power.Requests.clear();
    Power.Answer = false;
    form = Shown(false);
    Ticks(*form, 30);
    EXPECT_EQ(Power.Requests, std::vector<uint32_t>{1});
    EXPECT_FALSE(form->isVisible());
    Ticks(*form, 30);
    EXPECT_EQ(Power.Requests.size(), 1u);
}

TEST_F(CloseFormTest, ModalRunWithItsOwnTimer)
{
    Vars.TurnOffSeconds = 3;
    TCloseForm form(nullptr, &Language, &Vars);
    form.Timer1->setInterval(5);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &form, [&form] { form.reject(); });
    guard.start(5000);
    EXPECT_EQ(form.exec(), TCloseForm::ResultContinue);
    EXPECT_EQ(Power.Requests, std::vector<uint32_t>{1});
    EXPECT_EQ(Vars.OpenDialogCount, 0);
}

TEST_F(CloseFormTest, NoScreensNoCrash)
{
    FakeScreenList none;
    ScopedScreenList redirect(&none);
    auto form = Shown(true);
    EXPECT_TRUE(form->isVisible());
    form->Button1->click();
    EXPECT_TRUE(Power.Requests.empty());
}

} // namespace
