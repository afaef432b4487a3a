// The composition as data: one score record per order; the drum rows come from the picture's flashes.
#pragma once

#include <cstdint>

#include "tools/lv-gen/music/instruments.h"

constexpr int SONG_ORDERS = 12;
constexpr int ROWS_PER_ORDER = 64;
constexpr int ROWS_PER_BAR = 16;  // four beats of four rows
constexpr int BARS_PER_ORDER = ROWS_PER_ORDER / ROWS_PER_BAR;

// Volumes of the parts in one order, 0 to 64; 0 leaves a part out.
struct PartLevels {
    int drums = 0;  // the flash drums, 64 at full strength
    int clap = 0;   // the backbeat
    int hats = 0;
    int bass = 0;
    int pad = 0;  // each voice, on the left and on the right
    int arp = 0;
    int lead = 0;     // the echo plays at two fifths of it
    int counter = 0;  // the countermelody
    int bell = 0;
};

// Which drum plays each kind of flash; where the flashes fall is the fade schedule's business.
struct FlashDrums {
    uint8_t light = INS_KICK;               // the instrument of a light flash
    uint8_t heavy = INS_SNARE;              // of a flash from white
    bool crash_first = false;               // the order's first flash also gets a crash cymbal
    int crash_heavy_from = ROWS_PER_ORDER;  // heavy flashes from this row on get one too
    int toms_from = ROWS_PER_ORDER;         // light flashes from this row on are a falling run of toms
    int roll_from = ROWS_PER_ORDER;         // heavy flashes from this row on are rolled (retriggered)
};

// A volume slide of the pads over the last rows of an order, into the next one.
struct Slide {
    int from_row = ROWS_PER_ORDER;
    uint8_t param = 0;  // the tracker's Axy: x up, y down, per tick
};

// Patterns are one bar (16 characters), two bars (32) or the whole order (64), repeated to fill it. Lines are 32 eighth
// notes: a note ("D5", "C#5", "Bb4"), . hold, - key off; | between bars, for the reader.
struct OrderScore {
    const char* chords = "";  // one per bar: "Dm", "Bb", "C#m", "A"
    FlashDrums drums = {};
    const char* soft = "";  // rows of soft thumps where the picture cuts without a flash
    // Ghost notes and fills between the flashes, never on a flash's row: k a soft kick, g a ghost snare, G a
    // louder one, r a ghost snare struck twice in its row, t a soft tom, each lower than the one before.
    const char* ghosts = "";
    PartLevels levels = {};
    const char* clap = "";  // X clap, x soft, d doubled half a row later, . nothing
    const char* hats = "";  // c closed, C closed and louder, o open, r and R rolls of two and three, . nothing
    const char* bass = "";  // R root, O root an octave up, F fifth, - key off, . hold
    // The left voices' pattern and the right's ("": as the left): S strikes the chord, s strikes it
    // softly, < and > slide the volume up and down, . holds; a new chord always strikes.
    const char* pads = "";
    const char* pads_right = "";
    bool narrow_pads = false;  // the pads drawn in towards the middle, where they play nearly alone
    const char* arp = "";      // one bar of chord-tone steps (0 root, 1 third, 2 fifth, 3 and 4 an octave up),
                               // or "chord": the chord as the tracker's arpeggio, struck on every beat
    const char* lead = "";     // leaps of a fourth or more glide; long notes get vibrato
    const char* counter = "";
    const char* bell = "";  // struck and left to ring, on the echo's channel
    Slide slide = {};
    int release_row = -1;  // every held voice is keyed off here, or -1
};

extern const OrderScore SONG[SONG_ORDERS];
