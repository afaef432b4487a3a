// Every global of the engine and the scenes, as nm lists them in their libraries, holds after engine_reset and
// scenes_reset the bytes it held when this process started: a global added without its reset fails here,
// by name. The bytes at the start are kept before the first test runs, so the program may run every case.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/clock.h"
#include "engine/fade.h"
#include "engine/frame.h"
#include "engine/timeline.h"
#include "scenes/scene_schedule.h"
#include "synthetic_assets.h"

namespace {

struct Global {
    std::string name;
    const uint8_t* address;
    size_t size;
};

// nm's lines for FILE: "ADDRESS SIZE TYPE NAME" for every defined symbol that has a size.
std::vector<std::vector<std::string>> nm_lines(const std::string& file)
{
    const std::string command = std::string(LV_NM) + " --defined-only -S \"" + file + "\" 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::vector<std::string>> lines;
    char line[4096];
    while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        if (words.size() == 4) {
            lines.push_back(words);
        }
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    return lines;
}

// Writable data (d, b: initialised or zero), not the guard variables of function-local statics.
bool is_state(const std::vector<std::string>& line)
{
    const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(line[2][0])));
    return (type == 'd' || type == 'b') && line[3].rfind("_ZGV", 0) != 0;
}

// The globals of the engine's and the scenes' libraries, where this process has them.
std::vector<Global> subsystem_globals()
{
    std::set<std::string> names;
    for (const char* library : {LV_ENGINE_LIBRARY, LV_SCENES_LIBRARY}) {
        for (const auto& line : nm_lines(library)) {
            if (is_state(line)) {
                names.insert(line[3]);
            }
        }
    }
    std::map<std::string, uintptr_t> linked;
    std::vector<std::vector<std::string>> own;
    // This program's own file: nm would read its own through /proc/self/exe.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe");
    for (const auto& line : nm_lines(program)) {
        if (is_state(line) && names.count(line[3]) != 0) {
            own.push_back(line);
            linked[line[3]] = std::stoull(line[0], nullptr, 16);
        }
    }
    // Where the program was loaded: the distance of one known global from its linked address.
    const uintptr_t bias = reinterpret_cast<uintptr_t>(&current_flags) - linked["current_flags"];
    std::vector<Global> globals;
    for (const auto& line : own) {
        globals.push_back({line[3], reinterpret_cast<const uint8_t*>(std::stoull(line[0], nullptr, 16) + bias),
                           static_cast<size_t>(std::stoull(line[1], nullptr, 16))});
    }
    return globals;
}

std::vector<Global> globals;
std::vector<std::vector<uint8_t>> at_start;

struct StartingBytes : ::testing::Environment {
    void SetUp() override
    {
        globals = subsystem_globals();
        for (const Global& g : globals) {
            at_start.emplace_back(g.address, g.address + g.size);
        }
    }
};
[[maybe_unused]] ::testing::Environment* const starting_bytes = ::testing::AddGlobalTestEnvironment(new StartingBytes);

uint32_t now_ms;
uint32_t test_clock()
{
    return now_ms;
}

TEST(Globals, EveryGlobalOfTheEngineAndTheScenesIsBackAsAtStartAfterTheirResets)
{
    ASSERT_GT(globals.size(), 10u) << "nm found too few of the globals: " << LV_NM;
    // The whole schedule once, a frame every 20 ms through every order and row, over stand-in pictures.
    load_synthetic_assets(SURFACE_WIDTH, 48);
    std::vector<uint8_t> surface(static_cast<size_t>(SURFACE_WIDTH) * SURFACE_HEIGHT);
    PaletteEntry entries[PALETTE_SIZE];
    read_milliseconds = test_clock;
    timeline_schedule = scene_schedule;
    target_pitch = SURFACE_WIDTH;
    gentle_flashes = true;
    for (int32_t order = 0; order <= 11; order++) {
        for (int32_t row = 0; row < 64; row += 4) {
            music_order = order;
            music_row = row;
            now_ms += 20;
            frame_tick(surface.data(), entries);
        }
    }
    unload_synthetic_assets();
    engine_reset();
    scenes_reset();
    for (size_t i = 0; i < globals.size(); i++) {
        EXPECT_EQ(std::memcmp(globals[i].address, at_start[i].data(), globals[i].size), 0)
            << globals[i].name << " is not as at start after engine_reset and scenes_reset";
    }
}

}  // namespace
