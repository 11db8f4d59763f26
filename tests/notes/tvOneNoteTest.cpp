#include "tvOneNote.h"

#include "LittleEndian.h"
#include "StreamCuts.h"
#include "TStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

const QByteArray Uid48 = QByteArray("0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF");

// All texts and font names empty, no actions, no extra bytes: only the fixed parts remain.
tvOneNote MinimalNote()
{
    tvOneNote note;
    note.UID = Uid48;
    note.HeaderFont.Font.Name.clear();
    note.TextFont.Font.Name.clear();
    return note;
}

tvOneNote FullNote()
{
    tvOneNote note;
    note.Reserved = 0xDEADBEEF;
    note.DT_Create.SetDateTime(DateUtils::EncodeDate(2020, 2, 29) + DateUtils::EncodeTime(23, 59, 58, 0));
    note.DT_Change.SetDateTime(DateUtils::EncodeDate(2024, 12, 31) + DateUtils::EncodeTime(8, 5, 1, 0));
    note.DT_LastAcc.SetDate(DateUtils::EncodeDate(1999, 1, 1));
    note.UID = Uid48;
    note.OldNumber = 17;
    note.Left = -40;
    note.Top = 300;
    note.Width = 250;
    note.Height = 180;
    note.RemindLaterTicks = -1;
    note.BackColor = 0x0080FFFF;
    note.HeaderColor = 0x00000080;
    note.TextColor = 0x00102030;
    note.SoundFile = QStringLiteral("/usr/share/sounds/ding.wav");
    note.Header = QStringLiteral("Hi");
    note.Text = QString::fromUtf8("Grüße, мир ✓\nsecond line");
    note.ReservedText = QStringLiteral("old");
    note.ReservedFlag = 3;
    note.OnTop = 1;
    note.PlaySound = 1;
    note.VIP = 1;
    note.HiddenAtEdge = 1;
    note.HeaderFont.Font.Name = QStringLiteral("Comic Sans MS");
    note.HeaderFont.Font.Style = fsBold | fsUnderline;
    note.HeaderFont.Font.SetSize(14);
    note.HeaderFont.Font.Color = 0x000000FF;
    note.TextFont.Font.Name = QStringLiteral("Courier New");
    note.Alarm.AlarmTime.SetDateTime(DateUtils::EncodeDate(2025, 6, 1) + DateUtils::EncodeTime(9, 30, 0, 0));
    note.Alarm.SetQuickAlarmItem(tvQuickAlarm::ItemAnniversary);
    tvScheduleBlock block = note.Alarm.Block();
    block.SetValid(1);
    block.SetAnniversaryDate(DateUtils::EncodeDate(1980, 6, 1));
    block.SetRemindBeforeDays(3);
    block.SetFlags(tvScheduleBlockView::FlagTurnOff | tvScheduleBlockView::FlagNoFocus);

    tvNoteAction program;
    program.Type = tvNoteAction::TypeProgram;
    program.Target = QStringLiteral("/usr/bin/xmessage");
    program.Parameters = QStringLiteral("-center \"hello there\"");
    note.Actions.Add(program);
    tvNoteAction address;
    address.Type = tvNoteAction::TypeAddress;
    address.Target = QStringLiteral("https://example.org/a?b=1");
    address.ExtInfo.SetSize(3);
    std::memcpy(address.ExtInfo.Data.get(), "xyz", 3);
    note.Actions.Add(address);

    note.ExtInfo.SetSize(5);
    std::memcpy(note.ExtInfo.Data.get(), "\x01\x02\x03\x04\x05", 5);
    return note;
}

QByteArray Stream(const tvOneNote& note)
{
    TMemoryStream stream;
    const int64_t n = note.WriteToStream(stream);
    EXPECT_EQ(n, stream.Bytes().size());
    return stream.Bytes();
}

int64_t ReadBack(const QByteArray& bytes, tvOneNote& note)
{
    TMemoryStream stream(bytes);
    return note.ReadFromStream(stream);
}

const uint8_t* At(const QByteArray& bytes, int offset) { return reinterpret_cast<const uint8_t*>(bytes.constData()) + offset; }

void PutInt32(QByteArray& bytes, int offset, int32_t value)
{
    LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(bytes.data()) + offset, value);
}

