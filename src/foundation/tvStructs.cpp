#include "tvStructs.h"
#include "LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// ---------------------------------------------------------------- tvExtInfo

int32_t tvExtInfo::ReadFromStream(TStream& stream)
{
    try {
        int32_t n = 0;
        if (!stream.ReadInt32(n) || !tvStructs::LengthInRange(n)) return -1;
        if (n == 0) {
            Clear();
            return 4;
        }
        std::unique_ptr<uint8_t[]> fresh = tvStructs::ReadBlockInSteps(stream, n);
        if (!fresh) return -1;
        Data = std::move(fresh);
        Size = n;
        return n + 4;
    } catch (...) {
        return -1;
    }
}

int32_t tvExtInfo::WriteToStream(TStream& stream) const { return tvStructs::WriteBlobRecord(stream, Data.get(), Size); }

int32_t tvExtInfo::SetSize(int32_t n)
{
    if (!tvStructs::LengthInRange(n)) return -1;
    std::unique_ptr<uint8_t[]> fresh;
    if (n > 0) {
        fresh.reset(new (std::nothrow) uint8_t[size_t(n)]());
        if (!fresh) return -1;
    }
    Data = std::move(fresh);
    Size = n;
    return 0;
}

void tvExtInfo::Clear()
{
    Data.reset();
    Size = 0;
}

bool tvExtInfo::IsDifferent(const tvExtInfo* other) const
{
    if (other == this) return false;
    if (!other || other->Size != Size) return true;
    return Size > 0 && std::memcmp(Data.get(), other->Data.get(), size_t(Size)) != 0;
}

tvExtInfo* tvExtInfo::Assign(const tvExtInfo* other)
{
    if (!other || other == this) return this;
    if (SetSize(other->Size) == 0 && Size > 0) std::memcpy(Data.get(), other->Data.get(), size_t(Size));
    return this;
}

int32_t tvExtInfo::Int32At(int32_t offset) const { return LittleEndian::GetInt32(ByteAt(offset)); }
void tvExtInfo::SetInt32At(int32_t offset, int32_t value) { LittleEndian::PutInt32(ByteAt(offset), value); }
double tvExtInfo::DoubleAt(int32_t offset) const { return LittleEndian::GetDouble(ByteAt(offset)); }
void tvExtInfo::SetDoubleAt(int32_t offset, double value) { LittleEndian::PutDouble(ByteAt(offset), value); }

int32_t tvExtInfo::WriteToBuffer(uint8_t* buffer, int32_t capacity) const
{
    if (!buffer || capacity < GetRecordSize()) return -1;
    LittleEndian::PutInt32(buffer, Size);
    if (Size > 0) std::memcpy(buffer + 4, Data.get(), size_t(Size));
    return Size + 4;
}

int32_t tvExtInfo::ReadFromBuffer(const uint8_t* buffer, int32_t length)
{
    if (!buffer || length < 4) return -1;
    const int32_t n = LittleEndian::GetInt32(buffer);
    if (!tvStructs::LengthInRange(n)) return -2;
    if (int64_t(n) + 4 > length) return -1;
    if (SetSize(n) != 0) return -1;
    if (n > 0) std::memcpy(Data.get(), buffer + 4, size_t(n));
    return n + 4;
}

// ---------------------------------------------------------------- tvTVDateTime

tvTVDateTime* tvTVDateTime::Clear()
{
    *this = tvTVDateTime();
    return this;
}

void tvTVDateTime::Assign(const tvTVDateTime* other)
{
    if (other && other != this) *this = *other;
}

bool tvTVDateTime::IsDifferent(const tvTVDateTime* other) const
{
    if (other == this) return false;
    if (!other) return true;
    return Second != other->Second || Minute != other->Minute || Hour != other->Hour || Day != other->Day ||
           Month != other->Month || Year != other->Year || Spare1 != other->Spare1 || Spare2 != other->Spare2 ||
           Spare3 != other->Spare3;
}

uint64_t tvTVDateTime::Pack() const
{
    const uint32_t low = (Second & 0x3Fu) | (uint32_t(Minute & 0x7F) << 6) | (uint32_t(Hour & 0x3F) << 13) |
                         (uint32_t(Day & 0x7F) << 19) | (uint32_t(Month & 0x3F) << 26);
    const uint32_t high = (Year & 0xFFFu) | (uint32_t(Spare1 & 0x3F) << 12) | (uint32_t(Spare2) << 18) |
                          (uint32_t(Spare3 & 0x3F) << 26);
    return (uint64_t(high) << 32) | low;
}

void tvTVDateTime::Unpack(uint64_t packed)
{
    const uint32_t low = uint32_t(packed);
    const uint32_t high = uint32_t(packed >> 32);
    Second = uint8_t(low & 0x3F);
    Minute = uint8_t((low >> 6) & 0x7F);
    Hour = uint8_t((low >> 13) & 0x3F);
    Day = uint8_t((low >> 19) & 0x7F);
    Month = uint8_t((low >> 26) & 0x3F);
    Year = uint16_t(high & 0xFFF);
    Spare1 = uint8_t((high >> 12) & 0x3F);
    Spare2 = uint8_t((high >> 18) & 0xFF);
    Spare3 = uint8_t((high >> 26) & 0x3F);
}

int32_t tvTVDateTime::WriteToStream(TStream& stream) const
{
    return stream.WriteUInt64(Pack()) ? 8 : -2;
}

int32_t tvTVDateTime::ReadFromStream(TStream& stream)
{
    uint64_t packed = 0;
    if (!stream.ReadUInt64(packed)) return -2;
    Unpack(packed);
    return 8;
}

void tvTVDateTime::SetDateTime(TDateTime value)
{
    SetDate(value);
    SetTime(value);
}

void tvTVDateTime::SetDate(TDateTime value)
{
    DateUtils::DateParts p;
    if (!DateUtils::TryDecodeDateTime(value, p)) return;
    Year = uint16_t(p.Year);
    Month = uint8_t(p.Month);
    Day = uint8_t(p.Day);
}

void tvTVDateTime::SetTime(TDateTime value)
{
    DateUtils::DateParts p;
    if (!DateUtils::TryDecodeDateTime(value, p)) return;
    Hour = uint8_t(p.Hour);
    Minute = uint8_t(p.Minute);
    Second = uint8_t(p.Second);
}

bool tvTVDateTime::TryGetDate(TDateTime& date) const
{
    return DateUtils::TryEncodeDate(Year, Month, Day, date);
}

bool tvTVDateTime::TryGetTime(TDateTime& time) const
{
    return DateUtils::TryEncodeTime(Hour, Minute, Second, 0, time);
}

TDateTime tvTVDateTime::GetDate() const
{
    TDateTime d = 0.0;
    return TryGetDate(d) ? d : 0.0;
}

TDateTime tvTVDateTime::GetTime() const
{
    TDateTime t = 0.0;
    return TryGetTime(t) ? t : 0.0;
}

TDateTime tvTVDateTime::GetDateTime() const
{
    TDateTime d = 0.0, t = 0.0;
    if (!TryGetDate(d)) return 0.0;
    if (!TryGetTime(t)) return d;
    return DateUtils::ComposeDateTime(d, t);
}

// ---------------------------------------------------------------- fonts

namespace {
// Windows' MulDiv: a * b / c rounded half away from zero, -1 when c is 0 or the result does
// not fit. Damaged font records bring any int32 here, so nothing may overflow.
int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0) return -1;
    const int64_t num = int64_t(a) * b;
    const uint64_t absNum = num < 0 ? uint64_t(0) - uint64_t(num) : uint64_t(num);
    const uint64_t absDen = c < 0 ? uint64_t(0) - uint64_t(int64_t(c)) : uint64_t(c);
    uint64_t q = absNum / absDen;
    if (2 * (absNum % absDen) >= absDen) ++q;
    const int64_t result = ((num < 0) != (c < 0)) ? -int64_t(q) : int64_t(q);
    if (result < INT32_MIN || result > INT32_MAX) return -1;
    return int32_t(result);
}

