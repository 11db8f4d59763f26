#include "tvStructs.h"
#include "FailingDevice.h"
#include "LittleEndian.h"

#include <gtest/gtest.h>

namespace {
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) b.append(char(uint8_t(v)));
    return b;
}
QByteArray Int32Bytes(int32_t v)
{
    uint8_t b[4];
    LittleEndian::PutInt32(b, v);
    return QByteArray(reinterpret_cast<const char*>(b), 4);
}
const uint8_t* U8(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }
} // namespace

// ---------------------------------------------------------------- tvExtInfo

TEST(tvExtInfo, RoundTripsThroughStreamAndBuffer)
{
    for (int32_t size : {0, 1, 512, 70000}) {
        tvExtInfo blob;
        ASSERT_EQ(blob.SetSize(size), 0);
        for (int32_t i = 0; i < size; ++i) *blob.ByteAt(i) = uint8_t(i * 7);
        TMemoryStream stream;
        ASSERT_EQ(blob.WriteToStream(stream), size + 4);
        EXPECT_EQ(stream.Bytes().left(4), Int32Bytes(size));
        stream.Seek(0);
        tvExtInfo back;
        ASSERT_EQ(back.ReadFromStream(stream), size + 4);
        EXPECT_FALSE(back.IsDifferent(&blob));
        EXPECT_EQ(back.Data == nullptr, size == 0);

        tvExtInfo fromBuffer;
        ASSERT_EQ(fromBuffer.ReadFromBuffer(U8(stream.Bytes()), int32_t(stream.Bytes().size())), size + 4);
        EXPECT_FALSE(fromBuffer.IsDifferent(&blob));
        QByteArray out(blob.GetRecordSize(), '\0');
        EXPECT_EQ(blob.WriteToBuffer(reinterpret_cast<uint8_t*>(out.data()), int32_t(out.size())), size + 4);
        EXPECT_EQ(out, stream.Bytes());
    }
}

TEST(tvExtInfo, RefusesBadLengthsBeforeAllocating)
{
    for (int32_t bad : {-1, 100000001, INT32_MIN}) {
        TMemoryStream stream(Int32Bytes(bad));
        tvExtInfo blob;
        EXPECT_EQ(blob.ReadFromStream(stream), -1) << bad;
        EXPECT_EQ(blob.Size, 0);
        EXPECT_EQ(blob.ReadFromBuffer(U8(stream.Bytes()), 4), -2) << bad;
        EXPECT_EQ(blob.SetSize(bad), -1);
    }
}

TEST(tvExtInfo, ShortInputFails)
{
    const QByteArray record = Int32Bytes(10) + QByteArray(5, 'x');
    TMemoryStream stream(record);
    tvExtInfo blob;
    EXPECT_EQ(blob.ReadFromStream(stream), -1);
    // The buffer reader is told the buffer's length and does not read past it.
    EXPECT_EQ(blob.ReadFromBuffer(U8(record), int32_t(record.size())), -1);
    EXPECT_EQ(blob.ReadFromBuffer(U8(record), 3), -1);

    FailingDevice device(QByteArray(), 6);
    TDeviceStream out(&device);
    tvExtInfo big;
    big.SetSize(10);
    EXPECT_EQ(big.WriteToStream(out), -1);
    uint8_t small[8];
    EXPECT_EQ(big.WriteToBuffer(small, sizeof small), -1);
}

TEST(tvExtInfo, SetSizeFailureKeepsOldBytes)
{
    tvExtInfo blob;
    blob.SetSize(4);
    blob.SetInt32At(0, 0x01020304);
    EXPECT_EQ(blob.SetSize(-5), -1);
    EXPECT_EQ(blob.Size, 4);
    EXPECT_EQ(blob.Int32At(0), 0x01020304);
    EXPECT_EQ(*blob.ByteAt(0), 0x04);
}

