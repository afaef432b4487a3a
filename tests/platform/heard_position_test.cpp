// The position the SDL backend reports is the one being heard: what left the renderer one device buffer ago.
#include <gtest/gtest.h>

#include "platform/heard_position.h"

// Found by GoogleTest beside MusicPosition, in the global namespace.
inline bool operator==(MusicPosition a, MusicPosition b)
{
    return a.order == b.order && a.row == b.row;
}

inline void PrintTo(MusicPosition position, std::ostream* out)
{
    *out << position.order << ":" << position.row;
}

namespace {

// Chunk k of a run leaves the module at this position; chunk 0 is the start, before anything was rendered.
MusicPosition after_chunk(uint32_t k)
{
    return {static_cast<int32_t>(k % 12), static_cast<int32_t>(k % 64)};
}

struct Heard {
    uint32_t chunks;   // 128 frames each, published so far
    uint32_t latency;  // frames on their way to the listener
    uint32_t chunk;    // whose position is heard
};

const Heard HEARD[] = {
    {0, 512, 0},   // nothing rendered yet
    {4, 512, 0},   // the first device buffer is still on its way: the start is heard
    {4, 600, 0},   // and so before every chunk's end
    {5, 512, 1},   // the first chunk has reached the listener
    {10, 512, 6},  // one device buffer behind the newest
    {10, 0, 10},   // no latency: what was rendered last
    {10, 600, 5},  // between two chunks' ends: the one ended before the frame heard
    {300, 512, 296},
};

TEST(HeardPosition, IsThePositionOfWhatLeftTheRendererOneDeviceBufferAgo)
{
    for (const uint32_t start : {0u, 0xFFFFFF00u}) {  // the frame count wraps between two chunks too
        heard_reset();
        if (start != 0) {
            heard_publish(start, after_chunk(0));  // a chunk that ends where the run begins
        }
        uint32_t published = 0;
        for (const Heard& c : HEARD) {
            for (; published < c.chunks; published++) {
                heard_publish(128, after_chunk(published + 1));
            }
            EXPECT_EQ(heard_position(c.latency), after_chunk(c.chunk))
                << "from frame " << start << ", after " << c.chunks << " chunks, " << c.latency << " frames behind";
        }
    }
}

// After a seek the renderer goes on from the position sought, while the device still plays what it had.
TEST(HeardPosition, AfterARestartIsTheStartUntilTheNewSoundIsHeard)
{
    heard_reset();
    for (uint32_t k = 0; k < 20; k++) {
        heard_publish(128, after_chunk(k + 1));
    }
    const MusicPosition sought{7, 33};
    heard_restart(sought);
    EXPECT_EQ(heard_position(512), sought) << "nothing rendered since";
    for (uint32_t k = 0; k < 4; k++) {
        heard_publish(128, {7, 34});
        EXPECT_EQ(heard_position(512), sought) << "the new sound still on its way";
    }
    heard_publish(128, {7, 35});
    EXPECT_EQ(heard_position(512), (MusicPosition{7, 34}));
    heard_reset();
    EXPECT_EQ(heard_position(512), (MusicPosition{0, 0}));
}

}  // namespace
