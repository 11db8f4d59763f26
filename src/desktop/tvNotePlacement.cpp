#include "tvNotePlacement.h"

#include "tvScheduleEvaluator.h"

#include <algorithm>

namespace tvNotePlacement {
namespace {

QRect VirtualDesktopOf(const std::vector<MonitorInfo>& monitors)
{
    QRect all;
    for (const MonitorInfo& m : monitors) all = all.united(m.Bounds);
    return all;
}

// The edges of the virtual desktop in 64 bits, so that stored positions near the int32
// limits cannot overflow on the way.
struct Extent {
    int64_t Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom exclusive
};

Extent ExtentOf(const QRect& r)
{
    return {r.x(), r.y(), int64_t(r.x()) + r.width(), int64_t(r.y()) + r.height()};
}

int32_t Narrow(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool Contains(const QRect& bounds, const NoteBox& box)
{
    const Extent b = ExtentOf(bounds);
    return box.Left >= b.Left && box.Top >= b.Top && int64_t(box.Left) + box.Width <= b.Right &&
           int64_t(box.Top) + box.Height <= b.Bottom;
}

bool Overlaps(const QRect& bounds, const NoteBox& box)
{
    const Extent b = ExtentOf(bounds);
    return box.Left < b.Right && int64_t(box.Left) + std::max(box.Width, 1) > b.Left && box.Top < b.Bottom &&
           int64_t(box.Top) + std::max(box.Height, 1) > b.Top;
}

// Moves the box by its distance from the old corner onto the new bounds.
void Carry(NoteBox& box, const MonitorSlot& old, bool keepDistance, const QRect& bounds)
{
    const int64_t dx = keepDistance ? int64_t(box.Left) - old.Bounds.x() : box.Left;
    const int64_t dy = keepDistance ? int64_t(box.Top) - old.Bounds.y() : box.Top;
    box.Left = Narrow(bounds.x() + dx);
    box.Top = Narrow(bounds.y() + dy);
}

} // namespace

QPoint DesktopOrigin(const std::vector<MonitorInfo>& monitors)
{
    QPoint origin(0, 0);
    for (const MonitorInfo& m : monitors) {
        origin.setX(std::min(origin.x(), m.Bounds.x()));
        origin.setY(std::min(origin.y(), m.Bounds.y()));
    }
    return origin;
}

void KeepOnMonitor(const std::vector<MonitorInfo>& monitors, NoteBox& box, MonitorSlot& slot)
{
    if (monitors.empty()) return;
    const int32_t count = int32_t(monitors.size());
    int32_t primary = -1, holder = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (monitors[size_t(i)].Primary && primary < 0) primary = i;
        if (holder < 0 && Contains(monitors[size_t(i)].Bounds, box)) holder = i;
    }
    if (holder >= 0) {
        slot = {holder, monitors[size_t(holder)].Bounds};
    } else if (slot.Number >= 0 && slot.Number < count) {
        const QRect bounds = monitors[size_t(slot.Number)].Bounds;
        Carry(box, slot, true, bounds);
        slot.Bounds = bounds;
    } else {
        if (primary < 0) primary = 0;
        const QRect bounds = monitors[size_t(primary)].Bounds;
        Carry(box, slot, slot.Number >= 0, bounds);
        slot = {primary, bounds};
    }

    const QPoint origin = DesktopOrigin(monitors);
    const Extent desk = ExtentOf(VirtualDesktopOf(monitors));
    int64_t left = std::max<int64_t>(box.Left, origin.x());
    int64_t top = std::max<int64_t>(box.Top, origin.y());
    if (top + box.Height > desk.Bottom) top = desk.Bottom - box.Height;
    if (left + box.Width > desk.Right) left = desk.Right - box.Width;
    box.Left = Narrow(left);
    box.Top = Narrow(top);

    // A corner between monitors of different sizes lies inside the desktop's rectangle
    // but on no screen: the note goes into its own monitor.
    const bool visible = std::any_of(monitors.begin(), monitors.end(),
                                     [&](const MonitorInfo& m) { return Overlaps(m.Bounds, box); });
    if (!visible && slot.Number >= 0) {
        const Extent own = ExtentOf(slot.Bounds);
        box.Left = Narrow(std::max(own.Left, std::min<int64_t>(box.Left, own.Right - box.Width)));
        box.Top = Narrow(std::max(own.Top, std::min<int64_t>(box.Top, own.Bottom - box.Height)));
    }
}

QRect ClampSizing(const std::vector<MonitorInfo>& monitors, const QRect& proposed, int32_t minWidth,
                  int32_t minHeight)
{
    const QRect vd = VirtualDesktopOf(monitors);
    const Extent desk = ExtentOf(vd);
    int64_t left = proposed.x(), top = proposed.y();
    int64_t right = left + proposed.width(), bottom = top + proposed.height();
    if (!vd.isEmpty()) {
        left = std::max(left, desk.Left);
        top = std::max(top, desk.Top);
    }
    if (right - left < minWidth) right = left + minWidth;
    if (bottom - top < minHeight) bottom = top + minHeight;
    if (!vd.isEmpty()) {
        if (right - left > vd.width()) right = desk.Right - 1;
        if (bottom - top > vd.height()) bottom = desk.Bottom - 1;
    }
    return QRect(Narrow(left), Narrow(top), Narrow(right - left), Narrow(bottom - top));
}

bool PullInsideDesktop(const std::vector<MonitorInfo>& monitors, NoteBox& box, bool horizontal)
{
    const QRect vd = VirtualDesktopOf(monitors);
    if (vd.isEmpty()) return false;
    const Extent desk = ExtentOf(vd);
    bool changed = false;
    if (horizontal && desk.Right < int64_t(box.Left) + box.Width) {
        box.Left = Narrow(desk.Right - box.Width - 1);
        changed = true;
    }
    if (desk.Bottom < int64_t(box.Top) + box.Height) {
        box.Top = Narrow(desk.Bottom - box.Height - 1);
        changed = true;
    }
    return changed;
}

void AnniversaryDays(TDateTime anniversary, TDateTime today, int32_t& r, int64_t& days)
{
    r = 0;
    days = 0;
    DateUtils::DateParts a, t;
    if (!DateUtils::TryDecodeDateTime(anniversary, a) || !DateUtils::TryDecodeDateTime(today, t)) return;
    const TDateTime day = DateUtils::DateOf(today);
    // 29 February counts to 28 February in other years.
    auto dateIn = [&](int year) {
        TDateTime d = 0;
        if (!DateUtils::TryEncodeDate(year, a.Month, a.Day, d) &&
            !DateUtils::TryEncodeDate(year, a.Month, a.Day - 1, d))
            return false;
        int64_t seconds = 0;
        r = tvScheduleEvaluator::CompareTimes(day, d, seconds);
        days = seconds / int64_t(DateUtils::SecsPerDay);
        return true;
    };
    if (!dateIn(t.Year)) return;
    if (r > 0 && !dateIn(t.Year + 1)) {
        r = 0;
        days = 0;
    }
}

} // namespace tvNotePlacement
