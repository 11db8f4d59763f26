#pragma once
// Named typed values that write themselves into flat byte records: the base record (name and
// group as UTF-16 records) followed by the value's payload. tvOneOption adds the type tag in
// front and is the unit the options store keeps.
#include "tvStructs.h"

#include <QString>
#include <cstdint>
#include <memory>

class tvOptionBase {
public:
    tvOptionBase() = default;
    virtual ~tvOptionBase() = default;

    QString GetName() const { return Name; }
    QString GetGroup() const { return Group; }
    void SetName(const QString& name) { Name = name; Changed = true; }
    void SetGroup(const QString& group) { Group = group; Changed = true; }
    void MarkChanged() { Changed = true; }

    // 8 + 2 x (name length + group length); -1 when the record would not fit in a blob.
    int32_t GetBaseSize() const;
    int32_t WriteBase(uint8_t* buffer, int32_t capacity) const;
    // `length` is the number of bytes the record may take; lengths that run past it give -2.
    int32_t ReadBase(const uint8_t* buffer, int32_t length);

    virtual int32_t GetRecordSize() const { return GetBaseSize(); }
    virtual int32_t WriteToBuffer(uint8_t* buffer, int32_t capacity) const { return WriteBase(buffer, capacity); }
    virtual int32_t ReadFromBuffer(const uint8_t* buffer, int32_t length) { return ReadBase(buffer, length); }
    int32_t WriteToExtInfo(tvExtInfo& blob) const;
    int32_t ReadFromExtInfo(const tvExtInfo& blob);

    QString Name;
    QString Group;
    bool Changed = false;
};

// How each value kind is kept: its tag, empty value, payload and change test.
namespace tvOptionPayload {
struct Int32 {
    using Type = int32_t;
    static constexpr int32_t Tag = 0;
    static Type Empty() { return -1; }
};
struct Bool {
    using Type = bool;
    static constexpr int32_t Tag = 1;
    static Type Empty() { return false; }
};
struct WString {
    using Type = QString;
    static constexpr int32_t Tag = 2;
    static Type Empty() { return QString(); }
};
struct Font {
    using Type = tvFont;
    static constexpr int32_t Tag = 3;
    static Type Empty() { return tvFont(); }
};
// TColor is an int32 in the 0x00BBGGRR form; 0x1FFFFFFF is clNone.
struct Color {
    using Type = int32_t;
    static constexpr int32_t Tag = 4;
    static Type Empty() { return 0x1FFFFFFF; }
};
struct UInt32 {
    using Type = uint32_t;
    static constexpr int32_t Tag = 5;
    static Type Empty() { return 0x1FFFFFFF; }
};
struct UInt8 {
    using Type = uint8_t;
    static constexpr int32_t Tag = 6;
    static Type Empty() { return 0xFF; }
};
struct ExtInfo {
    using Type = tvExtInfo;
    static constexpr int32_t Tag = 7;
    static Type Empty() { return tvExtInfo(); }
};

int32_t Size(const int32_t&);
int32_t Size(const bool&);
int32_t Size(const QString& value);
int32_t Size(const tvFont& value);
int32_t Size(const uint32_t&);
int32_t Size(const uint8_t&);
int32_t Size(const tvExtInfo& value);
// Each writes or reads the payload at the buffer's start: bytes moved, or negative.
int32_t Write(const int32_t& value, uint8_t* buffer, int32_t capacity);
int32_t Write(const bool& value, uint8_t* buffer, int32_t capacity);
int32_t Write(const QString& value, uint8_t* buffer, int32_t capacity);
int32_t Write(const tvFont& value, uint8_t* buffer, int32_t capacity);
int32_t Write(const uint32_t& value, uint8_t* buffer, int32_t capacity);
int32_t Write(const uint8_t& value, uint8_t* buffer, int32_t capacity);
int32_t Write(const tvExtInfo& value, uint8_t* buffer, int32_t capacity);
int32_t Read(int32_t& value, const uint8_t* buffer, int32_t length);
int32_t Read(bool& value, const uint8_t* buffer, int32_t length);
int32_t Read(QString& value, const uint8_t* buffer, int32_t length);
int32_t Read(tvFont& value, const uint8_t* buffer, int32_t length);
int32_t Read(uint32_t& value, const uint8_t* buffer, int32_t length);
int32_t Read(uint8_t& value, const uint8_t* buffer, int32_t length);
int32_t Read(tvExtInfo& value, const uint8_t* buffer, int32_t length);
} // namespace tvOptionPayload

