// The module's instrument set: synthesized samples with their envelopes and levels.
#pragma once

#include <vector>

#include "tools/lv-gen/music/xm_writer.h"

// Instrument numbers as pattern cells name them (1-based, in the order of make_instruments).
enum Instrument : uint8_t {
    INS_KICK = 1,
    INS_SNARE,
    INS_CLAP,
    INS_TOM,
    INS_CRASH,
    INS_CLOSED_HAT,
    INS_OPEN_HAT,
    INS_THUMP,
    INS_BASS,
    INS_PAD_LEFT,
    INS_PAD_RIGHT,
    INS_PLUCK,
    INS_LEAD,
    INS_ECHO,
    INS_FLUTE,
    INS_BELL,
};

std::vector<XmInstrument> make_instruments();
