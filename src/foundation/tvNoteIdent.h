#pragma once
// What a note identifier is made of: a keyed scramble of 64-bit blocks, a
// checksum, and bytes as upper-case hexadecimal. Identifiers are never decoded, so the
// scramble runs forward only.
#include "tvStructs.h"

#include <QByteArray>
#include <cstdint>

class tvUidScrambler {
public:
    static constexpr int KeySize = 16;
    static constexpr int BlockSize = 8;

    // Four little-endian 32-bit words.
    void SetKey(const uint8_t* key);
    // `in` and `out` are separate 8-byte blocks.
    void ScrambleBlock(const uint8_t* in, uint8_t* out) const;
    // Whole blocks; a short last block is padded with zeros. 0, or the failure of
    // tvExtInfo::SetSize (-2 when the padded size does not fit).
    int32_t ScrambleBuffer(const tvExtInfo& in, tvExtInfo& out) const;
    // Not the standard CRC-32: the register is shifted in most-significant byte first over
    // the reflected table, with four zero bytes after the data and no final inversion.
    // A negative count counts as 0.
    static uint32_t Crc32(const uint8_t* bytes, int32_t count);

private:
    uint32_t Key[4] = {};
};

namespace tvStructs {
// Replaces `text` with two upper-case hexadecimal digits per byte; 0.
int32_t BytesToHex(const tvExtInfo& bytes, QByteArray& text);
}
