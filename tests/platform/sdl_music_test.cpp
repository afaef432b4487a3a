// The SDL backend's music after a seek, on SDL's dummy audio device (which asks for sound in real time) and
// silent: the position heard is the one sought at once, and from there it goes on at the music's own pace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/music_rows.h"
#include "platform/platform.h"
#include "tools/lv-gen/music/music.h"

namespace {

// The row's place in the music's rows, so that two positions compare as earlier and later.
size_t index_of(const RowStart* rows, uint32_t count, MusicPosition position)
{
    for (uint32_t i = 0; i < count; i++) {
        if (rows[i].position.order == position.order && rows[i].position.row == position.row) {
            return i;
        }
    }
    ADD_FAILURE() << "no row " << position.order << ":" << position.row;
    return 0;
}

size_t index_at(const RowStart* rows, uint32_t count, uint32_t ms)
{
    return index_of(rows, count, row_at(rows, count, uint64_t{ms} * MUSIC_RATE / 1000));
}

struct SdlMusic : ::testing::TestWithParam<MusicOutput> {
    std::string folder;

    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder = (std::filesystem::temp_directory_path() / ("lv-sdl-music-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        const std::vector<uint8_t> bytes = compose_module(ModuleTempo::DEMO);
        std::FILE* file = std::fopen((folder + "/lv.xm").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }

    void TearDown() override
    {
        music_stop();
        SDL_Quit();
        std::filesystem::remove_all(folder);
    }
};

TEST_P(SdlMusic, AfterASeekThePositionHeardIsTheOneSoughtThenGoesOnFromThere)
{
    HostReason reason{};
    ASSERT_EQ(music_start((folder + "/lv.xm").c_str(), GetParam(), &reason), MUSIC_PLAYING) << reason.text;
    uint32_t count = 0;
    const RowStart* rows = music_rows(&count);
    ASSERT_NE(rows, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const uint32_t ms : {40000u, 12345u, 0u, 80000u}) {
        music_seek(ms);
        const size_t sought = index_at(rows, count, ms);
        const auto seeked = std::chrono::steady_clock::now();
        const size_t heard = index_of(rows, count, music_position());
        // Silent play renders what its clock says is due, a millisecond or so on: at most the next row.
        EXPECT_GE(heard, sought) << "at once after the seek to " << ms << " ms";
        EXPECT_LE(heard, sought + 1) << "at once after the seek to " << ms << " ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - seeked).count();
        const size_t later = index_of(rows, count, music_position());
        // On from there, never back, and no further than the time gone by (a device buffer's delay aside).
        EXPECT_GE(later, heard) << "300 ms after the seek to " << ms << " ms";
        EXPECT_LE(later, index_at(rows, count, ms + static_cast<uint32_t>(waited)) + 1)
            << "300 ms after the seek to " << ms << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Platform, SdlMusic, ::testing::Values(MUSIC_TO_DEVICE, MUSIC_SILENT),
                         [](const auto& info) { return info.param == MUSIC_SILENT ? "Silent" : "DummyDevice"; });

}  // namespace