TEST(tvExtInfo, DifferenceAndCopy)
{
    tvExtInfo a, b;
    EXPECT_FALSE(a.IsDifferent(&b));
    EXPECT_FALSE(a.IsDifferent(&a));
    a.SetSize(8);
    a.SetDoubleAt(0, 43890.5);
    EXPECT_TRUE(a.IsDifferent(&b));
    b = a;
    EXPECT_FALSE(a.IsDifferent(&b));
    EXPECT_NE(a.Data.get(), b.Data.get());
    EXPECT_EQ(b.DoubleAt(0), 43890.5);
    *b.ByteAt(7) ^= 1;
    EXPECT_TRUE(a.IsDifferent(&b));
    a.Assign(&a);
    EXPECT_EQ(a.Size, 8);
}

// ---------------------------------------------------------------- tvTVDateTime

TEST(tvTVDateTime, PacksToTheStoredBytes)
{
    struct Case { int y, mo, d, h, mi, s; QByteArray bytes; };
    const Case cases[] = {
        {2020, 2, 29, 23, 59, 58, Bytes({0xFA, 0xEE, 0xEA, 0x08, 0xE4, 0x07, 0x00, 0x00})},
        {0, 0, 0, 0, 0, 0, QByteArray(8, '\0')},
        {4096, 1, 1, 0, 0, 0, Bytes({0x00, 0x00, 0x08, 0x04, 0x00, 0x00, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        tvTVDateTime t;
        t.Year = uint16_t(c.y); t.Month = uint8_t(c.mo); t.Day = uint8_t(c.d);
        t.Hour = uint8_t(c.h); t.Minute = uint8_t(c.mi); t.Second = uint8_t(c.s);
        TMemoryStream stream;
        ASSERT_EQ(t.WriteToStream(stream), 8);
        EXPECT_EQ(stream.Bytes().toHex(' '), c.bytes.toHex(' ')) << c.y;
        stream.Seek(0);
        tvTVDateTime back;
        ASSERT_EQ(back.ReadFromStream(stream), 8);
        EXPECT_EQ(back.Year, uint16_t(c.y & 0xFFF));
        EXPECT_EQ(back.Second, c.s);
    }
}

TEST(tvTVDateTime, SparesTravelWithThePackedValue)
{
    tvTVDateTime t;
    t.Spare1 = 0x3F; t.Spare2 = 0xAB; t.Spare3 = 0x15; t.Year = 2024;
    tvTVDateTime back;
    back.Unpack(t.Pack());
    EXPECT_FALSE(back.IsDifferent(&t));
    back.Spare2 = 0;
    EXPECT_TRUE(back.IsDifferent(&t));
}

TEST(tvTVDateTime, ShortReadLeavesFieldsAlone)
{
    TMemoryStream stream(Bytes({1, 2, 3}));
    tvTVDateTime t;
    t.Year = 1999;
    EXPECT_EQ(t.ReadFromStream(stream), -2);
    EXPECT_EQ(t.Year, 1999);
    FailingDevice device(QByteArray(), 7);
    TDeviceStream out(&device);
    EXPECT_EQ(t.WriteToStream(out), -2);
}

TEST(tvTVDateTime, ConvertsToAndFromTDateTime)
{
    tvTVDateTime t;
    t.SetDateTime(DateUtils::EncodeDate(2020, 2, 29) + DateUtils::EncodeTime(23, 59, 58, 999));
    EXPECT_EQ(t.Year, 2020);
    EXPECT_EQ(t.Day, 29);
    EXPECT_EQ(t.Second, 58); // milliseconds truncated
    EXPECT_DOUBLE_EQ(t.GetDateTime(), DateUtils::EncodeDate(2020, 2, 29) + DateUtils::EncodeTime(23, 59, 58, 0));
    EXPECT_EQ(t.GetDate(), DateUtils::EncodeDate(2020, 2, 29));

    for (int s = 0; s < 86400; ++s) {
        tvTVDateTime u;
        u.SetDateTime(43890.0 + s / 86400.0);
        ASSERT_EQ(u.Hour * 3600 + u.Minute * 60 + u.Second, s);
    }

    tvTVDateTime cleared;
    TDateTime out = 7.0;
    EXPECT_FALSE(cleared.TryGetDate(out));
    EXPECT_EQ(out, 7.0);
    EXPECT_EQ(cleared.GetDate(), 0.0);
    EXPECT_EQ(cleared.GetTime(), 0.0);
    EXPECT_EQ(cleared.GetDateTime(), 0.0);

    // A valid date with an invalid time gives the date alone; before 1899 the time is subtracted.
    tvTVDateTime early;
    early.SetDate(DateUtils::EncodeDate(1899, 12, 29));
    early.Hour = 25;
    EXPECT_EQ(early.GetDateTime(), -1.0);
    early.Hour = 6;
    EXPECT_DOUBLE_EQ(early.GetDateTime(), -1.25);
}

// ---------------------------------------------------------------- tvFont

TEST(tvFont, WritesTheFontRecordByteForByte)
{
    tvFont font;
    font.Font.Charset = 0;
    font.Font.Color = 0x00FF8040;
    font.Font.PixelsPerInch = 96;
    font.Font.Pitch = 1;
    font.Font.Name = "Ab";
    font.Font.SetSize(10); // height -13
    font.Font.Style = fsBold | fsUnderline;
    TMemoryStream stream;
    ASSERT_EQ(font.WriteToStream(stream), 30);
    const QByteArray expected = Bytes({0x00, 0x40, 0x80, 0xFF, 0x00, 0xF3, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
                                       0x60, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                                       'A', 0x00, 'b', 0x00, 0x05});
    EXPECT_EQ(stream.Bytes().toHex(' '), expected.toHex(' '));

    uint8_t buffer[30];
    EXPECT_EQ(font.WriteToBuffer(buffer, 30), 30);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), 30), expected);
    EXPECT_EQ(font.WriteToBuffer(buffer, 29), -1);

    for (int fromBuffer = 0; fromBuffer < 2; ++fromBuffer) {
        tvFont back;
        stream.Seek(0);
        const int32_t got = fromBuffer ? back.ReadFromBuffer(U8(expected), 30) : back.ReadFromStream(stream);
        EXPECT_EQ(got, 30);
        EXPECT_FALSE(back.IsDifferent(&font));
        EXPECT_EQ(back.Font.Height, -13);
    }
}

