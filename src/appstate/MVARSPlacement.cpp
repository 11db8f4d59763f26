// Where new notes appear: default sizes, a random position, and the search for a free place
// beside the notes already on the desktop.
#include "MVARS.h"

#include "Note_List.h"
#include "tvMainPanel.h"
#include "tvNotesMainClasses.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {
using NoteRect = MVARS::NoteRect;

// Space kept around a placed note and between a clamped note and the monitor's edges.
constexpr int32_t PlacementMargin = 5;
constexpr int32_t CandidateSlack = 10;
constexpr int32_t ClampInset = 15;
// Edges of damaged notes are kept within this distance of the origin, far beyond any desktop,
// so that the search's steps of a pixel or a note size cannot overflow.
constexpr int32_t EdgeLimit = 1 << 29;

int32_t ToInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

NoteRect Bounded(const NoteRect& r)
{
    auto b = [](int32_t v) { return std::clamp(v, -EdgeLimit, EdgeLimit); };
    return {b(r.Left), b(r.Top), b(r.Right), b(r.Bottom)};
}

// The primary monitor, else the last of the list; none without monitors.
const MonitorInfo* PlacementMonitor(const std::vector<MonitorInfo>& monitors)
{
    for (const MonitorInfo& m : monitors)
        if (m.Primary) return &m;
    return monitors.empty() ? nullptr : &monitors.back();
}

NoteRect EdgesOf(const QRect& r)
{
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

bool StrictlyInside(const NoteRect& r, int32_t x, int32_t y)
{
    return r.Left < x && x < r.Right && r.Top < y && y < r.Bottom;
}

bool Contains(const NoteRect& c, int32_t x, int32_t y)
{
    return c.Left <= x && x < c.Right && c.Top <= y && y < c.Bottom;
}

bool ContainsACorner(const NoteRect& c, const NoteRect& r)
{
    return Contains(c, r.Left, r.Top) || Contains(c, r.Right, r.Bottom) || Contains(c, r.Left, r.Bottom)
           || Contains(c, r.Right, r.Top);
}

struct Probe {
    int32_t V = 0, Lb = 0, Rb = 0;
};

bool ProbeCorner(int32_t corner, int32_t skip, const NoteRect& wa, int32_t x, int32_t y,
                 const std::vector<NoteRect>& obstacles, Probe& p)
{
    return MVARS::FindNearestObstacles(corner, skip, wa, x, y, obstacles, p.V, p.Lb, p.Rb) == 0;
}

// The four candidates each free side of obstacle k adds, in the order the search prefers.
void AddSideCandidates(int32_t k, const NoteRect& wa, const std::vector<NoteRect>& obstacles,
                       std::vector<NoteRect>& out)
{
    const NoteRect& o = obstacles[size_t(k)];
    const int32_t L = o.Left, T = o.Top, R = o.Right, B = o.Bottom;
    Probe p1, p2;
    // Above.
    if (ProbeCorner(MVARS::CornerTopLeft, k, wa, L, T, obstacles, p1)
        && ProbeCorner(MVARS::CornerTopRight, k, wa, R, T, obstacles, p2)) {
        const int32_t top = std::max(p1.V, p2.V);
        out.insert(out.end(), {{L, top, R, T - 1}, {p1.Lb, top, R, T - 1}, {L, top, p2.Rb, T - 1},
                               {p1.Lb, top, p2.Rb, T - 1}});
    }
    // Left.
    if (ProbeCorner(MVARS::CornerTopLeft, k, wa, L, T, obstacles, p1)
        && ProbeCorner(MVARS::CornerBottomLeft, k, wa, L, B, obstacles, p2)) {
        const int32_t left = std::max(p1.Lb, p2.Lb);
        out.insert(out.end(), {{left, T, L - 1, B}, {left, p1.V, L - 1, B}, {left, T, L - 1, p2.V},
                               {left, p1.V, L - 1, p2.V}});
    }
    // Below.
    if (ProbeCorner(MVARS::CornerBottomLeft, k, wa, L, B, obstacles, p1)
        && ProbeCorner(MVARS::CornerBottomRight, k, wa, R, B, obstacles, p2)) {
        const int32_t bottom = std::min(p1.V, p2.V);
        out.insert(out.end(), {{L, B + 1, R, bottom}, {p1.Lb, B + 1, R, bottom}, {L, B + 1, p2.Rb, bottom},
                               {p1.Lb, B + 1, p2.Rb, bottom}});
    }
    // Right.
    if (ProbeCorner(MVARS::CornerTopRight, k, wa, R, T, obstacles, p1)
        && ProbeCorner(MVARS::CornerBottomRight, k, wa, R, B, obstacles, p2)) {
        const int32_t right = std::min(p1.Rb, p2.Rb);
        out.insert(out.end(), {{R + 1, T, right, B}, {R + 1, p1.V, right, B}, {R + 1, T, right, p2.V},
                               {R + 1, p1.V, right, p2.V}});
    }
}

// The note collection of the main panel; none while there is no panel or core.
const TNote* PanelNotes()
{
    if (!Form1) return nullptr;
    const tvNotesMainClasses* core = Form1->MainClasses();
    return core ? core->Notes.get() : nullptr;
}

// A uniform integer between a and b as the placement draws it: a when they are equal.
int32_t Draw(const std::function<int32_t(int32_t, int32_t)>& random, int32_t a, int32_t b)
{
    if (a == b) return a;
    const int32_t low = std::min(a, b), high = std::max(a, b);
    if (random) return random(low, high);
    return QRandomGenerator::global()->bounded(low, high);
}
}

