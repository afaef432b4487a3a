// The composition as data: one score record per order; the drum rows come from the picture's flashes.
#pragma once

#include <cstdint>

constexpr int SONG_ORDERS = 12;
constexpr int ROWS_PER_ORDER = 64;
constexpr int ROWS_PER_BAR = 16;  // four beats of four rows
constexpr int BARS_PER_ORDER = ROWS_PER_ORDER / ROWS_PER_BAR;

// Volumes of the parts in one order, 0 to 64; 0 leaves a part out.
struct PartLevels {
    int hats;
    int bass;
    int pad;   // each of the three voices
    int arp;
    int lead;  // the echo plays at two fifths of it
    int bell;
};

// Which drum plays each kind of flash; where the flashes fall is the fade schedule's business.
struct FlashDrums {
    uint8_t light;          // the instrument of a light flash
    uint8_t heavy;          // of a flash from white
    bool crash_first;       // the order's first flash also gets a crash cymbal
    int crash_heavy_from;   // heavy flashes from this row on get one too (ROWS_PER_ORDER: none)
    int toms_from;          // light flashes from this row on are a falling run of toms instead
};

struct OrderScore {
    const char* chords;     // one per bar: "Dm", "Bb", "C#m", "A"
    FlashDrums drums;
    const char* hats;       // one bar, repeated: c closed, C closed and louder, o open, . nothing
    const char* bass;       // one bar, repeated: R root, O root an octave up, - key off, . hold
    PartLevels levels;
    const char* lead;       // 32 eighth notes: a note ("D5", "C#5", "Bb4"), . hold, - key off; | between bars
    const char* bell;       // the same grid
    int release_row;        // every held voice is keyed off here, or -1
};

extern const OrderScore SONG[SONG_ORDERS];

// The bar of arpeggio steps: each digit is a chord tone (0 root, 1 third, 2 fifth, 3 and 4 an octave up).
extern const char ARPEGGIO[ROWS_PER_BAR + 1];