TEST(tvFont, EmptyNameGivesA26ByteRecord)
{
    tvFont font;
    font.Font.Name.clear();
    TMemoryStream stream;
    EXPECT_EQ(font.GetRecordSize(), 26);
    EXPECT_EQ(font.WriteToStream(stream), 26);
}

TEST(tvFont, ReadFailuresGiveTheirCodes)
{
    tvFont source;
    source.Font.Name = "Courier New";
    source.Font.Charset = 7;
    source.Font.SetSize(12);
    TMemoryStream full;
    source.WriteToStream(full);
    const QByteArray record = full.Bytes();

    // The stream ends inside the face name: -2, with the earlier attributes applied.
    TMemoryStream cut(record.left(30));
    tvFont target;
    EXPECT_EQ(target.ReadFromStream(cut), -2);
    EXPECT_EQ(target.Font.Charset, 7);
    EXPECT_EQ(target.GetSize(), 12);
    EXPECT_EQ(target.Font.Name, "Tahoma");

    for (int32_t bad : {-1, 100000001}) {
        QByteArray damaged = record;
        damaged.replace(21, 4, Int32Bytes(bad));
        TMemoryStream s(damaged);
        tvFont f;
        EXPECT_EQ(f.ReadFromStream(s), -3);
        EXPECT_EQ(f.ReadFromBuffer(U8(damaged), int32_t(damaged.size())), -3);
    }
    tvFont f;
    EXPECT_EQ(f.ReadFromBuffer(U8(record), int32_t(record.size()) - 1), -1);

    for (qint64 budget : {0, 1, 20, 27, 47}) {
        FailingDevice device(QByteArray(), budget);
        TDeviceStream out(&device);
        EXPECT_EQ(source.WriteToStream(out), -2) << budget;
    }
}