void MVARS::GetDefaultNoteSize(int32_t sizeClass, int32_t& width, int32_t& height)
{
    const std::vector<MonitorInfo> monitors = ScreenList::Current().Monitors();
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.Primary; });
    if (primary == monitors.end()) {
        width = MinNoteWidth;
        height = MinNoteHeight;
        return;
    }
    // A stored height below 3 is taken as the class: anything below 0 is class 0.
    const size_t index = size_t(std::clamp(sizeClass, 0, SizeClassCount - 1));
    if (NoteSizeDivisors[index] == 0) NoteSizeDivisors[index] = 1;
    const int32_t divisor = NoteSizeDivisors[index];
    width = std::max(primary->Bounds.width() / divisor, MinNoteWidth);
    height = std::max(primary->Bounds.height() / divisor, MinNoteHeight);
}

void MVARS::GetRandomNotePos(int32_t& top, int32_t& left, int32_t width, int32_t height)
{
    const std::vector<MonitorInfo> monitors = ScreenList::Current().Monitors();
    const MonitorInfo* monitor = PlacementMonitor(monitors);
    const NoteRect wa = monitor ? EdgesOf(monitor->WorkArea) : NoteRect{};
    // The far ends use the work area's height and width, not its bottom and right edges.
    top = Draw(PlacementRandom, wa.Top + PlacementMargin,
               ToInt32(int64_t(wa.Bottom) - wa.Top - height - PlacementMargin));
    left = Draw(PlacementRandom, wa.Left + PlacementMargin,
                ToInt32(int64_t(wa.Right) - wa.Left - width - PlacementMargin));
}

int32_t MVARS::FindNearestObstacles(int32_t corner, int32_t skipIndex, const NoteRect& workArea, int32_t x,
                                    int32_t y, const std::vector<NoteRect>& obstacles, int32_t& vertical,
                                    int32_t& leftBound, int32_t& rightBound)
{
    for (const NoteRect& r : obstacles)
        if (StrictlyInside(r, x, y)) return 1;
    const bool topCorner = corner == CornerTopLeft || corner == CornerTopRight;
    int32_t v = topCorner ? workArea.Top : workArea.Bottom;
    int32_t lb = workArea.Left;
    int32_t rb = workArea.Right;
    for (size_t i = 0; i < obstacles.size(); ++i) {
        if (int32_t(i) == skipIndex) continue;
        const NoteRect& r = obstacles[i];
        const bool spansX = r.Left <= x && x <= r.Right;
        const bool spansY = r.Top <= y && y <= r.Bottom;
        if (topCorner) {
            if (r.Bottom <= y && spansX && r.Bottom > v) v = r.Bottom;
        } else {
            if (r.Top >= y && spansX && r.Top < v) v = r.Top;
        }
        if (r.Right <= x && spansY && r.Right > lb) lb = r.Right;
        if (r.Left >= x && spansY && r.Left < rb) rb = r.Left;
    }
    vertical = v;
    leftBound = lb;
    rightBound = rb;
    return 0;
}

