#include "tvOneOption.h"
#include "LittleEndian.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const tvExtInfo& blob) { return QByteArray(reinterpret_cast<const char*>(blob.ByteAt(0)), blob.Size); }

tvExtInfo Blob(const QByteArray& bytes)
{
    tvExtInfo blob;
    blob.SetSize(int32_t(bytes.size()));
    if (!bytes.isEmpty()) std::memcpy(blob.ByteAt(0), bytes.constData(), size_t(bytes.size()));
    return blob;
}

TFontData SampleFont()
{
    TFontData font;
    font.Name = "Comic Sans MS";
    font.Color = 0x00112233;
    font.Style = fsBold | fsUnderline;
    font.SetSize(12);
    return font;
}

} // namespace

TEST(tvOneOptionTest, Int32RecordIsTheDocumentedEighteenBytes)
{
    const tvOneOption option("A", "", int32_t(5));
    EXPECT_EQ(option.GetRecordSize(), 18);
    tvExtInfo record;
    ASSERT_EQ(option.WriteRecord(record), 18);
    EXPECT_EQ(Bytes(record), QByteArray::fromHex("00000000" "01000000" "4100" "00000000" "05000000"));
}

TEST(tvOneOptionTest, RecordsOfEveryKindHaveTheirPayload)
{
    struct Case {
        tvOneOption* Option;
        QByteArray Payload;
    };
    tvExtInfo blob = Blob("xy");
    const Case cases[] = {
        {new tvOneOption("n", "g", true), QByteArray::fromHex("01")},
        {new tvOneOption("n", "g", QString("hi")), QByteArray::fromHex("02000000" "6800" "6900")},
        {new tvOneOption("n", "g", QString()), QByteArray::fromHex("00000000")},
        {new tvOneOption(std::make_unique<tvOption_Color>("n", "g", 0x00FF8000)), QByteArray::fromHex("0080ff00")},
        {new tvOneOption("n", "g", uint32_t(0x80000001)), QByteArray::fromHex("01000080")},
        {new tvOneOption("n", "g", uint8_t(0xAB)), QByteArray::fromHex("ab")},
        {new tvOneOption("n", "g", blob), QByteArray::fromHex("02000000" "7879")},
    };
    const QByteArray base = QByteArray::fromHex("01000000" "6e00" "01000000" "6700");
    const int32_t tags[] = {1, 2, 2, 4, 5, 6, 7};
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::unique_ptr<tvOneOption> owned(cases[i].Option);
        tvExtInfo record;
        QByteArray tag(4, 0);
        LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(tag.data()), tags[i]);
        ASSERT_GT(owned->WriteRecord(record), 0) << i;
        EXPECT_EQ(Bytes(record), tag + base + cases[i].Payload) << i;
    }
}

TEST(tvOneOptionTest, EmptyOptionsHoldTheEmptyValues)
{
    EXPECT_EQ(tvOption_int32().Value, -1);
    EXPECT_FALSE(tvOption_bool().Value);
    EXPECT_TRUE(tvOption_WString().Value.isEmpty());
    EXPECT_EQ(tvOption_Color().Value, 0x1FFFFFFF);
    EXPECT_EQ(tvOption_uint32().Value, 0x1FFFFFFFu);
    EXPECT_EQ(tvOption_uint8().Value, 255);
    EXPECT_EQ(tvOption_tvExtInfo().Value.Size, 0);
    EXPECT_FALSE(tvOption_Font().Value.IsDifferent(std::make_unique<tvFont>().get()));
    const tvOption_int32 empty;
    EXPECT_FALSE(empty.Changed);
    EXPECT_EQ(empty.GetRecordSize(), 12);
    uint8_t base[8];
    EXPECT_EQ(tvOptionBase().WriteBase(base, 8), 8);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(base), 8), QByteArray(8, 0));
    EXPECT_TRUE(tvOption_int32("a", "b", 1).Changed);
}

