#include "tvScheduleBlock.h"

#include "LittleEndian.h"
#include "TStream.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <new>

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

// ---------------------------------------------------------------- tvScheduleBytes

int32_t tvScheduleBytes::ReadFromStream(TStream& stream)
{
    try {
        int32_t n = 0;
        if (!stream.ReadInt32(n) || !tvStructs::LengthInRange(n)) return -1;
        if (n <= InlineSize) {
            uint8_t bytes[InlineSize];
            if (n > 0 && !stream.ReadExact(bytes, n)) return -1;
            Data.Heap.reset();
            std::memcpy(Data.Inline, bytes, size_t(n));
            std::memset(Data.Inline + n, 0, size_t(InlineSize - n));
            Size = n;
            return n + 4;
        }
        std::unique_ptr<uint8_t[]> fresh = tvStructs::ReadBlockInSteps(stream, n);
        if (!fresh) return -1;
        Data.Heap = std::move(fresh);
        Size = n;
        return n + 4;
    } catch (...) {
        return -1;
    }
}

int32_t tvScheduleBytes::WriteToStream(TStream& stream) const
{
    return tvStructs::WriteBlobRecord(stream, Data.get(), Size);
}

int32_t tvScheduleBytes::SetSize(int32_t n)
{
    if (!tvStructs::LengthInRange(n)) return -1;
    if (n > InlineSize) {
        std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[size_t(n)]());
        if (!fresh) return -1;
        Data.Heap = std::move(fresh);
    } else {
        Data.Heap.reset();
        std::memset(Data.Inline, 0, sizeof Data.Inline);
    }
    Size = n;
    return 0;
}

void tvScheduleBytes::Clear() { SetSize(0); }

bool tvScheduleBytes::IsDifferent(const tvScheduleBytes* other) const
{
    if (other == this) return false;
    if (!other || other->Size != Size) return true;
    return Size > 0 && std::memcmp(Data.get(), other->Data.get(), size_t(Size)) != 0;
}

tvScheduleBytes* tvScheduleBytes::Assign(const tvScheduleBytes* other)
{
    if (!other || other == this) return this;
    if (other->Size <= InlineSize) {
        Data.Heap.reset();
        std::memcpy(Data.Inline, other->Data.Inline, sizeof Data.Inline);
        Size = other->Size;
    } else if (SetSize(other->Size) == 0) {
        std::memcpy(Data.Heap.get(), other->Data.Heap.get(), size_t(Size));
    }
    return this;
}

// ---------------------------------------------------------------- views

void tvScheduleBlockView::CopyOut(int32_t offset, int32_t width, uint8_t* out) const
{
    std::memset(out, 0, size_t(width));
    if (offset < 0) return;
    const uint8_t* data = nullptr;
    int32_t size = 0;
    if (Held) {
        data = Held->Data.get();
        size = Held->Size;
    } else if (Source && Source->Data) {
        data = Source->Data.get();
        size = Source->Size;
    }
    const int32_t available = std::min(width, size - offset);
    if (available > 0) std::memcpy(out, data + offset, size_t(available));
}

uint8_t tvScheduleBlockView::ByteAt(int32_t offset) const
{
    // The reminder checks read single bytes of every note on every tick.
    if (Held) return offset >= 0 && offset < Held->Size ? Held->Data[size_t(offset)] : 0;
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

bool tvScheduleBlock::Normalize(tvScheduleBytes& block)
{
    // Bytes past Size are already zero.
    if (block.Size < BlockSize) block.Size = BlockSize;
    return true;
}

bool tvScheduleBlock::ClearBlock(tvScheduleBytes& block) { return block.SetSize(BlockSize) == 0; }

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
    if (HeldTarget) return Normalize(*HeldTarget) ? HeldTarget->ByteAt(offset) : nullptr;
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