void MVARS::FindFreePlaceAmong(const MonitorInfo& monitor, const std::vector<NoteRect>& notes, int32_t& top,
                               int32_t& left, int32_t width, int32_t height)
{
    const NoteRect wa = EdgesOf(monitor.WorkArea);
    std::vector<NoteRect> obstacles;
    obstacles.reserve(notes.size());
    for (const NoteRect& r : notes) obstacles.push_back(Bounded(r));
    std::vector<NoteRect> candidates{wa};
    for (int32_t k = 0; k < int32_t(obstacles.size()); ++k) AddSideCandidates(k, wa, obstacles, candidates);

    const int64_t needW = int64_t(width) + CandidateSlack, needH = int64_t(height) + CandidateSlack;
    std::erase_if(candidates, [&](const NoteRect& c) {
        if (int64_t(c.Right) - c.Left < needW || int64_t(c.Bottom) - c.Top < needH) return true;
        return std::any_of(obstacles.begin(), obstacles.end(), [&](const NoteRect& r) { return ContainsACorner(c, r); });
    });

    const int32_t monitorBottom = monitor.Bottom();
    const int32_t monitorRight = monitor.Right();
    const NoteRect* best = nullptr;
    for (const NoteRect& c : candidates)
        if (c.Top < monitorBottom && (!best || c.Top < best->Top)) best = &c;
    if (!best)
        for (const NoteRect& c : candidates)
            if (c.Left < monitorRight && (!best || c.Left < best->Left)) best = &c;
    int32_t x = best ? best->Left : monitorRight;
    int32_t y = best ? best->Top : monitorBottom;
    x += PlacementMargin;
    y += PlacementMargin;

    // Clamped with the monitor's size, as if it started at 0: a note that does not fit lands
    // in the primary monitor's bottom-right corner.
    const int32_t monitorWidth = monitor.Bounds.width(), monitorHeight = monitor.Bounds.height();
    if (monitorWidth < int64_t(x) + width) x = ToInt32(std::max<int64_t>(int64_t(monitorWidth) - ClampInset - width, 0));
    if (monitorHeight < int64_t(y) + height)
        y = ToInt32(std::max<int64_t>(int64_t(monitorHeight) - ClampInset - height, 0));
    top = y;
    left = x;
}

std::vector<MVARS::NoteRect> MVARS::VisibleNoteRects(const TNote& notes)
{
    std::vector<NoteRect> rects;
    rects.reserve(notes.Notes.size());
    for (const auto& item : notes.Notes) {
        if (!item || item->IsInTrash() || !item->Shown || item->Note.HiddenAtEdge) continue;
        const tvOneNote& n = item->Note;
        rects.push_back({n.Left, n.Top, ToInt32(int64_t(n.Left) + n.Width), ToInt32(int64_t(n.Top) + n.Height)});
    }
    return rects;
}

void MVARS::FindFreeNotePlace(int32_t& top, int32_t& left, int32_t width, int32_t height)
{
    const std::vector<MonitorInfo> monitors = ScreenList::Current().Monitors();
    const MonitorInfo* monitor = PlacementMonitor(monitors);
    if (!monitor) {
        top = PlacementMargin;
        left = PlacementMargin;
        return;
    }
    std::vector<NoteRect> obstacles;
    if (const TNote* notes = PanelNotes()) obstacles = VisibleNoteRects(*notes);
    FindFreePlaceAmong(*monitor, obstacles, top, left, width, height);
}
