#include "MVARS.h"

#include "Note_List.h"
#include "StandInPanel.h"
#include "SystemFolders.h"
#include "tvMainPanel.h"

#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using Rect = MVARS::NoteRect;

MonitorInfo Monitor(const QRect& bounds, const QRect& workArea)
{
    MonitorInfo m;
    m.Bounds = bounds;
    m.WorkArea = workArea;
    m.Primary = true;
    return m;
}

const MonitorInfo FullHd = Monitor(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
}

TEST(NotePlacement, FreePlaceSearch)
{
    struct Case {
        const char* Name;
        MonitorInfo Screen;
        std::vector<Rect> Notes;
        int32_t Width, Height;
        int32_t Left, Top;
    };
    const Case cases[] = {
        {"empty desktop", FullHd, {}, 300, 200, 5, 5},
        {"note exactly 10 pixels smaller than the work area", FullHd, {}, 1910, 1030, 5, 5},
        {"one note in the top-left corner", FullHd, {{0, 0, 300, 200}}, 300, 200, 306, 5},
        {"note in the way at the top", FullHd, {{100, 0, 400, 300}}, 300, 200, 406, 5},
        {"second note right of the first", FullHd, {{0, 0, 300, 200}, {306, 0, 606, 200}}, 300, 200, 612, 5},
        {"top row full: the first place below", FullHd, {{0, 0, 960, 300}, {961, 0, 1920, 300}}, 300, 200, 5, 306},
        {"overlapping notes, each corner inside the other", FullHd, {{0, 0, 300, 200}, {250, 150, 600, 400}}, 300,
         200, 606, 5},
        {"no room left", FullHd, {{0, 0, 1920, 1040}}, 300, 200, 1920 - 15 - 300, 1080 - 15 - 200},
        {"note wider than the work area", FullHd, {}, 1911, 200, 0, 1080 - 15 - 200},
        {"work area below a top panel", Monitor(QRect(0, 0, 1920, 1080), QRect(0, 40, 1920, 1040)), {}, 300, 200, 5, 45},
        {"work area right of a side dock", Monitor(QRect(0, 0, 1920, 1080), QRect(64, 0, 1856, 1080)),
         {{64, 0, 364, 200}}, 300, 200, 370, 5},
        {"monitor left of the primary origin", Monitor(QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 1024)),
         {}, 300, 200, -1275, 5},
        // Damaged stored geometry: no step of the search may overflow.
        {"obstacle at the far end of the coordinates", FullHd, {{INT32_MAX - 100, 0, INT32_MAX, 100}}, 300, 200, 5, 5},
        {"note of the largest width", FullHd, {}, INT32_MAX, 200, 0, 1080 - 15 - 200},
        {"note of the largest height", FullHd, {}, 300, INT32_MAX, 1920 - 15 - 300, 0},
    };
    for (const Case& c : cases) {
        int32_t top = -1, left = -1;
        MVARS::FindFreePlaceAmong(c.Screen, c.Notes, top, left, c.Width, c.Height);
        EXPECT_EQ(left, c.Left) << c.Name;
        EXPECT_EQ(top, c.Top) << c.Name;
    }
}

TEST(NotePlacement, NearestObstaclesAroundAPoint)
{
    const Rect wa{0, 0, 1000, 800};
    const std::vector<Rect> notes{{100, 100, 200, 200}, {300, 100, 400, 200}, {100, 300, 200, 400}};
    struct Case {
        const char* Name;
        int32_t Corner, Skip, X, Y;
        int32_t Result, V, Lb, Rb;
    };
    const Case cases[] = {
        {"strictly inside", MVARS::CornerTopLeft, -1, 150, 150, 1, 0, 0, 0},
        {"inside the skipped note still counts", MVARS::CornerTopLeft, 0, 150, 150, 1, 0, 0, 0},
        {"on an edge is outside", MVARS::CornerTopRight, -1, 200, 150, 0, 0, 200, 300},
        {"lower edge above", MVARS::CornerTopLeft, -1, 150, 250, 0, 200, 0, 1000},
        {"upper edge below", MVARS::CornerBottomLeft, -1, 150, 250, 0, 300, 0, 1000},
        {"skipped note is no bound", MVARS::CornerBottomRight, 2, 150, 250, 0, 800, 0, 1000},
        {"touching corners bound every way", MVARS::CornerBottomRight, -1, 200, 200, 0, 300, 200, 300},
    };
    for (const Case& c : cases) {
        int32_t v = 0, lb = 0, rb = 0;
        EXPECT_EQ(MVARS::FindNearestObstacles(c.Corner, c.Skip, wa, c.X, c.Y, notes, v, lb, rb), c.Result) << c.Name;
        EXPECT_EQ(std::tie(v, lb, rb), std::tie(c.V, c.Lb, c.Rb)) << c.Name;
    }
}

