// Fuzzes lv-capture's position-log reader: any bytes as the log either give frames within their ranges or an error
// that names the file.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/lv-capture/positions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = write_input("log.txt", data, size);
    std::vector<ReplayFrame> frames;
    std::string error;
    if (!read_positions(path, 0, &frames, &error)) {
        if (error.compare(0, path.size(), path) != 0) {
            std::abort();  // a refusal that does not say which file
        }
        return 0;
    }
    if (frames.empty()) {
        std::abort();  // success with nothing to replay
    }
    for (const ReplayFrame& frame : frames) {
        if (frame.order > 0xFFFF || frame.row > 0xFFFF) {
            std::abort();  // a position the music could never report
        }
    }
    return 0;
}
