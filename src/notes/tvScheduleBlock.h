#pragma once
// The 512-byte schedule block of a note's alarm, reached by fixed offsets. Its layout is a
// stored format (note streams and the older notes file carry it unchanged), so every
// offset and width here is fixed. All values are little-endian and read without pointer
// casts. A block shorter than 512 bytes reads as if padded with zero bytes; writing to
// one first brings it to 512 bytes.
#include "tvStructs.h"

#include <cstdint>
#include <memory>

class TStream;

// Quick-alarm codes (QuickBit0 + 2 QuickBit1 + 4 QuickBit2) and the items of the note
// dialog's fast-alarm list.
namespace tvQuickAlarm {
enum Code : uint8_t {
    CodeNow = 0,
    CodeDateAndTime = 1,
    CodeTime = 2,
    CodeDate = 3,
    CodeEveryStartup = 4,
    CodeWeeklySetTime = 5,
    CodeWeeklyNoSetTime = 6,
    CodeExtended = 7 // "Don't Show", "Anniversary" or the Alarm Wizard, told by byte 371
};
enum SubMode : uint8_t { SubModeNone = 0, SubModeDontShow = 1, SubModeAnniversary = 2 };
enum ListItem : int {
    ItemDontShow = 0,
    ItemNow = 1,
    ItemDateAndTime = 2,
    ItemTime = 3,
    ItemDate = 4,
    ItemEveryStartup = 5,
    ItemWeeklySetTime = 6,
    ItemWeeklyNoSetTime = 7,
    ItemAnniversary = 8,
    ItemCount = 9
};
// The code and byte 371 that a list item stands for; false for an item outside 0..8.
bool FromListItem(int item, uint8_t& code, uint8_t& subMode);
// The list item that the dialog shows for a code and byte 371 (the wizard aside).
int ListItemFor(uint8_t code, uint8_t subMode);
}

// The schedule block as a note holds it: in place, without a heap block of its own, for the
// 512 bytes that every note has; a stored block that is longer keeps all its bytes on the
// heap, so that it goes out again as it came in. The same operations and results as
// tvExtInfo's; bytes past Size are zero.
class tvScheduleBytes {
public:
    static constexpr int32_t InlineSize = 512;

    // The bytes: get() and [] as on an owned array; never null.
    class Storage {
    public:
        uint8_t* get() { return Heap ? Heap.get() : Inline; }
        const uint8_t* get() const { return Heap ? Heap.get() : Inline; }
        uint8_t& operator[](size_t i) { return get()[i]; }
        const uint8_t& operator[](size_t i) const { return get()[i]; }
        explicit operator bool() const { return true; }

    private:
        friend class tvScheduleBytes;
        // First, beside Size: a reader of one byte then touches one line less.
        std::unique_ptr<uint8_t[]> Heap;
        uint8_t Inline[InlineSize] = {};
    };

    tvScheduleBytes() = default;
    tvScheduleBytes(const tvScheduleBytes& other) { Assign(&other); }
    tvScheduleBytes& operator=(const tvScheduleBytes& other) { Assign(&other); return *this; }

    // The blob record: n + 4, or -1 (short read, n outside 0..100,000,000, no memory).
    int32_t ReadFromStream(TStream& stream);
    int32_t WriteToStream(TStream& stream) const;
    // n bytes, all zero; -1 and nothing changed for n out of range or without memory.
    int32_t SetSize(int32_t n);
    void Clear();
    bool IsDifferent(const tvScheduleBytes* other) const;
    tvScheduleBytes* Assign(const tvScheduleBytes* other);
    uint8_t* ByteAt(int32_t offset) { return Data.get() + offset; }
    const uint8_t* ByteAt(int32_t offset) const { return Data.get() + offset; }

    int32_t Size = 0;
    Storage Data;
};

// Read access to a schedule block held in a blob that the caller keeps alive.
class tvScheduleBlockView {
public:
    static constexpr int32_t BlockSize = 512;
    static constexpr int32_t MonthCount = 12;
    static constexpr int32_t EveryXValueCount = 5;
    static constexpr int32_t SelectedDateSlots = 32;
    static constexpr uint8_t WizardInUse = 13;       // WizardMarker of an Alarm Wizard schedule
    static constexpr uint8_t WeekDaysDaily = 255;    // WeekDays when "Daily" is ticked
    static constexpr uint8_t WeekDaysAnyDay = 1;     // bit 0 of WeekDays

