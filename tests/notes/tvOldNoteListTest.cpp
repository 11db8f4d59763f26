#include "tvOldNoteList.h"

#include "OldNotesFiles.h"
#include "TStream.h"
#include "tvLegacyText.h"
#include "tvOneNote.h"

#include <gtest/gtest.h>

#include <limits>

using namespace OldFiles;

namespace {

TEST(tvOldNoteList, ActionsHeaderCodes)
{
    struct Case {
        const char* Name;
        QByteArray Bytes;
        int32_t Expected;
    };
    const QByteArray valid = PalHeader(3, 2);
    const Case cases[] = {
        {"valid", valid, 0},
        {"version 0", PalHeader(0, 0), 1},
        {"version 1", PalHeader(1, 0), 1},
        {"negative version", PalHeader(-1, 0), -4},
        {"bad magic", QByteArray("ATX\0", 4) + valid.mid(4), -4},
        {"magic cut", valid.left(3), -3},
        {"version cut", valid.left(6), -3},
        {"word cut", valid.left(10), -3},
        {"byte cut", valid.left(12), -3},
        {"count cut", valid.left(15), -4},
        {"check cut", valid.left(19), -3},
        {"check word", PalHeader(3, 2, 0x10000), -4},
        {"negative count", PalHeader(2, -5), 0},
    };
    for (const Case& c : cases) {
        TMemoryStream stream(c.Bytes);
        OldActionsHeader header;
        EXPECT_EQ(ReadOldActionsHeader(header, stream), c.Expected) << c.Name;
    }
    TMemoryStream stream(valid);
    OldActionsHeader header;
    ASSERT_EQ(ReadOldActionsHeader(header, stream), 0);
    EXPECT_EQ(header.Version, 3);
    EXPECT_EQ(header.Count, 2);
    EXPECT_EQ(stream.Position(), valid.size());
}

TEST(tvOldNoteList, ActionListCodes)
{
    const QByteArray whole = ActionList({4, {{2, {"a|b", ""}}, {0, {}}}});
    QByteArray negativeCount;
    Int32(negativeCount, 4);
    Int32(negativeCount, -1);
    QByteArray negativeStrings = whole.left(8);
    for (int32_t v : {0, 0, 0, -2}) Int32(negativeStrings, v);
    QByteArray hugeString = whole.left(24);
    Int32(hugeString, 200000000);
    struct Case {
        const char* Name;
        QByteArray Bytes;
        int32_t Expected;
    };
    const Case cases[] = {
        {"whole", whole, 0},
        {"number cut", whole.left(3), -3},
        {"count cut", whole.left(6), -3},
        {"negative count", negativeCount, -4},
        {"action values cut", whole.left(20), -4},
        {"negative string count", negativeStrings, -5},
        {"string cut", whole.left(30), -5},
        {"string length out of range", hugeString, -5},
    };
    for (const Case& c : cases) {
        TMemoryStream stream(c.Bytes);
        MActionList list;
        EXPECT_EQ(list.ReadFromStream(stream), c.Expected) << c.Name;
    }
    TMemoryStream stream(whole);
    MActionList list;
    ASSERT_EQ(list.ReadFromStream(stream), 0);
    EXPECT_EQ(list.Number, 4);
    ASSERT_EQ(list.Actions.size(), 2u);
    EXPECT_EQ(list.Actions[0]->Type, 2);
    EXPECT_EQ(list.Actions[0]->Strings, (QList<QByteArray>{"a|b", ""}));
    EXPECT_TRUE(list.Actions[1]->Strings.isEmpty());
}

TEST(tvOldNoteList, EveryCutRecordIsAShortRead)
{
    OldNote n;
    n.Date = 43890.0;
    const QByteArray record = NnRecord(n);
    ASSERT_EQ(record.size(), OldNotesFormat::NnRecordSize);
    for (int cut : {0, 15, 16, 17, 2082, 2083, 5000, 7485}) {
        TMemoryStream stream(record.left(cut));
        OldNoteRecord back;
        EXPECT_EQ(Note_List::ReadRecord(back, stream), -2) << cut;
    }
    TMemoryStream stream(record);
    OldNoteRecord back;
    ASSERT_EQ(Note_List::ReadRecord(back, stream), OldNotesFormat::NnRecordSize);
    EXPECT_EQ(back.Time.AlarmDate, 43890.0);
    EXPECT_EQ(back.Time.FurtherBlocks, QByteArray(1536, '\x5C'));
    EXPECT_EQ(back.RemindLaterTicks, 7);
    TMemoryStream block(record.mid(16, 2066));
    EXPECT_EQ(ReadOldTimeBlock(back.Time, block), -2);
}

TEST(tvOldNoteList, InvalidOldDatesLeaveTheAlarmTimeCleared)
{
    OldNote n;
    n.Date = std::numeric_limits<double>::quiet_NaN();
    n.Time = 1e300;
    OldNoteRecord record;
    record.Parse(reinterpret_cast<const uint8_t*>(NnRecord(n).constData()), OldNotesFormat::NnLayout);
    tvOneNote note;
    note.ImportOld(record, 45000.5);
    EXPECT_EQ(note.Alarm.AlarmTime.Pack(), 0u);
    tvTVDateTime made;
    made.SetDateTime(45000.5);
    EXPECT_FALSE(note.DT_Create.IsDifferent(&made));
}

TEST(tvOldNoteList, LegacyTextDecoding)
{
    struct Case {
        QByteArray Bytes;
        QString Text;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", QStringLiteral("При")},                 // UTF-8
        {"\x80\x8A\x9F\xE9", QStringLiteral("€ŠŸé")},                         // Windows-1252
        {"\x81\x8D", QString(QChar(0x81)) + QChar(0x8D)},                     // unassigned bytes
        {QByteArray("ab\0cd", 5), QStringLiteral("ab")},                      // a field ends at zero
    };
    for (const Case& c : cases) EXPECT_EQ(LegacyText::FromField(c.Bytes), c.Text) << c.Bytes.toHex().constData();
    EXPECT_EQ(LegacyText::FromAnsi(QByteArray("ab\0cd", 5)).size(), 5);
}

} // namespace
