// Scratch folder, input files, the working directory around an input, and the heap cap for the fuzzers.
#include "fuzz/fuzz_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/alloc.h"

namespace {

// Empty until scratch_dir succeeds, which is how it tells the first call from later ones.
std::string scratch;

void remove_scratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

const std::string& scratch_dir()
{
    if (scratch.empty()) {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        // mkdtemp overwrites the six X's in place, so path holds the real folder name afterwards.
        std::string path = base + "/lv-fuzz-XXXXXX";
        if (mkdtemp(path.data()) == nullptr) {
            std::perror("lv-fuzz: scratch folder");
            std::abort();
        }
        scratch = path;
        // Registered after scratch was constructed, so at exit this runs before the string is
        // destroyed.
        std::atexit(remove_scratch);
    }
    return scratch;
}

void* capped_allocate(size_t size)
{
    constexpr size_t CAP = 256u << 10;
    // The cap is inclusive: 262144 bytes are still allocated, 262145 give null.
    return size <= CAP ? cache_line_allocate(size) : nullptr;
}

}  // namespace

std::string write_input(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = scratch_dir() + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    // fclose is checked too, since buffered bytes may fail to reach the file only then.
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

// The old directory is opened before the body's chdir; a descriptor needs no path to return to it.
InScratchDir::InScratchDir() : previous(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (previous < 0 || chdir(scratch_dir().c_str()) != 0) {
        std::perror("lv-fuzz: scratch folder");
        std::abort();
    }
}

InScratchDir::~InScratchDir()
{
    if (fchdir(previous) != 0) {
        std::perror("lv-fuzz: working directory");
        std::abort();
    }
    close(previous);
}

void keep_artifacts_in_working_dir(int* argc, char*** argv)
{
    static const char FLAG[] = "-artifact_prefix=";
    const std::string here = std::filesystem::current_path().string() + "/";
    // Later flags win in libFuzzer, so an absolute copy of the prefix (or of the default, "./") goes last.
    std::string prefix = here;
    for (int i = 1; i < *argc; i++) {
        if (std::strncmp((*argv)[i], FLAG, sizeof FLAG - 1) == 0) {
            const char* given = (*argv)[i] + sizeof FLAG - 1;
            // The last prefix given wins: "out/" under /work becomes "/work/out/".
            prefix = given[0] == '/' ? given : here + given;
        }
    }
    // Both are static because *argv points into them after the return.
    static std::string flag = FLAG + prefix;
    static std::vector<char*> extended(*argv, *argv + *argc);
    extended.push_back(flag.data());
    // The closing null keeps argv[argc] null and isn't counted: three arguments become five
    // elements, with *argc 4.
    extended.push_back(nullptr);
    *argv = extended.data();
    ++*argc;
}

void cap_heap_allocations()
{
    heap_allocate = capped_allocate;
}