TEST(tvOneNote, MinimalNoteIs728BytesWithFieldsAtTheirOffsets)
{
    tvOneNote note = MinimalNote();
    note.Reserved = 0x11223344;
    note.DT_Create.SetDateTime(DateUtils::EncodeDate(2020, 2, 29) + DateUtils::EncodeTime(23, 59, 58, 0));
    note.DT_Change.Unpack(0x0102030405060708ull);
    note.DT_LastAcc.Unpack(0x1112131415161718ull);
    const int32_t ints[9] = {101, 102, 103, 104, 105, -1, 107, 108, 109};
    int32_t* fields[9] = {&note.OldNumber, &note.Left, &note.Top, &note.Width, &note.Height,
                          &note.RemindLaterTicks, &note.BackColor, &note.HeaderColor, &note.TextColor};
    for (int i = 0; i < 9; ++i) *fields[i] = ints[i];
    note.ReservedFlag = 0x21;
    note.OnTop = 1;
    note.PlaySound = 0;
    note.VIP = 1;
    note.HiddenAtEdge = 1;
    note.Alarm.SetQuickCode(6);
    note.Alarm.Block().SetFlags(0x08);

    const QByteArray bytes = Stream(note);
    ASSERT_EQ(bytes.size(), 73 + 16 + 52 + 52 + 527 + 4 + 4);
    ASSERT_EQ(bytes.size(), 728);

    EXPECT_EQ(LittleEndian::GetUInt32(At(bytes, 0)), 1u);
    EXPECT_EQ(LittleEndian::GetUInt32(At(bytes, 4)), 0x11223344u);
    const uint8_t packed[8] = {0xFA, 0xEE, 0xEA, 0x08, 0xE4, 0x07, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(At(bytes, 8), packed, 8), 0);
    EXPECT_EQ(LittleEndian::GetUInt64(At(bytes, 16)), 0x0102030405060708ull);
    EXPECT_EQ(LittleEndian::GetUInt64(At(bytes, 24)), 0x1112131415161718ull);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(LittleEndian::GetInt32(At(bytes, 32 + 4 * i)), ints[i]) << i;
    const uint8_t flags[5] = {0x21, 1, 0, 1, 1};
    EXPECT_EQ(std::memcmp(At(bytes, 68), flags, 5), 0);
    for (int text = 0; text < 4; ++text) EXPECT_EQ(LittleEndian::GetInt32(At(bytes, 73 + 4 * text)), 0);
    EXPECT_EQ(LittleEndian::GetInt32(At(bytes, 89)), 48);
    EXPECT_EQ(QByteArray(bytes.constData() + 93, 48), Uid48);
    EXPECT_EQ(LittleEndian::GetInt32(At(bytes, 141 + 21)), 0); // header font name length
    EXPECT_EQ(LittleEndian::GetInt32(At(bytes, 167 + 21)), 0); // text font name length
    EXPECT_EQ(LittleEndian::GetUInt64(At(bytes, 193)), 0u);    // alarm time, cleared
    const uint8_t bits[3] = {0, 1, 1};
    EXPECT_EQ(std::memcmp(At(bytes, 201), bits, 3), 0);
    EXPECT_EQ(LittleEndian::GetInt32(At(bytes, 204)), 512);
    EXPECT_EQ(*At(bytes, 208 + 390), 0x08);
    EXPECT_EQ(LittleEndian::GetInt32(At(bytes, 720)), 0); // action count
    EXPECT_EQ(LittleEndian::GetInt32(At(bytes, 724)), 0); // extra blob size

    tvOneNote back;
    EXPECT_EQ(ReadBack(bytes, back), 728);
    EXPECT_FALSE(back.IsDifferent(&note));
}

TEST(tvOneNote, FullNoteReadsBackEqualAndRewritesTheSameBytes)
{
    const tvOneNote note = FullNote();
    const QByteArray bytes = Stream(note);

    // The header "Hi" follows the sound file's record.
    const int header = 73 + 4 + 2 * int(note.SoundFile.size());
    EXPECT_EQ(LittleEndian::GetInt32(At(bytes, header)), 2);
    const uint8_t hi[4] = {'H', 0, 'i', 0};
    EXPECT_EQ(std::memcmp(At(bytes, header + 4), hi, 4), 0);
    // The header font's style byte ends its record: bold and underlined.
    const int fonts = header + 8 + 4 + 2 * int(note.Text.size()) + 4 + 2 * int(note.ReservedText.size()) + 52;
    EXPECT_EQ(*At(bytes, fonts + note.HeaderFont.GetRecordSize() - 1), 0x05);
    // The alarm part, then two actions.
    const int alarm = fonts + note.HeaderFont.GetRecordSize() + note.TextFont.GetRecordSize();
    EXPECT_EQ(LittleEndian::GetInt32(At(bytes, alarm + 11)), 512);
    EXPECT_EQ(LittleEndian::GetInt32(At(bytes, alarm + 527)), 2);

    tvOneNote back;
    EXPECT_EQ(ReadBack(bytes, back), bytes.size());
    EXPECT_FALSE(back.IsDifferent(&note));
    EXPECT_FALSE(note.IsDifferent(&back));
    EXPECT_EQ(back.Header, QStringLiteral("Hi"));
    EXPECT_EQ(back.HeaderFont.GetStyle(), fsBold | fsUnderline);
    EXPECT_EQ(back.Alarm.QuickAlarmItem(), tvQuickAlarm::ItemAnniversary);
    ASSERT_EQ(back.Actions.Count(), 2);
    EXPECT_EQ(back.Actions.Items[1]->Target, QStringLiteral("https://example.org/a?b=1"));
    EXPECT_EQ(Stream(back), bytes);
}

