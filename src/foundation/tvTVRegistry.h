#pragma once
// One open key of the registry store, with int status codes, and byte blobs of any size
// kept as numbered chunk values.
#include "RegistryStore.h"
#include "tvStructs.h"

#include <QString>
#include <cstdint>
#include <memory>

class tvTVRegistry {
public:
    // Status codes of every operation.
    static constexpr int32_t Ok = 0;
    static constexpr int32_t NoKey = -1;
    static constexpr int32_t NotAllowed = -2;
    static constexpr int32_t CallFailed = -3;
    static constexpr int32_t Corrupt = -4;

    static constexpr int32_t MaxStringUnits = 1022;
    static constexpr int32_t MaxBinaryBytes = 2048;
    static constexpr int32_t MaxSizedBytes = 2044;
    static constexpr int32_t ChunkPayload = 2040;

    // The store is the user's own whatever `worldWritable` asks: a store that others could
    // write would let them change where the notes are kept. The flag only picks the code of
    // a failed create. With no store given, the wrapper opens the program's store file on
    // first use and owns it.
    explicit tvTVRegistry(bool worldWritable = false, RegistryStore* store = nullptr);
    ~tvTVRegistry();
    tvTVRegistry(const tvTVRegistry&) = delete;
    tvTVRegistry& operator=(const tvTVRegistry&) = delete;

    int32_t KeyExists(RegistryRoot root, const QString& path);
    int32_t OpenKey(RegistryRoot root, const QString& path, bool create);
    int32_t CloseKey();
    bool IsKeyOpen() const { return KeyOpen; }

    int32_t WriteString(const QString& name, const QString& text);
    int32_t WriteDWord(const QString& name, uint32_t value);
    int32_t WriteBinary(const QString& name, const uint8_t* bytes, int32_t count);
    int32_t WriteSizedBinary(const QString& name, const tvExtInfo& bytes);
    int32_t ReadSizedBinary(const QString& name, tvExtInfo& bytes);
    int32_t ReadBinary(const QString& name, uint8_t* buffer, int32_t size);
    int32_t ReadDWord(const QString& name, uint32_t& value);
    int32_t GetValueSize(const QString& name);
    int32_t ValueExists(const QString& name);
    int32_t DeleteValue(const QString& name);

    // All chunks of a blob are replaced in one transaction of the store: a failure leaves
    // the old blob readable, and no chunk of a longer old blob stays behind.
    int32_t WriteBlob(const QString& name, const tvExtInfo& blob);
    // The out blob changes only when the whole blob was read.
    int32_t ReadBlob(const QString& name, tvExtInfo& blob);
    int32_t DeleteBlob(const QString& name);

    // "B" and 10 give "B_000A".
    static QString ChunkName(const QString& name, int32_t chunk);

private:
    RegistryStore* Store();
    int32_t WriteValue(const QString& name, const RegistryValue& value);
    int32_t ReadValue(const QString& name, RegistryValue& value);
    // Deletes chunks 1, 2, ... until one is missing; false when a delete failed otherwise.
    bool DeleteChunks(const QString& name);

    bool WorldWritable;
    RegistryStore* GivenStore;
    std::unique_ptr<SqliteRegistryStore> OwnStore;
    RegistryRoot Root = RegistryRoot::CurrentUser;
    QString KeyPath;
    bool KeyOpen = false;
};
