#include "tvEdgeSteps.h"

#include <gtest/gtest.h>

namespace {

const QRect Monitor(0, 0, 1920, 1080);

tvHidedParams BoxFor(const QRect& note, std::optional<QRect> monitor = Monitor, int32_t frame = 8)
{
    tvHidedParams p;
    tvEdgeSteps::ComputeBox(p, note, monitor, QRect(0, 0, 1920, 1040), frame);
    return p;
}

} // namespace

TEST(EdgeStepsTest, SideComesFromTheTruncatedHalvesWithTheRightEdgeExclusive)
{
    struct Case {
        QRect Note;
        QRect Monitor;
        int32_t EdgeLeft;
    };
    const Case cases[] = {
        {QRect(860, 300, 200, 150), Monitor, 1920 - 18}, // centre 960 is not left of 960
        {QRect(859, 300, 200, 150), Monitor, 0},
        {QRect(860, 300, 201, 150), Monitor, 1920 - 18}, // 201 / 2 = 100
        {QRect(2779, 10, 200, 150), QRect(1920, 0, 1920, 1080), 1920},
        {QRect(2780, 10, 200, 150), QRect(1920, 0, 1920, 1080), 3840 - 18},
        {QRect(0, 0, 10, 10), QRect(0, 0, 40, 40), 0}, // narrower than 64 pixels
        {QRect(15, 0, 10, 10), QRect(0, 0, 40, 40), 40 - 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Note.x());
        const tvHidedParams p = BoxFor(c.Note, c.Monitor);
        EXPECT_EQ(p.EdgeLeft, c.EdgeLeft);
        EXPECT_EQ(p.EdgeTop, c.Note.y());
        EXPECT_EQ(p.EdgeWidth, 18);
        EXPECT_EQ(p.EdgeHeight, 23);
        EXPECT_EQ(tvEdgeSteps::Saved(p), c.Note);
        EXPECT_EQ(p.MonitorRect[2], c.Monitor.x() + c.Monitor.width());
    }
}

TEST(EdgeStepsTest, WithoutAMonitorThePrimaryWorkAreaStandsIn)
{
    const tvHidedParams p = BoxFor(QRect(1500, 200, 200, 100), std::nullopt);
    EXPECT_EQ(p.MonitorRect, (std::array<int32_t, 4>{0, 0, 1920, 1040}));
    EXPECT_EQ(p.EdgeLeft, 1920 - 18);
    // No window: the frame counts 0.
    tvHidedParams q;
    tvEdgeSteps::ComputeBox(q, QRect(0, 0, 100, 100), std::nullopt, QRect(), 0);
    EXPECT_EQ(q.EdgeWidth, 10);
    EXPECT_EQ(q.EdgeHeight, 15);
    EXPECT_EQ(tvEdgeSteps::MonitorWidth(q), 0);
}

TEST(EdgeStepsTest, DefaultSpeedGivesTheTableOfStepsAndWaits)
{
    // Speed 50: AnimationTime 460, 20 steps.
    EXPECT_EQ(tvEdgeSteps::Wait(460, tvEdgeSteps::SlideTimeFactor, 20), 13);
    EXPECT_EQ(tvEdgeSteps::Wait(460, tvEdgeSteps::EdgeShrinkTimeFactor, 20), 46);
    EXPECT_EQ(tvEdgeSteps::Wait(460, tvEdgeSteps::GrowTimeFactor, 20), 11);
    EXPECT_EQ(tvEdgeSteps::Wait(460, tvEdgeSteps::AwayTimeFactor, 20), 23);
    // Waits of 0 or below are raised to 1; 0 steps count as 10.
    EXPECT_EQ(tvEdgeSteps::Wait(0, tvEdgeSteps::SlideTimeFactor, 20), 1);
    EXPECT_EQ(tvEdgeSteps::Wait(-500, tvEdgeSteps::AwayTimeFactor, 20), 1);
    EXPECT_EQ(tvEdgeSteps::Wait(460, tvEdgeSteps::AwayTimeFactor, 0), 46);

    const tvHidedParams p = BoxFor(QRect(860, 300, 200, 150));
    const auto slide = tvEdgeSteps::SlideToEdgeSlide(p, 460, 20);
    ASSERT_FALSE(slide.empty());
    EXPECT_EQ(slide.front().Box, QRect(890, 300, 200, 150)) << "30 pixels a step";
    EXPECT_EQ(slide.front().Wait, 13);
    EXPECT_EQ(slide.back().Box, QRect(1720, 300, 200, 150)) << "the full width touches the right border";
    EXPECT_EQ(slide.size(), 29u);

    const auto shrink = tvEdgeSteps::SlideToEdgeShrink(p, 1720, 460, 20);
    ASSERT_FALSE(shrink.empty());
    EXPECT_EQ(shrink.front().Box, QRect(1725, 300, 195, 145)) << "5 pixels a step, the right side at the border";
    EXPECT_EQ(shrink.front().Wait, 46);
    EXPECT_EQ(shrink.back().Box.size(), QSize(18, 23));
    for (const auto& s : shrink) EXPECT_LE(s.Box.x() + s.Box.width(), 1920);

    const auto left = tvEdgeSteps::SlideToEdgeSlide(BoxFor(QRect(100, 300, 200, 150)), 460, 20);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.back().Box.x(), 0);
    EXPECT_TRUE(tvEdgeSteps::SlideToEdgeSlide(BoxFor(QRect(0, 300, 200, 150)), 460, 20).empty());
}

