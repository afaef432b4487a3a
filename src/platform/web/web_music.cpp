// The browser's music: libopenmpt in an AudioWorklet (page.js and lv-worklet.js), fed the module's bytes from the
// page's file system, reporting the position of the sound being heard; or, silent, libopenmpt on the page's own
// thread, paced by the page's clock. The position heard is looked up here, as on the desktop, from the chunks the
// page hands over.
#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/heard_position.h"
#include "platform/music_rows.h"

namespace {

// clang-format off
// 0 playing, 1 no sound output. The bytes are copied.
EM_JS(int32_t, page_music_start, (const uint8_t* bytes, int32_t size, int32_t silent), {
    return Module.page.musicStart(HEAPU8.slice(bytes, bytes + size), silent !== 0);
});
// Order in the low 16 bits, row in the high 16 bits.
EM_JS(uint32_t, page_music_position, (), { return Module.page.musicPosition(); });
EM_JS(void, page_music_stop, (), { Module.page.musicStop(); });
EM_JS(void, page_music_pause, (int32_t paused), { Module.page.musicPause(paused !== 0); });
// The music goes on from `ms`: from the start of the row at order, row, then `skip` frames (at 44100 Hz) into it.
EM_JS(void, page_music_seek, (uint32_t ms, int32_t order, int32_t row, uint32_t skip), {
    Module.page.musicSeek(ms, order, row, skip);
});
// The page's own controls may set the loudness too; the program's is the command line's.
EM_JS(void, page_music_volume, (int32_t percent), {
    if (Module.page.musicVolume) Module.page.musicVolume(percent);
});
// Whether the page handed the program a libopenmpt of its own thread (Module.openmpt), which reads the rows.
EM_JS(int32_t, page_has_openmpt, (), { return Module.openmpt ? 1 : 0; });
// clang-format on

constexpr const char* MODULE_PATH = "lv.xm";

bool playing;
std::vector<RowStart> rows;  // read on the first call of music_rows

}  // namespace

// The page, from the worklet's messages: a chunk of `frames` has been rendered, which left the module at this
// order and row.
extern "C" EMSCRIPTEN_KEEPALIVE void web_heard_chunk(uint32_t frames, int32_t order, int32_t row)
{
    heard_publish(frames, {order, row});
}

// The page, for its music position: the one being heard when `latency_frames` of the frames handed over are still
// on their way to the listener. Order in the low 16 bits, row in the high 16 bits.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t web_heard_position(uint32_t latency_frames)
{
    const MusicPosition heard = heard_position(latency_frames);
    return static_cast<uint32_t>(heard.row) << 16 | static_cast<uint32_t>(heard.order);
}

// The worklet checked these bytes for a module while the page loaded them; here only their presence is left
// to look at.
MusicStart music_start(const char* path, MusicOutput output, HostReason* reason)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        keep_reason(reason, "missing or empty");
        return MUSIC_NO_MODULE;
    }
    if (page_music_start(bytes.data(), static_cast<int32_t>(bytes.size()), output == MUSIC_SILENT ? 1 : 0) != 0) {
        keep_reason(reason, "the browser gives no sound output");
        return MUSIC_NO_DEVICE;
    }
    heard_reset();
    playing = true;
    return MUSIC_PLAYING;
}

MusicPosition music_position()
{
    if (!playing) {
        return {0, 0};
    }
    const uint32_t position = page_music_position();
    return {static_cast<int32_t>(position & 0xFFFFu), static_cast<int32_t>(position >> 16)};
}

void music_pause(bool paused)
{
    if (playing) {
        page_music_pause(paused ? 1 : 0);
    }
}

void music_stop()
{
    if (playing) {
        page_music_stop();
        playing = false;
    }
}

// Read from the module in the page's file system by the page's libopenmpt, before the demo starts too (for the
// poster frame and the timeline).
const RowStart* music_rows(uint32_t* count)
{
    if (page_has_openmpt() == 0) {
        *count = 0;
        return nullptr;
    }
    return module_rows_cached(MODULE_PATH, &rows, count);
}

// The chunks the worklet rendered before it moved are no longer heard once the page has been told: until the
// new sound is, the position heard is the one sought.
void music_seek(uint32_t ms)
{
    uint32_t count = 0;
    const RowStart* row_list = music_rows(&count);
    if (!playing || row_list == nullptr) {
        return;
    }
    const uint64_t frames = uint64_t{ms} * MUSIC_RATE / 1000;
    const RowStart start = row_playing(row_list, count, frames);
    page_music_seek(ms, start.position.order, start.position.row, static_cast<uint32_t>(frames - start.frame));
    heard_restart(start.position);
}

void music_volume(int32_t percent)
{
    page_music_volume(percent);
}
