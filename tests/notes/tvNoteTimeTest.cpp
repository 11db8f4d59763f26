#include "tvNoteTime.h"

#include "LittleEndian.h"
#include "StreamCuts.h"
#include "TStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

tvNoteTime SampleAlarm()
{
    tvNoteTime alarm;
    alarm.AlarmTime.SetDateTime(DateUtils::EncodeDate(2020, 2, 29) + DateUtils::EncodeTime(23, 59, 58, 0));
    alarm.SetQuickCode(5);
    tvScheduleBlock block = alarm.Block();
    block.SetValid(1);
    block.SetWeekDays(0x82);
    block.SetReminderDate(45291.0);
    block.SetFlags(0x05);
    return alarm;
}

QByteArray Written(const tvNoteTime& alarm)
{
    TMemoryStream stream;
    EXPECT_EQ(alarm.WriteToStream(stream), 527);
    return stream.Bytes();
}

TEST(tvNoteTime, NewAlarmHasA512ByteZeroBlock)
{
    const tvNoteTime alarm;
    ASSERT_EQ(alarm.Schedule.Size, 512);
    for (int32_t k = 0; k < 512; ++k) ASSERT_EQ(alarm.Schedule.Data[k], 0) << k;
    EXPECT_EQ(alarm.AlarmTime.Pack(), 0u);
}

TEST(tvNoteTime, AlarmPartIs527BytesInOrder)
{
    const QByteArray bytes = Written(SampleAlarm());
    ASSERT_EQ(bytes.size(), 527);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const uint8_t packed[8] = {0xFA, 0xEE, 0xEA, 0x08, 0xE4, 0x07, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(p, packed, 8), 0);
    EXPECT_EQ(p[8], 1);  // QuickBit0
    EXPECT_EQ(p[9], 0);  // QuickBit1
    EXPECT_EQ(p[10], 1); // QuickBit2
    EXPECT_EQ(LittleEndian::GetInt32(p + 11), 512);
    EXPECT_EQ(p[15 + 0], 1);
    EXPECT_EQ(p[15 + 13], 0x82);
    EXPECT_EQ(LittleEndian::GetDouble(p + 15 + 352), 45291.0);
    EXPECT_EQ(p[15 + 390], 0x05);

    tvNoteTime back;
    TMemoryStream in(bytes);
    EXPECT_EQ(back.ReadFromStream(in), 527);
    const tvNoteTime sample = SampleAlarm();
    EXPECT_FALSE(back.IsDifferent(&sample));
}

TEST(tvNoteTime, ShortScheduleBlobIsReadZeroPadded)
{
    QByteArray bytes = Written(SampleAlarm()).left(11 + 4 + 385);
    LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(bytes.data()) + 11, 385);
    tvNoteTime back;
    TMemoryStream in(bytes);
    EXPECT_EQ(back.ReadFromStream(in), 11 + 4 + 385);
    ASSERT_EQ(back.Schedule.Size, 512);
    EXPECT_EQ(back.Block().ReminderDate(), 45291.0);
    EXPECT_EQ(back.Block().Flags(), 0); // byte 390 was beyond the stored 385
    for (int32_t k = 385; k < 512; ++k) ASSERT_EQ(back.Schedule.Data[k], 0) << k;

    // An empty block is no refusal either, and is written back as 512 bytes.
    QByteArray none = Written(SampleAlarm()).left(15);
    LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(none.data()) + 11, 0);
    TMemoryStream in2(none);
    EXPECT_EQ(back.ReadFromStream(in2), 15);
    EXPECT_EQ(back.Schedule.Size, 512);
    back.Schedule.Clear();
    TMemoryStream out;
    EXPECT_EQ(back.WriteToStream(out), 527);
}

TEST(tvNoteTime, EveryShortTransferIsMinusTwo)
{
    ExpectEveryCutIsMinusTwo(SampleAlarm(), Written(SampleAlarm()));
}

TEST(tvNoteTime, ScheduleSizeOutOfRangeIsMinusTwo)
{
    for (int32_t size : {-1, 100000001}) {
        QByteArray bytes = Written(SampleAlarm()).left(15);
        LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(bytes.data()) + 11, size);
        TMemoryStream in(bytes);
        tvNoteTime back;
        EXPECT_EQ(back.ReadFromStream(in), -2) << size;
    }
}

TEST(tvNoteTime, AssignIsDeepAndIsDifferentSeesEveryPart)
{
    const tvNoteTime original = SampleAlarm();
    tvNoteTime copy;
    copy.Assign(&original);
    EXPECT_FALSE(copy.IsDifferent(&original));
    EXPECT_NE(copy.Schedule.Data.get(), original.Schedule.Data.get());
    EXPECT_FALSE(copy.IsDifferent(&copy));
    copy.Assign(&copy);
    EXPECT_FALSE(copy.IsDifferent(&original));

    tvNoteTime a = original;
    a.QuickBit1 = 1;
    EXPECT_TRUE(a.IsDifferent(&original));
    tvNoteTime b = original;
    b.AlarmTime.Second = 1;
    EXPECT_TRUE(b.IsDifferent(&original));
    tvNoteTime c = original;
    c.Schedule.Data[511] = 1; // a reserved byte still counts
    EXPECT_TRUE(c.IsDifferent(&original));
}

