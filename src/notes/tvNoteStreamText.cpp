#include "tvNoteStreamText.h"

#include "TStream.h"
#include "tvStructs.h"

#include <algorithm>

namespace {
// A damaged length may still lie in range; reading in steps means a stream that ends
// early is found out before the whole length is allocated.
constexpr int64_t ReadStep = 1 << 20;

bool ReadBytes(TStream& stream, int64_t count, QByteArray& out)
{
    out.clear();
    while (out.size() < count) {
        const int64_t step = std::min(ReadStep, count - int64_t(out.size()));
        const qsizetype at = out.size();
        out.resize(at + qsizetype(step));
        if (!stream.ReadExact(out.data() + at, int32_t(step))) return false;
    }
    return true;
}
}

namespace tvNoteStreamText {

int64_t ReadWide(TStream& stream, QString& text)
{
    int32_t count = 0;
    if (!stream.ReadInt32(count)) return -2;
    if (!tvStructs::LengthInRange(count)) return -3;
    QByteArray units;
    if (!ReadBytes(stream, 2 * int64_t(count), units)) return -2;
    text = tvStructs::TextFromUnits(reinterpret_cast<const uint8_t*>(units.constData()), count);
    return 4 + 2 * int64_t(count);
}

int64_t ReadAnsi(TStream& stream, QByteArray& text)
{
    int32_t count = 0;
    if (!stream.ReadInt32(count)) return -2;
    if (!tvStructs::LengthInRange(count)) return -3;
    QByteArray bytes;
    if (!ReadBytes(stream, count, bytes)) return -2;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) bytes.truncate(nul);
    text = bytes;
    return 4 + int64_t(count);
}

int64_t WriteWide(TStream& stream, const QString& text)
{
    const int32_t written = tvStructs::WriteWideStringToStream(stream, text);
    return written > 0 ? written : -2;
}

int64_t WriteAnsi(TStream& stream, const QByteArray& text)
{
    const int32_t written = tvStructs::WriteAnsiStringToStream(stream, text);
    return written > 0 ? written : -2;
}

}
