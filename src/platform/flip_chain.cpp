// Allocation of the flip chain's two surfaces.
#include "platform/flip_chain.h"

#include <cstdlib>

#include "common/geometry.h"

bool flip_chain_create(FlipChain* chain, int32_t pitch)
{
    if (pitch < SURFACE_WIDTH) {
        return false;
    }
    // Widened before the multiply, so a large pitch cannot overflow 32-bit arithmetic.
    const size_t bytes = static_cast<size_t>(pitch) * SURFACE_HEIGHT;
    *chain = {{static_cast<uint8_t*>(std::calloc(bytes, 1)), static_cast<uint8_t*>(std::calloc(bytes, 1))}, pitch, 0};
    // Either allocation can fail alone; the release frees the other one, since free ignores null,
    // and leaves the chain zeroed, pitch included.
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
