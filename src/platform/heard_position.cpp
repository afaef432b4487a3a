#include "platform/heard_position.h"

#include <atomic>

namespace {

constexpr uint32_t HISTORY = 256;  // chunks remembered: far more than one device buffer

// Written only by the audio thread: chunk k ends at frame history[k % HISTORY] >> 32 (wrapping) and left the
// module at order (history[k % HISTORY] & 0xFFFF) and row (history[k % HISTORY] >> 16 & 0xFFFF).
std::atomic<uint64_t> history[HISTORY];
std::atomic<uint32_t> chunks_published;
uint32_t frames_rendered;
MusicPosition start_position;  // heard until the first chunk is

uint64_t packed(uint32_t end_frame, MusicPosition position)
{
    const uint32_t place = static_cast<uint32_t>(position.row) << 16 | static_cast<uint32_t>(position.order);
    return uint64_t{end_frame} << 32 | place;
}

MusicPosition unpacked(uint64_t entry)
{
    return {static_cast<int32_t>(entry & 0xFFFF), static_cast<int32_t>(entry >> 16 & 0xFFFF)};
}

}  // namespace

void heard_publish(uint32_t frames, MusicPosition position)
{
    frames_rendered += frames;
    const uint32_t k = chunks_published.load(std::memory_order_relaxed);
    history[k % HISTORY].store(packed(frames_rendered, position), std::memory_order_relaxed);
    chunks_published.store(k + 1, std::memory_order_release);
}

MusicPosition heard_position(uint32_t latency_frames)
{
    const uint32_t chunks = chunks_published.load(std::memory_order_acquire);
    if (chunks == 0) {
        return start_position;
    }
    const uint64_t newest = history[(chunks - 1) % HISTORY].load(std::memory_order_relaxed);
    const auto newest_end = static_cast<uint32_t>(newest >> 32);
    const uint32_t heard = newest_end - latency_frames;
    const uint32_t oldest = chunks > HISTORY ? chunks - HISTORY : 0;
    for (uint32_t k = chunks; k-- > oldest;) {
        const uint64_t entry = history[k % HISTORY].load(std::memory_order_relaxed);
        // Wrapping comparison: the chunk ended at or before the frame being heard.
        if (static_cast<int32_t>(static_cast<uint32_t>(entry >> 32) - heard) <= 0) {
            return unpacked(entry);
        }
    }
    return start_position;  // still hearing the start
}

void heard_reset()
{
    heard_restart({0, 0});
}

void heard_restart(MusicPosition start)
{
    chunks_published = 0;
    frames_rendered = 0;
    start_position = start;
}
