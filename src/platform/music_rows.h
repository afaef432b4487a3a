// The music's rows and where each starts, read from the module itself, and a module moved to any frame of its play:
// what a seek needs to land where a run without one would be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

struct openmpt_module;

// Every row the module at `path` plays, once through from order 0, row 0, in that order; false with why when it can't
// be read.
bool module_read_rows(const char* path, std::vector<RowStart>* rows, std::string* why);
// The same, read into `cache` on the first call and kept there for the later ones: what each backend's music_rows
// answers. Null with count 0 while they can't be read.
const RowStart* module_rows_cached(const char* path, std::vector<RowStart>* cache, uint32_t* count);

// The row playing once `frames` have been rendered from the start: the last one starting before it (the first
// before anything is rendered).
RowStart row_playing(const RowStart* rows, uint32_t count, uint64_t frames);
// Its position: the one reported then.
MusicPosition row_at(const RowStart* rows, uint32_t count, uint64_t frames);

// The module moved to `frames` of its play: to the start of the row playing there, then on through the rest of it, the
// sound thrown away.
void module_seek_frame(openmpt_module* module, const RowStart* rows, uint32_t count, uint64_t frames);
