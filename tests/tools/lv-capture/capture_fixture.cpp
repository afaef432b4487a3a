// The lv-capture tests' data folder, tool runs through posix_spawn, and a PNG reader that keeps the palette.
#include "tests/tools/lv-capture/capture_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "tools/common/archive_writer.h"
#include "tools/common/tga_writer.h"
#include "tools/lv-gen/music/music.h"

// Builds throwaway data folders, runs programs with their output sent to files, and decodes PNG
// files for the tests to inspect. A run has two halves: start_in_environment returns while the
// child may still be running, and finish_run waits for it and reads back what it printed. The run_
// functions do both at once, while start_lv_capture leaves the second half to its caller. Folders
// from make_folder are recorded in made_folders, whose destructor deletes them when the program
// ends.
extern char** environ;

namespace {

// The seed shifts the whole pattern by 37 so that pictures differ, and the sum wraps modulo 256.
// The product is taken before the shift: x = 100, y = 50, seed = 2 gives 300 + 250 + 78 + 74 =
// 702, stored as 190.
std::vector<uint8_t> patterned(int width, int height, int seed)
{
    std::vector<uint8_t> gray(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            gray[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(x * 3 + y * 5 + (x * y >> 6) + seed * 37);
        }
    }
    return gray;
}

// Each picture at the minimum extent of the asset table, 640 x 560 where it sets none.
std::vector<uint8_t> picture(const AssetEntry& asset, int seed)
{
    int width = asset.min_width == 0 ? 640 : asset.min_width;
    // min_width decides for both extents, so min_height is not consulted when the width is 0.
    int height = asset.min_width == 0 ? 560 : asset.min_height;
    return encode_tga_gray(width, height, patterned(width, height, seed));
}

std::vector<uint8_t> colour_table()
{
    std::vector<uint8_t> table(COLTAB_BYTES);
    for (int level = 0; level < 256; ++level) {
        for (int i = 0; i < 256; ++i) {
            // One row of 256 entries per level: level 2, index 5 lands at byte 517.
            table[static_cast<size_t>(level) * 256 + i] = fixture_coltab(level, i);
        }
    }
    return table;
}

// Removes every folder made, when the program ends.
struct MadeFolders {
    std::vector<std::string> paths;
    ~MadeFolders()
    {
        for (const std::string& path : paths) {
            // The overload taking an error code does not throw on a file system error; an
            // exception leaving a destructor would terminate the program.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

MadeFolders made_folders;

// Takes the words by value because argv needs writable pointers into strings that stay alive until
// the spawn. envp must end with a null pointer, as argv does. If the spawn fails, the test is
// marked failed and the returned pid is -1.
RunningTool start_in_environment(std::vector<std::string> words, char** envp, bool own_process_group = false)
{
    RunningTool run{-1, make_folder()};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files rather than pipes, so a child that prints a lot never blocks waiting for a reader. The
    // folder is new for each run, so there is no earlier output to truncate.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (run.folder + "/stdout").c_str(), O_WRONLY | O_CREAT,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (run.folder + "/stderr").c_str(), O_WRONLY | O_CREAT,
                                     0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (own_process_group) {
        // Group 0 means a new group whose id is the child's own pid. The attribute takes effect
        // only with the flag set below.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    }
    const int spawned = posix_spawnp(&run.pid, argv[0], &actions, &attributes, argv.data(), envp);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << argv[0];
    if (spawned != 0) {
        // After a failed spawn the pid's value is unspecified, so it is reset to the value
        // finish_run recognises.
        run.pid = -1;
    }
    return run;
}

ToolRun run_in_environment(std::vector<std::string> words, char** envp)
{
    return finish_run(start_in_environment(std::move(words), envp));
}

}  // namespace

// Level 128 leaves the index unchanged, and other levels shift it and clamp: level 100, index 20
// gives 0, while level 200, index 250 gives 255.
uint8_t fixture_coltab(int level, int index)
{
    return static_cast<uint8_t>(std::clamp(index + level - 128, 0, 255));
}

std::string make_folder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "lv-capture-test-XXXXXX").string();
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_NE(mkdtemp(folder.data()), nullptr);
    made_folders.paths.push_back(folder);
    return folder;
}

std::string make_data_folder()
{
    const std::string folder = make_folder();
    std::vector<ArchiveFile> files = {{archive_key(COLTAB_NAME), colour_table()}};
    int seed = 0;
    for (const AssetEntry& asset : asset_table) {
        // The seed advances with each table entry, giving neighbouring pictures different content.
        files.push_back({archive_key(asset.file), picture(asset, seed++)});
    }
    write_bytes(folder + "/lv.dat", build_archive(files));
    write_bytes(folder + "/lv.xm", compose_module(ModuleTempo::FAST_TEST));
    return folder;
}

// Call it once per started run, because waitpid reaps the child. The exit code is -1 both for a
// program that never started and for one ended by a signal.
ToolRun finish_run(const RunningTool& run)
{
    int status = 0;
    if (run.pid > 0) {
        waitpid(run.pid, &status, 0);
    }
    const std::vector<uint8_t> output = read_bytes(run.folder + "/stdout");
    const std::vector<uint8_t> errors = read_bytes(run.folder + "/stderr");
    return {run.pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(output.begin(), output.end()),
            std::string(errors.begin(), errors.end())};
}

RunningTool start_lv_capture(const std::vector<std::string>& args, bool own_process_group)
{
    std::vector<std::string> words = {LV_CAPTURE_PATH};
    words.insert(words.end(), args.begin(), args.end());
    return start_in_environment(words, environ, own_process_group);
}

ToolRun run_program(const std::vector<std::string>& argv)
{
    return run_in_environment(argv, environ);
}

// A null path_dirs passes the environment on as it is; otherwise path_dirs becomes the child's
// entire PATH and every other variable is kept.
ToolRun run_lv_capture(const std::vector<std::string>& args, const char* path_dirs)
{
    std::vector<std::string> words = {LV_CAPTURE_PATH};
    words.insert(words.end(), args.begin(), args.end());
    if (path_dirs == nullptr) {
        return run_in_environment(words, environ);
    }
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // The "=" is part of the match, so a variable whose name merely begins with PATH is kept.
        if (!std::string_view(*variable).starts_with("PATH=")) {
            variables.emplace_back(*variable);
        }
    }
    variables.push_back(std::string("PATH=") + path_dirs);
    // Pointers are taken only once variables is complete: a growing vector moves its strings,
    // which would leave earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    return run_in_environment(words, envp.data());
}

// Requests no libpng transformations, so pixels keep the file's own form, palette indices
// included. A file that cannot be opened or decoded fails the test and yields a default Png.
Png read_png(const std::string& path)
{
    Png png;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) {
        return png;
    }
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    if (setjmp(png_jmpbuf(reader))) {
        ADD_FAILURE() << path << ": not a PNG";
        png_destroy_read_struct(&reader, &info, nullptr);
        std::fclose(file);
        return Png{};
    }
    png_init_io(reader, file);
    png_read_info(reader, info);
    png.width = png_get_image_width(reader, info);
    png.height = png_get_image_height(reader, info);
    png.bit_depth = png_get_bit_depth(reader, info);
    png.colour_type = png_get_color_type(reader, info);
    png_colorp colours = nullptr;
    int count = 0;
    // Stored flat as red, green, blue, so entry 2 begins at byte 6. Without a PLTE chunk the
    // palette stays empty.
    if (png_get_PLTE(reader, info, &colours, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            png.palette.insert(png.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
        }
    }
    // Bytes, not pixels: at 4 bits per pixel, a row 5 pixels wide takes 3 bytes.
    const size_t row_bytes = png_get_rowbytes(reader, info);
    png.pixels.resize(row_bytes * png.height);
    for (uint32_t y = 0; y < png.height; ++y) {
        png_read_row(reader, png.pixels.data() + y * row_bytes, nullptr);
    }
    png_destroy_read_struct(&reader, &info, nullptr);
    std::fclose(file);
    return png;
}

std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    ASSERT_TRUE(write_file(path, bytes, &error)) << error;
}

void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string in_folder(std::string text, const std::string& folder)
{
    // The search resumes after the inserted text, so a folder whose own name contains OUT is not
    // expanded again and the loop ends.
    for (size_t at = text.find("OUT"); at != std::string::npos; at = text.find("OUT", at + folder.size())) {
        text.replace(at, 3, folder);
    }
    return text;
}

std::string frame_path(const std::string& dir, uint32_t frame)
{
    char name[32];
    // Pads to at least six digits: frame 42 becomes /frame-000042.png. Even a ten-digit number
    // needs only 22 bytes with the terminator, so the buffer holds any frame.
    std::snprintf(name, sizeof name, "/frame-%06u.png", frame);
    return dir + name;
}
