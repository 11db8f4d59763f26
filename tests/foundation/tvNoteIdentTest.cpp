#include "tvNoteIdent.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromHex(const char* hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    return Bytes(b.begin(), b.end());
}

tvExtInfo Blob(const Bytes& bytes)
{
    tvExtInfo blob;
    EXPECT_EQ(blob.SetSize(int32_t(bytes.size())), 0);
    std::copy(bytes.begin(), bytes.end(), blob.ByteAt(0));
    return blob;
}

Bytes Contents(const tvExtInfo& blob) { return blob.Size ? Bytes(blob.ByteAt(0), blob.ByteAt(0) + blob.Size) : Bytes(); }

Bytes Scramble(const tvUidScrambler& s, const Bytes& block)
{
    Bytes out(8);
    s.ScrambleBlock(block.data(), out.data());
    return out;
}

tvUidScrambler WithKey(const Bytes& key)
{
    tvUidScrambler s;
    s.SetKey(key.data());
    return s;
}

const Bytes SeqKey = FromHex("0102030405060708090a0b0c0d0e0f10");

} // namespace

TEST(tvUidScrambler, BlocksMatchAReferenceOfTheTransform)
{
    // Values from a separate implementation of the transform.
    struct Case {
        const char* key;
        const char* block;
        const char* out;
    };
    const Case cases[] = {
        {"00000000000000000000000000000000", "0000000000000000", "0000000000000000"},
        {"00000000000000000000000000000000", "0001020304050607", "3a6533848c2fb27a"},
        {"00000000000000000000000000000000", "ffffffffffffffff", "b9d6b8007a7d8bc5"},
        {"0102030405060708090a0b0c0d0e0f10", "0000000000000000", "e34a7c81db5681d5"},
        {"0102030405060708090a0b0c0d0e0f10", "0001020304050607", "e3ce9e0cc2dc1852"},
        {"0102030405060708090a0b0c0d0e0f10", "ffffffffffffffff", "673e90d0eedca489"},
        {"ffffffffffffffffffffffffffffffff", "0000000000000000", "1560abe45dd3beaf"},
        {"ffffffffffffffffffffffffffffffff", "0001020304050607", "08d84806e8a33106"},
        {"ffffffffffffffffffffffffffffffff", "ffffffffffffffff", "27201f9f3ee32493"},
    };
    for (const Case& c : cases) {
        const tvUidScrambler s = WithKey(FromHex(c.key));
        EXPECT_EQ(Scramble(s, FromHex(c.block)), FromHex(c.out)) << c.key << " " << c.block;
        // The key is not worn by use: the same block gives the same result again.
        EXPECT_EQ(Scramble(s, FromHex(c.block)), FromHex(c.out)) << c.key << " " << c.block;
    }
}

TEST(tvUidScrambler, BuffersArePaddedToWholeBlocks)
{
    const tvUidScrambler s = WithKey(SeqKey);
    for (int size : {0, 1, 7, 8, 9, 16, 23, 24}) {
        Bytes in(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) in[size_t(i)] = uint8_t(0x30 + i);
        tvExtInfo out;
        ASSERT_EQ(s.ScrambleBuffer(Blob(in), out), 0) << size;
        ASSERT_EQ(out.Size, (size + 7) / 8 * 8) << size;

        in.resize(size_t(out.Size), 0);
        const Bytes got = Contents(out);
        for (int j = 0; j < out.Size / 8; ++j) {
            const Bytes block(in.begin() + 8 * j, in.begin() + 8 * j + 8);
            EXPECT_EQ(Bytes(got.begin() + 8 * j, got.begin() + 8 * j + 8), Scramble(s, block)) << size << "/" << j;
        }
    }
}

TEST(tvUidScrambler, EqualBlocksGiveEqualResultsAndTheBlobMayBeItsOwnTarget)
{
    const tvUidScrambler s = WithKey(SeqKey);
    const Bytes block = FromHex("deadbeef01020304");
    Bytes in;
    for (int i = 0; i < 3; ++i) in.insert(in.end(), block.begin(), block.end());
    tvExtInfo out;
    ASSERT_EQ(s.ScrambleBuffer(Blob(in), out), 0);
    const Bytes once = Scramble(s, block);
    Bytes expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(Contents(out), expected);

    tvExtInfo same = Blob(Bytes(in.begin(), in.begin() + 9));
    ASSERT_EQ(s.ScrambleBuffer(same, same), 0);
    EXPECT_EQ(Bytes(same.ByteAt(0), same.ByteAt(0) + 8), once);
    EXPECT_EQ(Bytes(same.ByteAt(8), same.ByteAt(16)), Scramble(s, FromHex("de00000000000000")));
}

TEST(tvUidScrambler, Crc32OfTheShiftInRegister)
{
    struct Case {
        const char* text;
        int32_t count;
        uint32_t crc;
    };
    const Case cases[] = {
        {"abc", 3, 0x6953736Bu},   // the standard CRC-32 would be 0x352441C2
        {"", 0, 0x53F2F62Du},
        {"abcdef", 3, 0x6953736Bu}, // only the first `count` bytes
        {"abc", -5, 0x53F2F62Du},
        {"123456789", 9, 0x070C2BC2u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tvUidScrambler::Crc32(reinterpret_cast<const uint8_t*>(c.text), c.count), c.crc) << c.text;
}

TEST(tvStructsBytesToHex, UpperCaseTwoDigitsPerByte)
{
    struct Case {
        Bytes bytes;
        QByteArray text;
    };
    Bytes all(256);
    QByteArray allText;
    for (int i = 0; i < 256; ++i) {
        all[size_t(i)] = uint8_t(i);
        allText += QByteArray::number(i, 16).rightJustified(2, '0').toUpper();
    }
    const Case cases[] = {
        {{0x00, 0x0A, 0xFF}, "000AFF"},
        {{}, ""},
        {{0xab, 0xcd, 0xef}, "ABCDEF"},
        {all, allText},
    };
    for (const Case& c : cases) {
        QByteArray text = "left over";
        EXPECT_EQ(tvStructs::BytesToHex(Blob(c.bytes), text), 0);
        EXPECT_EQ(text, c.text);
    }
}
