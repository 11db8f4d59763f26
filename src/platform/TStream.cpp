#include "TStream.h"
#include "LittleEndian.h"

#include <QIODevice>

bool TStream::ReadUInt8(uint8_t& value) { return ReadExact(&value, 1); }

bool TStream::ReadUInt16(uint16_t& value)
{
    uint8_t b[2];
    if (!ReadExact(b, 2)) return false;
    value = LittleEndian::GetUInt16(b);
    return true;
}

bool TStream::ReadInt32(int32_t& value)
{
    uint8_t b[4];
    if (!ReadExact(b, 4)) return false;
    value = LittleEndian::GetInt32(b);
    return true;
}

bool TStream::ReadUInt32(uint32_t& value)
{
    uint8_t b[4];
    if (!ReadExact(b, 4)) return false;
    value = LittleEndian::GetUInt32(b);
    return true;
}

bool TStream::ReadUInt64(uint64_t& value)
{
    uint8_t b[8];
    if (!ReadExact(b, 8)) return false;
    value = LittleEndian::GetUInt64(b);
    return true;
}

bool TStream::ReadDouble(double& value)
{
    uint8_t b[8];
    if (!ReadExact(b, 8)) return false;
    value = LittleEndian::GetDouble(b);
    return true;
}

bool TStream::WriteUInt8(uint8_t value) { return WriteExact(&value, 1); }

bool TStream::WriteUInt16(uint16_t value)
{
    uint8_t b[2];
    LittleEndian::PutUInt16(b, value);
    return WriteExact(b, 2);
}

bool TStream::WriteInt32(int32_t value)
{
    uint8_t b[4];
    LittleEndian::PutInt32(b, value);
    return WriteExact(b, 4);
}

bool TStream::WriteUInt32(uint32_t value)
{
    uint8_t b[4];
    LittleEndian::PutUInt32(b, value);
    return WriteExact(b, 4);
}

bool TStream::WriteUInt64(uint64_t value)
{
    uint8_t b[8];
    LittleEndian::PutUInt64(b, value);
    return WriteExact(b, 8);
}

bool TStream::WriteDouble(double value)
{
    uint8_t b[8];
    LittleEndian::PutDouble(b, value);
    return WriteExact(b, 8);
}

// --- TDeviceStream

int32_t TDeviceStream::Read(void* buffer, int32_t count)
{
    if (!Device || count <= 0) return 0;
    qint64 got = Device->read(static_cast<char*>(buffer), count);
    return got < 0 ? 0 : int32_t(got);
}

int32_t TDeviceStream::Write(const void* buffer, int32_t count)
{
    if (!Device || count <= 0) return 0;
    qint64 put = Device->write(static_cast<const char*>(buffer), count);
    return put < 0 ? 0 : int32_t(put);
}

int64_t TDeviceStream::Position() const { return Device ? Device->pos() : 0; }
bool TDeviceStream::Seek(int64_t position) { return Device && Device->seek(position); }
int64_t TDeviceStream::Size() const { return Device ? Device->size() : 0; }

// --- TMemoryStream

TMemoryStream::TMemoryStream() : Buffer(std::make_unique<QBuffer>(&Data))
{
    Buffer->open(QIODevice::ReadWrite);
}

TMemoryStream::TMemoryStream(const QByteArray& bytes) : Data(bytes), Buffer(std::make_unique<QBuffer>(&Data))
{
    Buffer->open(QIODevice::ReadWrite);
}

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    if (count <= 0) return 0;
    qint64 got = Buffer->read(static_cast<char*>(buffer), count);
    return got < 0 ? 0 : int32_t(got);
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0) return 0;
    qint64 put = Buffer->write(static_cast<const char*>(buffer), count);
    return put < 0 ? 0 : int32_t(put);
}

int64_t TMemoryStream::Position() const { return Buffer->pos(); }
bool TMemoryStream::Seek(int64_t position) { return Buffer->seek(position); }
int64_t TMemoryStream::Size() const { return Data.size(); }

void TMemoryStream::Clear()
{
    Buffer->close();
    Data.clear();
    Buffer->open(QIODevice::ReadWrite);
}
