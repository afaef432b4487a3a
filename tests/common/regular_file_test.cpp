// open_regular_file: a regular file opens for reading; anything else is refused with its kind and its descriptor
// given back, and a FIFO never blocks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/regular_file.h"
#include "tests/common/descriptors.h"

namespace {

namespace fs = std::filesystem;

TEST(OpenRegularFile, OpensOnlyARegularFileAndNeverBlocks)
{
    std::string made = (fs::temp_directory_path() / "lv-common-XXXXXX").string();
    ASSERT_NE(mkdtemp(made.data()), nullptr);
    const fs::path dir = made;
    std::ofstream(dir / "file") << "abc";
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* why;  // empty when it opens
    } cases[] = {
        {(dir / "file").string(), ""},
        {(dir / "missing").string(), "No such file or directory"},
        {(dir / "folder").string(), "not a regular file but a directory"},
        {(dir / "fifo").string(), "not a regular file but a FIFO"},
        {"/dev/null", "not a regular file but a device"},
    };
    // An open that blocks on the FIFO (no writer will ever come) ends the test program here instead of hanging.
    alarm(20);
    for (const auto& c : cases) {
        std::string why;
        FILE* file = open_regular_file(c.path.c_str(), &why);
        EXPECT_EQ(why, c.why) << c.path;
        if (*c.why != '\0') {
            EXPECT_EQ(file, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(file, nullptr) << c.path;
        char text[4] = {};
        EXPECT_EQ(std::fread(text, 1, 3, file), 3u);
        EXPECT_STREQ(text, "abc");
        std::fclose(file);
    }
    // A refusal gives its descriptor back, however many come in one process.
    const long descriptors = open_descriptors();
    for (int i = 0; i < 500; i++) {
        for (const auto& c : cases) {
            std::string why;
            if (FILE* file = open_regular_file(c.path.c_str(), &why)) {
                std::fclose(file);
            }
        }
    }
    EXPECT_EQ(open_descriptors(), descriptors);
    alarm(0);
    fs::remove_all(dir);
}

}  // namespace
