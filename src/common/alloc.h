// The start-up failure flag and the zero-filled allocation that sets it.
#pragma once

#include <cstddef>
#include <cstdint>

// 0 or 1. Cleared before loading, set by every failing loading step, tested once after all of them.
extern uint32_t load_failed;

// The general heap's allocator (cache_line_allocate); tests replace it to make an allocation fail. Blocks are
// released with std::free.
extern void* (*heap_allocate)(size_t size);

// size bytes starting on a 64-byte boundary, null on failure; released with std::free. The blitter's stores into
// a layer whose rows start on cache lines never split a line (malloc's big blocks start 16 bytes into one).
void* cache_line_allocate(size_t size);

// Allocates size bytes into *slot and fills them with 0; on failure sets load_failed and leaves *slot null.
void alloc_zeroed(uint8_t** slot, uint32_t size);
