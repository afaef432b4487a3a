// The start-up failure flag and alloc_zeroed.
#include "common/alloc.h"

#include <cstdlib>
#include <cstring>

uint32_t load_failed;

void* (*heap_allocate)(size_t size) = std::malloc;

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
