// The module in the two independent players: both load it, agree on its length, and never clip.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

double peak_of(const fs::path& wav)
{
    std::string stat = run("sox '" + wav.string() + "' -n stat 2>&1");
    double high = std::stod(value_after(stat, "Maximum amplitude"));
    double low = std::stod(value_after(stat, "Minimum amplitude"));
    return std::max(std::fabs(high), std::fabs(low));
}

// sox warns about openmpt123's float header on stderr.
double seconds_of(const fs::path& wav) { return std::stod(run("sox --i -D '" + wav.string() + "' 2>/dev/null")); }

class Players : public testing::Test {
protected:
    void SetUp() override
    {
        // A fresh folder: two test runs on one machine must never share the players' output.
        std::string name = (fs::temp_directory_path() / "lv-gen-music-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
        module = dir / "lv.xm";
        std::vector<uint8_t> bytes = compose_module(ModuleTempo::DEMO);
        std::ofstream(module, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { fs::remove_all(dir); }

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

// -1 dBFS is 0.891 of full scale.
TEST_F(Players, BothRenderTheSameLengthWithoutClipping)
{
    const fs::path by_openmpt = dir / "openmpt.wav";
    const fs::path by_xmp = dir / "xmp.wav";
    run("openmpt123 --batch --quiet --force -o '" + by_openmpt.string() + "' '" + module.string() + "' 2>&1");
    run("xmp --norc --quiet -o '" + by_xmp.string() + "' '" + module.string() + "' 2>&1");
    double openmpt_seconds = seconds_of(by_openmpt);
    double xmp_seconds = seconds_of(by_xmp);
    EXPECT_GT(openmpt_seconds, 84.48);
    EXPECT_NEAR(openmpt_seconds / xmp_seconds, 1.0, 0.01) << openmpt_seconds << " s against " << xmp_seconds << " s";
    const double limit = std::pow(10.0, -1.0 / 20);
    EXPECT_LT(peak_of(by_openmpt), limit);
    EXPECT_LT(peak_of(by_xmp), limit);
}

}  // namespace
