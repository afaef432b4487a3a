// The module in the two independent players: both load it, agree on its length and loudness, and never clip.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "listening.h"
#include "tools/lv-gen/music/music.h"

namespace {

namespace fs = std::filesystem;

// The standard output of a shell command; fails the test when it exits non-zero.
std::string run(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) {
        out.append(buffer, n);
    }
    int status = pclose(p);
    EXPECT_EQ(status, 0) << command << "\n" << out;
    return out;
}

// The word after the first label in text, past dots, colons and spaces ("Orders.....: 12"); "" if none.
std::string value_after(const std::string& text, const std::string& label)
{
    size_t at = text.find(label);
    if (at == std::string::npos) {
        return "";
    }
    size_t start = text.find_first_not_of(".: ", at + label.size());
    size_t end = text.find_first_of(" \n", start);
    return start == std::string::npos ? "" : text.substr(start, end - start);
}

class Players : public testing::Test {
protected:
    void SetUp() override
    {
        // A fresh folder: two test runs on one machine must never share the players' output.
        std::string name = (fs::temp_directory_path() / "lv-gen-music-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
        module = dir / "lv.xm";
        bytes = compose_module(ModuleTempo::DEMO);
        std::ofstream(module, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<uint8_t> bytes;
    fs::path dir;
    fs::path module;
};

TEST_F(Players, BothLoadTwelveOrders)
{
    std::string openmpt = run("openmpt123 --info '" + module.string() + "' 2>&1");
    EXPECT_EQ(value_after(openmpt, "Orders"), "12") << openmpt;
    std::string xmp = run("xmp --norc --load-only '" + module.string() + "' 2>&1");
    EXPECT_EQ(value_after(xmp, "Module length"), "12") << xmp;
}

TEST_F(Players, BothRenderTheSameLengthAndLoudnessWithoutClipping)
{
    const fs::path by_openmpt = dir / "openmpt.wav";
    const fs::path by_xmp = dir / "xmp.wav";
    run("openmpt123 --batch --quiet --force -o '" + by_openmpt.string() + "' '" + module.string() + "' 2>&1");
    run("xmp --norc --quiet -o '" + by_xmp.string() + "' '" + module.string() + "' 2>&1");
    const SongTimes times = song_times(bytes);
    const FlashMap flashes = flash_starts(fade_schedule);
    const MixFigures openmpt = measure_mix(read_wav(by_openmpt.string()), times, flashes);
    const MixFigures xmp = measure_mix(read_wav(by_xmp.string()), times, flashes);
    EXPECT_GT(openmpt.seconds, times.order_start(11));
    EXPECT_NEAR(openmpt.seconds / xmp.seconds, 1.0, 0.01) << openmpt.seconds << " s against " << xmp.seconds << " s";
    // Order 11 holds only what rings on past the end of the demo.
    for (size_t order = 0; order < 11; order++) {
        EXPECT_NEAR(openmpt.order_db[order], xmp.order_db[order], 1.0) << "RMS of order " << order;
    }
    EXPECT_LT(openmpt.peak_db, -1.0);
    EXPECT_LT(xmp.peak_db, -1.0);
    EXPECT_GE(openmpt.body_db, -17.0) << "goal: RMS of orders 4 to 9 at least -17 dBFS in openmpt123";
    EXPECT_GE(xmp.body_db, -17.0) << "goal: RMS of orders 4 to 9 at least -17 dBFS in xmp";
}

}  // namespace