// Minus, where -INT32_MIN stays INT32_MIN as it did on the platform instead of overflowing.
int32_t Negate(int32_t value) { return int32_t(uint32_t(0) - uint32_t(value)); }

constexpr int32_t FontNameOffset = 25;
constexpr uint8_t FontStyleMask = fsBold | fsItalic | fsUnderline | fsStrikeOut;
} // namespace

int32_t TFontData::GetSize() const { return Negate(MulDiv(Height, 72, PixelsPerInch)); }
void TFontData::SetSize(int32_t points) { Height = Negate(MulDiv(points, PixelsPerInch, 72)); }

namespace {
// The run-time order: the size, applied after the pixels per inch, decides the height.
int32_t CopyFont(const TFontData& from, TFontData& to)
{
    try {
        to.Charset = from.Charset;
        to.Color = from.Color;
        to.Height = from.Height;
        to.Name = from.Name;
        to.Pitch = from.Pitch;
        to.PixelsPerInch = from.PixelsPerInch;
        to.SetSize(from.GetSize());
        to.Style = from.Style & FontStyleMask;
        return 0;
    } catch (...) {
        return -1;
    }
}
} // namespace

int32_t tvFont::AssignFrom(const TFontData& font) { return &font == &Font ? 0 : CopyFont(font, Font); }
int32_t tvFont::AssignTo(TFontData& font) const { return &font == &Font ? 0 : CopyFont(Font, font); }

tvFont* tvFont::Assign(const tvFont* other)
{
    if (other && other != this) AssignFrom(other->Font);
    return this;
}

bool tvFont::IsDifferent(const tvFont* other) const
{
    if (other == this) return false;
    if (!other) return true;
    const TFontData& a = Font;
    const TFontData& b = other->Font;
    return a.Charset != b.Charset || a.Color != b.Color || a.Height != b.Height || a.Name != b.Name ||
           a.Pitch != b.Pitch || a.PixelsPerInch != b.PixelsPerInch || a.GetSize() != b.GetSize() ||
           (a.Style & FontStyleMask) != (b.Style & FontStyleMask);
}

int32_t tvFont::WriteToStream(TStream& stream) const
{
    try {
        const int32_t n = int32_t(Font.Name.size());
        int32_t total = 0;
        auto step = [&total](bool ok, int32_t size) {
            if (ok) total += size;
            return ok;
        };
        if (!step(stream.WriteUInt8(Font.Charset), 1) || !step(stream.WriteInt32(Font.Color), 4) ||
            !step(stream.WriteInt32(Font.Height), 4) || !step(stream.WriteInt32(Font.Pitch), 4) ||
            !step(stream.WriteInt32(Font.PixelsPerInch), 4) || !step(stream.WriteInt32(Font.GetSize()), 4))
            return -2;
        const int32_t written = tvStructs::WriteWideStringToStream(stream, Font.Name);
        if (written < 0) return -2;
        total += written;
        if (!step(stream.WriteUInt8(Font.Style & FontStyleMask), 1)) return -2;
        return total == 26 + 2 * n ? total : -2;
    } catch (...) {
        return -1;
    }
}

int32_t tvFont::ReadFromStream(TStream& stream)
{
    try {
        uint8_t charset = 0, style = 0;
        int32_t value = 0;
        if (!stream.ReadUInt8(charset)) return -2;
        Font.Charset = charset;
        if (!stream.ReadInt32(value)) return -2;
        Font.Color = value;
        if (!stream.ReadInt32(value)) return -2;
        Font.Height = value;
        if (!stream.ReadInt32(value)) return -2;
        Font.Pitch = value;
        if (!stream.ReadInt32(value)) return -2;
        Font.PixelsPerInch = value;
        if (!stream.ReadInt32(value)) return -2;
        Font.SetSize(value);
        int32_t n = 0;
        if (!stream.ReadInt32(n)) return -2;
        if (!tvStructs::LengthInRange(n)) return -3;
        QString name;
        if (!tvStructs::ReadUnitsFromStream(stream, n, name)) return -2;
        Font.Name = name;
        if (!stream.ReadUInt8(style)) return -2;
        Font.Style = style & FontStyleMask;
        return 26 + 2 * n;
    } catch (...) {
        return -1;
    }
}

int32_t tvFont::WriteToBuffer(uint8_t* buffer, int32_t capacity) const
{
    const int32_t size = GetRecordSize();
    if (!buffer || capacity < size) return -1;
    TMemoryStream stream;
    if (WriteToStream(stream) != size) return -1;
    std::memcpy(buffer, stream.Bytes().constData(), size_t(size));
    return size;
}

int32_t tvFont::ReadFromBuffer(const uint8_t* buffer, int32_t length)
{
    try {
        if (!buffer || length < FontNameOffset) return -1;
        const int32_t n = LittleEndian::GetInt32(buffer + 21);
        if (!tvStructs::LengthInRange(n)) return -3;
        if (int64_t(FontNameOffset) + 2 * int64_t(n) + 1 > length) return -1;
        Font.Charset = buffer[0];
        Font.Color = LittleEndian::GetInt32(buffer + 1);
        Font.Height = LittleEndian::GetInt32(buffer + 5);
        Font.Pitch = LittleEndian::GetInt32(buffer + 9);
        Font.PixelsPerInch = LittleEndian::GetInt32(buffer + 13);
        Font.SetSize(LittleEndian::GetInt32(buffer + 17));
        Font.Name = tvStructs::TextFromUnits(buffer + FontNameOffset, n);
        Font.Style = buffer[FontNameOffset + 2 * n] & FontStyleMask;
        return 26 + 2 * n;
    } catch (...) {
        return -1;
    }
}

// ---------------------------------------------------------------- string records

namespace tvStructs {

QString TextFromUnits(const uint8_t* units, int32_t count)
{
    int32_t length = 0;
    while (length < count && LittleEndian::GetUInt16(units + 2 * length) != 0) ++length;
    QString text(length, Qt::Uninitialized);
    QChar* out = text.data();
    for (int32_t i = 0; i < length; ++i) out[i] = QChar(LittleEndian::GetUInt16(units + 2 * i));
    return text;
}

bool ReadBytesInSteps(TStream& stream, int64_t count, QByteArray& bytes)
{
    constexpr int64_t Step = 1 << 20;
    bytes.clear();
    // A length within one step is had in one block of just that size.
    if (count > 0 && count <= Step) {
        QByteArray exact(qsizetype(count), Qt::Uninitialized);
        if (!stream.ReadExact(exact.data(), int32_t(count))) return false;
        bytes = std::move(exact);
        return true;
    }
    while (bytes.size() < count) {
        const qsizetype at = bytes.size();
        const int64_t step = std::min(Step, count - int64_t(at));
        bytes.resize(at + qsizetype(step));
        if (!stream.ReadExact(bytes.data() + at, int32_t(step))) return false;
    }
    return true;
}

std::unique_ptr<uint8_t[]> ReadBlockInSteps(TStream& stream, int32_t count)
{
    // A damaged length word must not allocate more than the stream really holds.
    QByteArray bytes;
    if (!ReadBytesInSteps(stream, count, bytes)) return nullptr;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size_t(std::max(count, 1))]);
    if (block && count > 0) std::memcpy(block.get(), bytes.constData(), size_t(count));
    return block;
}

int32_t WriteBlobRecord(TStream& stream, const uint8_t* data, int32_t size)
{
    try {
        if (!stream.WriteInt32(size)) return -1;
        if (size > 0 && !stream.WriteExact(data, size)) return -1;
        return size + 4;
    } catch (...) {
        return -1;
    }
}

bool ReadUnitsFromStream(TStream& stream, int32_t count, QString& text)
{
    // Straight into the text's own storage, in steps, so that a false length in a short
    // stream is found before all of it is allocated.
    constexpr int32_t StepUnits = 1 << 19;
    // A length within one step is had in one block of just that size.
    QString units;
    if (count > 0 && count <= StepUnits) units = QString(count, Qt::Uninitialized);
    int32_t done = 0;
    while (done < count) {
        const int32_t step = std::min(StepUnits, count - done);
        units.resize(done + step);
        if (!stream.ReadExact(units.data() + done, 2 * step)) return false;
        done += step;
    }
    if constexpr (std::endian::native == std::endian::big) {
        for (QChar& unit : units) unit = QChar(LittleEndian::GetUInt16(reinterpret_cast<const uint8_t*>(&unit)));
    }
    const qsizetype nul = units.indexOf(QChar(0));
    if (nul >= 0) units.truncate(nul);
    text = std::move(units);
    return true;
}

int32_t WideStringRecordSize(const QString& text) { return 4 + 2 * int32_t(text.size()); }

int32_t WriteWideStringRecord(const QString& text, uint8_t* buffer, int32_t capacity)
{
    const int32_t size = WideStringRecordSize(text);
    if (!buffer || capacity < size) return -1;
    LittleEndian::PutInt32(buffer, int32_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) LittleEndian::PutUInt16(buffer + 4 + 2 * i, text.at(i).unicode());
    return size;
}

int32_t NewWideStringRecord(const QString& text, QByteArray& buffer, int32_t& size)
{
    try {
        const int32_t n = WideStringRecordSize(text);
        QByteArray fresh(n, Qt::Uninitialized);
        if (WriteWideStringRecord(text, reinterpret_cast<uint8_t*>(fresh.data()), n) != n) return -1;
        buffer = std::move(fresh);
        size = n;
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t ReadWideStringRecord(const uint8_t* buffer, int32_t length, QString& text)
{
    if (!buffer || length < 4) return -1;
    const int32_t n = LittleEndian::GetInt32(buffer);
    if (!LengthInRange(n) || 4 + 2 * int64_t(n) > length) return -1;
    text = TextFromUnits(buffer + 4, n);
    return 4 + 2 * n;
}

int32_t AnsiStringFromRecord(const uint8_t* buffer, int32_t length, QByteArray& text)
{
    if (!buffer || length < 4) return -1;
    const int32_t n = LittleEndian::GetInt32(buffer);
    if (!LengthInRange(n) || 4 + int64_t(n) > length) return -1;
    text = QByteArray(reinterpret_cast<const char*>(buffer + 4), n);
    return n + 4;
}

int32_t ReadWideStringFromStream(TStream& stream, QString& text)
{
    try {
        int32_t n = 0;
        if (!stream.ReadInt32(n) || !LengthInRange(n)) return -2;
        if (!ReadUnitsFromStream(stream, n, text)) return -2;
        return 4 + 2 * n;
    } catch (...) {
        return -1;
    }
}

int32_t ReadAnsiStringFromStream(TStream& stream, QByteArray& text)
{
    try {
        int32_t n = 0;
        if (!stream.ReadInt32(n) || !LengthInRange(n)) return -1;
        QByteArray bytes;
        if (!ReadBytesInSteps(stream, n, bytes)) return -1;
        text = std::move(bytes);
        return n + 4;
    } catch (...) {
        return -1;
    }
}

int32_t WriteWideStringToStream(TStream& stream, const QString& text)
{
    const int32_t n = int32_t(text.size());
    if (!stream.WriteInt32(n)) return -2;
    if (n > 0) {
        std::vector<uint8_t> units(size_t(n) * 2);
        for (int32_t i = 0; i < n; ++i) LittleEndian::PutUInt16(units.data() + 2 * i, text.at(i).unicode());
        if (!stream.WriteExact(units.data(), 2 * n)) return -2;
    }
    return 4 + 2 * n;
}

int32_t WriteAnsiStringToStream(TStream& stream, const QByteArray& text)
{
    const int32_t n = int32_t(text.size());
    if (!stream.WriteInt32(n)) return -2;
    if (n > 0 && !stream.WriteExact(text.constData(), n)) return -2;
    return 4 + n;
}

} // namespace tvStructs
