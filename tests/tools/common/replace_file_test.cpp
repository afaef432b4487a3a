// Replacing files: what was there survives every failure, a link is replaced rather than followed, a signal
// leaves no temporary behind, and one the user's shell ignored stays ignored.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/common/descriptors.h"
#include "tests/tools/small_disk.h"
#include "tools/common/replace_file.h"

// fsync and rename, recorded in the order the code under test calls them, then done by the C library's own.
namespace {

std::vector<std::string>* recorded_calls;  // null when not recording

std::string path_of(int fd)
{
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ignored).string();
}

}  // namespace

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (recorded_calls != nullptr) {
        recorded_calls->push_back("fsync " + path_of(fd));
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (recorded_calls != nullptr) {
        recorded_calls->push_back(std::string("rename ") + from + " " + to);
    }
    return real(from, to);
}

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytes_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ReplaceFile : testing::Test {
    void SetUp() override
    {
        std::string made = (fs::temp_directory_path() / "lv-replace-XXXXXX").string();
        ASSERT_NE(mkdtemp(made.data()), nullptr);
        dir = made;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ReplaceFile, ReplacesTheContentAndKeepsThePermissions)
{
    std::string error;
    const fs::path target = dir / "lv.dat";
    ASSERT_TRUE(write_file(target, {1, 2, 3}, &error)) << error;
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(write_file(target, {4, 5}, &error)) << error;
    EXPECT_EQ(bytes_of(target), (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_EQ(names_in(dir.string()), std::vector<std::string>{"lv.dat"});
}

// A file replaced reaches the disk before its name does: a crash in between leaves the old file or the new one,
// never an empty one. A new name needs no fsync: a crash loses nothing that was there.
TEST_F(ReplaceFile, AReplacedFileIsSyncedBeforeItIsRenamedOverTheOld)
{
    const fs::path target = dir / "lv.dat";
    std::vector<std::string> calls;
    std::string error;
    recorded_calls = &calls;
    const bool made = write_file(target, {1}, &error);
    recorded_calls = nullptr;
    ASSERT_TRUE(made) << error;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].starts_with("rename " + dir.string() + "/.lv.")) << calls[0];

    calls.clear();
    recorded_calls = &calls;
    const bool replaced = write_file(target, {2}, &error);
    recorded_calls = nullptr;
    ASSERT_TRUE(replaced) << error;
    ASSERT_EQ(calls.size(), 2u);
    const std::string temporary = calls[1].substr(7, calls[1].find(' ', 7) - 7);
    EXPECT_EQ(calls[0], "fsync " + temporary);
    EXPECT_EQ(calls[1], "rename " + temporary + " " + target.string());
    EXPECT_EQ(bytes_of(target), std::vector<uint8_t>{2});
}

// Only a regular file or a new name is an output: a FIFO, a device or a socket would be lost to the rename. A
// name as long as the file system allows still gets its temporary beside it.
TEST_F(ReplaceFile, OnlyARegularFileIsReplacedAndALongNameStillFits)
{
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        fs::path target;
        std::string why;
    } refused[] = {{dir / "fifo", "not a regular file but a FIFO"}, {"/dev/null", "not a regular file but a device"}};
    for (const auto& c : refused) {
        std::string error;
        EXPECT_FALSE(write_file(c.target, {1}, &error));
        EXPECT_EQ(error, c.target.string() + ": " + c.why);
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    for (const std::string& name :
         {std::string(250, 'n') + ".dat", std::string(255, 'n'), std::string(124, 'n') + "\xC3\xA9.dat"}) {
        std::string error;
        ASSERT_TRUE(write_file(dir / name, {2}, &error)) << error;
        EXPECT_EQ(bytes_of(dir / name), std::vector<uint8_t>{2});
        fs::remove(dir / name);
    }
    EXPECT_EQ(names_in(dir.string()), std::vector<std::string>{"fifo"});
}

TEST_F(ReplaceFile, ALinkIsReplacedNeverWrittenThrough)
{
    const fs::path outside = dir / "outside";
    std::string error;
    ASSERT_TRUE(write_file(outside, {7}, &error)) << error;
    fs::create_directory(dir / "out");
    fs::create_symlink(outside, dir / "out" / "PIC1.TGA");
    ASSERT_TRUE(write_file(dir / "out" / "PIC1.TGA", {8, 9}, &error)) << error;
    EXPECT_FALSE(fs::is_symlink(dir / "out" / "PIC1.TGA"));
    EXPECT_EQ(bytes_of(dir / "out" / "PIC1.TGA"), (std::vector<uint8_t>{8, 9}));
    EXPECT_EQ(bytes_of(outside), std::vector<uint8_t>{7});
}

TEST_F(ReplaceFile, FilesWrittenTogetherAreAllReplacedOrNone)
{
    std::string error;
    ASSERT_TRUE(write_files({{dir / "lv.dat", {1}}, {dir / "lv.xm", {2}}}, &error)) << error;
    fs::create_directory(dir / "lv.xm.d");
    // The second can't be written (its folder is missing): the first stays as it was.
    EXPECT_FALSE(write_files({{dir / "lv.dat", {3}}, {dir / "missing" / "lv.xm", {4}}}, &error));
    EXPECT_EQ(error, (dir / "missing" / "lv.xm").string() + ": No such file or directory");
    // A folder in the second's place: neither is replaced.
    EXPECT_FALSE(write_files({{dir / "lv.dat", {3}}, {dir / "lv.xm.d", {4}}}, &error));
    EXPECT_EQ(error, (dir / "lv.xm.d").string() + ": Is a directory");
    EXPECT_EQ(bytes_of(dir / "lv.dat"), std::vector<uint8_t>{1});
    EXPECT_EQ(names_in(dir.string()), (std::vector<std::string>{"lv.dat", "lv.xm", "lv.xm.d"}));
}

TEST_F(ReplaceFile, AFullDiskKeepsTheOldFile)
{
    SmallDisk disk(64 * 1024);
    if (disk.path.empty()) {
        GTEST_SKIP() << disk.why_not;
    }
    const fs::path target = fs::path(disk.path) / "lv.dat";
    std::string error;
    ASSERT_TRUE(write_file(target, std::vector<uint8_t>(5000, 1), &error)) << error;
    fill_disk(disk.path);
    EXPECT_FALSE(write_file(target, std::vector<uint8_t>(20000, 2), &error));
    EXPECT_EQ(error, target.string() + ": No space left on device");
    EXPECT_EQ(bytes_of(target), std::vector<uint8_t>(5000, 1));
    EXPECT_EQ(names_in(disk.path), (std::vector<std::string>{"filler", "lv.dat"}));
}

TEST_F(ReplaceFile, ASignalRemovesThePendingTemporaryAndStillEndsTheProcess)
{
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            remove_replacements_on_signals();
            FileReplacement file;
            std::string error;
            replacement_begin(&file, (dir / "lv.dat").string(), &error);
            std::fputs("half", file.stream);
            std::fflush(file.stream);
            raise(signal_number);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
        EXPECT_EQ(names_in(dir.string()), std::vector<std::string>{}) << signal_number;
    }
}

