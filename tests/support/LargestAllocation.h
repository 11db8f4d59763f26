#pragma once
// The largest block asked of operator new while a probe is alive. Include in one test file of
// an executable only: it replaces the global operator new and delete of that executable.
// Blocks of QByteArray and QString come from malloc and are not seen.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace LargestAllocation {
inline std::atomic<std::size_t> Largest{0};
inline std::atomic<int> Probes{0};

inline void Note(std::size_t size)
{
    if (Probes.load(std::memory_order_relaxed) == 0) return;
    std::size_t seen = Largest.load(std::memory_order_relaxed);
    while (size > seen && !Largest.compare_exchange_weak(seen, size)) {
    }
}

// Counts from its making to its end.
class Probe {
public:
    Probe()
    {
        Largest = 0;
        ++Probes;
    }
    ~Probe() { --Probes; }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    std::size_t Bytes() const { return Largest.load(); }
};
} // namespace LargestAllocation

void* operator new(std::size_t size)
{
    LargestAllocation::Note(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    LargestAllocation::Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
