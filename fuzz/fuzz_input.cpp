// Scratch directory, input file and heap cap for the fuzzers.
#include "fuzz/fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/alloc.h"

static std::string scratch;

static void remove_scratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

void enter_scratch_dir()
{
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string path = base + "/lv-fuzz-XXXXXX";
    if (mkdtemp(path.data()) == nullptr || chdir(path.c_str()) != 0) {
        std::perror("lv-fuzz: scratch directory");
        std::abort();
    }
    scratch = path;
    std::atexit(remove_scratch);
}

void write_input(const char* path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror(path);
        std::abort();
    }
}

static void* capped_malloc(size_t size)
{
    constexpr size_t CAP = 256u << 10;
    return size <= CAP ? std::malloc(size) : nullptr;
}

void cap_heap_allocations()
{
    heap_allocate = capped_malloc;
}
