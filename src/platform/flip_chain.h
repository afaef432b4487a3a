// The two 8-bit 640 x 480 surfaces that both backends flip between: the visible one and the back buffer.
#pragma once

#include <cstdint>

struct FlipChain {
    uint8_t* surfaces[2];
    int32_t pitch;
    int front;  // index of the visible surface; the other is the back buffer
};

// Allocates both surfaces once, zero-filled, rows pitch bytes apart (pitch >= 640).
bool flip_chain_create(FlipChain* chain, int32_t pitch);
void flip_chain_release(FlipChain* chain);

inline uint8_t* flip_chain_front(const FlipChain& chain)
{
    return chain.surfaces[chain.front];
}

inline uint8_t* flip_chain_back(const FlipChain& chain)
{
    return chain.surfaces[1 - chain.front];
}

inline void flip_chain_swap(FlipChain* chain)
{
    chain->front = 1 - chain->front;
}
