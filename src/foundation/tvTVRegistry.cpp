#include "tvTVRegistry.h"
#include "LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int32_t MaxChunkNumber = 0xFFFF; // four hexadecimal digits
}

tvTVRegistry::tvTVRegistry(bool worldWritable, RegistryStore* store)
    : WorldWritable(worldWritable), GivenStore(store)
{
}

tvTVRegistry::~tvTVRegistry()
{
    if (KeyOpen) CloseKey();
}

RegistryStore* tvTVRegistry::Store()
{
    if (GivenStore) return GivenStore;
    if (!OwnStore) OwnStore = std::make_unique<SqliteRegistryStore>(SqliteRegistryStore::DefaultFilePath());
    return OwnStore->IsOpen() ? OwnStore.get() : nullptr;
}

QString tvTVRegistry::ChunkName(const QString& name, int32_t chunk)
{
    return name + u'_' + QString::number(chunk, 16).rightJustified(4, u'0').toUpper();
}

int32_t tvTVRegistry::KeyExists(RegistryRoot root, const QString& path)
{
    RegistryStore* store = Store();
    return store && store->KeyExists(root, path) == RegistryResult::Ok ? Ok : CallFailed;
}

int32_t tvTVRegistry::OpenKey(RegistryRoot root, const QString& path, bool create)
{
    CloseKey();
    if (!create && KeyExists(root, path) != Ok) return CallFailed;
    RegistryStore* store = Store();
    const bool opened = store && (create ? store->CreateKey(root, path)
                                         : store->KeyExists(root, path) == RegistryResult::Ok);
    if (!opened) {
        if (!create) return CallFailed;
        return WorldWritable ? NoKey : NotAllowed;
    }
    Root = root;
    KeyPath = path;
    KeyOpen = true;
    return Ok;
}

int32_t tvTVRegistry::CloseKey()
{
    KeyOpen = false;
    KeyPath.clear();
    return Ok;
}

