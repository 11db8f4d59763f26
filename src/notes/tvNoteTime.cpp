#include "tvNoteTime.h"

#include "TStream.h"

#include <cstring>

tvNoteTime::tvNoteTime()
{
    // A new block is all zero already; this only gives it its 512 bytes.
    tvScheduleBlock::Normalize(Schedule);
}

tvNoteTime* tvNoteTime::Assign(const tvNoteTime* other)
{
    if (other == this || !other) return this;
    AlarmTime.Assign(&other->AlarmTime);
    QuickBit0 = other->QuickBit0;
    QuickBit1 = other->QuickBit1;
    QuickBit2 = other->QuickBit2;
    Schedule.Assign(&other->Schedule);
    return this;
}

bool tvNoteTime::IsDifferent(const tvNoteTime* other) const
{
    if (other == this) return false;
    if (!other) return true;
    return QuickBit0 != other->QuickBit0 || QuickBit1 != other->QuickBit1 || QuickBit2 != other->QuickBit2
        || AlarmTime.IsDifferent(&other->AlarmTime) || Schedule.IsDifferent(&other->Schedule);
}

int64_t tvNoteTime::WriteToStream(TStream& stream) const
{
    try {
        if (AlarmTime.WriteToStream(stream) != 8) return -2;
        if (!stream.WriteUInt8(QuickBit0) || !stream.WriteUInt8(QuickBit1) || !stream.WriteUInt8(QuickBit2))
            return -2;
        int32_t block;
        if (Schedule.Size >= tvScheduleBlock::BlockSize) {
            block = Schedule.WriteToStream(stream);
        } else {
            // Every reader counts on 512 bytes; a shorter block goes out zero-padded.
            tvScheduleBytes padded(Schedule);
            if (!tvScheduleBlock::Normalize(padded)) return -1;
            block = padded.WriteToStream(stream);
        }
        if (block <= 0) return -2;
        return 8 + 3 + int64_t(block);
    } catch (...) {
        return -1;
    }
}

int64_t tvNoteTime::ReadFromStream(TStream& stream)
{
    try {
        if (AlarmTime.ReadFromStream(stream) != 8) return -2;
        if (!stream.ReadUInt8(QuickBit0) || !stream.ReadUInt8(QuickBit1) || !stream.ReadUInt8(QuickBit2))
            return -2;
        const int32_t block = Schedule.ReadFromStream(stream);
        if (block <= 0) return -2;
        if (!tvScheduleBlock::Normalize(Schedule)) return -1;
        return 8 + 3 + int64_t(block);
    } catch (...) {
        return -1;
    }
}

uint8_t tvNoteTime::QuickCode() const
{
    return uint8_t((QuickBit0 ? 1 : 0) | (QuickBit1 ? 2 : 0) | (QuickBit2 ? 4 : 0));
}

void tvNoteTime::SetQuickCode(uint8_t code)
{
    QuickBit0 = (code & 1) ? 1 : 0;
    QuickBit1 = (code & 2) ? 1 : 0;
    QuickBit2 = (code & 4) ? 1 : 0;
}

bool tvNoteTime::SetQuickAlarmItem(int item)
{
    uint8_t code = 0, subMode = 0;
    if (!tvQuickAlarm::FromListItem(item, code, subMode)) return false;
    SetQuickCode(code);
    Block().SetQuickSubMode(subMode);
    return true;
}

int tvNoteTime::QuickAlarmItem() const
{
    return tvQuickAlarm::ListItemFor(QuickCode(), Block().QuickSubMode());
}

bool tvNoteTime::IsWizardOn() const
{
    const tvScheduleBlockView block = Block();
    return block.Valid() == 1 && block.WizardMarker() == tvScheduleBlockView::WizardInUse
        && QuickCode() == tvQuickAlarm::CodeExtended && block.QuickSubMode() == tvQuickAlarm::SubModeNone;
}