TEST(tvOneNote, TextEndsAtItsFirstNulButTheWholeRecordIsConsumed)
{
    tvOneNote note = MinimalNote();
    note.Header = QString::fromUtf16(u"ab\0cd", 5);
    note.Text = QStringLiteral("after");
    tvOneNote back;
    const QByteArray bytes = Stream(note);
    EXPECT_EQ(ReadBack(bytes, back), bytes.size());
    EXPECT_EQ(back.Header, QStringLiteral("ab"));
    EXPECT_EQ(back.Text, QStringLiteral("after"));
    EXPECT_EQ(back.UID, Uid48);
}

TEST(tvOneNote, EveryShortReadAndWriteIsMinusTwo)
{
    const tvOneNote note = FullNote();
    ExpectEveryCutIsMinusTwo(note, Stream(note));
}

TEST(tvOneNote, WrongVersionIsMinusThreeAndStaysInTheField)
{
    QByteArray bytes = Stream(MinimalNote());
    PutInt32(bytes, 0, 2);
    tvOneNote back;
    EXPECT_EQ(ReadBack(bytes, back), -3);
    EXPECT_EQ(back.Version, 2u);
    EXPECT_EQ(ReadBack(QByteArray::fromHex("020000"), back), -2);
}

TEST(tvOneNote, LengthsOutsideTheRangeAreRefusedBeforeReadingOn)
{
    struct Case {
        const char* Field;
        int Offset;
        int64_t Expected; // the note's own lengths give -3, a nested record's -2
    };
    const Case cases[] = {
        {"SoundFile", 73, -3}, {"Header", 77, -3}, {"Text", 81, -3}, {"ReservedText", 85, -3},
        {"UID", 89, -3}, {"header font name", 141 + 21, -2}, {"schedule size", 204, -2},
        {"action count", 720, -2}, {"extra blob", 724, -2},
    };
    const QByteArray minimal = Stream(MinimalNote());
    for (const Case& c : cases) {
        for (int32_t length : {-1, 100000001, INT32_MIN}) {
            SCOPED_TRACE(std::string(c.Field) + " " + std::to_string(length));
            // Nothing follows the length: a reader that tried to read the data or anything
            // after it would answer -2 for the own lengths instead.
            QByteArray bytes = minimal.left(c.Offset + 4);
            PutInt32(bytes, c.Offset, length);
            tvOneNote back;
            EXPECT_EQ(ReadBack(bytes, back), c.Expected);
        }
    }
    // The largest length allowed is taken as a length; the stream then ends short.
    QByteArray bytes = minimal;
    PutInt32(bytes, 77, 100000000);
    tvOneNote back;
    EXPECT_EQ(ReadBack(bytes, back), -2);
}

TEST(tvOneNote, AssignIsDeep)
{
    const tvOneNote original = FullNote();
    tvOneNote copy;
    copy.Assign(&original);
    EXPECT_FALSE(copy.IsDifferent(&original));
    EXPECT_NE(copy.Actions.Items[0].get(), original.Actions.Items[0].get());
    EXPECT_NE(copy.Alarm.Schedule.Data.get(), original.Alarm.Schedule.Data.get());
    EXPECT_NE(copy.ExtInfo.Data.get(), original.ExtInfo.Data.get());

    copy.Actions.Items[0]->Parameters = QStringLiteral("changed");
    copy.Alarm.Schedule.Data[0] = 0;
    copy.ExtInfo.Data[0] = 9;
    EXPECT_EQ(original.Actions.Items[0]->Parameters, QStringLiteral("-center \"hello there\""));
    EXPECT_EQ(original.Alarm.Schedule.Data[0], 1);
    EXPECT_EQ(original.ExtInfo.Data[0], 1);

    copy.Assign(&copy);
    EXPECT_EQ(copy.Actions.Count(), 2);
    EXPECT_FALSE(copy.IsDifferent(&copy));
}

