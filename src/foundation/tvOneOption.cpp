#include "tvOneOption.h"
#include "LittleEndian.h"

#include <cstring>

namespace {

constexpr int32_t Failed = -1;
constexpr int32_t BadLength = -2;

int64_t UnitsSize(const QString& text) { return 4 + 2 * int64_t(text.size()); }

// A UTF-16 record: int32 n and n units. Returns its size or -1 when it does not fit.
int32_t PutUnits(const QString& text, uint8_t* buffer, int32_t capacity)
{
    // Sized in 64 bits first: the shared writer's 32-bit size would wrap on a huge text.
    if (UnitsSize(text) > capacity) return Failed;
    return tvStructs::WriteWideStringRecord(text, buffer, capacity) < 0 ? Failed : int32_t(UnitsSize(text));
}

// A length out of range or past the record's end is a bad length here.
int32_t GetUnits(QString& text, const uint8_t* buffer, int32_t length)
{
    const int32_t size = tvStructs::ReadWideStringRecord(buffer, length, text);
    return size < 0 ? BadLength : size;
}

template <class Option>
std::unique_ptr<tvOptionBase> MakeEmpty()
{
    return std::make_unique<Option>();
}

std::unique_ptr<tvOptionBase> MakeEmptyOfType(int32_t type)
{
    switch (type) {
    case otInt32: return MakeEmpty<tvOption_int32>();
    case otBool: return MakeEmpty<tvOption_bool>();
    case otWString: return MakeEmpty<tvOption_WString>();
    case otFont: return MakeEmpty<tvOption_Font>();
    case otColor: return MakeEmpty<tvOption_Color>();
    case otUInt32: return MakeEmpty<tvOption_uint32>();
    case otUInt8: return MakeEmpty<tvOption_uint8>();
    case otExtInfo: return MakeEmpty<tvOption_tvExtInfo>();
    default: return nullptr;
    }
}

} // namespace

// --- tvOptionBase

int32_t tvOptionBase::GetBaseSize() const
{
    const int64_t size = UnitsSize(Name) + UnitsSize(Group);
    return size > tvStructs::MaxRecordLength ? Failed : int32_t(size);
}

int32_t tvOptionBase::WriteBase(uint8_t* buffer, int32_t capacity) const
{
    const int32_t size = GetBaseSize();
    if (size < 0 || size > capacity) return Failed;
    const int32_t name = PutUnits(Name, buffer, capacity);
    if (name < 0) return Failed;
    return PutUnits(Group, buffer + name, capacity - name) < 0 ? Failed : size;
}

int32_t tvOptionBase::ReadBase(const uint8_t* buffer, int32_t length)
{
    try {
        QString name;
        const int32_t nameSize = GetUnits(name, buffer, length);
        if (nameSize < 0) return nameSize;
        Name = name;
        QString group;
        const int32_t groupSize = GetUnits(group, buffer + nameSize, length - nameSize);
        if (groupSize < 0) return groupSize;
        Group = group;
        return nameSize + groupSize;
    } catch (...) {
        return Failed;
    }
}

int32_t tvOptionBase::WriteToExtInfo(tvExtInfo& blob) const
{
    try {
        const int32_t size = GetRecordSize();
        if (size < 0 || blob.SetSize(size) != 0) return Failed;
        return WriteToBuffer(blob.ByteAt(0), blob.Size);
    } catch (...) {
        return Failed;
    }
}

int32_t tvOptionBase::ReadFromExtInfo(const tvExtInfo& blob)
{
    try {
        return ReadFromBuffer(blob.ByteAt(0), blob.Size);
    } catch (...) {
        return Failed;
    }
}

// --- payloads

namespace tvOptionPayload {

int32_t Size(const int32_t&) { return 4; }
int32_t Size(const bool&) { return 1; }
int32_t Size(const QString& value)
{
    const int64_t size = UnitsSize(value);
    return size > tvStructs::MaxRecordLength ? Failed : int32_t(size);
}
int32_t Size(const tvFont& value) { return value.GetRecordSize(); }
int32_t Size(const uint32_t&) { return 4; }
int32_t Size(const uint8_t&) { return 1; }
int32_t Size(const tvExtInfo& value) { return value.GetRecordSize(); }

int32_t Write(const int32_t& value, uint8_t* buffer, int32_t capacity) { return Write(uint32_t(value), buffer, capacity); }
int32_t Write(const bool& value, uint8_t* buffer, int32_t capacity) { return Write(uint8_t(value ? 1 : 0), buffer, capacity); }
int32_t Write(const QString& value, uint8_t* buffer, int32_t capacity) { return PutUnits(value, buffer, capacity); }
int32_t Write(const tvFont& value, uint8_t* buffer, int32_t capacity)
{
    return value.WriteToBuffer(buffer, capacity) < 0 ? Failed : value.GetRecordSize();
}
int32_t Write(const uint32_t& value, uint8_t* buffer, int32_t capacity)
{
    if (capacity < 4) return Failed;
    LittleEndian::PutUInt32(buffer, value);
    return 4;
}
int32_t Write(const uint8_t& value, uint8_t* buffer, int32_t capacity)
{
    if (capacity < 1) return Failed;
    buffer[0] = value;
    return 1;
}
int32_t Write(const tvExtInfo& value, uint8_t* buffer, int32_t capacity)
{
    return value.WriteToBuffer(buffer, capacity) < 0 ? Failed : value.GetRecordSize();
}

int32_t Read(int32_t& value, const uint8_t* buffer, int32_t length)
{
    uint32_t bits = 0;
    const int32_t read = Read(bits, buffer, length);
    if (read > 0) value = int32_t(bits);
    return read;
}
int32_t Read(bool& value, const uint8_t* buffer, int32_t length)
{
    uint8_t byte = 0;
    const int32_t read = Read(byte, buffer, length);
    if (read > 0) value = byte != 0;
    return read;
}
int32_t Read(QString& value, const uint8_t* buffer, int32_t length)
{
    try {
        return GetUnits(value, buffer, length);
    } catch (...) {
        return Failed;
    }
}
int32_t Read(tvFont& value, const uint8_t* buffer, int32_t length) { return value.ReadFromBuffer(buffer, length); }
int32_t Read(uint32_t& value, const uint8_t* buffer, int32_t length)
{
    if (length < 4) return BadLength;
    value = LittleEndian::GetUInt32(buffer);
    return 4;
}
int32_t Read(uint8_t& value, const uint8_t* buffer, int32_t length)
{
    if (length < 1) return BadLength;
    value = buffer[0];
    return 1;
}
int32_t Read(tvExtInfo& value, const uint8_t* buffer, int32_t length)
{
    return value.ReadFromBuffer(buffer, length);
}

} // namespace tvOptionPayload

