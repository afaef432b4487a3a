// Fuzzes the TGA decoder on one file, and reads back every byte a decoded record promises.

#include <sanitizer/asan_interface.h>

#include <cstdlib>

#include "assets/tga.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    cap_heap_allocations();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = write_input("image.tga", data, size);
    Image image = {};
    if (decode_tga(path.c_str(), 0, static_cast<uint32_t>(size), &image) == 0) {
        size_t count = static_cast<size_t>(image.width) * image.height * (image.kind == IMAGE_RGB ? 3 : 1);
        bool short_buffer = __asan_region_is_poisoned(image.pixels, count) != nullptr;
        if (image.kind == IMAGE_MAPPED) {
            short_buffer = short_buffer || __asan_region_is_poisoned(image.cmap_planes, TGA_MAP_BYTES) != nullptr ||
                           __asan_region_is_poisoned(image.cmap_rgb6, TGA_MAP_BYTES) != nullptr;
        }
        if (short_buffer) {
            std::abort();  // a record that promises more bytes than its buffers hold
        }
    }
    free_image(&image);
    return 0;
}