TEST(tvOneNote, IsDifferentSeesEveryField)
{
    using Change = std::function<void(tvOneNote&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"Version", [](tvOneNote& n) { n.Version = 2; }},
        {"Reserved", [](tvOneNote& n) { n.Reserved = 1; }},
        {"DT_Create", [](tvOneNote& n) { n.DT_Create.Spare3 = 1; }},
        {"DT_Change", [](tvOneNote& n) { n.DT_Change.Second ^= 1; }},
        {"DT_LastAcc", [](tvOneNote& n) { n.DT_LastAcc.Year += 1; }},
        {"UID", [](tvOneNote& n) { n.UID = n.UID.toLower(); }},
        {"OldNumber", [](tvOneNote& n) { n.OldNumber += 1; }},
        {"Left", [](tvOneNote& n) { n.Left += 1; }},
        {"Top", [](tvOneNote& n) { n.Top += 1; }},
        {"Width", [](tvOneNote& n) { n.Width += 1; }},
        {"Height", [](tvOneNote& n) { n.Height += 1; }},
        {"RemindLaterTicks", [](tvOneNote& n) { n.RemindLaterTicks = 5; }},
        {"BackColor", [](tvOneNote& n) { n.BackColor += 1; }},
        {"HeaderColor", [](tvOneNote& n) { n.HeaderColor += 1; }},
        {"TextColor", [](tvOneNote& n) { n.TextColor += 1; }},
        {"SoundFile", [](tvOneNote& n) { n.SoundFile += 'x'; }},
        {"Header case", [](tvOneNote& n) { n.Header = QStringLiteral("hi"); }},
        {"Text", [](tvOneNote& n) { n.Text.chop(1); }},
        {"ReservedText", [](tvOneNote& n) { n.ReservedText.clear(); }},
        {"ReservedFlag", [](tvOneNote& n) { n.ReservedFlag = 0; }},
        {"OnTop", [](tvOneNote& n) { n.OnTop = 0; }},
        {"PlaySound", [](tvOneNote& n) { n.PlaySound = 0; }},
        {"VIP", [](tvOneNote& n) { n.VIP = 0; }},
        {"HiddenAtEdge", [](tvOneNote& n) { n.HiddenAtEdge = 0; }},
        {"HeaderFont", [](tvOneNote& n) { n.HeaderFont.Font.Style = fsBold; }},
        {"TextFont", [](tvOneNote& n) { n.TextFont.Font.Name = QStringLiteral("courier new"); }},
        {"Alarm", [](tvOneNote& n) { n.Alarm.Schedule.Data[390] ^= 8; }},
        {"Actions order", [](tvOneNote& n) { std::swap(n.Actions.Items[0], n.Actions.Items[1]); }},
        {"Action blob", [](tvOneNote& n) { n.Actions.Items[1]->ExtInfo.Data[2] = 'Z'; }},
        {"ExtInfo", [](tvOneNote& n) { n.ExtInfo.SetSize(0); }},
    };
    const tvOneNote original = FullNote();
    for (const auto& [name, change] : changes) {
        tvOneNote other = original;
        ASSERT_FALSE(other.IsDifferent(&original)) << name;
        change(other);
        EXPECT_TRUE(other.IsDifferent(&original)) << name;
        EXPECT_TRUE(original.IsDifferent(&other)) << name;
    }
}

TEST(tvOneNote, BlobRoundTrip)
{
    const tvOneNote note = FullNote();
    tvExtInfo blob;
    blob.SetSize(3); // whatever it held is replaced
    ASSERT_EQ(note.SaveToBlob(blob), 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(blob.Data.get()), blob.Size), Stream(note));

    tvOneNote back;
    EXPECT_EQ(back.LoadFromBlob(blob), 0);
    EXPECT_FALSE(back.IsDifferent(&note));

    tvExtInfo empty;
    EXPECT_EQ(back.LoadFromBlob(empty), -1);

    tvExtInfo damaged;
    damaged.Assign(&blob);
    damaged.Data[0] = 2; // version 2
    EXPECT_EQ(back.LoadFromBlob(damaged), -1);
    damaged.Assign(&blob);
    damaged.SetSize(100); // cut short
    std::memcpy(damaged.Data.get(), blob.Data.get(), 100);
    EXPECT_EQ(back.LoadFromBlob(damaged), -1);
}

}
