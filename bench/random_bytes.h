// Random picture, table and mask content for the benchmarks, the same on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <random>
#include <vector>

// Starts a vector's bytes on a cache line, as the demo's layers start, so that the work's stores and the memcpy
// baseline's are timed on the alignment the demo draws on (malloc's big blocks start 16 bytes into a line).
template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t ALIGNMENT{64};

    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator(const CacheLineAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), ALIGNMENT)); }
    void deallocate(T* p, size_t) noexcept { ::operator delete(p, ALIGNMENT); }
    template <typename U>
    bool operator==(const CacheLineAllocator<U>&) const noexcept
    {
        return true;
    }
};

using CacheLineBytes = std::vector<uint8_t, CacheLineAllocator<uint8_t>>;

template <typename Bytes = std::vector<uint8_t>>
Bytes random_bytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}
