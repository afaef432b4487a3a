// What the fuzzers share: a scratch folder on a fast file system for their input files, and a heap cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the fuzzer's input as the file `name` in a scratch folder of its own (in /dev/shm where there is one,
// made on first use, removed at exit) and returns the file's path. The readers take their data from files.
// The working directory stays libFuzzer's: its corpus paths, logs and artifacts are relative to it.
std::string write_input(const char* name, const uint8_t* data, size_t size);

// For the length of one input, the scratch folder is the working directory, for readers that open a bare name
// ("lv.dat"); libFuzzer's own is back when the object goes.
struct InScratchDir {
    InScratchDir();
    ~InScratchDir();
    InScratchDir(const InScratchDir&) = delete;
    InScratchDir& operator=(const InScratchDir&) = delete;
    int previous;
};

// A crash inside such an input is written while the scratch folder is the working directory: an
// -artifact_prefix relative to libFuzzer's is made absolute here, from LLVMFuzzerInitialize's arguments.
void keep_artifacts_in_working_dir(int* argc, char*** argv);

// Caps every allocation of the loaders, so that sizes from a hostile header exercise the
// failed-allocation path instead of exhausting the fuzzer's memory.
void cap_heap_allocations();
