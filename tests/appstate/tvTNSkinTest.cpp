#include "tvTNSkin.h"

#include "FailingDevice.h"
#include "LittleEndian.h"
#include "TStream.h"
#include "tvPanelSkin.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<tvTNSkin> SmallSkin(int32_t w, int32_t h)
{
    auto skin = std::make_unique<tvTNSkin>();
    std::copy(tvTNSkin::PanelSignature.begin(), tvTNSkin::PanelSignature.end(), skin->Signature.begin());
    skin->Kind = 1;
    skin->Subkind = 1;
    skin->Version = 3;
    skin->Width = w;
    skin->Height = h;
    skin->Reserved1 = 7;
    skin->Reserved2 = -9;
    skin->TransparentColor = 0x00FF00FF;
    skin->Name = QStringLiteral("Grün");
    skin->VersionText = QStringLiteral("2.1");
    skin->Author = QStringLiteral("A");
    skin->EMail = QStringLiteral("a@b.example");
    skin->Contact = QStringLiteral("12345");
    skin->Comments = QStringLiteral("odd");
    skin->Bitmap->SetSize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) skin->Bitmap->SetPixel(x, y, (x * 0x10 + y) * 0x010101);
    return skin;
}

QByteArray Written(tvTNSkin& skin)
{
    TMemoryStream stream;
    EXPECT_EQ(skin.WriteToStream(stream), 0);
    return stream.Bytes();
}

int32_t ReadBack(const QByteArray& bytes, tvTNSkin& into)
{
    TMemoryStream stream(bytes);
    return into.ReadFromStream(stream);
}

// A record whose header claims the given size over a body of only the texts and a check word.
QByteArray RecordWithSize(int32_t w, int32_t h)
{
    QByteArray body(tvTNSkin::FixedBodySize + 6 * 4 + 4, '\0');
    auto* p = reinterpret_cast<uint8_t*>(body.data());
    std::memcpy(p, "tvMS", 4);
    LittleEndian::PutInt32(p + 16, w);
    LittleEndian::PutInt32(p + 20, h);
    int32_t check = 0;
    tvTNSkin::Checksum(p, int32_t(body.size()), check);
    LittleEndian::PutInt32(p + body.size() - 4, check);
    QByteArray record(4, '\0');
    LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(record.data()), int32_t(body.size()));
    return record + body;
}

} // namespace

TEST(tvTNSkin, BuiltInSkinHasItsHeaderAndRewritesByteForByte)
{
    const QByteArray record = tvPanelSkin::BuiltInRecord();
    ASSERT_EQ(record.size(), 111044 + 4);
    const uint8_t expected[] = {0xC4, 0xB1, 0x01, 0x00, 't', 'v', 'M', 'S', 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                0x34, 0x01, 0, 0, 0x5A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x00, 0xFF, 0x00};
    ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(expected), sizeof expected), record.left(sizeof expected));

    tvTNSkin skin;
    ASSERT_EQ(ReadBack(record, skin), 0);
    EXPECT_EQ(skin.Name, "Classic Skin");
    EXPECT_EQ(skin.VersionText, "1.0");
    EXPECT_TRUE(skin.Comments.isEmpty());
    EXPECT_EQ(skin.Bitmap->Width(), 308);
    EXPECT_EQ(skin.Bitmap->Height(), 90);
    EXPECT_EQ(skin.CheckWord, LittleEndian::GetInt32(reinterpret_cast<const uint8_t*>(record.constData()) + record.size() - 4));
    EXPECT_EQ(Written(skin), record);
}

TEST(tvTNSkin, PixelIsStoredAsBlueGreenRedWordRowByRow)
{
    auto skin = SmallSkin(2, 2);
    skin->Bitmap->SetPixel(1, 0, 0x332211); // red 0x11, green 0x22, blue 0x33
    const QByteArray bytes = Written(*skin);
    int32_t body = 0;
    ASSERT_EQ(skin->GetRecordSize(body), 0);
    // The second pixel of the first row sits 3 words before the check word's 4 pixel words end.
    const int32_t firstPixel = 4 + body - 4 - 4 * 4;
    EXPECT_EQ(bytes.mid(firstPixel + 4, 4), QByteArray("\x11\x22\x33\x00", 4));

    tvTNSkin back;
    ASSERT_EQ(ReadBack(bytes, back), 0);
    EXPECT_EQ(back.Bitmap->Pixel(1, 0), 0x332211);
}

TEST(tvTNSkin, WrittenSkinReadsBackWithEveryField)
{
    auto skin = SmallSkin(5, 3);
    const QByteArray bytes = Written(*skin);
    tvTNSkin back;
    ASSERT_EQ(ReadBack(bytes, back), 0);
    EXPECT_EQ(back.Signature, skin->Signature);
    EXPECT_EQ(std::tie(back.Kind, back.Subkind, back.Version, back.Width, back.Height, back.Reserved1, back.Reserved2,
                       back.TransparentColor, back.CheckWord),
              std::tie(skin->Kind, skin->Subkind, skin->Version, skin->Width, skin->Height, skin->Reserved1,
                       skin->Reserved2, skin->TransparentColor, skin->CheckWord));
    for (int32_t i = 0; i < tvTNSkin::TextCount; ++i) EXPECT_EQ(*back.Texts()[i], *skin->Texts()[i]);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(back.Bitmap->Pixel(x, y), skin->Bitmap->Pixel(x, y));
    EXPECT_EQ(Written(back), bytes);

    tvTNSkin copy;
    copy.Assign(&back)->Assign(&copy);
    EXPECT_EQ(Written(copy), bytes);
}

