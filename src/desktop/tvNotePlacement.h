#pragma once
// Where a note window may stand: on which monitor, inside the virtual desktop, and how far a
// user resize may go. Pure geometry over a monitor list, so that every rule can be checked
// against made-up screen layouts.
#include "ScreenList.h"
#include "TDateTime.h"

#include <QRect>
#include <cstdint>
#include <vector>

namespace tvNotePlacement {

// A note rectangle as the record keeps it.
struct NoteBox {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const NoteBox&) const = default;
};

// The monitor a note belongs to: its number (-1 none) and bounds as left, top, right, bottom.
struct MonitorSlot {
    int32_t Number = -1;
    QRect Bounds; // empty while Number is -1
};

// The smallest left and top over every monitor, never above 0.
QPoint DesktopOrigin(const std::vector<MonitorInfo>& monitors);

// Keeps the box on a monitor and inside the virtual desktop; updates the slot.
void KeepOnMonitor(const std::vector<MonitorInfo>& monitors, NoteBox& box, MonitorSlot& slot);

// A rectangle proposed by a border drag (edges right and bottom exclusive), clamped to the
// smallest size and to the virtual desktop.
QRect ClampSizing(const std::vector<MonitorInfo>& monitors, const QRect& proposed, int32_t minWidth,
                  int32_t minHeight);

// A note past the desktop's right or bottom edge moves back one pixel inside it. Returns
// whether the box changed; `horizontal` off leaves the left edge alone.
bool PullInsideDesktop(const std::vector<MonitorInfo>& monitors, NoteBox& box, bool horizontal);

// Days until the next anniversary of `anniversary` as seen on `today`: r is -1 before it,
// 0 on the day; days the whole days between.
void AnniversaryDays(TDateTime anniversary, TDateTime today, int32_t& r, int64_t& days);

} // namespace tvNotePlacement