TEST(tvOneOptionTest, EveryKindReadsBackIntoAnEmptyOption)
{
    std::vector<std::unique_ptr<tvOneOption>> options;
    options.push_back(std::make_unique<tvOneOption>("i", "gi", int32_t(-7)));
    options.push_back(std::make_unique<tvOneOption>("b", "gb", true));
    options.push_back(std::make_unique<tvOneOption>("s", QString::fromUtf8("Настройки"), QString("text")));
    options.push_back(std::make_unique<tvOneOption>("f", "gf", SampleFont()));
    options.push_back(std::make_unique<tvOneOption>(std::make_unique<tvOption_Color>("c", "gc", 0x0000FF)));
    options.push_back(std::make_unique<tvOneOption>("u", "gu", uint32_t(4000000000u)));
    options.push_back(std::make_unique<tvOneOption>("8", "g8", uint8_t(9)));
    options.push_back(std::make_unique<tvOneOption>("x", "gx", Blob(QByteArray("\x00\x01\x02", 3))));
    for (const auto& option : options) {
        tvExtInfo record;
        const int32_t size = option->WriteRecord(record);
        ASSERT_EQ(size, option->GetRecordSize());
        tvOneOption back;
        ASSERT_EQ(back.ReadRecord(record), size) << qPrintable(option->GetName());
        EXPECT_EQ(back.GetType(), option->GetType());
        EXPECT_EQ(back.GetName(), option->GetName());
        EXPECT_EQ(back.GetGroup(), option->GetGroup());
        tvExtInfo again;
        back.WriteRecord(again);
        EXPECT_FALSE(again.IsDifferent(&record)) << qPrintable(option->GetName());
    }
    TFontData font;
    tvOneOption back;
    tvExtInfo record;
    options[3]->WriteRecord(record);
    back.ReadRecord(record);
    ASSERT_EQ(back.GetFont(font), 0);
    EXPECT_EQ(font, SampleFont());
}

TEST(tvOneOptionTest, BadTagsAndLengthsAreRefused)
{
    for (int32_t tag : {8, -1}) {
        tvExtInfo record = Blob(QByteArray::fromHex("00000000" "00000000" "00000000" "05000000"));
        record.SetInt32At(0, tag);
        tvOneOption option;
        EXPECT_EQ(option.ReadRecord(record), -2);
        EXPECT_EQ(option.GetType(), -1);
        EXPECT_FALSE(option.HasValue());
    }
    // Group length 100,000,001: the name is already taken.
    tvOption_int32 option("old", "group", 1);
    const QByteArray bad = QByteArray::fromHex("01000000" "4100" "01e1f505");
    EXPECT_EQ(option.ReadFromBuffer(reinterpret_cast<const uint8_t*>(bad.constData()), int32_t(bad.size())), -2);
    EXPECT_EQ(option.GetName(), "A");
    EXPECT_EQ(option.GetGroup(), "group");
    // Lengths that run past the record's end.
    const QByteArray past = QByteArray::fromHex("02000000" "4100");
    EXPECT_EQ(option.ReadFromBuffer(reinterpret_cast<const uint8_t*>(past.constData()), int32_t(past.size())), -2);
    const QByteArray noValue = QByteArray::fromHex("00000000" "00000000" "0500");
    EXPECT_EQ(option.ReadFromBuffer(reinterpret_cast<const uint8_t*>(noValue.constData()), int32_t(noValue.size())), -2);
    // A font whose name length is out of range.
    QByteArray font = QByteArray::fromHex("03000000" "00000000" "00000000") + QByteArray(21, 0) + QByteArray::fromHex("01e1f505");
    tvOneOption fontOption;
    EXPECT_EQ(fontOption.ReadRecord(Blob(font)), -3);
}

TEST(tvOneOptionTest, FailedReadFreesTheOptionItMade)
{
    // A string option whose value is cut off.
    tvOneOption option;
    EXPECT_EQ(option.ReadRecord(Blob(QByteArray::fromHex("02000000" "00000000" "00000000" "05000000" "4100"))), -2);
    EXPECT_EQ(option.GetType(), -1);
    EXPECT_FALSE(option.HasValue());
    EXPECT_EQ(option.ReadRecord(Blob(QByteArray::fromHex("0000"))), -2);
}

TEST(tvOneOptionTest, EmptyOptionWritesNothing)
{
    const tvOneOption empty;
    tvExtInfo record = Blob("keep");
    EXPECT_EQ(empty.GetRecordSize(), -1);
    EXPECT_EQ(empty.WriteRecord(record), -1);
    EXPECT_EQ(Bytes(record), QByteArray("keep"));
}

TEST(tvOneOptionTest, AccessorsOfAnotherTypeTouchNothing)
{
    tvOneOption option("flag", "g", true);
    int32_t value = 42;
    EXPECT_EQ(option.GetInt32(value), -2);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(option.SetWString("x"), -2);
    EXPECT_EQ(option.SetBool(false), 0);
    bool flag = true;
    EXPECT_EQ(option.GetBool(flag), 0);
    EXPECT_FALSE(flag);

    // The two font forms reach one option.
    tvOneOption font("f", "g", SampleFont());
    tvFont rec;
    EXPECT_EQ(font.GetFontRec(rec), 0);
    EXPECT_EQ(rec.GetName(), "Comic Sans MS");
    int32_t colour = 0;
    tvOneOption color(std::make_unique<tvOption_Color>("c", "g", 0x123456));
    EXPECT_EQ(color.GetInt32(colour), -2);
    EXPECT_EQ(color.GetColor(colour), 0);
    EXPECT_EQ(colour, 0x123456);
}
