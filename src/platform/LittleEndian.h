#pragma once
// Little-endian access to raw bytes, without pointer casts or alignment assumptions.
#include <cstdint>
#include <cstring>

namespace LittleEndian {

inline uint16_t GetUInt16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetUInt32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t GetInt32(const uint8_t* p) { return int32_t(GetUInt32(p)); }
inline uint64_t GetUInt64(const uint8_t* p) { return uint64_t(GetUInt32(p)) | (uint64_t(GetUInt32(p + 4)) << 32); }
inline double GetDouble(const uint8_t* p)
{
    uint64_t bits = GetUInt64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline void PutUInt16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void PutUInt32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
inline void PutInt32(uint8_t* p, int32_t v) { PutUInt32(p, uint32_t(v)); }
inline void PutUInt64(uint8_t* p, uint64_t v) { PutUInt32(p, uint32_t(v)); PutUInt32(p + 4, uint32_t(v >> 32)); }
inline void PutDouble(uint8_t* p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    PutUInt64(p, bits);
}

} // namespace LittleEndian