TEST(tvFont, DamagedNumbersInARecordAreTakenWithoutOverflow)
{
    // Height, pixels per inch and size as a damaged record may hold them; the size then does
    // not fit a height and is taken as the platform took it (MulDiv's -1).
    const QByteArray record = Bytes({1}) + Int32Bytes(0) + Int32Bytes(INT32_MIN) + Int32Bytes(0) +
                              Int32Bytes(INT32_MIN) + Int32Bytes(INT32_MIN) + Int32Bytes(0) + Bytes({0});
    for (int fromBuffer = 0; fromBuffer < 2; ++fromBuffer) {
        tvFont font;
        TMemoryStream s(record);
        EXPECT_EQ(fromBuffer ? font.ReadFromBuffer(U8(record), int32_t(record.size())) : font.ReadFromStream(s), 26);
        EXPECT_EQ(font.Font.Height, 1);
        EXPECT_EQ(font.GetSize(), 0);
    }
    TFontData data;
    data.PixelsPerInch = 72;
    data.Height = INT32_MIN;
    EXPECT_EQ(data.GetSize(), INT32_MIN);
    data.PixelsPerInch = 0;
    EXPECT_EQ(data.GetSize(), 1);
    data.SetSize(12);
    EXPECT_EQ(data.Height, 0);
}

TEST(tvFont, NameEndsAtTheFirstNul)
{
    QByteArray record = Bytes({1, 0, 0, 0, 0, 0xF5, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x60, 0, 0, 0, 8, 0, 0, 0,
                               3, 0, 0, 0, 'A', 0, 0, 0, 'B', 0, 0x02});
    tvFont font;
    TMemoryStream s(record);
    EXPECT_EQ(font.ReadFromStream(s), 32);
    EXPECT_EQ(font.GetName(), "A");
    EXPECT_EQ(font.GetStyle(), fsItalic);
    EXPECT_EQ(s.Position(), 32);
}

TEST(tvFont, DifferenceCoversEveryAttribute)
{
    using Change = void (*)(TFontData&);
    const Change changes[] = {
        [](TFontData& f) { f.Charset = 2; },          [](TFontData& f) { f.Color = 1; },
        [](TFontData& f) { f.Height = -20; },         [](TFontData& f) { f.Name = "tahoma"; },
        [](TFontData& f) { f.Pitch = 2; },            [](TFontData& f) { f.PixelsPerInch = 120; },
        [](TFontData& f) { f.Style = fsStrikeOut; },
    };
    tvFont base;
    for (Change change : changes) {
        tvFont other(base.Font);
        EXPECT_FALSE(other.IsDifferent(&base));
        change(other.Font);
        EXPECT_TRUE(other.IsDifferent(&base));
    }
}

// ---------------------------------------------------------------- string records

TEST(tvStructsStrings, WideRecordsRoundTrip)
{
    const QString text = QString::fromUtf8("Grüße ✓");
    QByteArray buffer;
    int32_t size = 0;
    ASSERT_EQ(tvStructs::NewWideStringRecord(text, buffer, size), 0);
    EXPECT_EQ(size, tvStructs::WideStringRecordSize(text));
    EXPECT_EQ(size, 4 + 2 * 7);
    QString back;
    EXPECT_EQ(tvStructs::ReadWideStringRecord(U8(buffer), size, back), size);
    EXPECT_EQ(back, text);
    EXPECT_EQ(tvStructs::ReadWideStringRecord(U8(buffer), size - 1, back), -1);

    TMemoryStream stream;
    EXPECT_EQ(tvStructs::WriteWideStringToStream(stream, text), size);
    EXPECT_EQ(stream.Bytes(), buffer);
    stream.Seek(0);
    QString fromStream;
    EXPECT_EQ(tvStructs::ReadWideStringFromStream(stream, fromStream), size);
    EXPECT_EQ(fromStream, text);
}