TEST(tvQuickAlarm, ListItemsMapToCodeAndSubMode)
{
    struct Row {
        int Item;
        uint8_t Bit2, Bit1, Bit0, SubMode;
    };
    const Row rows[] = {
        {0, 1, 1, 1, 1}, {1, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {3, 0, 1, 0, 0}, {4, 0, 1, 1, 0},
        {5, 1, 0, 0, 0}, {6, 1, 0, 1, 0}, {7, 1, 1, 0, 0}, {8, 1, 1, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Item);
        tvNoteTime alarm;
        ASSERT_TRUE(alarm.SetQuickAlarmItem(row.Item));
        EXPECT_EQ(alarm.QuickBit2, row.Bit2);
        EXPECT_EQ(alarm.QuickBit1, row.Bit1);
        EXPECT_EQ(alarm.QuickBit0, row.Bit0);
        EXPECT_EQ(alarm.Schedule.Data[371], row.SubMode);
        EXPECT_EQ(alarm.QuickAlarmItem(), row.Item);
    }
    tvNoteTime alarm;
    EXPECT_FALSE(alarm.SetQuickAlarmItem(9));
    EXPECT_FALSE(alarm.SetQuickAlarmItem(-1));
}

TEST(tvQuickAlarm, CodeCountsAnyNonZeroByteAndWizardNeedsAllFourMarks)
{
    tvNoteTime alarm;
    alarm.QuickBit0 = 5;
    alarm.QuickBit2 = 0xFF;
    EXPECT_EQ(alarm.QuickCode(), 5);
    // Code 7 with byte 371 = 0 shows "Now!" unless the wizard is on.
    alarm.SetQuickCode(7);
    EXPECT_EQ(alarm.QuickAlarmItem(), tvQuickAlarm::ItemNow);
    EXPECT_FALSE(alarm.IsWizardOn());
    tvScheduleBlock block = alarm.Block();
    block.SetValid(1);
    EXPECT_FALSE(alarm.IsWizardOn());
    block.SetWizardMarker(13);
    EXPECT_TRUE(alarm.IsWizardOn());
    block.SetQuickSubMode(tvQuickAlarm::SubModeAnniversary);
    EXPECT_FALSE(alarm.IsWizardOn());
    block.SetQuickSubMode(0);
    block.SetValid(2);
    EXPECT_FALSE(alarm.IsWizardOn());
}

}

// A stored block longer than 512 bytes is kept whole: read, copied, compared and written
// back byte for byte; the fields still sit in its first 512 bytes.
TEST(tvNoteTime, LongScheduleBlockKeepsEveryByte)
{
    QByteArray bytes = Written(SampleAlarm());
    QByteArray tail(88, '\0');
    for (int k = 0; k < tail.size(); ++k) tail[k] = char(0xA0 + k % 16);
    bytes.append(tail);
    LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(bytes.data()) + 11, 600);
    tvNoteTime back;
    TMemoryStream in(bytes);
    ASSERT_EQ(back.ReadFromStream(in), 11 + 4 + 600);
    ASSERT_EQ(back.Schedule.Size, 600);
    EXPECT_EQ(back.Block().ReminderDate(), 45291.0);

    tvNoteTime copy = back;
    EXPECT_FALSE(copy.IsDifferent(&back));
    copy.Block().SetFlags(0x01);
    EXPECT_TRUE(copy.IsDifferent(&back));
    EXPECT_EQ(copy.Schedule.Size, 600);
    copy.Block().SetFlags(back.Block().Flags());
    EXPECT_FALSE(copy.IsDifferent(&back));
    TMemoryStream out;
    EXPECT_EQ(copy.WriteToStream(out), 11 + 4 + 600);
    EXPECT_EQ(out.Bytes(), bytes);

    // Back to a block of the usual size: nothing of the long one shows through.
    const tvNoteTime sample = SampleAlarm();
    copy.Assign(&sample);
    EXPECT_EQ(copy.Schedule.Size, 512);
    EXPECT_FALSE(copy.IsDifferent(&sample));
}

// A block read over one that held other bytes leaves none of them beyond what it stored.
TEST(tvNoteTime, ShorterBlockReadOverAFullOneIsZeroPadded)
{
    tvNoteTime full = SampleAlarm();
    for (int32_t k = 0; k < 512; ++k) full.Schedule.Data[k] = 0xFF;
    QByteArray bytes = Written(SampleAlarm()).left(11 + 4 + 100);
    LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(bytes.data()) + 11, 100);
    TMemoryStream in(bytes);
    ASSERT_EQ(full.ReadFromStream(in), 11 + 4 + 100);
    ASSERT_EQ(full.Schedule.Size, 512);
    const tvNoteTime sample = SampleAlarm();
    for (int32_t k = 0; k < 100; ++k) ASSERT_EQ(full.Schedule.Data[k], sample.Schedule.Data[k]) << k;
    for (int32_t k = 100; k < 512; ++k) ASSERT_EQ(full.Schedule.Data[k], 0) << k;

    // The same over a long block.
    QByteArray longer = Written(SampleAlarm()) + QByteArray(40, '\x7F');
    LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(longer.data()) + 11, 552);
    TMemoryStream in2(longer);
    ASSERT_EQ(full.ReadFromStream(in2), 11 + 4 + 552);
    TMemoryStream in3(bytes);
    ASSERT_EQ(full.ReadFromStream(in3), 11 + 4 + 100);
    ASSERT_EQ(full.Schedule.Size, 512);
    for (int32_t k = 100; k < 512; ++k) ASSERT_EQ(full.Schedule.Data[k], 0) << k;
}
