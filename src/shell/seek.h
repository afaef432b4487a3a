// Seeking: any moment of the demo reached again exactly. The frames depend only on the clock and the music position, so
// a seek replays the frame steps of a run on the frame timer's virtual clock, without their pictures, up to the moment,
// and moves the clock and the music there: from then on the demo draws what a run that played to that moment without a
// seek draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/state.h"

// The moment the end order starts, in milliseconds from the start of play: the demo's length; 0 while the music can't
// tell its rows (or never reaches the end order).
uint32_t demo_length_ms();
// The demo clock since the start of play, the pauses left out: the moment being shown.
uint32_t demo_time_ms();
// The demo goes on from `ms`, held to the moment of the last frame a run draws (the first on the frame timer at the end
// order); paused, it stays paused there. False, with nothing changed, while the music can't tell its rows.
bool demo_seek(uint32_t ms);

// The frame of `ms` (held as a seek holds it) drawn into `surface` (640 x 480, 640 bytes a row) and `entries`,
// before the demo starts: the data loaded (on the first call), the frame steps replayed. The engine's clock is left on the replay's
// reading, for a program that then ends. False when the data won't load or the music can't tell its rows.
bool demo_poster(uint32_t ms, uint8_t* surface, PaletteEntry* entries);

// A change of the scene schedule: when it is taken, at which position, and what it shows.
struct Chapter {
    uint32_t ms;
    int32_t order;
    int32_t row;
    std::string name;  // "sweep 1 and 2", "dissolve 3 and 4", "picture 2", "finale"
};

// Every entry of the scene schedule the music reaches before the end, in order; empty while the rows are unknown.
std::vector<Chapter> demo_chapters();
