#pragma once
// A panel skin in memory and its "tvMS" record: a length word, a header, six texts, the
// atlas as 0x00BBGGRR words row by row, and a check word over the body.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TStream;
struct tvHelperBlock;

// The atlas of a skin: 24-bit colours kept as TColor values (0x00BBGGRR), so that the record
// is read and written without a round trip through a drawing format.
class tvSkinBitmap {
public:
    static constexpr int32_t clFuchsia = 0xFF00FF;
    static constexpr int32_t ColorMask = 0x00FFFFFF;

    int32_t Width() const { return W; }
    int32_t Height() const { return H; }
    // False for a negative side or a size that cannot be had; the old pixels then stay.
    bool SetSize(int32_t width, int32_t height);
    int32_t Pixel(int32_t x, int32_t y) const { return Pixels[size_t(y) * size_t(W) + size_t(x)]; }
    // Only the 24 colour bits are kept, as in a 24-bit bitmap.
    void SetPixel(int32_t x, int32_t y, int32_t color) { Pixels[size_t(y) * size_t(W) + size_t(x)] = color & ColorMask; }
    void Fill(int32_t color);
    void Assign(const tvSkinBitmap& other);

    int32_t TransparentColor = clFuchsia;

private:
    int32_t W = 0;
    int32_t H = 0;
    std::vector<int32_t> Pixels;
};

class tvTNSkin {
public:
    static constexpr int32_t MaxBodyLength = 16777216;
    static constexpr int32_t TextCount = 6;
    // The signature and the eight header numbers before the texts.
    static constexpr int32_t FixedBodySize = 36;
    static constexpr int32_t CheckWordSize = 4;
    static constexpr uint32_t CheckSeed = 0x5476534Bu;
    static constexpr std::array<char, 4> PanelSignature{'t', 'v', 'M', 'S'};

    tvTNSkin();
    ~tvTNSkin();
    tvTNSkin(const tvTNSkin&) = delete;
    tvTNSkin& operator=(const tvTNSkin&) = delete;

    tvTNSkin* Assign(const tvTNSkin* source);
    // The body size from the header's W and H and the texts: 0, or -1 when it cannot be
    // represented.
    int32_t GetRecordSize(int32_t& size) const;
    // The body without its check word into `body` (at least GetRecordSize bytes): 0 or -1.
    int32_t Serialize(uint8_t* body, int32_t length) const;
    // The body of `length` bytes into the skin: 0 or -1; nothing is read past `length`.
    int32_t Deserialize(const uint8_t* body, int32_t length);
    static int32_t Checksum(const uint8_t* buffer, int32_t length, int32_t& checkWord);
    // 0, -2 size failed, -4 short write, -1 serializer failure.
    int32_t WriteToStream(TStream& stream);
    // 0, -2 length word missing or out of range, -4 short body, -3 check word, -1 decoding.
    int32_t ReadFromStream(TStream& stream);

    // The six texts in record order.
    std::array<QString*, TextCount> Texts();
    std::array<const QString*, TextCount> Texts() const;
    bool HasPanelSignature() const;

    std::array<char, 5> Signature{};
    int32_t Kind = 0;
    int32_t Subkind = 0;
    int32_t Version = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    int32_t TransparentColor = 0;
    QString Name;
    QString VersionText;
    QString Author;
    QString EMail;
    QString Contact;
    QString Comments;
    std::unique_ptr<tvSkinBitmap> Bitmap;
    int32_t CheckWord = 0;
    tvHelperBlock* StructsHelper = nullptr;
};
