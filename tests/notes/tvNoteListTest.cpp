#include "tvNoteList.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(tvNoteList, NewEntryTakesOneClockReadingAndClearFlags)
{
    const FakeClock clock(DateUtils::EncodeDate(2026, 3, 4) + DateUtils::EncodeTime(5, 6, 7, 0));
    const tvNoteList entry(clock);
    EXPECT_EQ(entry.NextDue, clock.Now());
    EXPECT_EQ(entry.LastFired, clock.Now());
    for (uint8_t flag : {entry.Shown, entry.SpareFlag, entry.InEditor, entry.ClosedByUser, entry.Finished,
                         entry.DuePending, entry.DueNow, entry.DueLate, entry.DueHasDate, entry.DueHasTime,
                         entry.HasLastFired})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(entry.Note.Version, 1u);
    EXPECT_EQ(entry.Note.Alarm.Schedule.Size, 512);
    EXPECT_FALSE(entry.IsInTrash());
}

TEST(tvNoteList, TrashBitLeavesTheOtherFlags)
{
    tvNoteList entry;
    tvScheduleBlock block = entry.Note.Alarm.Block();
    block.SetFlags(0x0F);
    EXPECT_TRUE(entry.IsInTrash());
    entry.SetInTrash(false);
    EXPECT_EQ(entry.Note.Alarm.Schedule.Data[390], 0x07);
    EXPECT_FALSE(entry.IsInTrash());
    entry.SetInTrash(true);
    EXPECT_EQ(entry.Note.Alarm.Schedule.Data[390], 0x0F);
    EXPECT_TRUE(entry.IsInTrash());
    block.SetFlags(0x08);
    entry.SetInTrash(false);
    EXPECT_EQ(entry.Note.Alarm.Schedule.Data[390], 0x00);
}

TEST(tvNoteList, AssignCopiesRunTimeStateThatIsDifferentIgnores)
{
    FakeClock clock;
    tvNoteList a(clock);
    a.Note.UID = QByteArray(48, 'A');
    a.Note.Header = QStringLiteral("Hi");
    a.Shown = a.SpareFlag = a.InEditor = a.ClosedByUser = a.Finished = 1;
    a.DuePending = a.DueNow = a.DueLate = a.DueHasDate = a.DueHasTime = a.HasLastFired = 1;
    a.NextDue = 45000.25;
    a.LastFired = 44999.5;

    clock.AdvanceDays(3);
    tvNoteList b(clock);
    b.Assign(&a);
    EXPECT_FALSE(b.Note.IsDifferent(&a.Note));
    EXPECT_EQ(b.NextDue, 45000.25);
    EXPECT_EQ(b.LastFired, 44999.5);
    for (uint8_t flag : {b.Shown, b.SpareFlag, b.InEditor, b.ClosedByUser, b.Finished, b.DuePending, b.DueNow,
                         b.DueLate, b.DueHasDate, b.DueHasTime, b.HasLastFired})
        EXPECT_EQ(flag, 1);

    // Run-time state is not part of the record.
    b.Shown = 0;
    b.DueNow = 0;
    b.NextDue = 1.0;
    EXPECT_FALSE(b.Note.IsDifferent(&a.Note));

    b.Assign(&b);
    EXPECT_EQ(b.Note.Header, QStringLiteral("Hi"));
}

}
