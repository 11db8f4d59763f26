#include "tvScheduleBlock.h"

#include "LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {
using O = tvScheduleBlockView::Offset;
// The layout has no gaps: each field ends where the next begins.
static_assert(O::Months + tvScheduleBlockView::MonthCount - 1 == O::WeekDays);
static_assert(O::StartDate + 8 == O::StartTime && O::StartTime + 8 == O::RepeatBits);
static_assert(O::RepeatBits + 1 == O::EndDate && O::EndTime + 8 == O::EveryXWeeks);
static_assert(O::EveryXWeeks + 4 == O::WeeklyDays && O::MonthDays + 4 == O::MonthWeekDays);
static_assert(O::EveryXValues + 4 * tvScheduleBlockView::EveryXValueCount == O::SelectedDateCount);
static_assert(O::SelectedDates + 8 * tvScheduleBlockView::SelectedDateSlots == O::AddModificationDate);
static_assert(O::ModificationTime + 8 == O::UseSkin && O::SkinIndex + 4 == O::ReminderOn);
static_assert(O::ReminderTime + 8 == O::AlignmentValid && O::AnniversaryDate + 8 == O::RemindBeforeDays);
static_assert(O::LastAppearDate + 8 == O::Flags && O::Reserved + 121 == tvScheduleBlockView::BlockSize);

struct QuickAlarmEntry {
    uint8_t Code;
    uint8_t SubMode;
};
// Indexed by the fast-alarm list item.
constexpr QuickAlarmEntry QuickAlarmTable[tvQuickAlarm::ItemCount] = {
    {tvQuickAlarm::CodeExtended, tvQuickAlarm::SubModeDontShow},
    {tvQuickAlarm::CodeNow, tvQuickAlarm::SubModeNone},
    {tvQuickAlarm::CodeDateAndTime, tvQuickAlarm::SubModeNone},
    {tvQuickAlarm::CodeTime, tvQuickAlarm::SubModeNone},
    {tvQuickAlarm::CodeDate, tvQuickAlarm::SubModeNone},
    {tvQuickAlarm::CodeEveryStartup, tvQuickAlarm::SubModeNone},
    {tvQuickAlarm::CodeWeeklySetTime, tvQuickAlarm::SubModeNone},
    {tvQuickAlarm::CodeWeeklyNoSetTime, tvQuickAlarm::SubModeNone},
    {tvQuickAlarm::CodeExtended, tvQuickAlarm::SubModeAnniversary},
};
}

namespace tvQuickAlarm {
bool FromListItem(int item, uint8_t& code, uint8_t& subMode)
{
    if (item < 0 || item >= ItemCount) return false;
    code = QuickAlarmTable[item].Code;
    subMode = QuickAlarmTable[item].SubMode;
    return true;
}

int ListItemFor(uint8_t code, uint8_t subMode)
{
    // Codes 0..6 are items 1..7; code 7 alone leaves "Now!" selected. Byte 371 then wins.
    int item = code < CodeExtended ? code + 1 : ItemNow;
    if (subMode == SubModeDontShow) item = ItemDontShow;
    else if (subMode == SubModeAnniversary) item = ItemAnniversary;
    return item;
}
}

void tvScheduleBlockView::CopyOut(int32_t offset, int32_t width, uint8_t* out) const
{
    std::memset(out, 0, size_t(width));
    if (offset < 0 || !Source->Data) return;
    const int32_t available = std::min(width, Source->Size - offset);
    if (available > 0) std::memcpy(out, Source->Data.get() + offset, size_t(available));
}

uint8_t tvScheduleBlockView::ByteAt(int32_t offset) const
{
    uint8_t b = 0;
    CopyOut(offset, 1, &b);
    return b;
}

int32_t tvScheduleBlockView::Int32At(int32_t offset) const
{
    uint8_t b[4];
    CopyOut(offset, 4, b);
    return LittleEndian::GetInt32(b);
}

