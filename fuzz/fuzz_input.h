// What both fuzzers share: a scratch directory on a fast file system, the input written as a file, a heap cap.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes a fresh directory (in /dev/shm where there is one) the working directory, removed at exit.
void enter_scratch_dir();

// Writes the fuzzer's input to path, as the readers take their data from a file.
void write_input(const char* path, const uint8_t* data, size_t size);

// Caps every allocation of the loaders, so that sizes from a hostile header exercise the
// failed-allocation path instead of exhausting the fuzzer's memory.
void cap_heap_allocations();