int32_t tvTVRegistry::WriteString(const QString& name, const QString& text)
{
    if (text.size() > MaxStringUnits) return NotAllowed;
    if (!KeyOpen) return NoKey;
    try {
        // As the registry keeps a string: UTF-16 with its terminating NUL.
        RegistryValue value{RegistryValueType::String, QByteArray()};
        value.Data.resize((text.size() + 1) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(value.Data.data());
        for (qsizetype i = 0; i < text.size(); ++i) LittleEndian::PutUInt16(out + 2 * i, text.at(i).unicode());
        LittleEndian::PutUInt16(out + 2 * text.size(), 0);
        return WriteValue(name, value);
    } catch (...) {
        return Corrupt;
    }
}

int32_t tvTVRegistry::WriteDWord(const QString& name, uint32_t value)
{
    if (!KeyOpen) return NoKey;
    RegistryValue stored{RegistryValueType::DWord, QByteArray(4, 0)};
    LittleEndian::PutUInt32(reinterpret_cast<uint8_t*>(stored.Data.data()), value);
    return WriteValue(name, stored);
}

int32_t tvTVRegistry::WriteBinary(const QString& name, const uint8_t* bytes, int32_t count)
{
    if (count > MaxBinaryBytes || count < 0 || (count > 0 && !bytes)) return NotAllowed;
    if (!KeyOpen) return NoKey;
    RegistryValue stored{RegistryValueType::Binary, QByteArray(reinterpret_cast<const char*>(bytes), count)};
    return WriteValue(name, stored);
}

int32_t tvTVRegistry::WriteSizedBinary(const QString& name, const tvExtInfo& bytes)
{
    if (bytes.Size > MaxSizedBytes || bytes.Size < 0) return NotAllowed;
    if (!KeyOpen) return NoKey;
    RegistryValue stored{RegistryValueType::Binary, QByteArray(bytes.Size + 4, 0)};
    uint8_t* out = reinterpret_cast<uint8_t*>(stored.Data.data());
    LittleEndian::PutInt32(out, bytes.Size);
    if (bytes.Size > 0) std::memcpy(out + 4, bytes.ByteAt(0), size_t(bytes.Size));
    return WriteValue(name, stored);
}

int32_t tvTVRegistry::WriteValue(const QString& name, const RegistryValue& value)
{
    RegistryStore* store = Store();
    return store && store->WriteValue(Root, KeyPath, name, value) ? Ok : CallFailed;
}

int32_t tvTVRegistry::ReadValue(const QString& name, RegistryValue& value)
{
    RegistryStore* store = Store();
    if (!store) return CallFailed;
    return store->ReadValue(Root, KeyPath, name, value) == RegistryResult::Ok ? Ok : CallFailed;
}

int32_t tvTVRegistry::ReadSizedBinary(const QString& name, tvExtInfo& bytes)
{
    if (!KeyOpen) return NoKey;
    RegistryValue value;
    if (const int32_t rc = ReadValue(name, value); rc != Ok) return rc;
    if (value.Type != RegistryValueType::Binary) return NotAllowed;
    if (value.Data.size() < 4) return Corrupt;
    const uint8_t* in = reinterpret_cast<const uint8_t*>(value.Data.constData());
    const int32_t count = LittleEndian::GetInt32(in);
    if (!tvStructs::LengthInRange(count) || value.Data.size() != qsizetype(count) + 4) return Corrupt;
    tvExtInfo read;
    if (read.SetSize(count) != 0) return Corrupt;
    if (count > 0) std::memcpy(read.ByteAt(0), in + 4, size_t(count));
    bytes.Size = read.Size;
    bytes.Data = std::move(read.Data);
    return Ok;
}

int32_t tvTVRegistry::ReadBinary(const QString& name, uint8_t* buffer, int32_t size)
{
    if (!KeyOpen) return NoKey;
    RegistryValue value;
    if (const int32_t rc = ReadValue(name, value); rc != Ok) return rc;
    if (value.Type != RegistryValueType::Binary) return NotAllowed;
    if (value.Data.size() > size) return CallFailed;
    if (!value.Data.isEmpty()) {
        if (!buffer) return Corrupt;
        std::memcpy(buffer, value.Data.constData(), size_t(value.Data.size()));
    }
    return Ok;
}

int32_t tvTVRegistry::ReadDWord(const QString& name, uint32_t& value)
{
    if (!KeyOpen) return NoKey;
    RegistryValue stored;
    if (const int32_t rc = ReadValue(name, stored); rc != Ok) return rc;
    if (stored.Type != RegistryValueType::DWord) return NotAllowed;
    if (stored.Data.size() != 4) return Corrupt;
    value = LittleEndian::GetUInt32(reinterpret_cast<const uint8_t*>(stored.Data.constData()));
    return Ok;
}

int32_t tvTVRegistry::GetValueSize(const QString& name)
{
    if (!KeyOpen) return NoKey;
    RegistryValue value;
    if (const int32_t rc = ReadValue(name, value); rc != Ok) return rc;
    return int32_t(value.Data.size());
}

int32_t tvTVRegistry::ValueExists(const QString& name)
{
    if (!KeyOpen) return NoKey;
    RegistryValue value;
    return ReadValue(name, value);
}

int32_t tvTVRegistry::DeleteValue(const QString& name)
{
    if (!KeyOpen) return NoKey;
    RegistryStore* store = Store();
    return store && store->DeleteValue(Root, KeyPath, name) == RegistryResult::Ok ? Ok : NotAllowed;
}

bool tvTVRegistry::DeleteChunks(const QString& name)
{
    RegistryStore* store = Store();
    if (!store) return false;
    for (int32_t i = 1; i <= MaxChunkNumber; ++i) {
        const RegistryResult rc = store->DeleteValue(Root, KeyPath, ChunkName(name, i));
        if (rc != RegistryResult::Ok) return rc == RegistryResult::Missing;
    }
    return true;
}

int32_t tvTVRegistry::WriteBlob(const QString& name, const tvExtInfo& blob)
{
    if (!KeyOpen) return NoKey;
    RegistryStore* store = Store();
    if (!store) return CallFailed;
    const int32_t total = blob.Size;
    int32_t chunks = total / ChunkPayload + (total % ChunkPayload > 0 ? 1 : 0);
    if (chunks == 0) chunks = 1;

    int32_t result = Ok;
    const bool kept = store->RunInTransaction([&] {
        // A chunk of the old blob that cannot go would outlive the new one.
        if (!DeleteChunks(name)) return false;
        int32_t offset = 0;
        for (int32_t i = 1; i <= chunks; ++i) {
            const int32_t take = std::min(ChunkPayload, total - offset);
            const int32_t lead = i == 1 ? 4 : 0;
            tvExtInfo payload;
            if (payload.SetSize(lead + take) != 0) {
                result = Corrupt;
                return false;
            }
            if (lead) payload.SetInt32At(0, total);
            if (take > 0) std::memcpy(payload.ByteAt(lead), blob.ByteAt(offset), size_t(take));
            offset += take;
            result = WriteSizedBinary(ChunkName(name, i), payload);
            if (result != Ok) return false;
        }
        return true;
    });
    if (!kept && result == Ok) result = CallFailed;
    return result;
}

int32_t tvTVRegistry::ReadBlob(const QString& name, tvExtInfo& blob)
{
    tvExtInfo chunk;
    if (const int32_t rc = ReadSizedBinary(ChunkName(name, 1), chunk); rc != Ok) return rc;
    if (chunk.Size < 4) return NotAllowed;
    const int32_t total = chunk.Int32At(0);
    if (!tvStructs::LengthInRange(total)) return Corrupt;
    const int32_t first = chunk.Size - 4;
    if (first > total) return Corrupt;
    tvExtInfo assembled;
    if (assembled.SetSize(total) != 0) return Corrupt;
    if (first > 0) std::memcpy(assembled.ByteAt(0), chunk.ByteAt(4), size_t(first));
    int32_t filled = first;
    for (int32_t i = 2; filled < total; ++i) {
        if (i > MaxChunkNumber) return Corrupt;
        if (const int32_t rc = ReadSizedBinary(ChunkName(name, i), chunk); rc != Ok) return rc;
        if (chunk.Size > total - filled) return Corrupt;
        if (chunk.Size > 0) std::memcpy(assembled.ByteAt(filled), chunk.ByteAt(0), size_t(chunk.Size));
        filled += chunk.Size;
    }
    blob.Size = assembled.Size;
    blob.Data = std::move(assembled.Data);
    return Ok;
}

int32_t tvTVRegistry::DeleteBlob(const QString& name)
{
    if (!KeyOpen) return NoKey;
    DeleteChunks(name);
    return Ok;
}
