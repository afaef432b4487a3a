// Turns the score into pattern cells: one pattern of 64 rows per order.
#pragma once

#include <vector>

#include "tools/lv-gen/music/flashes.h"
#include "tools/lv-gen/music/song.h"
#include "tools/lv-gen/music/xm_writer.h"

// The channels, left to right.
enum Channel {
    CH_KICK,
    CH_SNARE,
    CH_TOM,
    CH_CRASH,
    CH_HATS,
    CH_BASS,
    CH_PAD_LOW,
    CH_PAD_MID,
    CH_PAD_HIGH,
    CH_ARP,
    CH_LEAD,
    CH_ECHO,  // the lead three rows later, or the bell where the score has one
    CHANNEL_COUNT,
};

// Throws std::invalid_argument for a score it cannot read (a bad note or chord name, a line longer
// than an order, a bar pattern that is not 16 rows, a drum row bound outside the order).
std::vector<XmPattern> arrange(const OrderScore (&song)[SONG_ORDERS], const FlashMap& flashes);
