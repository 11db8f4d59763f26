#include "tvScheduleBlock.h"

#include "LittleEndian.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using O = tvScheduleBlockView::Offset;

tvExtInfo ZeroBlock(int32_t size = tvScheduleBlockView::BlockSize)
{
    tvExtInfo blob;
    blob.SetSize(size);
    if (size > 0) std::memset(blob.Data.get(), 0, size_t(size));
    return blob;
}

const uint8_t* Raw(const tvExtInfo& blob, int32_t offset) { return blob.Data.get() + offset; }

// One field: where the bytes must land, how wide, and a setter and getter that move the
// test value through the named accessors.
struct FieldCase {
    const char* Name;
    int32_t Offset;
    int Width; // 1, 4 (int32) or 8 (double)
    std::function<void(tvScheduleBlock&, double)> Set;
    std::function<double(const tvScheduleBlockView&)> Get;
};

#define BYTE_FIELD(F) FieldCase{#F, O::F, 1, [](tvScheduleBlock& b, double v) { b.Set##F(uint8_t(v)); }, [](const tvScheduleBlockView& b) { return double(b.F()); }}
#define INT_FIELD(F) FieldCase{#F, O::F, 4, [](tvScheduleBlock& b, double v) { b.Set##F(int32_t(v)); }, [](const tvScheduleBlockView& b) { return double(b.F()); }}
#define DOUBLE_FIELD(F) FieldCase{#F, O::F, 8, [](tvScheduleBlock& b, double v) { b.Set##F(v); }, [](const tvScheduleBlockView& b) { return b.F(); }}

std::vector<FieldCase> FieldCases()
{
    return {
        BYTE_FIELD(Valid), BYTE_FIELD(EveryMonth), BYTE_FIELD(WeekDays), BYTE_FIELD(WizardMarker),
        DOUBLE_FIELD(StartDate), DOUBLE_FIELD(StartTime), BYTE_FIELD(RepeatBits), DOUBLE_FIELD(EndDate),
        DOUBLE_FIELD(EndTime), INT_FIELD(EveryXWeeks), BYTE_FIELD(WeeklyDays), INT_FIELD(MonthDays),
        BYTE_FIELD(MonthWeekDays), BYTE_FIELD(MonthWeeks), BYTE_FIELD(EveryXUnit), BYTE_FIELD(SelectedDateCount),
        BYTE_FIELD(AddModificationDate), DOUBLE_FIELD(ModificationTime), BYTE_FIELD(UseSkin), INT_FIELD(SkinIndex),
        BYTE_FIELD(ReminderOn), DOUBLE_FIELD(ReminderDate), DOUBLE_FIELD(ReminderTime), BYTE_FIELD(AlignmentValid),
        BYTE_FIELD(HeaderAlignment), BYTE_FIELD(TextAlignment), BYTE_FIELD(QuickSubMode),
        DOUBLE_FIELD(AnniversaryDate), BYTE_FIELD(RemindBeforeDays), BYTE_FIELD(AppearMode),
        DOUBLE_FIELD(LastAppearDate), BYTE_FIELD(Flags),
    };
}

TEST(tvScheduleBlock, EveryFieldSitsAtItsOffsetLittleEndian)
{
    // Offsets are those of the stored format, so they are spelled out here once more.
    const std::vector<std::pair<const char*, int32_t>> fixed = {
        {"Valid", 0}, {"EveryMonth", 1}, {"WeekDays", 13}, {"WizardMarker", 14}, {"StartDate", 15},
        {"StartTime", 23}, {"RepeatBits", 31}, {"EndDate", 32}, {"EndTime", 40}, {"EveryXWeeks", 48},
        {"WeeklyDays", 52}, {"MonthDays", 53}, {"MonthWeekDays", 57}, {"MonthWeeks", 58}, {"EveryXUnit", 59},
        {"SelectedDateCount", 80}, {"AddModificationDate", 337}, {"ModificationTime", 338}, {"UseSkin", 346},
        {"SkinIndex", 347}, {"ReminderOn", 351}, {"ReminderDate", 352}, {"ReminderTime", 360},
        {"AlignmentValid", 368}, {"HeaderAlignment", 369}, {"TextAlignment", 370}, {"QuickSubMode", 371},
        {"AnniversaryDate", 372}, {"RemindBeforeDays", 380}, {"AppearMode", 381}, {"LastAppearDate", 382},
        {"Flags", 390},
    };
    const auto cases = FieldCases();
    ASSERT_EQ(cases.size(), fixed.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const FieldCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        ASSERT_STREQ(c.Name, fixed[i].first);
        EXPECT_EQ(c.Offset, fixed[i].second);

        tvExtInfo blob = ZeroBlock();
        tvScheduleBlock block(blob);
        const double value = c.Width == 8 ? 45291.75 : (c.Width == 4 ? 0x07654321 : 0xA5);
        c.Set(block, value);
        EXPECT_EQ(c.Get(block), value);
        switch (c.Width) {
        case 1: EXPECT_EQ(*Raw(blob, c.Offset), 0xA5); break;
        case 4: EXPECT_EQ(LittleEndian::GetInt32(Raw(blob, c.Offset)), 0x07654321); break;
        case 8: EXPECT_EQ(LittleEndian::GetDouble(Raw(blob, c.Offset)), 45291.75); break;
        }
        // Nothing else moved.
        int changed = 0;
        for (int32_t k = 0; k < blob.Size; ++k) changed += blob.Data[k] != 0 && (k < c.Offset || k >= c.Offset + c.Width);
        EXPECT_EQ(changed, 0);
    }
}

