// 16-byte lane loads and stores for the engine's row loops, on targets that have SSE2.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

inline __m128i load16(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store16(uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Asks for the cache line PREFETCH_AHEAD bytes on. Row loops that ask a few lines ahead of both their streams run
// markedly faster than with the hardware's own prefetching alone. A prefetch never faults, so the line may lie
// past the row or the buffer; the address is formed as an integer for that reason.
constexpr ptrdiff_t PREFETCH_AHEAD = 512;

inline void prefetch_ahead(const uint8_t* p)
{
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + PREFETCH_AHEAD), _MM_HINT_T0);
}
#endif
