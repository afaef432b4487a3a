// Where the picture flashes: the engine's fade schedule walked row by row, as the demo plays it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/fade_schedule.h"
#include "tools/lv-gen/music/song.h"

enum class Flash : uint8_t {
    NONE,
    LIGHT,  // a palette flash short of white
    HEAVY,  // a flash from white
};

// The flash that starts on each row of the song, order by order.
using FlashMap = std::array<std::array<Flash, ROWS_PER_ORDER>, SONG_ORDERS>;

// A record becomes current on the row where the one before it ends, by the engine's own rule; records
// passed over within one row never show, so they start nothing.
FlashMap flash_starts(std::span<const FadeEvent> schedule);
