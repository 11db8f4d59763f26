#pragma once
// The inline text records of the note stream: int32 count, then the units. Readers answer
// with the stream's own codes: -2 a short read, -3 a count outside 0..100,000,000.
#include <QByteArray>
#include <QString>
#include <cstdint>

class TStream;

namespace tvNoteStreamText {
// 4 + 2n, the text ending at its first NUL unit.
int64_t ReadWide(TStream& stream, QString& text);
// 4 + n, the text ending at its first NUL byte.
int64_t ReadAnsi(TStream& stream, QByteArray& text);
// 4 + 2n / 4 + n, or -2 on a short write.
int64_t WriteWide(TStream& stream, const QString& text);
int64_t WriteAnsi(TStream& stream, const QByteArray& text);
}