TEST(tvScheduleBlock, ArrayFieldsAndSharedDecemberByte)
{
    tvExtInfo blob = ZeroBlock();
    tvScheduleBlock block(blob);

    block.SetMonths(1, 1);
    EXPECT_EQ(blob.Data[2], 1);
    block.SetWeekDays(tvScheduleBlockView::WeekDaysDaily);
    // December is the weekday mask's byte.
    EXPECT_EQ(block.Months(12), 255);
    EXPECT_EQ(blob.Data[13], 255);

    for (int unit = 0; unit < tvScheduleBlockView::EveryXValueCount; ++unit) block.SetEveryXValues(unit, 100 + unit);
    EXPECT_EQ(LittleEndian::GetInt32(Raw(blob, 60)), 100);
    EXPECT_EQ(LittleEndian::GetInt32(Raw(blob, 76)), 104);
    EXPECT_EQ(block.EveryXValues(tvScheduleBlockView::UnitYears), 104);

    block.SetSelectedDates(0, 45000.0);
    block.SetSelectedDates(31, 45031.0);
    EXPECT_EQ(LittleEndian::GetDouble(Raw(blob, 81)), 45000.0);
    EXPECT_EQ(LittleEndian::GetDouble(Raw(blob, 81 + 31 * 8)), 45031.0);
    EXPECT_EQ(block.SelectedDates(31), 45031.0);

    // Indexes outside the arrays neither read nor write another field.
    block.SetMonths(13, 9);
    block.SetEveryXValues(5, 9);
    block.SetSelectedDates(32, 9.0);
    EXPECT_EQ(block.Months(0), 0);
    EXPECT_EQ(block.SelectedDates(-1), 0.0);
    EXPECT_EQ(blob.Data[14], 0);
    EXPECT_EQ(blob.Data[80], 0);
    EXPECT_EQ(blob.Data[337], 0);

    block.SetMonthDays(1u << 30); // day 31
    EXPECT_EQ(blob.Data[56], 0x40);
}

TEST(tvScheduleBlock, RepeatBitsAndFlagsKeepTheirNeighbours)
{
    tvExtInfo blob = ZeroBlock();
    tvScheduleBlock block(blob);
    block.SetEndMode(tvScheduleBlockView::EndUntil);
    block.SetFrequency(tvScheduleBlockView::FrequencyOther);
    block.SetWeeklyFrequency(tvScheduleBlockView::WeeklyEveryXWeeks);
    block.SetMonthlyType(tvScheduleBlockView::MonthlyDaysByWeek);
    EXPECT_EQ(blob.Data[31], 0x02 | 0x0C | 0x20 | 0xC0);
    block.SetFrequency(tvScheduleBlockView::FrequencyWeekly);
    EXPECT_EQ(block.GetEndMode(), 2);
    EXPECT_EQ(block.GetFrequency(), 0);
    EXPECT_EQ(block.GetWeeklyFrequency(), 2);
    EXPECT_EQ(block.GetMonthlyType(), 3);

    block.SetFlags(0x0F);
    block.SetFlag(tvScheduleBlockView::FlagInTrash, false);
    EXPECT_EQ(blob.Data[390], 0x07);
    block.SetFlag(tvScheduleBlockView::FlagInTrash, true);
    EXPECT_EQ(blob.Data[390], 0x0F);
}

TEST(tvScheduleBlock, ShortBlobReadsAsZeroPadded)
{
    // 355 bytes: the reminder date's first three bytes are there, the rest is not.
    tvExtInfo blob = ZeroBlock(355);
    uint8_t full[8];
    LittleEndian::PutDouble(full, 45291.75);
    blob.Data[0] = 1;
    blob.Data[351] = 1;
    std::memcpy(blob.Data.get() + 352, full, 3);
    const tvScheduleBlockView view(blob);
    EXPECT_EQ(view.Valid(), 1);
    EXPECT_EQ(view.ReminderOn(), 1);
    uint8_t expected[8] = {full[0], full[1], full[2], 0, 0, 0, 0, 0};
    EXPECT_EQ(view.ReminderDate(), LittleEndian::GetDouble(expected));
    EXPECT_EQ(view.ReminderTime(), 0.0);
    EXPECT_EQ(view.Flags(), 0);
    EXPECT_EQ(blob.Size, 355); // reading changes nothing

    tvExtInfo empty;
    const tvScheduleBlockView none(empty);
    EXPECT_EQ(none.Flags(), 0);
    EXPECT_EQ(none.LastAppearDate(), 0.0);
    EXPECT_EQ(none.ByteAt(-1), 0);
}

TEST(tvScheduleBlock, WritingToAShortBlobBringsItTo512Bytes)
{
    tvExtInfo blob = ZeroBlock(20);
    blob.Data[14] = 13;
    tvScheduleBlock block(blob);
    block.SetFlag(tvScheduleBlockView::FlagInTrash, true);
    ASSERT_EQ(blob.Size, 512);
    EXPECT_EQ(blob.Data[14], 13);
    EXPECT_EQ(blob.Data[390], 8);
    for (int32_t k = 20; k < 512; ++k)
        if (k != 390) {
            ASSERT_EQ(blob.Data[k], 0) << k;
        }

    // A longer blob is left as it is.
    tvExtInfo longer = ZeroBlock(600);
    longer.Data[599] = 7;
    tvScheduleBlock(longer).SetValid(1);
    EXPECT_EQ(longer.Size, 600);
    EXPECT_EQ(longer.Data[599], 7);
}

}
