// lv-gen as a command: usage, exit codes, messages on stderr, and the same bytes on every run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "built_data.h"
#include "tests/tools/small_disk.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class LvGenCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so the template has to be a writable string,
        // and dir takes its value after the call.
        std::string name = (fs::temp_directory_path() / "lv-gen-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The shell splits args at spaces, so a path passed in them must hold no spaces or shell
    // characters. Both streams go to files in dir, which the next run overwrites; the Outcome
    // keeps its own copies.
    Outcome run(const std::string& args)
    {
        std::string out = (dir / "stdout").string();
        std::string err = (dir / "stderr").string();
        std::string command = std::string(LV_GEN_PATH) + " " + args + " >" + out + " 2>" + err;
        int raw = std::system(command.c_str());
        auto text = [](const std::string& path) {
            std::vector<uint8_t> bytes = read_bytes(path);
            return std::string(bytes.begin(), bytes.end());
        };
        // std::system gives a wait status, not an exit code. The -1 can't be mistaken for an exit
        // code, which lies in 0 to 255.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text(out), text(err)};
    }

    fs::path dir;
};

// Runs in separate processes, so anything that leaks from memory, time or thread order would show.
TEST_F(LvGenCli, TwoRunsWriteIdenticalBytes)
{
    ASSERT_EQ(run((dir / "one").string()).status, 0);
    // Neither "two" nor "nested" exists yet, so this run also needs lv-gen to make the missing
    // parent folders.
    ASSERT_EQ(run((dir / "two" / "nested").string()).status, 0);
    for (const char* file : {"lv.dat", "lv.xm"}) {
        std::vector<uint8_t> one = read_bytes((dir / "one" / file).string());
        // Two empty results would compare equal and pass the checks below.
        EXPECT_FALSE(one.empty()) << file;
        EXPECT_TRUE(one == read_bytes((dir / "two" / "nested" / file).string())) << file;
        EXPECT_TRUE(one == read_bytes(std::string(LV_DATA_DIR) + "/" + file)) << file << " differs from the build's";
    }
}

TEST_F(LvGenCli, AFullDiskKeepsTheDataThatWasThere)
{
    SmallDisk disk(1024 * 1024);
    if (disk.path.empty()) {
        GTEST_SKIP() << disk.why_not;
    }
    // These go in before the disk is filled, while there is still room for them.
    for (const char* file : {"lv.dat", "lv.xm"}) {
        std::ofstream(fs::path(disk.path) / file) << "earlier " << file;
    }
    fill_disk(disk.path);
    Outcome r = run(disk.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lv-gen: " + disk.path + "/lv.dat: No space left on device\n");
    for (const char* file : {"lv.dat", "lv.xm"}) {
        std::vector<uint8_t> bytes = read_bytes(disk.path + "/" + file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("earlier ") + file);
    }
    // The three are the two earlier files and what fill_disk leaves behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk.path), fs::directory_iterator()), 3) << "no temporary left";
}

TEST_F(LvGenCli, PreviewWritesOnePng)
{
    fs::path sheet = dir / "sheet.png";
    Outcome r = run("--preview " + sheet.string());
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<uint8_t> png = read_bytes(sheet.string());
    // The width read below ends at byte 19 and the height at byte 23, so 24 bytes reach the end of
    // both.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // PNG stores the width with its high byte first: 0, 0, 3, 232 is 3 * 256 + 232 = 1000.
    uint32_t width = png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19];
    EXPECT_GE(width, 1000u) << "41 pictures need a sheet of some size";
    EXPECT_FALSE(fs::exists(dir / "lv.dat"));
}

}  // namespace
