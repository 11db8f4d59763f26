#pragma once
// Byte streams with counted reads and writes: Read and Write move up to the requested
// number of bytes and return how many moved; a short count is how callers see failure.
#include <QByteArray>
#include <cstdint>

class QIODevice;

class TStream {
public:
    virtual ~TStream() = default;
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual int64_t Position() const = 0;
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Size() const = 0;
    // Cuts off or extends the content; false where the stream cannot change its size.
    virtual bool SetSize(int64_t size) { (void)size; return false; }

    // Little-endian field helpers; each answers false on a short move.
    bool ReadUInt8(uint8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadDouble(double& value);
    bool WriteUInt8(uint8_t value);
    bool WriteUInt16(uint16_t value);
    bool WriteInt32(int32_t value);
    bool WriteUInt32(uint32_t value);
    bool WriteUInt64(uint64_t value);
    bool WriteDouble(double value);
    bool ReadExact(void* buffer, int32_t count) { return Read(buffer, count) == count; }
    bool WriteExact(const void* buffer, int32_t count) { return Write(buffer, count) == count; }
};

// A stream over a device that the caller owns and has opened.
class TDeviceStream : public TStream {
public:
    explicit TDeviceStream(QIODevice* device) : Device(device) {}
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Position() const override;
    bool Seek(int64_t position) override;
    int64_t Size() const override;
    bool SetSize(int64_t size) override;
    QIODevice* GetDevice() const { return Device; }

private:
    QIODevice* Device;
};

// A stream over bytes in memory that it owns.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(const QByteArray& bytes) : Data(bytes) {}
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Position() const override { return Pos; }
    bool Seek(int64_t position) override;
    int64_t Size() const override { return Data.size(); }
    bool SetSize(int64_t size) override;
    const QByteArray& Bytes() const { return Data; }
    void Clear();

private:
    QByteArray Data;
    int64_t Pos = 0;
};
