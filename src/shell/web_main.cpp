// The lumen_vessel page's program: the demo in turns, since a page's script can't block. main starts it (with
// --no-sound when the page plays it silent); the page hands in its keys (web_key) and calls web_turn on every
// timer tick and key press, and each turn hands the demo every event that is there.
#include <emscripten.h>

#include <string>
#include <vector>

#include "common/geometry.h"
#include "engine/fade.h"
#include "platform/palette_convert.h"
#include "platform/web/web_input.h"
#include "shell/command_line.h"
#include "shell/frame_png.h"
#include "shell/keys.h"
#include "shell/seek.h"
#include "shell/startup.h"
#include "shell/window.h"

namespace {

bool running;
std::vector<uint8_t> saved_png;  // the last frame web_frame_png encoded
std::string chapters_json;

}  // namespace

int main(int argc, char** argv)
{
    int status = 0;
    main_window_pausable = true;
    running = read_command_line(argc, argv, &status) && demo_start();
    return status;
}

// A key the page saw, handed to the demo; 1 when the demo acts on it (it ends or pauses the demo), which the
// browser then must not.
extern "C" EMSCRIPTEN_KEEPALIVE int web_key(const char* name, int alt_held)
{
    const KeyPress press = web_key_pressed(name, alt_held != 0);
    const bool acts = key_ends_demo(press, main_window_mode) ||
                      key_action(press, main_window_mode, main_window_pausable) != KEY_DOES_NOTHING;
    return acts ? 1 : 0;
}

// 1 while the demo runs, 0 once it has ended (or never started).
extern "C" int web_turn()
{
    PlatformEvent event{};
    while (running && main_window && event_poll(&event)) {
        demo_handle(event);
    }
    if (running && !main_window) {
        demo_finish();
        running = false;
    }
    return running ? 1 : 0;
}

// The moment shown, in milliseconds since the start of play (the pauses left out); 0 before the start.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t web_time()
{
    return running ? demo_time_ms() : 0;
}

// The demo's length in milliseconds (where the end order starts); 0 while the rows are unknown.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t web_length()
{
    return demo_length_ms();
}

// The demo goes on from `ms` (held to its last frame), paused or not as it was, the music with it; 1 when it did.
extern "C" EMSCRIPTEN_KEEPALIVE int web_seek(uint32_t ms)
{
    return running && main_window && demo_seek(ms) ? 1 : 0;
}

// The scene changes as JSON: [{"ms":0,"order":0,"row":0,"name":"sweep 1 and 2"}, ...] (the names are plain words
// and digits, nothing to escape); "[]" while the rows are unknown. The text stays until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_chapters()
{
    chapters_json = "[";
    for (const Chapter& chapter : demo_chapters()) {
        chapters_json += (chapters_json.size() > 1 ? "," : "") + std::string("{\"ms\":") + std::to_string(chapter.ms) +
                         ",\"order\":" + std::to_string(chapter.order) + ",\"row\":" + std::to_string(chapter.row) +
                         ",\"name\":\"" + chapter.name + "\"}";
    }
    chapters_json += "]";
    return chapters_json.c_str();
}

// The frame on screen as the 8-bit PNG lv-capture writes for that moment: its size in bytes, the bytes at
// web_png_bytes() until the next call; 0 while nothing is on screen.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t web_frame_png()
{
    if (!running || !frame_png(&saved_png)) {
        saved_png.clear();
    }
    return static_cast<uint32_t>(saved_png.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* web_png_bytes()
{
    return saved_png.data();
}

// Instead of main, in an instance of its own: the frame a run shows at `ms` (held to the last), gently flashing
// when `gentle` is 1, as 640 x 480 RGBA pixels (4 bytes each, red first, rows 2560 bytes apart); null when the
// data won't load or the page gave no libopenmpt (Module.openmpt) to read the music's rows with. The data must be
// in the file system as for a run.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* web_poster(uint32_t ms, int gentle)
{
    static std::vector<uint8_t> surface;
    static std::vector<uint8_t> rgba;
    static uint32_t table[PALETTE_SIZE];
    surface.assign(size_t{SURFACE_WIDTH} * SURFACE_HEIGHT, 0);
    rgba.assign(size_t{SURFACE_WIDTH} * SURFACE_HEIGHT * 4, 0);
    gentle_flashes = gentle != 0;
    if (!demo_poster(ms, surface.data(), palette_entries)) {
        return nullptr;
    }
    convert_frame(palette_entries, PixelOrder::RGBA, surface.data(), SURFACE_WIDTH, rgba.data(), SURFACE_WIDTH * 4,
                  table);
    return rgba.data();
}

// The gentle flashes on or off from the next frame: a frame's fade level is taken afresh from its record every
// frame, so the frames from then on are those of a run with or without --gentle at the same moments.
extern "C" EMSCRIPTEN_KEEPALIVE void web_set_gentle(int gentle)
{
    gentle_flashes = gentle != 0;
}