    struct Offset {
        static constexpr int32_t Valid = 0;
        static constexpr int32_t EveryMonth = 1;
        static constexpr int32_t Months = 2;          // 12 bytes; December is byte 13
        static constexpr int32_t WeekDays = 13;       // shares its byte with December
        static constexpr int32_t WizardMarker = 14;
        static constexpr int32_t StartDate = 15;
        static constexpr int32_t StartTime = 23;
        static constexpr int32_t RepeatBits = 31;
        static constexpr int32_t EndDate = 32;
        static constexpr int32_t EndTime = 40;
        static constexpr int32_t EveryXWeeks = 48;
        static constexpr int32_t WeeklyDays = 52;
        static constexpr int32_t MonthDays = 53;
        static constexpr int32_t MonthWeekDays = 57;
        static constexpr int32_t MonthWeeks = 58;
        static constexpr int32_t EveryXUnit = 59;
        static constexpr int32_t EveryXValues = 60;   // 5 x int32
        static constexpr int32_t SelectedDateCount = 80;
        static constexpr int32_t SelectedDates = 81;  // 32 x double
        static constexpr int32_t AddModificationDate = 337;
        static constexpr int32_t ModificationTime = 338;
        static constexpr int32_t UseSkin = 346;
        static constexpr int32_t SkinIndex = 347;
        static constexpr int32_t ReminderOn = 351;
        static constexpr int32_t ReminderDate = 352;
        static constexpr int32_t ReminderTime = 360;
        static constexpr int32_t AlignmentValid = 368;
        static constexpr int32_t HeaderAlignment = 369;
        static constexpr int32_t TextAlignment = 370;
        static constexpr int32_t QuickSubMode = 371;
        static constexpr int32_t AnniversaryDate = 372;
        static constexpr int32_t RemindBeforeDays = 380;
        static constexpr int32_t AppearMode = 381;
        static constexpr int32_t LastAppearDate = 382;
        static constexpr int32_t Flags = 390;
        static constexpr int32_t Reserved = 391;      // 121 bytes, always zero
    };

    // RepeatBits, bits 0-1
    enum EndMode : uint8_t { EndOnce = 0, EndNever = 1, EndUntil = 2 };
    // RepeatBits, bits 2-3
    enum Frequency : uint8_t { FrequencyWeekly = 0, FrequencyMonthly = 1, FrequencySelectedDates = 2, FrequencyOther = 3 };
    // RepeatBits, bits 4-5
    enum WeeklyFrequency : uint8_t { WeeklyEveryWeek = 0, WeeklyBiWeekly = 1, WeeklyEveryXWeeks = 2 };
    // RepeatBits, bits 6-7
    enum MonthlyType : uint8_t { MonthlyFirstDay = 0, MonthlyLastDay = 1, MonthlySpecifiedDays = 2, MonthlyDaysByWeek = 3 };
    // EveryXUnit, also the index into EveryXValues
    enum Unit : uint8_t { UnitMinutes = 0, UnitHours = 1, UnitDays = 2, UnitMonths = 3, UnitYears = 4 };
    enum Appear : uint8_t { AppearExactAt = 0, AppearOnEveryStartup = 1, AppearOnceADay = 2 };
    enum Alignment : uint8_t { AlignLeft = 1, AlignCentre = 2, AlignRight = 3 };
    // Bits of Flags
    enum FlagBits : uint8_t { FlagTurnOff = 1, FlagForceTurnOff = 2, FlagNoFocus = 4, FlagInTrash = 8 };
    // MonthWeeks bit 6
    static constexpr uint8_t MonthWeeksLast = 0x40;

    explicit tvScheduleBlockView(const tvExtInfo& block) : Source(&block) {}
    explicit tvScheduleBlockView(const tvScheduleBytes& block) : Held(&block) {}

    // Raw access by offset; bytes beyond the blob read as zero.
    uint8_t ByteAt(int32_t offset) const;
    int32_t Int32At(int32_t offset) const;
    uint32_t UInt32At(int32_t offset) const;
    double DoubleAt(int32_t offset) const;

