// The start-up failure flag and the zero-filled allocation that sets it.
#pragma once

#include <cstddef>
#include <cstdint>

// 0 or 1. Cleared before loading, set by every failing loading step, tested once after all of them.
extern uint32_t load_failed;

// The general heap's allocator; tests replace it to make an allocation fail.
extern void* (*heap_allocate)(size_t size);

// Allocates size bytes into *slot and fills them with 0; on failure sets load_failed and leaves *slot null.
void alloc_zeroed(uint8_t** slot, uint32_t size);
