#include "tvTNSkin.h"

#include "LittleEndian.h"
#include "TStream.h"
#include "tvStructs.h"

#include <cstring>
#include <new>

bool tvSkinBitmap::SetSize(int32_t width, int32_t height)
{
    if (width < 0 || height < 0) return false;
    try {
        std::vector<int32_t> fresh(size_t(width) * size_t(height), 0);
        Pixels = std::move(fresh);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    W = width;
    H = height;
    return true;
}

void tvSkinBitmap::Fill(int32_t color)
{
    std::fill(Pixels.begin(), Pixels.end(), color & ColorMask);
}

void tvSkinBitmap::Assign(const tvSkinBitmap& other)
{
    if (&other == this) return;
    Pixels = other.Pixels;
    W = other.W;
    H = other.H;
    TransparentColor = other.TransparentColor;
}

tvTNSkin::tvTNSkin() : Bitmap(std::make_unique<tvSkinBitmap>()) {}

tvTNSkin::~tvTNSkin() = default;

std::array<QString*, tvTNSkin::TextCount> tvTNSkin::Texts()
{
    return {&Name, &VersionText, &Author, &EMail, &Contact, &Comments};
}

std::array<const QString*, tvTNSkin::TextCount> tvTNSkin::Texts() const
{
    return {&Name, &VersionText, &Author, &EMail, &Contact, &Comments};
}

bool tvTNSkin::HasPanelSignature() const
{
    return std::memcmp(Signature.data(), PanelSignature.data(), PanelSignature.size()) == 0 && Signature[4] == 0;
}

tvTNSkin* tvTNSkin::Assign(const tvTNSkin* source)
{
    if (!source || source == this) return this;
    Signature = source->Signature;
    Kind = source->Kind;
    Subkind = source->Subkind;
    Version = source->Version;
    Width = source->Width;
    Height = source->Height;
    Reserved1 = source->Reserved1;
    Reserved2 = source->Reserved2;
    TransparentColor = source->TransparentColor;
    const auto from = source->Texts();
    const auto to = Texts();
    for (int32_t i = 0; i < TextCount; ++i) *to[i] = *from[i];
    Bitmap->Assign(*source->Bitmap);
    CheckWord = source->CheckWord;
    StructsHelper = source->StructsHelper;
    return this;
}

int32_t tvTNSkin::GetRecordSize(int32_t& size) const
{
    // Computed wide: hostile W and H must not wrap into a small positive size.
    if (Width < 0 || Height < 0) return -1;
    int64_t total = FixedBodySize + 4 * int64_t(Width) * int64_t(Height) + CheckWordSize;
    for (const QString* text : Texts()) total += tvStructs::WideStringRecordSize(*text);
    if (total > INT32_MAX - 4) return -1;
    size = int32_t(total);
    return 0;
}

int32_t tvTNSkin::Serialize(uint8_t* body, int32_t length) const
{
    int32_t needed = 0;
    if (!body || GetRecordSize(needed) != 0 || length < needed - CheckWordSize) return -1;
    const bool empty = Width == 0 || Height == 0;
    if (!empty && (Bitmap->Width() < Width || Bitmap->Height() < Height)) return -1;
    std::memcpy(body, Signature.data(), 4);
    int32_t pos = 4;
    for (int32_t value : {Kind, Subkind, Version, Width, Height, Reserved1, Reserved2, TransparentColor}) {
        LittleEndian::PutInt32(body + pos, value);
        pos += 4;
    }
    for (const QString* text : Texts()) {
        const int32_t n = tvStructs::WriteWideStringRecord(*text, body + pos, length - pos);
        if (n < 0) return -1;
        pos += n;
    }
    const int32_t rows = empty ? 0 : Height;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            LittleEndian::PutInt32(body + pos, Bitmap->Pixel(x, y));
            pos += 4;
        }
    return 0;
}

int32_t tvTNSkin::Deserialize(const uint8_t* body, int32_t length)
{
    if (!body || length < FixedBodySize) return -1;
    std::memcpy(Signature.data(), body, 4);
    Signature[4] = 0;
    int32_t pos = 4;
    for (int32_t* field : {&Kind, &Subkind, &Version, &Width, &Height, &Reserved1, &Reserved2, &TransparentColor}) {
        *field = LittleEndian::GetInt32(body + pos);
        pos += 4;
    }
    for (QString* text : Texts()) {
        const int32_t n = tvStructs::ReadWideStringRecord(body + pos, length - pos, *text);
        if (n < 0) return -1;
        pos += n;
    }
    // The pixels and the check word must lie inside the body before the atlas is allocated.
    if (Width < 0 || Height < 0) return -1;
    const int64_t pixelBytes = 4 * int64_t(Width) * int64_t(Height);
    if (pixelBytes + CheckWordSize > int64_t(length) - pos) return -1;
    // A picture without pixels has no rows to walk, however many it claims.
    const bool empty = Width == 0 || Height == 0;
    if (!Bitmap->SetSize(empty ? 0 : Width, empty ? 0 : Height)) return -1;
    const int32_t rows = empty ? 0 : Height;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            Bitmap->SetPixel(x, y, LittleEndian::GetInt32(body + pos));
            pos += 4;
        }
    CheckWord = LittleEndian::GetInt32(body + pos);
    return 0;
}

int32_t tvTNSkin::Checksum(const uint8_t* buffer, int32_t length, int32_t& checkWord)
{
    uint32_t word = CheckSeed;
    const int32_t covered = length >= 4 ? (length - 4) / 4 : 0;
    for (int32_t i = 0; i < covered; ++i) word ^= LittleEndian::GetUInt32(buffer + 4 * i);
    checkWord = int32_t(word);
    return 0;
}

int32_t tvTNSkin::WriteToStream(TStream& stream)
{
    int32_t body = 0;
    if (GetRecordSize(body) != 0) return -2;
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(size_t(body) + 4, 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    LittleEndian::PutInt32(buffer.data(), body);
    const int32_t serialized = Serialize(buffer.data() + 4, body);
    Checksum(buffer.data() + 4, body, CheckWord);
    LittleEndian::PutInt32(buffer.data() + body, CheckWord);
    if (serialized != 0) return serialized;
    return stream.Write(buffer.data(), body + 4) == body + 4 ? 0 : -4;
}

int32_t tvTNSkin::ReadFromStream(TStream& stream)
{
    int32_t body = 0;
    if (!stream.ReadInt32(body) || body < 0 || body > MaxBodyLength) return -2;
    // A length in range that the stream cannot hold is refused before the body is allocated.
    if (stream.Size() - stream.Position() < body) return -4;
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(size_t(body), 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (stream.Read(buffer.data(), body) != body) return -4;
    const int32_t previousCheckWord = CheckWord;
    if (Deserialize(buffer.data(), body) != 0) {
        CheckWord = previousCheckWord;
        return -1;
    }
    int32_t computed = 0;
    Checksum(buffer.data(), body, computed);
    return computed == CheckWord ? 0 : -3;
}