TEST(tvTNSkin, CheckWordCoversEveryWholeWordBeforeIt)
{
    // 27 text units in all make the body 2 modulo 4 long.
    auto skin = SmallSkin(2, 1);
    const QByteArray bytes = Written(*skin);
    ASSERT_EQ((bytes.size() - 4) % 4, 2);
    const int32_t checkAt = int32_t(bytes.size()) - 4;

    struct Flip { int32_t Offset; int32_t Status; };
    const Flip flips[] = {
        {4, -3},               // signature
        {4 + 8, -3},           // version
        {4 + 44, -3},          // a unit of the name
        {checkAt - 8, -3},     // the last pixel
        {checkAt - 2, 0},      // the two bytes just before the check word are not covered
        {checkAt - 1, 0},
        {checkAt, -3},         // the check word itself
    };
    for (const Flip& f : flips) {
        QByteArray damaged = bytes;
        damaged[f.Offset] = char(damaged[f.Offset] ^ 0x40);
        tvTNSkin back;
        EXPECT_EQ(ReadBack(damaged, back), f.Status) << "offset " << f.Offset;
    }
}

TEST(tvTNSkin, DamagedRecordsAreRefusedWithTheirStatus)
{
    const QByteArray good = Written(*SmallSkin(3, 2));
    auto withLength = [&](int32_t length) {
        QByteArray b = good;
        LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(b.data()), length);
        return b;
    };
    QByteArray longText = good;
    LittleEndian::PutInt32(reinterpret_cast<uint8_t*>(longText.data()) + 4 + tvTNSkin::FixedBodySize, 1000000);

    struct Case { const char* Name; QByteArray Bytes; int32_t Status; };
    const Case cases[] = {
        {"empty", QByteArray(), -2},
        {"half a length word", good.left(2), -2},
        {"length above the limit", withLength(tvTNSkin::MaxBodyLength + 1), -2},
        {"negative length", withLength(-1), -2},
        {"largest length, body missing", withLength(tvTNSkin::MaxBodyLength), -4},
        {"truncated body", good.left(good.size() - 1), -4},
        {"other format", QByteArray("\x08\x00\x00\x00GIF89a..", 12), -1},
        {"name runs past the body", longText, -1},
        {"hostile size", RecordWithSize(30000, 30000), -1},
        {"negative width", RecordWithSize(-1, 10), -1},
        {"pixels past the body", RecordWithSize(2, 2), -1},
    };
    for (const Case& c : cases) {
        tvTNSkin back;
        back.CheckWord = 77;
        EXPECT_EQ(ReadBack(c.Bytes, back), c.Status) << c.Name;
        // No atlas is made for a size the body cannot hold.
        EXPECT_EQ(int64_t(back.Bitmap->Width()) * back.Bitmap->Height(), 0) << c.Name;
        if (c.Status == -1) {
            EXPECT_EQ(back.CheckWord, 77) << c.Name;
        }
    }
    tvTNSkin empty;
    ASSERT_EQ(ReadBack(RecordWithSize(0, 0), empty), 0);
    // No width and 2^30 rows, or the other way round: a picture without pixels, read at once.
    for (const auto& [w, h] : {std::pair{0, 1 << 30}, std::pair{1 << 30, 0}}) {
        tvTNSkin none;
        EXPECT_EQ(ReadBack(RecordWithSize(w, h), none), 0) << w << " x " << h;
        EXPECT_EQ(none.Width, w);
        EXPECT_EQ(none.Height, h);
        EXPECT_EQ(none.Bitmap->Width(), 0);
        EXPECT_EQ(none.Bitmap->Height(), 0);
    }
}

TEST(tvTNSkin, WriterRefusesSizesItCannotStoreAndReportsShortWrites)
{
    auto hostile = SmallSkin(1, 1);
    hostile->Width = 30000;
    hostile->Height = 30000;
    int32_t size = 0;
    EXPECT_EQ(hostile->GetRecordSize(size), -1);
    TMemoryStream sink;
    EXPECT_EQ(hostile->WriteToStream(sink), -2);
    EXPECT_EQ(sink.Size(), 0);

    // A header larger than the atlas it carries is a serializer failure, not a read past it.
    auto mismatch = SmallSkin(2, 2);
    mismatch->Width = 3;
    EXPECT_EQ(mismatch->WriteToStream(sink), -1);
    EXPECT_EQ(sink.Size(), 0);

    auto skin = SmallSkin(4, 4);
    FailingDevice device(QByteArray(), 10);
    TDeviceStream stream(&device);
    EXPECT_EQ(skin->WriteToStream(stream), -4);
}
