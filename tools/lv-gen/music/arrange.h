// Turns the score into pattern cells: one pattern of 64 rows per order.
#pragma once

#include <vector>

#include "tools/lv-gen/music/flashes.h"
#include "tools/lv-gen/music/song.h"
#include "tools/lv-gen/music/xm_writer.h"

// The channels. Where each sounds in the stereo field is its instruments' panning.
enum Channel {
    CH_KICK,
    CH_SNARE,
    CH_CLAP,
    CH_TOM,
    CH_CRASH,
    CH_HATS,
    CH_THUMP,
    CH_BASS,
    CH_PAD_LEFT,                     // three voices on the left
    CH_PAD_RIGHT = CH_PAD_LEFT + 3,  // and the same three on the right
    CH_ARP = CH_PAD_RIGHT + 3,
    CH_LEAD,
    CH_ECHO,  // the lead three rows later, or the bell where the score has one
    CH_COUNTER,
    CHANNEL_COUNT,
};

// Throws std::invalid_argument for a score it cannot read (a bad note or chord name, a line longer
// than an order, a pattern of neither one, two nor four bars, a row or row bound outside the order).
std::vector<XmPattern> arrange(const OrderScore (&song)[SONG_ORDERS], const FlashMap& flashes);
