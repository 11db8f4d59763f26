#pragma once
// The alarm of a note: the quick alarm's date-time, the three bits of the quick-alarm code
// and the 512-byte schedule block.
#include "tvScheduleBlock.h"
#include "tvStructs.h"

#include <cstdint>

class OldTimeBlock;
class TStream;

class tvNoteTime {
public:
    tvNoteTime();
    tvNoteTime(const tvNoteTime& other) : tvNoteTime() { Assign(&other); }
    tvNoteTime& operator=(const tvNoteTime& other) { Assign(&other); return *this; }

    tvNoteTime* Assign(const tvNoteTime* other);
    bool IsDifferent(const tvNoteTime* other) const;
    // The alarm part of the note stream: packed date-time, three bytes, schedule blob
    // record. The byte count (527 for a 512-byte block), -2 on a short transfer or a failed
    // part, -1 on a raised error. A schedule read shorter than 512 bytes is zero-padded.
    int64_t WriteToStream(TStream& stream) const;
    int64_t ReadFromStream(TStream& stream);

    // QuickBit0 + 2 QuickBit1 + 4 QuickBit2, any non-zero byte counting as 1.
    // The alarm of an older notes file (in tvOldNoteList.cpp).
    void ImportOld(const OldTimeBlock& block);

    uint8_t QuickCode() const;
    void SetQuickCode(uint8_t code);
    // The fast-alarm list of the note dialog: sets the code and byte 371 for an item;
    // false (nothing changed) for an item outside 0..8.
    bool SetQuickAlarmItem(int item);
    // The item the dialog shows; the wizard is not a list item (see IsWizardOn).
    int QuickAlarmItem() const;
    // Byte 0 is 1, byte 14 is 13, the code is 7 and byte 371 is 0.
    bool IsWizardOn() const;

    tvScheduleBlock Block() { return tvScheduleBlock(Schedule); }
    tvScheduleBlockView Block() const { return tvScheduleBlockView(Schedule); }

    tvTVDateTime AlarmTime;
    uint8_t QuickBit0 = 0;
    uint8_t QuickBit1 = 0;
    uint8_t QuickBit2 = 0;
    tvScheduleBytes Schedule;
};
