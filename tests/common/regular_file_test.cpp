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

std::string times(int count, const std::string& text)
{
    std::string repeated;
    for (int i = 0; i < count; i++) {
        repeated += text;
    }
    return repeated;
}

// A name is cut to leave room for what a temporary adds, at the last whole UTF-8 character that fits: no
// character in halves, and none taken off that fitted.
TEST(NameFitting, CutsALongNameBetweenWholeCharacters)
{
    const std::string e = "\xC3\xA9";              // 2 bytes
    const std::string sun = "\xE6\x97\xA5";        // 3 bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // 4 bytes
    const struct {
        std::string name;
        size_t added;
        std::string fitting;
    } cases[] = {
        {std::string(250, 'n'), 10, std::string(245, 'n')},
        {times(3, e), 10, times(3, e)},
        {times(125, e), 11, times(122, e)},  // 244 bytes of room end between two characters
        {times(125, e), 10, times(122, e)},  // 245 end inside one
        {times(80, sun), 20, times(78, sun)},
        {std::string(1, 'a').append(times(80, sun)), 20, std::string(1, 'a').append(times(78, sun))},
        {times(60, smile), 20, times(58, smile)},
        {times(60, smile), 23, times(58, smile)},
        {times(3, e), NAME_MAX, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name_fitting(c.name, c.added), c.fitting) << c.name.size() << " bytes, " << c.added << " added";
    }
}
