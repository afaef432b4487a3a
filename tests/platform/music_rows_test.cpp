// The music's rows as a seek reads them: where each starts, and a module moved to any frame of its play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/module_player.h"
#include "platform/music_rows.h"
#include "tools/lv-gen/music/music.h"

namespace {

bool same(MusicPosition a, MusicPosition b)
{
    return a.order == b.order && a.row == b.row;
}

std::string written_module(ModuleTempo tempo, const char* name)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    const std::vector<uint8_t> bytes = compose_module(tempo);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return path;
}

struct Tempo {
    const char* name;
    ModuleTempo tempo;
};

void PrintTo(const Tempo& tempo, std::ostream* out)
{
    *out << tempo.name;
}

const Tempo TEMPI[] = {{"Demo", ModuleTempo::DEMO}, {"FastTest", ModuleTempo::FAST_TEST}};

struct MusicRows : ::testing::TestWithParam<Tempo> {
    std::string path;
    std::vector<RowStart> rows;

    void SetUp() override
    {
        // ctest runs every case in a process of its own, at once: a file of each process's own.
        path = written_module(GetParam().tempo, ("lv-rows-" + std::to_string(getpid()) + ".xm").c_str());
        std::string why;
        ASSERT_TRUE(module_read_rows(path.c_str(), &rows, &why)) << why;
        ASSERT_GT(rows.size(), 700u);
    }
    void TearDown() override { std::filesystem::remove(path); }
};

// Every 10 ms, and on each row's first frames, as a run in lock-step renders it.
TEST_P(MusicRows, GiveThePositionOfALockStepRunAtEveryFrame)
{
    std::string why;
    openmpt_module* module = module_open(path.c_str(), &why);
    ASSERT_NE(module, nullptr) << why;
    module_rewind(module);
    uint64_t rendered = 0;
    for (uint64_t due = 0; due < rows.back().frame + 441; due += 147) {
        module_render_until(module, due, &rendered, nullptr, nullptr);
        ASSERT_TRUE(same(module_position(module), row_at(rows.data(), rows.size(), due))) << "at frame " << due;
    }
    module_close(module);
}

// The module the desktop's seek hands its audio thread: from any frame on, the positions of one never moved.
TEST_P(MusicRows, AModuleMovedToAFrameGoesOnAsOneThatPlayedThere)
{
    std::string why;
    const uint32_t last = rows.back().frame;
    for (const uint64_t frame : {uint64_t{0}, uint64_t{1}, uint64_t{rows[1].frame}, uint64_t{rows[1].frame} + 1,
                                 uint64_t{last} / 3, uint64_t{last} / 3 * 2 + 17, uint64_t{last}}) {
        openmpt_module* moved = module_open(path.c_str(), &why);
        ASSERT_NE(moved, nullptr) << why;
        module_seek_frame(moved, rows.data(), rows.size(), frame);
        uint64_t rendered = frame;
        for (uint64_t due = frame; due < frame + 44100 && due <= last; due += 300) {
            module_render_until(moved, due, &rendered, nullptr, nullptr);
            ASSERT_TRUE(same(module_position(moved), row_at(rows.data(), rows.size(), due)))
                << "moved to frame " << frame << ", at frame " << due;
        }
        module_close(moved);
    }
}

INSTANTIATE_TEST_SUITE_P(Platform, MusicRows, ::testing::ValuesIn(TEMPI),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicRows, ANonModuleHasNone)
{
    std::vector<RowStart> rows;
    std::string why;
    EXPECT_FALSE(module_read_rows("/nonexistent/lv.xm", &rows, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(same(row_at(rows.data(), 0, 1000), {0, 0}));
}

}  // namespace
