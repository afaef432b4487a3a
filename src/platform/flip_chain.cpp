// Allocation of the flip chain's two surfaces.
#include "platform/flip_chain.h"

#include <cstdlib>
#include <cstring>

#include "common/alloc.h"
#include "common/geometry.h"

namespace {

// Zero-filled and on a cache line, like the layers, so that the blitter's stores into the band split no line.
uint8_t* allocate_surface(size_t bytes)
{
    auto* surface = static_cast<uint8_t*>(cache_line_allocate(bytes));
    if (surface != nullptr) {
        std::memset(surface, 0, bytes);
    }
    return surface;
}

}  // namespace

bool flip_chain_create(FlipChain* chain, int32_t pitch)
{
    if (pitch < SURFACE_WIDTH) {
        return false;
    }
    const size_t bytes = static_cast<size_t>(pitch) * SURFACE_HEIGHT;
    *chain = {{allocate_surface(bytes), allocate_surface(bytes)}, pitch, 0};
    if (chain->surfaces[0] == nullptr || chain->surfaces[1] == nullptr) {
        flip_chain_release(chain);
        return false;
    }
    return true;
}

void flip_chain_release(FlipChain* chain)
{
    std::free(chain->surfaces[0]);
    std::free(chain->surfaces[1]);
    *chain = {};
}