TEST(EdgeStepsTest, SlideBackReachesTheSavedRectangle)
{
    tvHidedParams p = BoxFor(QRect(860, 300, 200, 150));
    const auto slide = tvEdgeSteps::SlideBackSlide(p, 460, 20);
    ASSERT_FALSE(slide.empty());
    EXPECT_EQ(slide.front().Box, QRect(1872, 300, 18, 23));
    EXPECT_EQ(slide.back().Box, QRect(860, 300, 18, 23));
    EXPECT_EQ(slide.front().Wait, 13);
    const auto grow = tvEdgeSteps::SlideBackGrow(p, 460, 20);
    ASSERT_FALSE(grow.empty());
    EXPECT_EQ(grow.front().Box, QRect(860, 300, 29, 34)) << "(200 - 18) / 16 = 11 pixels a step";
    EXPECT_EQ(grow.back().Box, QRect(860, 300, 200, 150));
    EXPECT_EQ(grow.front().Wait, 11);
}

TEST(EdgeStepsTest, ShrinkAwayGoesTowardTheCentreAndEndsBelowZero)
{
    const auto steps = tvEdgeSteps::ShrinkAway(QRect(100, 100, 200, 150), 460, 20);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().Box, QRect(103, 102, 194, 146));
    EXPECT_EQ(steps.front().Wait, 23);
    EXPECT_EQ(steps.back().Box.width() * steps.back().Box.height(), 0);
    EXPECT_LE(steps.size(), 40u);
}

TEST(EdgeStepsTest, OddSizesStayBounded)
{
    // Narrower and lower than the box: the box is reached by growing.
    tvHidedParams small = BoxFor(QRect(1900, 500, 10, 12));
    const auto shrink = tvEdgeSteps::SlideToEdgeShrink(small, 1900, 460, 20);
    ASSERT_EQ(shrink.size(), 1u);
    EXPECT_EQ(shrink.back().Box.size(), QSize(18, 23));
    EXPECT_FALSE(tvEdgeSteps::SlideBackGrow(small, 460, 20).empty());

    // 60 wide and 1000 high: 1-pixel steps, 977 of them.
    tvHidedParams tall = BoxFor(QRect(100, 0, 60, 1000));
    const auto tallShrink = tvEdgeSteps::SlideToEdgeShrink(tall, 0, 460, 20);
    EXPECT_EQ(tallShrink.size(), 977u);
    EXPECT_EQ(tallShrink.back().Box.size(), QSize(18, 23));
    EXPECT_EQ(tvEdgeSteps::ShrinkAway(QRect(0, 0, 60, 1000), 460, 20).size(), 31u);

    // A monitor narrower than 64 pixels slides a pixel at a time.
    tvHidedParams narrow = BoxFor(QRect(0, 0, 20, 30), QRect(0, 0, 40, 400));
    const auto slide = tvEdgeSteps::SlideToEdgeSlide(narrow, 460, 20);
    EXPECT_TRUE(slide.empty());
    narrow = BoxFor(QRect(16, 0, 20, 30), QRect(0, 0, 40, 400));
    EXPECT_EQ(tvEdgeSteps::SlideToEdgeSlide(narrow, 460, 20).size(), 4u);
}