// The child's wait status. A child reports its own failed check as its exit status, the check's number.
int wait_for(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, 0) == child ? status : -1;
}

TEST_F(ReplaceFile, SixteenPendingAreRemovedByASignalAndASeventeenthIsRefused)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        remove_replacements_on_signals();
        FileReplacement files[17];
        std::string error;
        for (int i = 0; i < 16; i++) {
            if (!replacement_begin(&files[i], (dir / "f").string() + std::to_string(i), &error)) {
                _exit(1);
            }
        }
        const std::string last = (dir / "f16").string();
        if (replacement_begin(&files[16], last, &error) ||
            error != last + ": more than 16 files being written at once") {
            _exit(2);
        }
        if (names_in(dir.string()).size() != 16) {
            _exit(3);  // the refused one left its temporary
        }
        raise(SIGTERM);
        _exit(4);
    }
    const int status = wait_for(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child's check " << WEXITSTATUS(status) << " failed";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(names_in(dir.string()), std::vector<std::string>{});
}

TEST_F(ReplaceFile, RefusalsGiveBackTheirDescriptorsAndSlotsHoweverManyThereAre)
{
    fs::create_directory(dir / "folder");
    const long descriptors = open_descriptors();
    std::string error;
    for (int i = 0; i < 200; i++) {
        FileReplacement file;
        ASSERT_FALSE(replacement_begin(&file, (dir / "folder").string(), &error));
        ASSERT_FALSE(replacement_begin(&file, (dir / "missing" / "x").string(), &error));
        ASSERT_FALSE(write_files({{dir / "lv.dat", {1}}, {dir / "folder", {2}}}, &error));
        ASSERT_TRUE(replacement_begin(&file, (dir / "lv.xm").string(), &error)) << i << ": " << error;
        replacement_abandon(&file);
    }
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_EQ(names_in(dir.string()), std::vector<std::string>{"folder"});
}

// nohup, or a background job of a script: the signal was ignored before the program began, and stays so.
TEST_F(ReplaceFile, ASignalIgnoredWhenTheProgramStartedStaysIgnored)
{
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(signal_number, SIG_IGN);
            remove_replacements_on_signals();
            FileReplacement file;
            std::string error;
            if (!replacement_begin(&file, (dir / "lv.dat").string(), &error)) {
                _exit(1);
            }
            raise(signal_number);
            _exit(replacement_commit(&file, &error) ? 0 : 2);
        }
        const int status = wait_for(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << signal_number << ": status " << status;
        EXPECT_EQ(names_in(dir.string()), std::vector<std::string>{"lv.dat"}) << signal_number;
        fs::remove(dir / "lv.dat");
    }
}

}  // namespace
