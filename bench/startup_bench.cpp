// The demo's own start-up work, with no graphics stack: the real shell on the headless backend, run in a data
// folder from its entry to its first frame (loading the archive and the module included), beside the time it
// takes only to read the same files. One run per process: the shell's globals start at zero once.
// Usage: startup_bench [DATA_FOLDER]   (by default the data folder the build leaves beside bin/)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

size_t read_whole(const char* path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0)));
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<size_t>(file.gcount());
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1
                                             ? std::filesystem::path(argv[1])
                                             : std::filesystem::canonical("/proc/self/exe").parent_path() / "../data";
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "startup_bench: %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    const Clock::time_point reading = Clock::now();
    const size_t bytes = read_whole("lv.dat") + read_whole("lv.xm");
    const double read_ms = ms_since(reading);
    if (bytes == 0) {
        std::fprintf(stderr, "startup_bench: no lv.dat and lv.xm in %s\n", folder.c_str());
        return 1;
    }

    // The module really loaded, as on the SDL backend; the demo ends at the first event after one frame.
    headless_script.module_positions = true;
    headless_script.events = {{1, ESCAPE_PRESSED}};
    int frames = 0;
    headless_script.present_context = &frames;
    headless_script.present = [](void* count, const uint8_t*, int32_t, const PaletteEntry*) {
        *static_cast<int*>(count) += 1;
    };
    const Clock::time_point starting = Clock::now();
    const int status = demo_main();
    const double startup_ms = ms_since(starting);
    if (status != 0 || frames != 1) {
        std::fprintf(stderr, "startup_bench: the demo did not start (%d frames)\n", frames);
        return 1;
    }
    std::printf("start-up to the first frame %.1f ms; reading the %zu bytes of data alone %.1f ms (x%.1f)\n",
                startup_ms, bytes, read_ms, startup_ms / read_ms);
    return 0;
}