    uint8_t Valid() const { return ByteAt(Offset::Valid); }
    uint8_t EveryMonth() const { return ByteAt(Offset::EveryMonth); }
    // month 1 (January) .. 12 (December); 0 outside that range
    uint8_t Months(int month) const;
    uint8_t WeekDays() const { return ByteAt(Offset::WeekDays); }
    uint8_t WizardMarker() const { return ByteAt(Offset::WizardMarker); }
    double StartDate() const { return DoubleAt(Offset::StartDate); }
    double StartTime() const { return DoubleAt(Offset::StartTime); }
    uint8_t RepeatBits() const { return ByteAt(Offset::RepeatBits); }
    uint8_t GetEndMode() const { return RepeatBits() & 0x03; }
    uint8_t GetFrequency() const { return (RepeatBits() >> 2) & 0x03; }
    uint8_t GetWeeklyFrequency() const { return (RepeatBits() >> 4) & 0x03; }
    uint8_t GetMonthlyType() const { return (RepeatBits() >> 6) & 0x03; }
    double EndDate() const { return DoubleAt(Offset::EndDate); }
    double EndTime() const { return DoubleAt(Offset::EndTime); }
    int32_t EveryXWeeks() const { return Int32At(Offset::EveryXWeeks); }
    uint8_t WeeklyDays() const { return ByteAt(Offset::WeeklyDays); }
    uint32_t MonthDays() const { return UInt32At(Offset::MonthDays); }
    uint8_t MonthWeekDays() const { return ByteAt(Offset::MonthWeekDays); }
    uint8_t MonthWeeks() const { return ByteAt(Offset::MonthWeeks); }
    uint8_t EveryXUnit() const { return ByteAt(Offset::EveryXUnit); }
    // unit 0..4 (Unit); 0 outside that range
    int32_t EveryXValues(int unit) const;
    uint8_t SelectedDateCount() const { return ByteAt(Offset::SelectedDateCount); }
    // slot 0..31; 0.0 outside that range
    double SelectedDates(int index) const;
    uint8_t AddModificationDate() const { return ByteAt(Offset::AddModificationDate); }
    double ModificationTime() const { return DoubleAt(Offset::ModificationTime); }
    uint8_t UseSkin() const { return ByteAt(Offset::UseSkin); }
    int32_t SkinIndex() const { return Int32At(Offset::SkinIndex); }
    uint8_t ReminderOn() const { return ByteAt(Offset::ReminderOn); }
    double ReminderDate() const { return DoubleAt(Offset::ReminderDate); }
    double ReminderTime() const { return DoubleAt(Offset::ReminderTime); }
    uint8_t AlignmentValid() const { return ByteAt(Offset::AlignmentValid); }
    uint8_t HeaderAlignment() const { return ByteAt(Offset::HeaderAlignment); }
    uint8_t TextAlignment() const { return ByteAt(Offset::TextAlignment); }
    uint8_t QuickSubMode() const { return ByteAt(Offset::QuickSubMode); }
    double AnniversaryDate() const { return DoubleAt(Offset::AnniversaryDate); }
    uint8_t RemindBeforeDays() const { return ByteAt(Offset::RemindBeforeDays); }
    uint8_t AppearMode() const { return ByteAt(Offset::AppearMode); }
    double LastAppearDate() const { return DoubleAt(Offset::LastAppearDate); }
    uint8_t Flags() const { return ByteAt(Offset::Flags); }
    bool HasFlag(uint8_t bit) const { return (Flags() & bit) != 0; }

private:
    void CopyOut(int32_t offset, int32_t width, uint8_t* out) const;
    // One of the two is set.
    const tvExtInfo* Source = nullptr;
    const tvScheduleBytes* Held = nullptr;
};

// Read and write access. Writers first bring a shorter block to 512 bytes, zero-filled.
class tvScheduleBlock : public tvScheduleBlockView {
public:
    explicit tvScheduleBlock(tvExtInfo& block) : tvScheduleBlockView(block), Target(&block) {}
    explicit tvScheduleBlock(tvScheduleBytes& block) : tvScheduleBlockView(block), HeldTarget(&block) {}

    // Resizes the blob to 512 bytes keeping what it holds, the rest zero; a longer blob is
    // left alone. False when the memory could not be had.
    static bool Normalize(tvExtInfo& block);
    static bool Normalize(tvScheduleBytes& block);
    // All 512 bytes zero.
    static bool ClearBlock(tvExtInfo& block);
    static bool ClearBlock(tvScheduleBytes& block);

