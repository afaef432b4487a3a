// The start-up loading sequence and the two layers it allocates.
#include <cstdlib>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "common/alloc.h"
#include "common/geometry.h"
#include "common/state.h"
#include "platform/platform.h"
#include "shell/startup.h"

int32_t load_assets(int32_t pitch)
{
    load_failed = 0;
    target_pitch = pitch;
    alloc_layers();
    read_archive_directory();
    load_coltab();
    load_images();
    clock_base = clock_milliseconds();
    return load_failed == 0 ? 1 : 0;
}

void alloc_layers()
{
    const auto bytes = static_cast<uint32_t>(BAND_HEIGHT * target_pitch);
    alloc_zeroed(&layer_a, bytes);
    alloc_zeroed(&layer_b, bytes);
}

void free_layers()
{
    std::free(layer_a);
    std::free(layer_b);
    layer_a = nullptr;
    layer_b = nullptr;
}
