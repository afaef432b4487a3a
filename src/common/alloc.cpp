// The start-up failure flag and alloc_zeroed.
#include "common/alloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

uint32_t load_failed;

void* cache_line_allocate(size_t size)
{
    constexpr size_t LINE = 64;
    // aligned_alloc wants a whole number of lines; a size within a line of the top cannot be rounded.
    if (size > SIZE_MAX - (LINE - 1)) {
        return nullptr;
    }
    const size_t rounded = size == 0 ? LINE : (size + LINE - 1) & ~(LINE - 1);
    return std::aligned_alloc(LINE, rounded);
}

void* (*heap_allocate)(size_t size) = cache_line_allocate;

void alloc_zeroed(uint8_t** slot, uint32_t size)
{
    // A zero-byte request must still succeed with a real address, whatever malloc(0) does.
    void* block = heap_allocate(size == 0 ? 1 : size);
    if (block == nullptr) {
        load_failed = 1;
        *slot = nullptr;
        return;
    }
    std::memset(block, 0, size);
    *slot = static_cast<uint8_t*>(block);
}
