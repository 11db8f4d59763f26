#pragma once
// The value types and byte records that every stored format is built from. Integers are
// little-endian, fields follow each other without gaps, and every length read from
// outside is range-tested before anything is allocated.
#include "TDateTime.h"
#include "TStream.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace tvStructs {
constexpr int32_t MaxRecordLength = 100000000;
inline bool LengthInRange(int64_t n) { return n >= 0 && n <= MaxRecordLength; }
}

// A sized byte blob, stored as int32 Size and the bytes.
class tvExtInfo {
public:
    tvExtInfo() = default;
    tvExtInfo(const tvExtInfo& other) { Assign(&other); }
    tvExtInfo& operator=(const tvExtInfo& other) { Assign(&other); return *this; }

    int32_t ReadFromStream(TStream& stream);
    int32_t WriteToStream(TStream& stream) const;
    // Allocates before it frees: a failed allocation keeps the old size and bytes.
    int32_t SetSize(int32_t n);
    void Clear();
    bool IsDifferent(const tvExtInfo* other) const;
    tvExtInfo* Assign(const tvExtInfo* other);
    uint8_t* ByteAt(int32_t offset) { return Data.get() + offset; }
    const uint8_t* ByteAt(int32_t offset) const { return Data.get() + offset; }
    // Unaligned little-endian values inside the blob; the caller keeps them within Size.
    int32_t Int32At(int32_t offset) const;
    void SetInt32At(int32_t offset, int32_t value);
    double DoubleAt(int32_t offset) const;
    void SetDoubleAt(int32_t offset, double value);
    int32_t GetRecordSize() const { return Size + 4; }
    // The buffer holds at least GetRecordSize() bytes, as `capacity` says.
    int32_t WriteToBuffer(uint8_t* buffer, int32_t capacity) const;
    // `length` is the number of readable bytes at `buffer`; a record that runs past it fails.
    int32_t ReadFromBuffer(const uint8_t* buffer, int32_t length);

    int32_t Size = 0;
    std::unique_ptr<uint8_t[]> Data;
};

// A calendar date and wall-clock time packed into 64 bits.
class tvTVDateTime {
public:
    tvTVDateTime* Clear();
    void Assign(const tvTVDateTime* other);
    bool IsDifferent(const tvTVDateTime* other) const;
    uint64_t Pack() const;
    void Unpack(uint64_t packed);
    int32_t WriteToStream(TStream& stream) const;
    int32_t ReadFromStream(TStream& stream);
    void SetDateTime(TDateTime value);
    void SetDate(TDateTime value);
    void SetTime(TDateTime value);
    bool TryGetDate(TDateTime& date) const;
    bool TryGetTime(TDateTime& time) const;
    TDateTime GetDate() const;
    TDateTime GetTime() const;
    TDateTime GetDateTime() const;

    uint8_t Second = 0, Minute = 0, Hour = 0, Day = 0, Month = 0;
    uint16_t Year = 0;
    uint8_t Spare1 = 0, Spare2 = 0, Spare3 = 0;
};

// Font style bits as the font record stores them.
enum tvFontStyleBits : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The platform font: the attributes the program keeps of a font. Height and size are tied
// together by the pixels per inch, as on the original platform: setting one sets the other.
struct TFontData {
    uint8_t Charset = 1; // DEFAULT_CHARSET
    int32_t Color = 0;   // TColor 0x00BBGGRR
    int32_t Height = -11;
    int32_t Pitch = 0;   // 0 default, 1 variable, 2 fixed
    int32_t PixelsPerInch = 96;
    QString Name = QStringLiteral("Tahoma");
    uint8_t Style = 0;   // tvFontStyleBits

    int32_t GetSize() const;
    void SetSize(int32_t points);
    bool operator==(const TFontData&) const = default;
};

class tvFont {
public:
    tvFont() = default;
    explicit tvFont(const TFontData& font) { AssignFrom(font); }
    tvFont(const tvFont& other) : Font(other.Font) {}
    tvFont& operator=(const tvFont& other) { Assign(&other); return *this; }

    QString GetName() const { return Font.Name; }
    uint8_t GetStyle() const { return Font.Style; }
    int32_t GetSize() const { return Font.GetSize(); }
    int32_t AssignFrom(const TFontData& font);
    int32_t AssignTo(TFontData& font) const;
    tvFont* Assign(const tvFont* other);
    bool IsDifferent(const tvFont* other) const;
    int32_t GetRecordSize() const { return 26 + 2 * int32_t(Font.Name.size()); }
    int32_t WriteToStream(TStream& stream) const;
    int32_t ReadFromStream(TStream& stream);
    int32_t WriteToBuffer(uint8_t* buffer, int32_t capacity) const;
    int32_t ReadFromBuffer(const uint8_t* buffer, int32_t length);

    TFontData Font;
};

// Length-prefixed string records: int32 n, then n UTF-16LE units or n 8-bit bytes.
// Buffer readers are told how many bytes they may read and fail rather than read past them.
namespace tvStructs {
int32_t WideStringRecordSize(const QString& text);
int32_t WriteWideStringRecord(const QString& text, uint8_t* buffer, int32_t capacity);
int32_t NewWideStringRecord(const QString& text, QByteArray& buffer, int32_t& size);
int32_t ReadWideStringRecord(const uint8_t* buffer, int32_t length, QString& text);
int32_t AnsiStringFromRecord(const uint8_t* buffer, int32_t length, QByteArray& text);
int32_t ReadWideStringFromStream(TStream& stream, QString& text);
int32_t ReadAnsiStringFromStream(TStream& stream, QByteArray& text);
// Writers of the same two shapes; the size written, or -2 on a short write.
int32_t WriteWideStringToStream(TStream& stream, const QString& text);
int32_t WriteAnsiStringToStream(TStream& stream, const QByteArray& text);
// Text of stored UTF-16 units, ending at the first NUL unit.
QString TextFromUnits(const uint8_t* units, int32_t count);
// `count` bytes read in steps: a damaged length that still lies in range meets the end of
// the stream before the whole length is allocated. False on a short read.
bool ReadBytesInSteps(TStream& stream, int64_t count, QByteArray& bytes);
// `count` bytes read the same way into a heap block of just that size; null on a short read or
// a failed allocation.
std::unique_ptr<uint8_t[]> ReadBlockInSteps(TStream& stream, int32_t count);
// A blob record: its length word, then its bytes; the record's size, or -1.
int32_t WriteBlobRecord(TStream& stream, const uint8_t* data, int32_t size);
// `count` UTF-16 units read the same way, made into the text that ends at the first NUL.
bool ReadUnitsFromStream(TStream& stream, int32_t count, QString& text);
}
