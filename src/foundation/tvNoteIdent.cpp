#include "tvNoteIdent.h"
#include "LittleEndian.h"

#include <array>
#include <cstring>

namespace {
constexpr int ScrambleSteps = 16;

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> CrcTable = MakeCrcTable();
static_assert(CrcTable[1] == 0x77073096u);
} // namespace

void tvUidScrambler::SetKey(const uint8_t* key)
{
    for (int i = 0; i < 4; ++i) Key[i] = LittleEndian::GetUInt32(key + 4 * i);
}

void tvUidScrambler::ScrambleBlock(const uint8_t* in, uint8_t* out) const
{
    uint32_t a = LittleEndian::GetUInt32(in);
    uint32_t b = LittleEndian::GetUInt32(in + 4);
    // Every block starts again from the key.
    uint32_t w[4] = {Key[0], Key[1], Key[2], Key[3]};
    for (int i = 0; i < ScrambleSteps; ++i) {
        const uint32_t c = ((w[0] << (w[2] % 32)) ^ (w[2] + w[3])) + w[0] + w[1];
        w[i % 4] = c;
        a += (c - b) ^ ((b + c) >> 14) ^ ((b + c) << 9);
        b += (c - a) ^ ((a + c) >> 14) ^ ((a + c) << 9);
    }
    LittleEndian::PutUInt32(out, a);
    LittleEndian::PutUInt32(out + 4, b);
}

int32_t tvUidScrambler::ScrambleBuffer(const tvExtInfo& in, tvExtInfo& out) const
{
    const int32_t size = in.Size > 0 ? in.Size : 0;
    const int32_t blocks = size / BlockSize;
    const int32_t rest = size % BlockSize;
    const int64_t outSize = int64_t(blocks) * BlockSize + (rest ? BlockSize : 0);
    if (outSize > INT32_MAX) return -2;

    // `in` and `out` may be the same blob.
    const tvExtInfo source(in);
    if (const int32_t rc = out.SetSize(int32_t(outSize)); rc != 0) return rc;
    for (int32_t j = 0; j < blocks; ++j)
        ScrambleBlock(source.ByteAt(j * BlockSize), out.ByteAt(j * BlockSize));
    if (rest) {
        uint8_t tail[BlockSize] = {};
        std::memcpy(tail, source.ByteAt(blocks * BlockSize), size_t(rest));
        ScrambleBlock(tail, out.ByteAt(blocks * BlockSize));
    }
    return 0;
}

uint32_t tvUidScrambler::Crc32(const uint8_t* bytes, int32_t count)
{
    uint32_t h = 0xFFFFFFFFu;
    auto shiftIn = [&h](uint8_t byte) { h = ((h << 8) | byte) ^ CrcTable[h >> 24]; };
    for (int32_t i = 0; i < count; ++i) shiftIn(bytes[i]);
    for (int i = 0; i < 4; ++i) shiftIn(0);
    return h;
}

int32_t tvStructs::BytesToHex(const tvExtInfo& bytes, QByteArray& text)
{
    text.clear();
    if (bytes.Size > 0)
        text = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.ByteAt(0)), bytes.Size).toHex().toUpper();
    return 0;
}