// --- tvOption_Font

tvOption_Font::tvOption_Font(const QString& name, const QString& group, const TFontData& font)
{
    SetName(name);
    SetGroup(group);
    Value.AssignFrom(font);
}

void tvOption_Font::SetFont(const TFontData& font)
{
    Value.AssignFrom(font);
    MarkChanged();
}

// --- tvOneOption

tvOneOption::tvOneOption(const QString& name, const QString& group, int32_t value)
    : tvOneOption(std::make_unique<tvOption_int32>(name, group, value)) {}
tvOneOption::tvOneOption(const QString& name, const QString& group, bool value)
    : tvOneOption(std::make_unique<tvOption_bool>(name, group, value)) {}
tvOneOption::tvOneOption(const QString& name, const QString& group, const QString& value)
    : tvOneOption(std::make_unique<tvOption_WString>(name, group, value)) {}
tvOneOption::tvOneOption(const QString& name, const QString& group, const TFontData& value)
    : tvOneOption(std::make_unique<tvOption_Font>(name, group, value)) {}
tvOneOption::tvOneOption(const QString& name, const QString& group, const tvFont& value)
    : tvOneOption(std::make_unique<tvOption_Font>(name, group, value)) {}
tvOneOption::tvOneOption(const QString& name, const QString& group, uint32_t value)
    : tvOneOption(std::make_unique<tvOption_uint32>(name, group, value)) {}
tvOneOption::tvOneOption(const QString& name, const QString& group, uint8_t value)
    : tvOneOption(std::make_unique<tvOption_uint8>(name, group, value)) {}
tvOneOption::tvOneOption(const QString& name, const QString& group, const tvExtInfo& value)
    : tvOneOption(std::make_unique<tvOption_tvExtInfo>(name, group, value)) {}

int32_t tvOneOption::GetRecordSize() const
{
    if (Type < otInt32 || Type > otExtInfo || !Value) return Failed;
    const int32_t size = Value->GetRecordSize();
    if (size < 0 || size > tvStructs::MaxRecordLength - 4) return Failed;
    return size + 4;
}

int32_t tvOneOption::WriteRecord(tvExtInfo& record) const
{
    try {
        const int32_t size = GetRecordSize();
        if (size < 0) return Failed;
        tvExtInfo built;
        if (built.SetSize(size) != 0) return Failed;
        built.SetInt32At(0, Type);
        const int32_t written = Value->WriteToBuffer(built.ByteAt(4), size - 4);
        if (written < 0) return Failed;
        record.Size = built.Size;
        record.Data = std::move(built.Data);
        return written + 4;
    } catch (...) {
        return Failed;
    }
}

int32_t tvOneOption::ReadRecord(const tvExtInfo& record)
{
    try {
        if (record.Size < 4) return BadLength;
        const int32_t tag = record.Int32At(0);
        if (tag < otInt32 || tag > otExtInfo) return BadLength;
        if (Value && tag != Type) return BadLength;
        std::unique_ptr<tvOptionBase> made;
        tvOptionBase* target = Value.get();
        if (!target) {
            made = MakeEmptyOfType(tag);
            target = made.get();
        }
        const int32_t read = target->ReadFromBuffer(record.ByteAt(4), record.Size - 4);
        if (read < 0) return read;
        if (made) Value = std::move(made);
        Type = tag;
        return read + 4;
    } catch (...) {
        return Failed;
    }
}

int32_t tvOneOption::GetFont(TFontData& font) const
{
    const tvOption_Font* option = As<tvOption_Font>();
    if (!option) return TypeMismatch;
    option->GetFont(font);
    return 0;
}

int32_t tvOneOption::SetFont(const TFontData& font)
{
    tvOption_Font* option = As<tvOption_Font>();
    if (!option) return TypeMismatch;
    option->SetFont(font);
    return 0;
}
