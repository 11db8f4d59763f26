#include "tvNotePlacement.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace tvNotePlacement;

namespace {

MonitorInfo Monitor(int32_t index, QRect bounds, bool primary = false)
{
    MonitorInfo m;
    m.Index = index;
    m.Bounds = bounds;
    m.WorkArea = bounds;
    m.Primary = primary;
    return m;
}

const QRect Main(0, 0, 1920, 1080);
const std::vector<MonitorInfo> Single{Monitor(0, Main, true)};
const std::vector<MonitorInfo> LeftOfMain{Monitor(0, Main, true), Monitor(1, QRect(-1920, 0, 1920, 1080))};
const std::vector<MonitorInfo> AboveMain{Monitor(0, Main, true), Monitor(1, QRect(0, -1080, 1920, 1080))};
const std::vector<MonitorInfo> SideBySide{Monitor(0, Main, true), Monitor(1, QRect(1920, 0, 1920, 1080))};
// A smaller second monitor leaves a corner below it that no screen shows.
const std::vector<MonitorInfo> Uneven{Monitor(0, Main, true), Monitor(1, QRect(1920, 0, 1280, 720))};

struct KeepCase {
    const char* Name;
    std::vector<MonitorInfo> Monitors;
    NoteBox Box;
    MonitorSlot Slot;
    NoteBox Expected;
    int32_t ExpectedNumber;
};

} // namespace

TEST(NotePlacement, KeepOnMonitor)
{
    const KeepCase cases[] = {
        {"inside its monitor", Single, {100, 100, 300, 200}, {}, {100, 100, 300, 200}, 0},
        {"far outside the desktop", Single, {5000, 3000, 200, 100}, {}, {1720, 980, 200, 100}, 0},
        {"across two monitors stays", SideBySide, {1800, 100, 300, 200}, {0, Main}, {1800, 100, 300, 200}, 0},
        {"its monitor moved down", SideBySide, {1900, 100, 300, 200}, {1, QRect(1920, -100, 1920, 1080)},
         {1900, 200, 300, 200}, 1},
        {"its monitor gone", Single, {2000, 50, 300, 200}, {5, QRect(1920, 0, 1920, 1080)}, {80, 50, 300, 200}, 0},
        {"on a monitor left of the origin", LeftOfMain, {-500, 100, 300, 200}, {}, {-500, 100, 300, 200}, 1},
        {"past the right edge, monitor at the left", LeftOfMain, {1800, 100, 300, 200}, {0, Main},
         {1620, 100, 300, 200}, 0},
        {"on a monitor above the origin", AboveMain, {100, -1050, 300, 200}, {}, {100, -1050, 300, 200}, 1},
        {"past the bottom, monitor above", AboveMain, {100, 1000, 300, 200}, {0, Main}, {100, 880, 300, 200}, 0},
        {"in the corner no screen shows", Uneven, {2000, 800, 200, 150}, {1, QRect(1920, 0, 1280, 720)},
         {2000, 570, 200, 150}, 1},
        {"partly on a monitor stays", Uneven, {1800, 600, 300, 200}, {0, Main}, {1800, 600, 300, 200}, 0},
        {"near the int32 limits", Single, {INT32_MAX - 10, INT32_MIN + 5, 200, 100}, {}, {1720, 0, 200, 100}, 0},
        {"no monitor at all", {}, {10, 20, 30, 40}, {}, {10, 20, 30, 40}, -1},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.Name);
        NoteBox box = c.Box;
        MonitorSlot slot = c.Slot;
        KeepOnMonitor(c.Monitors, box, slot);
        EXPECT_EQ(box, c.Expected);
        EXPECT_EQ(slot.Number, c.ExpectedNumber);
        if (c.ExpectedNumber >= 0) {
            EXPECT_EQ(slot.Bounds, c.Monitors[size_t(c.ExpectedNumber)].Bounds);
        }
    }
}

TEST(NotePlacement, SizingClamp)
{
    struct Case {
        const char* Name;
        std::vector<MonitorInfo> Monitors;
        QRect Proposed, Expected;
    } const cases[] = {
        {"below the smallest size", Single, {100, 100, 40, 40}, {100, 100, 60, 60}},
        {"negative left edge moves to 0", Single, {-10, -5, 300, 200}, {0, 0, 290, 195}},
        {"wider than the desktop", Single, {0, 0, 2500, 200}, {0, 0, 1919, 200}},
        {"higher than the desktop", Single, {0, 0, 200, 1500}, {0, 0, 200, 1079}},
        {"on a monitor left of the origin", LeftOfMain, {-500, 100, 300, 200}, {-500, 100, 300, 200}},
        {"wider than a desktop left of 0", LeftOfMain, {-1920, 0, 5000, 200}, {-1920, 0, 3839, 200}},
        {"above the origin", AboveMain, {10, -1080, 300, 200}, {10, -1080, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ClampSizing(c.Monitors, c.Proposed, 60, 60), c.Expected);
    }
}

TEST(NotePlacement, PullInsideDesktop)
{
    struct Case {
        const char* Name;
        std::vector<MonitorInfo> Monitors;
        NoteBox Box;
        bool Horizontal;
        NoteBox Expected;
    } const cases[] = {
        {"inside", Single, {100, 100, 300, 200}, true, {100, 100, 300, 200}},
        {"past the right edge", Single, {1800, 100, 300, 200}, true, {1619, 100, 300, 200}},
        {"right edge of a desktop left of 0", LeftOfMain, {1800, 100, 300, 200}, true, {1619, 100, 300, 200}},
        {"bottom of a desktop above 0", AboveMain, {0, 1000, 300, 200}, true, {0, 879, 300, 200}},
        {"the left edge left alone", Single, {1800, 1000, 300, 200}, false, {1800, 879, 300, 200}},
        {"no monitor", {}, {1800, 1000, 300, 200}, true, {1800, 1000, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NoteBox box = c.Box;
        EXPECT_EQ(PullInsideDesktop(c.Monitors, box, c.Horizontal), !(c.Box == c.Expected));
        EXPECT_EQ(box, c.Expected);
    }
}

TEST(NotePlacement, AnniversaryDays)
{
    const TDateTime leapDay = DateUtils::EncodeDate(2000, 2, 29);
    struct Case {
        const char* Name;
        TDateTime Anniversary, Today;
        int32_t R;
        int64_t Days;
    } const cases[] = {
        {"the day before 28 February", leapDay, DateUtils::EncodeDate(2027, 2, 27) + 0.5, -1, 1},
        {"29 February on 28 February", leapDay, DateUtils::EncodeDate(2027, 2, 28) + 0.75, 0, 0},
        {"passed: next year's date", leapDay, DateUtils::EncodeDate(2027, 3, 1), -1, 365},
        {"leap year has its own day", leapDay, DateUtils::EncodeDate(2028, 2, 28), -1, 1},
        {"not a number", std::nan(""), DateUtils::EncodeDate(2027, 3, 1), 0, 0},
        {"year 30000", 10'000'000.0, DateUtils::EncodeDate(2027, 3, 1), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int32_t r = 7;
        int64_t days = -7;
        AnniversaryDays(c.Anniversary, c.Today, r, days);
        EXPECT_EQ(r, c.R);
        EXPECT_EQ(days, c.Days);
    }
}
