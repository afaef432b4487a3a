// The module, through libopenmpt: loaded from a file to loop for ever, rendered as 16-bit stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

struct openmpt_module;

// Null when the file is missing or not a module, with why in *why.
openmpt_module* module_open(const char* path, std::string* why);
void module_close(openmpt_module* module);
void module_rewind(openmpt_module* module);  // to order 0, row 0
// Fills frames interleaved stereo frames; whatever the module does not give is silence.
void module_render(openmpt_module* module, int32_t frequency, size_t frames, int16_t* stereo);
// The order and row of the tick that holds the last rendered frame.
MusicPosition module_position(openmpt_module* module);

// Where rendered sound goes when nothing plays it as it comes: a capture's file, or nowhere (null).
using SoundSink = void (*)(void* context, const int16_t* stereo, uint32_t frames);
// Renders at MUSIC_RATE from *rendered frames on to `due`, in blocks, each handed to the sink; for a module
// paced by a clock rather than by a device.
void module_render_until(openmpt_module* module, uint64_t due, uint64_t* rendered, SoundSink sink, void* context);
