// What the lv-capture tests share: a data folder built in code, runs of the tool, and readers of what it wrote.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// A fresh temporary folder holding "lv.dat" (a colour table whose every row differs, and every picture at
// the size its scenes read, patterned) and the fast test module as "lv.xm".
std::string make_data_folder();
// Another fresh temporary folder, for outputs. Every such folder is removed when the test program ends.
std::string make_folder();

// The colour table make_data_folder writes: row L maps i to i + L - 128, clamped to 0 to 255.
uint8_t fixture_coltab(int level, int index);

struct ToolRun {
    int status;          // exit status, or -1 when it did not exit normally
    std::string output;  // what it wrote on stdout
    std::string errors;  // and on stderr
};

// A program started in the background, its stdout and stderr going to files in `folder`.
struct RunningTool {
    pid_t pid;  // -1 when it could not be started
    std::string folder;
};

// With own_process_group, it leads a process group of its own, as a shell's job does: a terminal's Ctrl-C
// reaches every process of that group.
RunningTool start_lv_capture(const std::vector<std::string>& args, bool own_process_group = false);
// Waits for it to end.
ToolRun finish_run(const RunningTool& run);

// Runs the program (looked up on the PATH, no shell) with that argument vector.
ToolRun run_program(const std::vector<std::string>& argv);
// Runs lv-capture with these arguments and, when path_dirs is not null, with that PATH.
ToolRun run_lv_capture(const std::vector<std::string>& args, const char* path_dirs = nullptr);

struct Png {
    uint32_t width = 0;
    uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = -1;
    std::vector<uint8_t> palette;  // red, green, blue triples
    std::vector<uint8_t> pixels;   // width x height indices
};

// Fails the current test when the file can't be read as a PNG.
Png read_png(const std::string& path);

std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
void write_text(const std::string& path, const std::string& text);

// Every "OUT" in text becomes folder: the output folder of a test's table of cases.
std::string in_folder(std::string text, const std::string& folder);

// "DIR/frame-000042.png"
std::string frame_path(const std::string& dir, uint32_t frame);