    void SetByteAt(int32_t offset, uint8_t value);
    void SetInt32At(int32_t offset, int32_t value);
    void SetUInt32At(int32_t offset, uint32_t value);
    void SetDoubleAt(int32_t offset, double value);

    void SetValid(uint8_t v) { SetByteAt(Offset::Valid, v); }
    void SetEveryMonth(uint8_t v) { SetByteAt(Offset::EveryMonth, v); }
    void SetMonths(int month, uint8_t v);
    void SetWeekDays(uint8_t v) { SetByteAt(Offset::WeekDays, v); }
    void SetWizardMarker(uint8_t v) { SetByteAt(Offset::WizardMarker, v); }
    void SetStartDate(double v) { SetDoubleAt(Offset::StartDate, v); }
    void SetStartTime(double v) { SetDoubleAt(Offset::StartTime, v); }
    void SetRepeatBits(uint8_t v) { SetByteAt(Offset::RepeatBits, v); }
    void SetEndMode(uint8_t v) { SetRepeatField(0, v); }
    void SetFrequency(uint8_t v) { SetRepeatField(2, v); }
    void SetWeeklyFrequency(uint8_t v) { SetRepeatField(4, v); }
    void SetMonthlyType(uint8_t v) { SetRepeatField(6, v); }
    void SetEndDate(double v) { SetDoubleAt(Offset::EndDate, v); }
    void SetEndTime(double v) { SetDoubleAt(Offset::EndTime, v); }
    void SetEveryXWeeks(int32_t v) { SetInt32At(Offset::EveryXWeeks, v); }
    void SetWeeklyDays(uint8_t v) { SetByteAt(Offset::WeeklyDays, v); }
    void SetMonthDays(uint32_t v) { SetUInt32At(Offset::MonthDays, v); }
    void SetMonthWeekDays(uint8_t v) { SetByteAt(Offset::MonthWeekDays, v); }
    void SetMonthWeeks(uint8_t v) { SetByteAt(Offset::MonthWeeks, v); }
    void SetEveryXUnit(uint8_t v) { SetByteAt(Offset::EveryXUnit, v); }
    void SetEveryXValues(int unit, int32_t v);
    void SetSelectedDateCount(uint8_t v) { SetByteAt(Offset::SelectedDateCount, v); }
    void SetSelectedDates(int index, double v);
    void SetAddModificationDate(uint8_t v) { SetByteAt(Offset::AddModificationDate, v); }
    void SetModificationTime(double v) { SetDoubleAt(Offset::ModificationTime, v); }
    void SetUseSkin(uint8_t v) { SetByteAt(Offset::UseSkin, v); }
    void SetSkinIndex(int32_t v) { SetInt32At(Offset::SkinIndex, v); }
    void SetReminderOn(uint8_t v) { SetByteAt(Offset::ReminderOn, v); }
    void SetReminderDate(double v) { SetDoubleAt(Offset::ReminderDate, v); }
    void SetReminderTime(double v) { SetDoubleAt(Offset::ReminderTime, v); }
    void SetAlignmentValid(uint8_t v) { SetByteAt(Offset::AlignmentValid, v); }
    void SetHeaderAlignment(uint8_t v) { SetByteAt(Offset::HeaderAlignment, v); }
    void SetTextAlignment(uint8_t v) { SetByteAt(Offset::TextAlignment, v); }
    void SetQuickSubMode(uint8_t v) { SetByteAt(Offset::QuickSubMode, v); }
    void SetAnniversaryDate(double v) { SetDoubleAt(Offset::AnniversaryDate, v); }
    void SetRemindBeforeDays(uint8_t v) { SetByteAt(Offset::RemindBeforeDays, v); }
    void SetAppearMode(uint8_t v) { SetByteAt(Offset::AppearMode, v); }
    void SetLastAppearDate(double v) { SetDoubleAt(Offset::LastAppearDate, v); }
    void SetFlags(uint8_t v) { SetByteAt(Offset::Flags, v); }
    // Sets or clears the given bits of Flags; the other bits stay.
    void SetFlag(uint8_t bits, bool on);

private:
    void SetRepeatField(int shift, uint8_t value);
    // Pointer to `width` writable bytes at `offset`, or null when the block cannot be had.
    uint8_t* Writable(int32_t offset, int32_t width);
    tvExtInfo* Target = nullptr;
    tvScheduleBytes* HeldTarget = nullptr;
};
