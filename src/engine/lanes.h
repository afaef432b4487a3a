// 16-byte lane loads and stores for the engine's row loops, on targets that have SSE2.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

inline __m128i load16(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store16(uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif
