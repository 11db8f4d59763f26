#include "ScreenList.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(ScreenListTest, QtScreensInTheirOrderWithThePrimaryMarked)
{
    QtScreenList screens;
    const std::vector<MonitorInfo> list = screens.Monitors();
    const QList<QScreen*> qtScreens = QGuiApplication::screens();
    ASSERT_EQ(list.size(), size_t(qtScreens.size()));
    ASSERT_FALSE(list.empty());
    int primaries = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].Index, int32_t(i));
        EXPECT_EQ(list[i].Bounds, qtScreens[int(i)]->geometry());
        EXPECT_EQ(list[i].WorkArea, qtScreens[int(i)]->availableGeometry());
        primaries += list[i].Primary ? 1 : 0;
    }
    EXPECT_EQ(primaries, 1);
    EXPECT_EQ(screens.PrimaryWorkArea(), QGuiApplication::primaryScreen()->availableGeometry());
}

TEST(ScreenListTest, DesktopAndPrimaryWorkArea)
{
    FakeScreenList screens;
    EXPECT_TRUE(screens.PrimaryWorkArea().isEmpty());
    EXPECT_TRUE(screens.VirtualDesktop().isEmpty());
    screens.AddMonitor(QRect(-1280, 100, 1280, 1024), QRect(-1280, 100, 1280, 1000), false);
    // Without a primary monitor the first one stands in.
    EXPECT_EQ(screens.PrimaryWorkArea(), QRect(-1280, 100, 1280, 1000));
    screens.AddMonitor(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true);
    EXPECT_EQ(screens.PrimaryWorkArea(), QRect(0, 0, 1920, 1040));
    EXPECT_EQ(screens.VirtualDesktop(), QRect(-1280, 0, 3200, 1124));
    EXPECT_EQ(screens.Monitors()[1].Right(), 1920);
    EXPECT_EQ(screens.Monitors()[1].Bottom(), 1080);
}

TEST(ScreenListTest, ChangesAreNotified)
{
    FakeScreenList screens;
    int first = 0, second = 0;
    const int32_t a = screens.AddChangeHandler([&] { ++first; });
    int32_t b = 0;
    b = screens.AddChangeHandler([&] {
        ++second;
        // A handler may take itself off while it runs.
        screens.RemoveChangeHandler(b);
    });
    screens.AddMonitor(QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), true);
    screens.SetMonitors({});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    screens.RemoveChangeHandler(a);
    screens.SetMonitors({});
    EXPECT_EQ(first, 2);
}

TEST(ScreenListTest, RedirectionIsScoped)
{
    FakeScreenList fake = FakeScreenList::SingleMonitor(1024, 740, 28);
    {
        ScopedScreenList scope(&fake);
        EXPECT_EQ(&ScreenList::Current(), &fake);
        EXPECT_EQ(ScreenList::Current().PrimaryWorkArea(), QRect(0, 0, 1024, 740));
        EXPECT_EQ(ScreenList::Current().Monitors()[0].Bounds, QRect(0, 0, 1024, 768));
    }
    EXPECT_NE(&ScreenList::Current(), &fake);
}

} // namespace