template <class Payload>
class tvTypedOption : public tvOptionBase {
public:
    using ValueType = typename Payload::Type;
    static constexpr int32_t Tag = Payload::Tag;

    tvTypedOption() : Value(Payload::Empty()) {}
    tvTypedOption(const QString& name, const QString& group, const ValueType& value) : Value(value)
    {
        SetName(name);
        SetGroup(group);
    }

    void GetValue(ValueType& value) const { value = Value; }
    void SetValue(const ValueType& value)
    {
        Value = value;
        MarkChanged();
    }

    int32_t GetRecordSize() const override
    {
        const int32_t base = GetBaseSize();
        const int32_t payload = tvOptionPayload::Size(Value);
        if (base < 0 || payload < 0 || int64_t(base) + payload > tvStructs::MaxRecordLength) return -1;
        return base + payload;
    }
    int32_t WriteToBuffer(uint8_t* buffer, int32_t capacity) const override
    {
        const int32_t base = WriteBase(buffer, capacity);
        if (base < 0) return -1;
        const int32_t payload = tvOptionPayload::Write(Value, buffer + base, capacity - base);
        return payload < 0 ? -1 : base + payload;
    }
    int32_t ReadFromBuffer(const uint8_t* buffer, int32_t length) override
    {
        const int32_t base = ReadBase(buffer, length);
        if (base < 0) return base;
        const int32_t payload = tvOptionPayload::Read(Value, buffer + base, length - base);
        return payload < 0 ? payload : base + payload;
    }

    ValueType Value;
};

class tvOption_int32 : public tvTypedOption<tvOptionPayload::Int32> {
public:
    using tvTypedOption::tvTypedOption;
};
class tvOption_bool : public tvTypedOption<tvOptionPayload::Bool> {
public:
    using tvTypedOption::tvTypedOption;
};
class tvOption_WString : public tvTypedOption<tvOptionPayload::WString> {
public:
    using tvTypedOption::tvTypedOption;
};
class tvOption_Font : public tvTypedOption<tvOptionPayload::Font> {
public:
    using tvTypedOption::tvTypedOption;
    tvOption_Font(const QString& name, const QString& group, const TFontData& font);

    void GetFont(TFontData& font) const { Value.AssignTo(font); }
    void SetFont(const TFontData& font);
    void GetFontRec(tvFont& font) const { font.Assign(&Value); }
    void SetFontRec(const tvFont& font) { SetValue(font); }
};
class tvOption_Color : public tvTypedOption<tvOptionPayload::Color> {
public:
    using tvTypedOption::tvTypedOption;
};
class tvOption_uint32 : public tvTypedOption<tvOptionPayload::UInt32> {
public:
    using tvTypedOption::tvTypedOption;
};
class tvOption_uint8 : public tvTypedOption<tvOptionPayload::UInt8> {
public:
    using tvTypedOption::tvTypedOption;
};
class tvOption_tvExtInfo : public tvTypedOption<tvOptionPayload::ExtInfo> {
public:
    using tvTypedOption::tvTypedOption;
};

// The type tags of the records.
enum tvOptionType : int32_t {
    otEmpty = -1, otInt32 = 0, otBool = 1, otWString = 2, otFont = 3,
    otColor = 4, otUInt32 = 5, otUInt8 = 6, otExtInfo = 7
};

class tvOneOption {
public:
    static constexpr int32_t TypeMismatch = -2;

