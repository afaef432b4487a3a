// Seeking: the frame steps replayed on the virtual clock without their pictures, then the clock and the music moved.
#include "shell/seek.h"

#include <algorithm>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/clock.h"
#include "engine/frame.h"
#include "engine/timeline.h"
#include "platform/music_rows.h"
#include "scenes/finale.h"
#include "scenes/layer_scenes.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"
#include "scenes/scene_schedule.h"
#include "shell/display.h"
#include "shell/pause.h"
#include "shell/startup.h"

namespace {

uint32_t replay_reading;  // since clock_base, while a seek replays

uint32_t replay_clock()
{
    return clock_base + replay_reading;
}

uint64_t frames_at(uint32_t ms)
{
    return uint64_t{ms} * MUSIC_RATE / 1000;
}

// The first millisecond at which a row starting at `frame` is reported: its first frame rendered; the first row
// is reported before anything is.
uint32_t ms_reporting(uint32_t frame)
{
    return frame == 0 ? 0 : static_cast<uint32_t>((uint64_t{frame} * 1000 + 1000 + MUSIC_RATE - 1) / MUSIC_RATE);
}

std::string chapter_name(const TimelineEntry& entry)
{
    const int32_t first = (entry.flags & SCENE_SELECT_MASK) % LAYER_SCENE_COUNT;
    const std::string pair = std::to_string(first + 1) + " and " + std::to_string((first + 1) % LAYER_SCENE_COUNT + 1);
    if (entry.scene == mix_scene_b) {
        return "sweep " + pair;
    }
    if (entry.scene == mix_scene_a) {
        return "dissolve " + pair;
    }
    if (entry.scene == finale_scene) {
        return "finale";
    }
    for (int32_t k = 0; k < LAYER_SCENE_COUNT; k++) {
        static constexpr SceneFn LAYERS[LAYER_SCENE_COUNT] = {
            layer_scene_0, layer_scene_1, layer_scene_2, layer_scene_3, layer_scene_4, layer_scene_5, layer_scene_6,
        };
        if (entry.scene == LAYERS[k]) {
            return "picture " + std::to_string(k + 1);
        }
    }
    return "scene";
}

// The engine rewound and stepped through the frames of a run on the frame timer up to *ms, without their pictures,
// reading the replay's clock; *ms held to the last frame. False while the music can't tell its rows.
bool replay_to(uint32_t* ms)
{
    uint32_t count = 0;
    const RowStart* rows = music_rows(&count);
    const uint32_t end = demo_length_ms();
    if (rows == nullptr || end == 0) {
        return false;
    }
    // The last frame a run draws is the first on the frame timer to see the end order.
    *ms = std::min(*ms, (end + FRAME_TIMER_MS - 1) / FRAME_TIMER_MS * FRAME_TIMER_MS);
    engine_rewind();
    scenes_reset();
    read_milliseconds = replay_clock;
    for (uint32_t t = 0; t < *ms; t += FRAME_TIMER_MS) {
        const MusicPosition position = row_at(rows, count, frames_at(t));
        music_order = position.order;
        music_row = position.row;
        replay_reading = t;
        frame_advance();
    }
    return true;
}

}  // namespace

uint32_t demo_length_ms()
{
    uint32_t count = 0;
    const RowStart* rows = music_rows(&count);
    for (uint32_t i = 0; i < count; i++) {
        if (rows[i].position.order == END_ORDER) {
            return ms_reporting(rows[i].frame);
        }
    }
    return 0;
}

uint32_t demo_time_ms()
{
    return demo_clock() - clock_base;
}

bool demo_seek(uint32_t ms)
{
    uint32_t (*const live_clock)() = read_milliseconds;
    if (!replay_to(&ms)) {
        return false;
    }
    read_milliseconds = live_clock;
    demo_clock_set(clock_base + ms);
    music_seek(ms);
    return true;
}

bool demo_poster(uint32_t ms, uint8_t* surface, PaletteEntry* entries)
{
    timeline_schedule = scene_schedule;
    // Loaded once for every poster of the instance.
    static bool loaded = false;
    loaded = loaded || load_assets(SURFACE_WIDTH) != 0;
    if (!loaded || !replay_to(&ms)) {
        return false;
    }
    // The frame a run draws at `ms`, with the position it reads there.
    uint32_t count = 0;
    const MusicPosition position = row_at(music_rows(&count), count, frames_at(ms));
    music_order = position.order;
    music_row = position.row;
    replay_reading = ms;
    frame_tick(surface, entries);
    return true;
}

std::vector<Chapter> demo_chapters()
{
    std::vector<Chapter> chapters;
    uint32_t count = 0;
    const RowStart* rows = music_rows(&count);
    const uint32_t end = demo_length_ms();
    if (rows == nullptr || end == 0) {
        return chapters;
    }
    // The timeline's own rule: an entry is taken at the first row that is at or past its order and its row.
    uint32_t i = 0;
    for (const TimelineEntry* entry = scene_schedule; entry->order != SCHEDULE_END_ORDER; entry++) {
        while (i < count && !(rows[i].position.order >= entry->order && rows[i].position.row >= entry->row)) {
            i++;
        }
        if (i == count || rows[i].position.order >= END_ORDER) {
            break;
        }
        chapters.push_back(
            {ms_reporting(rows[i].frame), rows[i].position.order, rows[i].position.row, chapter_name(*entry)});
    }
    return chapters;
}
