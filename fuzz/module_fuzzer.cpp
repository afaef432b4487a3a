// Fuzzes module loading through our player: any bytes as "lv.xm" either fail to load with a reason or load, render,
// report positions and rewind like the demo's module.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/module_player.h"

namespace {

constexpr int32_t FREQUENCY = 44100;
constexpr size_t BLOCK_FRAMES = 1024;  // about 23 ms: a row at the demo's tempo, several at others
constexpr int BLOCKS = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = write_input("lv.xm", data, size);
    std::string why;
    openmpt_module* module = module_open(path.c_str(), &why);
    if (module == nullptr) {
        if (why.empty()) {
            std::abort();  // a refusal without its reason
        }
        return 0;
    }
    std::vector<int16_t> stereo(2 * BLOCK_FRAMES);
    module_rewind(module);
    for (int b = 0; b < BLOCKS; b++) {
        module_render(module, FREQUENCY, BLOCK_FRAMES, stereo.data());
        const MusicPosition position = module_position(module);
        if (position.order < 0 || position.order > 0xFFFF || position.row < 0 || position.row > 0xFFFF) {
            std::abort();  // the demo keeps both to 16 bits
        }
    }
    module_rewind(module);
    module_close(module);
    return 0;
}