    tvOneOption() = default;
    // The typed option's tag becomes the type; the colour option is made this way, since
    // TColor and int32 are one type here.
    template <class Option>
    explicit tvOneOption(std::unique_ptr<Option> value) : Type(Option::Tag), Value(std::move(value))
    {
    }
    tvOneOption(const QString& name, const QString& group, int32_t value);
    tvOneOption(const QString& name, const QString& group, bool value);
    tvOneOption(const QString& name, const QString& group, const QString& value);
    tvOneOption(const QString& name, const QString& group, const char* value) = delete;
    tvOneOption(const QString& name, const QString& group, const TFontData& value);
    tvOneOption(const QString& name, const QString& group, const tvFont& value);
    tvOneOption(const QString& name, const QString& group, uint32_t value);
    tvOneOption(const QString& name, const QString& group, uint8_t value);
    tvOneOption(const QString& name, const QString& group, const tvExtInfo& value);
    tvOneOption(const tvOneOption&) = delete;
    tvOneOption& operator=(const tvOneOption&) = delete;

    int32_t GetType() const { return Type; }
    bool HasValue() const { return Value != nullptr; }
    int32_t GetRecordSize() const;
    // The blob is replaced only by a whole record; an option without a value writes nothing.
    int32_t WriteRecord(tvExtInfo& record) const;
    // A failed read leaves the option as it was: an option made by it is freed again.
    int32_t ReadRecord(const tvExtInfo& record);

    QString GetName() const { return Value ? Value->GetName() : QString(); }
    QString GetGroup() const { return Value ? Value->GetGroup() : QString(); }
    void SetGroup(const QString& group)
    {
        if (Value) Value->SetGroup(group);
    }

    int32_t GetInt32(int32_t& value) const { return Get<tvOption_int32>(value); }
    int32_t SetInt32(int32_t value) { return Set<tvOption_int32>(value); }
    int32_t GetBool(bool& value) const { return Get<tvOption_bool>(value); }
    int32_t SetBool(bool value) { return Set<tvOption_bool>(value); }
    int32_t GetWString(QString& value) const { return Get<tvOption_WString>(value); }
    int32_t SetWString(const QString& value) { return Set<tvOption_WString>(value); }
    int32_t GetFontRec(tvFont& value) const { return Get<tvOption_Font>(value); }
    int32_t SetFontRec(const tvFont& value) { return Set<tvOption_Font>(value); }
    int32_t GetFont(TFontData& font) const;
    int32_t SetFont(const TFontData& font);
    int32_t GetColor(int32_t& value) const { return Get<tvOption_Color>(value); }
    int32_t SetColor(int32_t value) { return Set<tvOption_Color>(value); }
    int32_t GetUInt32(uint32_t& value) const { return Get<tvOption_uint32>(value); }
    int32_t SetUInt32(uint32_t value) { return Set<tvOption_uint32>(value); }
    int32_t GetUInt8(uint8_t& value) const { return Get<tvOption_uint8>(value); }
    int32_t SetUInt8(uint8_t value) { return Set<tvOption_uint8>(value); }
    int32_t GetExtInfo(tvExtInfo& value) const { return Get<tvOption_tvExtInfo>(value); }
    int32_t SetExtInfo(const tvExtInfo& value) { return Set<tvOption_tvExtInfo>(value); }

    // The typed option when the tag is Option's, else nullptr.
    template <class Option>
    Option* As() const
    {
        return Type == Option::Tag ? static_cast<Option*>(Value.get()) : nullptr;
    }

    int32_t Type = otEmpty;
    std::unique_ptr<tvOptionBase> Value;

private:
    template <class Option>
    int32_t Get(typename Option::ValueType& value) const
    {
        const Option* option = As<Option>();
        if (!option) return TypeMismatch;
        option->GetValue(value);
        return 0;
    }
    template <class Option>
    int32_t Set(const typename Option::ValueType& value)
    {
        Option* option = As<Option>();
        if (!option) return TypeMismatch;
        option->SetValue(value);
        return 0;
    }
};
