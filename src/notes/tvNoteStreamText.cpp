#include "tvNoteStreamText.h"

#include "TStream.h"
#include "tvStructs.h"

namespace tvNoteStreamText {

int64_t ReadWide(TStream& stream, QString& text)
{
    int32_t count = 0;
    if (!stream.ReadInt32(count)) return -2;
    if (!tvStructs::LengthInRange(count)) return -3;
    if (!tvStructs::ReadUnitsFromStream(stream, count, text)) return -2;
    return 4 + 2 * int64_t(count);
}

int64_t ReadAnsi(TStream& stream, QByteArray& text)
{
    int32_t count = 0;
    if (!stream.ReadInt32(count)) return -2;
    if (!tvStructs::LengthInRange(count)) return -3;
    QByteArray bytes;
    if (!tvStructs::ReadBytesInSteps(stream, count, bytes)) return -2;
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
