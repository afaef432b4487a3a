// lv-gen as a command: usage, exit codes, messages on stderr, and the same bytes on every run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "built_data.h"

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
        dir = fs::temp_directory_path() / ("lv-gen-cli-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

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
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text(out), text(err)};
    }

    fs::path dir;
};

TEST_F(LvGenCli, HelpGoesToStdoutAndSucceeds)
{
    Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: lv-gen", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(LvGenCli, UsageErrorsExitWithTwoAndSayWhyOnStderr)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "no output folder"},
        {"--colour a", "unknown option '--colour'"},
        {"a b", "more than one output folder"},
        {"--preview", "--preview needs a file name"},
        {"--preview x.png a", "--preview takes no output folder"},
        {"--fast-module --preview x.png", "--fast-module has no effect with --preview"},
        {"--preview sheet.tga", "--preview writes a PNG: give a file name ending in .png, not 'sheet.tga'"},
        {"--preview .png", "--preview writes a PNG: give a file name ending in .png, not '.png'"},
    };
    for (const auto& [args, message] : cases) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.err, "lv-gen: " + std::string(message) + "\nTry 'lv-gen --help'.\n") << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST_F(LvGenCli, AFolderThatCannotBeMadeFailsWithOne)
{
    std::ofstream(dir / "file") << "in the way";
    Outcome r = run((dir / "file" / "data").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("lv-gen: "), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "file" / "data"));
}

// Runs in separate processes, so anything that leaks from memory, time or thread order would show.
TEST_F(LvGenCli, TwoRunsWriteIdenticalBytes)
{
    ASSERT_EQ(run((dir / "one").string()).status, 0);
    ASSERT_EQ(run((dir / "two" / "nested").string()).status, 0);
    for (const char* file : {"lv.dat", "lv.xm"}) {
        std::vector<uint8_t> one = read_bytes((dir / "one" / file).string());
        EXPECT_FALSE(one.empty()) << file;
        EXPECT_TRUE(one == read_bytes((dir / "two" / "nested" / file).string())) << file;
        EXPECT_TRUE(one == read_bytes(std::string(LV_DATA_DIR) + "/" + file)) << file << " differs from the build's";
    }
}

TEST_F(LvGenCli, PreviewWritesOnePng)
{
    fs::path sheet = dir / "sheet.png";
    Outcome r = run("--preview " + sheet.string());
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<uint8_t> png = read_bytes(sheet.string());
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    uint32_t width = png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19];
    EXPECT_GE(width, 1000u) << "41 pictures need a sheet of some size";
    EXPECT_FALSE(fs::exists(dir / "lv.dat"));
}

}  // namespace
