#include "tvEdgeSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvEdgeSteps {

void ComputeBox(tvHidedParams& p, const QRect& note, const std::optional<QRect>& monitor, const QRect& primaryWorkArea,
                int32_t frame)
{
    p.SavedLeft = note.x();
    p.SavedTop = note.y();
    p.SavedWidth = note.width();
    p.SavedHeight = note.height();
    const QRect m = monitor ? *monitor : primaryWorkArea;
    // Right and bottom as the original platform counts them: left + width.
    const int64_t right = int64_t(m.x()) + m.width(), bottom = int64_t(m.y()) + m.height();
    p.MonitorRect = {m.x(), m.y(), int32_t(right), int32_t(bottom)};
    p.EdgeWidth = frame + BoxClientWidth;
    p.EdgeHeight = frame + BoxClientHeight;
    const int64_t centre = (int64_t(note.x()) - m.x()) + note.width() / 2;
    const int64_t half = (right - m.x()) / 2;
    p.EdgeLeft = centre < half ? m.x() : int32_t(right - p.EdgeWidth);
    p.EdgeTop = note.y();
}

int64_t Wait(int32_t animationTime, double factor, int32_t steps)
{
    if (steps == 0) steps = StepsWhenZero;
    const double units = std::trunc(double(animationTime) * factor / double(steps));
    if (!(units >= 1)) return 1;
    if (units > double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int64_t(units);
}

int32_t Pixels(int64_t length, int32_t divisor)
{
    const int64_t d = length / divisor;
    return d < 1 ? 1 : int32_t(std::min<int64_t>(d, std::numeric_limits<int32_t>::max()));
}

std::vector<Step> SlideToEdgeSlide(const tvHidedParams& p, int32_t animationTime, int32_t steps)
{
    std::vector<Step> out;
    const int64_t wait = Wait(animationTime, SlideTimeFactor, steps);
    const int64_t step = Pixels(MonitorWidth(p), SlideDivisor);
    const int64_t width = p.SavedWidth, right = p.MonitorRect[2];
    int64_t x = p.SavedLeft;
    auto add = [&] { out.push_back({QRect(int32_t(x), p.SavedTop, p.SavedWidth, p.SavedHeight), wait}); };
    if (p.SavedLeft == p.EdgeLeft) return out;
    if (p.EdgeLeft < p.SavedLeft) {
        while (x > p.EdgeLeft) {
            x = std::max<int64_t>(x - step, p.EdgeLeft);
            add();
        }
    } else {
        // The note stops with its full width touching the right border.
        while (x + width < right) {
            x = std::min<int64_t>(x + step, right - width);
            add();
        }
    }
    return out;
}

std::vector<Step> SlideToEdgeShrink(const tvHidedParams& p, int32_t startLeft, int32_t animationTime, int32_t steps)
{
    std::vector<Step> out;
    const int64_t wait = Wait(animationTime, EdgeShrinkTimeFactor, steps);
    const int64_t d = Pixels(int64_t(p.SavedWidth) - p.EdgeWidth, EdgeShrinkDivisor);
    const bool rightEdge = p.EdgeLeft > p.MonitorRect[0];
    int64_t x = startLeft, w = p.SavedWidth, h = p.SavedHeight;
    while (w != p.EdgeWidth || h != p.EdgeHeight) {
        if (w != p.EdgeWidth) w = w - d < p.EdgeWidth ? p.EdgeWidth : w - d;
        if (h != p.EdgeHeight) h = h - d < p.EdgeHeight ? p.EdgeHeight : h - d;
        // The right side stays at the border.
        if (rightEdge) x = std::min<int64_t>(x + d, p.EdgeLeft);
        out.push_back({QRect(int32_t(x), p.SavedTop, int32_t(w), int32_t(h)), wait});
    }
    return out;
}

std::vector<Step> SlideBackSlide(const tvHidedParams& p, int32_t animationTime, int32_t steps)
{
    std::vector<Step> out;
    const int64_t wait = Wait(animationTime, SlideTimeFactor, steps);
    const int64_t step = Pixels(MonitorWidth(p), SlideDivisor);
    int64_t x = p.EdgeLeft, y = p.EdgeTop;
    auto towards = [step](int64_t at, int64_t target) {
        if (at < target) return std::min(at + step, target);
        return std::max(at - step, target);
    };
    while (x != p.SavedLeft || y != p.SavedTop) {
        x = towards(x, p.SavedLeft);
        y = towards(y, p.SavedTop);
        out.push_back({QRect(int32_t(x), int32_t(y), p.EdgeWidth, p.EdgeHeight), wait});
    }
    return out;
}

std::vector<Step> SlideBackGrow(const tvHidedParams& p, int32_t animationTime, int32_t steps)
{
    std::vector<Step> out;
    const int64_t wait = Wait(animationTime, GrowTimeFactor, steps);
    const int64_t d = Pixels(int64_t(p.SavedWidth) - p.EdgeWidth, GrowDivisor);
    int64_t w = p.EdgeWidth, h = p.EdgeHeight;
    while (w != p.SavedWidth || h != p.SavedHeight) {
        w = w + d > p.SavedWidth ? p.SavedWidth : w + d;
        h = h + d > p.SavedHeight ? p.SavedHeight : h + d;
        out.push_back({QRect(p.SavedLeft, p.SavedTop, int32_t(w), int32_t(h)), wait});
    }
    return out;
}

std::vector<Step> ShrinkAway(const QRect& start, int32_t animationTime, int32_t steps)
{
    std::vector<Step> out;
    const int64_t wait = Wait(animationTime, AwayTimeFactor, steps);
    int64_t x = start.x(), y = start.y(), w = std::max(start.width(), 0), h = std::max(start.height(), 0);
    const int64_t dx = Pixels(w, AwayDivisor), dy = Pixels(h, AwayDivisor);
    for (;;) {
        w -= 2 * dx;
        h -= 2 * dy;
        x += dx;
        y += dy;
        bool last = false;
        if (w < 0) w = 0, last = true;
        if (h < 0) h = 0, last = true;
        out.push_back({QRect(int32_t(x), int32_t(y), int32_t(w), int32_t(h)), wait});
        if (last) break;
    }
    return out;
}

} // namespace tvEdgeSteps