TEST(NotePlacement, OnlyNotesOnTheDesktopAreObstacles)
{
    TNote notes(nullptr, QString(), QString());
    auto add = [&](int32_t left, bool shown, bool trash, bool edge) {
        auto item = std::make_unique<tvNoteList>();
        item->Note.Left = left;
        item->Note.Top = 10;
        item->Note.Width = 50;
        item->Note.Height = 40;
        item->Shown = shown;
        item->SetInTrash(trash);
        item->Note.HiddenAtEdge = edge;
        notes.Notes.push_back(std::move(item));
    };
    add(0, true, false, false);
    add(100, false, false, false);
    add(200, true, true, false);
    add(300, true, false, true);
    add(400, true, false, false);
    add(INT32_MAX - 10, true, false, false);
    EXPECT_EQ(MVARS::VisibleNoteRects(notes),
              (std::vector<Rect>{{0, 10, 50, 50}, {400, 10, 450, 50}, {INT32_MAX - 10, 10, INT32_MAX, 50}}));
}

namespace {
// The state object reads the program's folders when it is made; they stay in a temporary folder.
class NotePlacementVars : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    RedirectedSystemFolders Folders{Dir.path()};
    ScopedSystemFolders Scope{&Folders};
};
}

TEST_F(NotePlacementVars, DefaultSizeBySizeClass)
{
    FakeScreenList screens = FakeScreenList::SingleMonitor(1920, 1040, 40);
    ScopedScreenList scoped(&screens);
    MVARS vars;
    struct Case { int32_t SizeClass, Width, Height; };
    // A stored height below 3 is taken as the class, so negative ones must land on a class.
    const Case cases[] = {{0, 384, 216}, {1, 480, 270}, {2, 640, 360}, {-7, 384, 216}, {-1, 384, 216}, {3, 640, 360}};
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        vars.GetDefaultNoteSize(c.SizeClass, w, h);
        EXPECT_EQ(std::tie(w, h), std::tie(c.Width, c.Height)) << c.SizeClass;
    }

    vars.NoteSizeDivisors[1] = 0;
    int32_t w = 0, h = 0;
    vars.GetDefaultNoteSize(1, w, h);
    EXPECT_EQ(std::tie(w, h), std::make_tuple(1920, 1080));
    EXPECT_EQ(vars.NoteSizeDivisors[1], 1);

    FakeScreenList small = FakeScreenList::SingleMonitor(640, 480);
    ScopedScreenList scopedSmall(&small);
    vars.GetDefaultNoteSize(0, w, h);
    EXPECT_EQ(std::tie(w, h), std::make_tuple(150, 100));

    FakeScreenList none;
    none.AddMonitor(QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), false);
    ScopedScreenList scopedNone(&none);
    vars.GetDefaultNoteSize(2, w, h);
    EXPECT_EQ(std::tie(w, h), std::make_tuple(150, 100));
}

TEST_F(NotePlacementVars, RandomPositionRange)
{
    FakeScreenList screens = FakeScreenList::SingleMonitor(1920, 1040, 40);
    ScopedScreenList scoped(&screens);
    MVARS vars;
    std::vector<std::pair<int32_t, int32_t>> asked;
    bool high = false;
    vars.PlacementRandom = [&](int32_t low, int32_t highEnd) {
        asked.emplace_back(low, highEnd);
        return high ? highEnd - 1 : low;
    };
    struct Case { int32_t Width, Height; int32_t TopLow, TopHigh, LeftLow, LeftHigh; };
    const Case cases[] = {
        {384, 216, 5, 818, 5, 1530},
        // Larger than the work area: the range is reversed and may go below 0.
        {2000, 1200, -165, 4, -85, 4},
        // A damaged width cannot wrap the range round.
        {INT32_MIN, 216, 5, 818, 5, INT32_MAX - 1},
    };
    for (const Case& c : cases) {
        for (bool h : {false, true}) {
            high = h;
            int32_t top = 0, left = 0;
            vars.GetRandomNotePos(top, left, c.Width, c.Height);
            EXPECT_EQ(top, h ? c.TopHigh : c.TopLow) << c.Width;
            EXPECT_EQ(left, h ? c.LeftHigh : c.LeftLow) << c.Width;
        }
    }
    // A range of one value is not drawn.
    asked.clear();
    int32_t top = 0, left = 0;
    vars.GetRandomNotePos(top, left, 1920 - 10, 1040 - 10);
    EXPECT_EQ(std::tie(top, left), std::make_tuple(5, 5));
    EXPECT_TRUE(asked.empty());
}

TEST_F(NotePlacementVars, FreePlaceWithoutNotesIsTheWorkAreasCorner)
{
    FakeScreenList screens;
    screens.AddMonitor(QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048), true);
    ScopedScreenList scoped(&screens);
    ASSERT_EQ(Form1, nullptr);
    MVARS vars;
    int32_t top = 0, left = 0;
    vars.FindFreeNotePlace(top, left, 384, 216);
    EXPECT_EQ(std::tie(left, top), std::make_tuple(5, 37));

    // A panel that has not made its core yet has no notes either.
    StandInPanel panel;
    top = left = 0;
    vars.FindFreeNotePlace(top, left, 384, 216);
    EXPECT_EQ(std::tie(left, top), std::make_tuple(5, 37));
}
