// Turns the score into pattern cells: one pattern of 64 rows per order.
#pragma once

#include <vector>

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

std::vector<XmPattern> arrange(const OrderScore (&song)[SONG_ORDERS]);

// XM note number of a name such as "C-4" written as "C4", "C#5" or "Bb4" (1 = C-0); 0 if malformed.
int parse_note(const char* text, size_t length);