TEST(tvStructsStrings, LongTextsAreReadAcrossSteps)
{
    // Long enough that the readers take several steps; a cut in a later step still fails.
    const QString wide(700000, QChar(u'\u0416'));
    TMemoryStream out;
    ASSERT_EQ(tvStructs::WriteWideStringToStream(out, wide), 4 + 1400000);
    const QByteArray ansi(2500000, 'q');
    ASSERT_EQ(tvStructs::WriteAnsiStringToStream(out, ansi), 4 + 2500000);
    const QByteArray bytes = out.Bytes();

    TMemoryStream in(bytes);
    QString wideBack;
    QByteArray ansiBack;
    EXPECT_EQ(tvStructs::ReadWideStringFromStream(in, wideBack), 4 + 1400000);
    EXPECT_EQ(wideBack, wide);
    EXPECT_EQ(tvStructs::ReadAnsiStringFromStream(in, ansiBack), 4 + 2500000);
    EXPECT_EQ(ansiBack, ansi);

    TMemoryStream cutWide(bytes.left(4 + 1200000));
    wideBack = QStringLiteral("kept");
    EXPECT_EQ(tvStructs::ReadWideStringFromStream(cutWide, wideBack), -2);
    EXPECT_EQ(wideBack, QStringLiteral("kept"));
    TMemoryStream cutAnsi(bytes.mid(4 + 1400000, 4 + 2400000));
    EXPECT_EQ(tvStructs::ReadAnsiStringFromStream(cutAnsi, ansiBack), -1);
}

TEST(tvStructsStrings, NulInTheMiddleEndsTheText)
{
    const QByteArray record = Int32Bytes(3) + Bytes({'a', 0, 0, 0, 'b', 0}) + Bytes({'z'});
    QString text;
    EXPECT_EQ(tvStructs::ReadWideStringRecord(U8(record), int32_t(record.size()), text), 10);
    EXPECT_EQ(text, "a");
    TMemoryStream stream(record);
    EXPECT_EQ(tvStructs::ReadWideStringFromStream(stream, text), 10);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(stream.Position(), 10);
}

TEST(tvStructsStrings, AnsiRecordsKeepEveryByte)
{
    const QByteArray record = Int32Bytes(3) + Bytes({'a', 0, 'b'});
    QByteArray text;
    EXPECT_EQ(tvStructs::AnsiStringFromRecord(U8(record), 7, text), 7);
    EXPECT_EQ(text, Bytes({'a', 0, 'b'}));
    TMemoryStream stream(record);
    EXPECT_EQ(tvStructs::ReadAnsiStringFromStream(stream, text), 7);
    EXPECT_EQ(text.size(), 3);

    const QByteArray empty = Int32Bytes(0);
    EXPECT_EQ(tvStructs::AnsiStringFromRecord(U8(empty), 4, text), 4);
    EXPECT_TRUE(text.isEmpty());
}

TEST(tvStructsStrings, FailureCodes)
{
    QString wide;
    QByteArray ansi;
    for (int32_t bad : {-1, 100000001}) {
        const QByteArray record = Int32Bytes(bad);
        EXPECT_EQ(tvStructs::ReadWideStringRecord(U8(record), 4, wide), -1);
        EXPECT_EQ(tvStructs::AnsiStringFromRecord(U8(record), 4, ansi), -1);
        TMemoryStream w(record), a(record);
        EXPECT_EQ(tvStructs::ReadWideStringFromStream(w, wide), -2);
        EXPECT_EQ(tvStructs::ReadAnsiStringFromStream(a, ansi), -1);
    }
    const QByteArray shortRecord = Int32Bytes(4) + Bytes({'a', 0});
    TMemoryStream w(shortRecord), a(shortRecord);
    EXPECT_EQ(tvStructs::ReadWideStringFromStream(w, wide), -2);
    EXPECT_EQ(tvStructs::ReadAnsiStringFromStream(a, ansi), -1);
    EXPECT_EQ(tvStructs::AnsiStringFromRecord(U8(shortRecord), int32_t(shortRecord.size()), ansi), -1);
    uint8_t tiny[5];
    EXPECT_EQ(tvStructs::WriteWideStringRecord("ab", tiny, 5), -1);
}
