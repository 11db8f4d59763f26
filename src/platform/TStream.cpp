#include "TStream.h"
#include "LittleEndian.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <cstring>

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

bool TDeviceStream::SetSize(int64_t size)
{
    if (auto* file = qobject_cast<QFileDevice*>(Device)) return file->resize(size);
    if (auto* buffer = qobject_cast<QBuffer*>(Device)) {
        if (size < 0) return false;
        buffer->buffer().resize(size);
        if (buffer->pos() > size) buffer->seek(size);
        return true;
    }
    return false;
}

// --- TMemoryStream

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    if (count <= 0 || Pos >= Data.size()) return 0;
    const int64_t n = std::min<int64_t>(count, Data.size() - Pos);
    std::memcpy(buffer, Data.constData() + Pos, size_t(n));
    Pos += n;
    return int32_t(n);
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0) return 0;
    const int64_t end = Pos + count;
    if (end > Data.size()) {
        try {
            Data.resize(end);
        } catch (...) {
            return 0;
        }
        if (Data.size() < end) return 0;
    }
    std::memcpy(Data.data() + Pos, buffer, size_t(count));
    Pos = end;
    return count;
}

bool TMemoryStream::Seek(int64_t position)
{
    if (position < 0) return false;
    Pos = position;
    return true;
}

bool TMemoryStream::SetSize(int64_t size)
{
    if (size < 0) return false;
    Data.resize(size);
    if (Pos > size) Pos = size;
    return true;
}

void TMemoryStream::Clear()
{
    Data.clear();
    Pos = 0;
}
