#pragma once
// Writers of the older notes files, byte by byte after the old formats: the notes file in
// its "NN" and "TN" variants and the actions file "notes.pal".
#include "tvOldNoteList.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>

namespace OldFiles {

inline void Int32(QByteArray& out, int32_t v)
{
    for (int i = 0; i < 4; ++i) out.append(char(uint32_t(v) >> (8 * i)));
}
inline void Double(QByteArray& out, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) out.append(char(bits >> (8 * i)));
}
// A fixed-size character field: the text, then zero bytes up to the width.
inline QByteArray Fixed(const QByteArray& text, int width)
{
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    return field;
}
inline void Put(QByteArray& out, int offset, const QByteArray& bytes)
{
    out.replace(offset, bytes.size(), bytes);
}

struct OldNote {
    int32_t Number = 1;
    int32_t Back = 0x00112233, HeaderColor = 0x00445566, TextColor = 0x00778899;
    double Time = 0.0, Date = 0.0;
    uint8_t Code[3] = {0, 0, 0};
    QByteArray Schedule = QByteArray(512, '\0');
    QByteArray Further = QByteArray(1536, '\x5C');
    int32_t Left = 10, Top = 20, Width = 200, Height = 150;
    uint8_t OnTop = 1, PlaySound = 1;
    QByteArray Sound = "ding.wav";
    uint8_t VIP = 0;
    QByteArray Header = "header";
    QByteArray Text = "text";
    uint8_t ReservedFlag = 0;
    QByteArray Reserved;
    uint8_t Hidden = 0;
    int32_t RemindLater = 7;
};

inline QByteArray TimeBlock(const OldNote& n)
{
    QByteArray out;
    Double(out, n.Time);
    Double(out, n.Date);
    for (uint8_t c : n.Code) out.append(char(c));
    out.append(Fixed(n.Schedule, 512));
    out.append(Fixed(n.Further, 1536));
    return out;
}

// 7486 bytes, the fields one after another.
inline QByteArray NnRecord(const OldNote& n)
{
    QByteArray out;
    Int32(out, n.Number);
    Int32(out, n.Back);
    Int32(out, n.HeaderColor);
    Int32(out, n.TextColor);
    out.append(TimeBlock(n));
    Int32(out, n.Left);
    Int32(out, n.Top);
    Int32(out, n.Width);
    Int32(out, n.Height);
    out.append(char(n.OnTop));
    out.append(char(n.PlaySound));
    out.append(Fixed(n.Sound, 512));
    out.append(char(n.VIP));
    out.append(Fixed(n.Header, 257));
    out.append(Fixed(n.Text, 4097));
    out.append(char(n.ReservedFlag));
    out.append(Fixed(n.Reserved, 512));
    out.append(char(n.Hidden));
    Int32(out, n.RemindLater);
    return out;
}

// 7496 bytes, a memory image with its alignment gaps, which hold junk.
inline QByteArray TnRecord(const OldNote& n)
{
    QByteArray out(7496, '\xEE');
    QByteArray v;
    auto at = [&](int offset, auto write) { v.clear(); write(); Put(out, offset, v); };
    at(0, [&] { Int32(v, n.Number); Int32(v, n.Back); Int32(v, n.HeaderColor); Int32(v, n.TextColor); });
    Put(out, 16, TimeBlock(n));
    at(2088, [&] { Int32(v, n.Left); Int32(v, n.Top); Int32(v, n.Width); Int32(v, n.Height); });
    Put(out, 2104, QByteArray(1, char(n.OnTop)) + char(n.PlaySound));
    Put(out, 2106, Fixed(n.Sound, 512));
    Put(out, 2618, QByteArray(1, char(n.VIP)));
    Put(out, 2619, Fixed(n.Header, 257));
    Put(out, 2876, Fixed(n.Text, 4097));
    Put(out, 6973, QByteArray(1, char(n.ReservedFlag)));
    Put(out, 6974, Fixed(n.Reserved, 512));
    Put(out, 7486, QByteArray(1, char(n.Hidden)));
    at(7488, [&] { Int32(v, n.RemindLater); });
    return out;
}

inline int32_t NotesCheck(int32_t word, uint8_t byte)
{
    return int32_t(uint32_t(byte) ^ uint32_t(word) ^ OldNotesFormat::NotesCheckMask);
}

inline QByteArray NnHeader(int32_t word = 5, uint8_t byte = 9, int32_t checkFlip = 0)
{
    QByteArray out("NN", 2);
    out.append('\0').append('\x01');
    Int32(out, word);
    out.append(char(byte));
    Int32(out, NotesCheck(word, byte) ^ checkFlip);
    return out;
}

inline QByteArray TnHeader(int32_t word = 5, uint8_t byte = 9, int32_t checkFlip = 0)
{
    QByteArray out("TN", 2);
    out.append('\0').append('\x01');
    Int32(out, word);
    out.append(char(byte)).append("\xAA\xAA\xAA", 3);
    Int32(out, NotesCheck(word, byte) ^ checkFlip);
    return out;
}

struct OldAction {
    int32_t Type = 0;
    QList<QByteArray> Strings;
};
struct OldActionList {
    int32_t Number = 1;
    QList<OldAction> Actions;
};

inline QByteArray ActionList(const OldActionList& list)
{
    QByteArray out;
    Int32(out, list.Number);
    Int32(out, int32_t(list.Actions.size()));
    for (const OldAction& a : list.Actions) {
        Int32(out, a.Type);
        Int32(out, 0x1111);
        Int32(out, 0x2222);
        Int32(out, int32_t(a.Strings.size()));
        for (const QByteArray& s : a.Strings) {
            Int32(out, int32_t(s.size()));
            out.append(s);
        }
    }
    return out;
}

// Magic, version, and from version 2 on the word, the byte, the count and the check word.
inline QByteArray PalHeader(int32_t version, int32_t count, int32_t checkFlip = 0)
{
    QByteArray out("ATN", 3);
    out.append('\x07');
    Int32(out, version);
    if (version < 2) return out;
    const int32_t word = 0x01020304;
    Int32(out, word);
    out.append('\x42');
    Int32(out, count);
    Int32(out, int32_t(uint32_t(version) ^ uint32_t(word) ^ uint32_t(count) ^ OldNotesFormat::ActionsCheckMask) ^ checkFlip);
    return out;
}

inline QByteArray PalFile(const QList<OldActionList>& lists)
{
    QByteArray out = PalHeader(2, int32_t(lists.size()));
    for (const OldActionList& l : lists) out.append(ActionList(l));
    return out;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace OldFiles