uint32_t tvScheduleBlockView::UInt32At(int32_t offset) const
{
    uint8_t b[4];
    CopyOut(offset, 4, b);
    return LittleEndian::GetUInt32(b);
}

double tvScheduleBlockView::DoubleAt(int32_t offset) const
{
    uint8_t b[8];
    CopyOut(offset, 8, b);
    return LittleEndian::GetDouble(b);
}

uint8_t tvScheduleBlockView::Months(int month) const
{
    if (month < 1 || month > MonthCount) return 0;
    return ByteAt(Offset::Months + month - 1);
}

int32_t tvScheduleBlockView::EveryXValues(int unit) const
{
    if (unit < 0 || unit >= EveryXValueCount) return 0;
    return Int32At(Offset::EveryXValues + 4 * unit);
}

double tvScheduleBlockView::SelectedDates(int index) const
{
    if (index < 0 || index >= SelectedDateSlots) return 0.0;
    return DoubleAt(Offset::SelectedDates + 8 * index);
}

bool tvScheduleBlock::Normalize(tvExtInfo& block)
{
    if (block.Size >= BlockSize && block.Data) return true;
    tvExtInfo padded;
    if (padded.SetSize(BlockSize) != 0 || !padded.Data) return false;
    std::memset(padded.Data.get(), 0, BlockSize);
    if (block.Data && block.Size > 0) std::memcpy(padded.Data.get(), block.Data.get(), size_t(block.Size));
    block.Size = padded.Size;
    block.Data = std::move(padded.Data);
    return true;
}

bool tvScheduleBlock::ClearBlock(tvExtInfo& block)
{
    if (block.Size != BlockSize || !block.Data) {
        if (block.SetSize(BlockSize) != 0 || !block.Data) return false;
    }
    std::memset(block.Data.get(), 0, BlockSize);
    return true;
}

uint8_t* tvScheduleBlock::Writable(int32_t offset, int32_t width)
{
    if (offset < 0 || offset + width > BlockSize) return nullptr;
    if (!Normalize(*Target)) return nullptr;
    return Target->Data.get() + offset;
}

void tvScheduleBlock::SetByteAt(int32_t offset, uint8_t value)
{
    if (uint8_t* p = Writable(offset, 1)) *p = value;
}

void tvScheduleBlock::SetInt32At(int32_t offset, int32_t value)
{
    if (uint8_t* p = Writable(offset, 4)) LittleEndian::PutInt32(p, value);
}

void tvScheduleBlock::SetUInt32At(int32_t offset, uint32_t value)
{
    if (uint8_t* p = Writable(offset, 4)) LittleEndian::PutUInt32(p, value);
}

void tvScheduleBlock::SetDoubleAt(int32_t offset, double value)
{
    if (uint8_t* p = Writable(offset, 8)) LittleEndian::PutDouble(p, value);
}

void tvScheduleBlock::SetMonths(int month, uint8_t v)
{
    if (month >= 1 && month <= MonthCount) SetByteAt(Offset::Months + month - 1, v);
}

void tvScheduleBlock::SetEveryXValues(int unit, int32_t v)
{
    if (unit >= 0 && unit < EveryXValueCount) SetInt32At(Offset::EveryXValues + 4 * unit, v);
}

void tvScheduleBlock::SetSelectedDates(int index, double v)
{
    if (index >= 0 && index < SelectedDateSlots) SetDoubleAt(Offset::SelectedDates + 8 * index, v);
}

void tvScheduleBlock::SetFlag(uint8_t bits, bool on)
{
    const uint8_t flags = Flags();
    SetFlags(on ? uint8_t(flags | bits) : uint8_t(flags & ~bits));
}

void tvScheduleBlock::SetRepeatField(int shift, uint8_t value)
{
    const uint8_t mask = uint8_t(0x03 << shift);
    SetRepeatBits(uint8_t((RepeatBits() & ~mask) | ((value << shift) & mask)));
}
