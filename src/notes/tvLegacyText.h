#pragma once
// 8-bit text written by older versions of the program, which wrote it in the Windows code
// page of the day: taken as UTF-8 when it is valid UTF-8, else as Windows-1252.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace LegacyText {
// The bytes as a whole.
QString FromAnsi(QByteArrayView bytes);
// A fixed-size character field: the text ends at its first zero byte, or at the field's end.
QString FromField(QByteArrayView field);
}
