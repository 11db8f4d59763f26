#pragma once
// A note collapsed into a small box at the left or right border of its monitor: where the
// box lies, and the steps and waits of the three edge animations (slide to the edge, slide
// back, shrink away). Pure arithmetic, so that every table can be checked without a window.
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The edge-hide geometry of one note window.
struct tvHidedParams {
    static constexpr int32_t KindNone = 0, KindSlideToEdge = 1, KindSlideBack = 2, KindShrink = 3;
    std::array<int32_t, 4> MonitorRect{}; // left, top, right, bottom
    int32_t SavedLeft = 0, SavedTop = 0, SavedWidth = 0, SavedHeight = 0;
    int32_t EdgeLeft = 0, EdgeTop = 0, EdgeWidth = 0, EdgeHeight = 0;
    int32_t PendingKind = KindNone;
    int32_t LastKind = KindNone;
};

namespace tvEdgeSteps {

// The box is the window's frame plus this much of its client.
constexpr int32_t BoxClientWidth = 10, BoxClientHeight = 15;
constexpr int32_t SlideDivisor = 64, EdgeShrinkDivisor = 32, GrowDivisor = 16, AwayDivisor = 64;
constexpr double SlideTimeFactor = 0.6, EdgeShrinkTimeFactor = 2.0, GrowTimeFactor = 0.5, AwayTimeFactor = 1.0;
// An AnimationSteps of 0 is stored as this before any animation uses it.
constexpr int32_t StepsWhenZero = 10;

struct Step {
    QRect Box;
    int64_t Wait = 0; // tenths of a millisecond after the move
};

// Saved rectangle, monitor rectangle and box for a note at `note` whose window's frame is
// `frame` pixels wider than its client. `monitor` is the bounds of the monitor at the note's
// top-left corner; without one the primary work area stands in.
void ComputeBox(tvHidedParams& p, const QRect& note, const std::optional<QRect>& monitor, const QRect& primaryWorkArea,
                int32_t frame);
// The box was computed (a hide ran since the window was made).
inline bool HasBox(const tvHidedParams& p) { return p.EdgeWidth > 0 && p.EdgeHeight > 0; }
inline QRect Box(const tvHidedParams& p) { return QRect(p.EdgeLeft, p.EdgeTop, p.EdgeWidth, p.EdgeHeight); }
inline QRect Saved(const tvHidedParams& p) { return QRect(p.SavedLeft, p.SavedTop, p.SavedWidth, p.SavedHeight); }
inline int32_t MonitorWidth(const tvHidedParams& p) { return p.MonitorRect[2] - p.MonitorRect[0]; }

// A wait of AnimationTime x factor / steps, truncated, at least 1.
int64_t Wait(int32_t animationTime, double factor, int32_t steps);
// A step of `length` / divisor pixels, truncated, at least 1.
int32_t Pixels(int64_t length, int32_t divisor);

// The slide to the edge: its slide phase, then its shrink phase (which starts where the
// slide ended). The final move to the box comes after both.
std::vector<Step> SlideToEdgeSlide(const tvHidedParams& p, int32_t animationTime, int32_t steps);
std::vector<Step> SlideToEdgeShrink(const tvHidedParams& p, int32_t startLeft, int32_t animationTime, int32_t steps);
// The slide back: the box moves to the saved corner, then grows to the saved size.
std::vector<Step> SlideBackSlide(const tvHidedParams& p, int32_t animationTime, int32_t steps);
std::vector<Step> SlideBackGrow(const tvHidedParams& p, int32_t animationTime, int32_t steps);
// The shrink toward the centre of `start`.
std::vector<Step> ShrinkAway(const QRect& start, int32_t animationTime, int32_t steps);

} // namespace tvEdgeSteps
