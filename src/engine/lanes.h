// Lane helpers for the row loops: cache-line prefetches, the lane widths, and 16-byte SSE2 loads and stores.
#pragma once

#include <cstddef>
#include <cstdint>

// Compiles a function twice, for the 16-byte lanes every x86-64 has and for AVX2's 32-byte lanes, and the
// processor picks one when the program starts. Only loops written as plain C++ for the compiler to vectorize
// gain from it: SSE2 intrinsics stay 16 bytes wide in both copies.
#if defined(__x86_64__)
#define WIDE_LANES __attribute__((target_clones("avx2", "default")))
// The same with a third copy for AVX-512's 64-byte lanes, for the blend loops: where the processor copies fast,
// the loops that read two streams and write one (and the multiply's word products) need the widest lanes to
// stay within reach of a copy.
#define WIDEST_LANES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define WIDE_LANES
#define WIDEST_LANES
#endif

// Asks for the cache line `ahead` bytes after p. A prefetch never faults, so the line may lie past the row or
// the buffer; the address is formed as an integer for that reason.
inline void prefetch_at(const uint8_t* p, ptrdiff_t ahead)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(ahead)));
}

// Row loops that ask a few lines ahead of both their streams run markedly faster than with the hardware's own
// prefetching alone.
constexpr ptrdiff_t PREFETCH_AHEAD = 512;

inline void prefetch_ahead(const uint8_t* p)
{
    prefetch_at(p, PREFETCH_AHEAD);
}

#if defined(__SSE2__)
#include <emmintrin.h>

inline __m128i load16(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store16(uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif
