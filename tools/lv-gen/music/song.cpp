// The score of "lv.xm", order by order: D minor, 125 BPM, four bars of 4/4 per order.
#include "tools/lv-gen/music/song.h"

#include "tools/lv-gen/music/instruments.h"

namespace {

// Light flashes on the kick, heavy ones on the snare. In orders 4 to 8 they read as a broken
// breakbeat: kicks on the downbeats and pushes, snares on 2 and 4.
constexpr FlashDrums DRUMS = {INS_KICK, INS_SNARE, false, ROWS_PER_ORDER, ROWS_PER_ORDER};
constexpr FlashDrums DRUMS_CRASH = {INS_KICK, INS_SNARE, true, ROWS_PER_ORDER, ROWS_PER_ORDER};
// Order 3's last light flash falls on a tom.
constexpr FlashDrums DRUMS_BUILD = {INS_KICK, INS_SNARE, false, ROWS_PER_ORDER, 61};
// Order 9 ends in the climax: heavy hits with crashes on the eighths, then a tom run on every row.
constexpr FlashDrums DRUMS_CLIMAX = {INS_KICK, INS_SNARE, true, 48, 57};

constexpr const char* HATS_LIGHT = "..C...C...C...C.";
constexpr const char* HATS_BUILD = "c.C.c.C.c.C.c.Cc";
constexpr const char* HATS_FULL = "ccCcccCcccCcccoc";

constexpr const char* BASS_DRONE = "R...............";
constexpr const char* BASS_PULSE = "R.......R.......";
constexpr const char* BASS_EIGHTHS = "R-R-R-R-R-R-R-R-";
constexpr const char* BASS_DRIVE = "R..R..R.-.R.O-R-";

constexpr const char* THEME = "D5 . . . A4 . D5 E5 | F5 . . . D5 . Bb4 . | C5 . . . A4 . C5 D5 | E5 . . . G5 . E5 .";

}  // namespace

const char ARPEGGIO[ROWS_PER_BAR + 1] = "0123212301243212";

// clang-format off
const OrderScore SONG[SONG_ORDERS] = {
    {   // 0: the picture sweeps in: a pad swells, a bell answers
        "Dm Dm Bb Bb", DRUMS, "", "",
        {0, 0, 32, 0, 0, 40},
        "",
        "D5 . . . . . . . | A4 . . . . . E5 . | F5 . . . . . . . | D5 . . . . . . .",
        -1,
    },
    {   // 1: swept in again; the bass enters as a drone
        "Gm Gm A A", DRUMS, "", BASS_DRONE,
        {0, 30, 34, 0, 0, 40},
        "",
        "G4 . . . . . D5 . | Bb4 . . . . . . . | C#5 . . . . . E5 . | A4 . . . . . . .",
        -1,
    },
    {   // 2: one slow flash on the first row; pulse bass, hats and a quiet arpeggio build
        "Dm Bb F C", DRUMS_CRASH, HATS_LIGHT, BASS_PULSE,
        {20, 34, 34, 14, 0, 32},
        "",
        "D5 . . . . . . . | F5 . . . . . . . | C5 . . . . . . . | E5 . . . . . . .",
        -1,
    },
    {   // 3: the build; the drums come in where the flashes begin
        "Dm Bb Gm A", DRUMS_BUILD, HATS_BUILD, BASS_EIGHTHS,
        {26, 38, 34, 22, 0, 0},
        "", "",
        -1,
    },
    {   // 4: the main part: the theme
        "Dm Bb F C", DRUMS_CRASH, HATS_FULL, BASS_DRIVE,
        {30, 40, 30, 20, 36, 0},
        THEME, "",
        -1,
    },
    {   // 5: the theme's answer, ending on the dominant
        "Dm Bb Gm A", DRUMS_CRASH, HATS_FULL, BASS_DRIVE,
        {30, 40, 30, 20, 36, 0},
        "D5 . . . A4 . D5 E5 | F5 . . . G5 . F5 . | G5 . . . F5 . D5 . | E5 . . . C#5 . A4 .",
        "",
        -1,
    },
    {   // 6: the second theme, higher
        "Gm Dm Bb A", DRUMS_CRASH, HATS_FULL, BASS_DRIVE,
        {30, 40, 32, 18, 38, 0},
        "D5 . G5 . . . F5 . | A5 . . . F5 . D5 . | F5 . Bb5 . . . A5 . | A5 . . . . . - .",
        "",
        -1,
    },
    {   // 7: its answer, climbing back to the theme through the dominant seventh
        "Bb C A A", DRUMS_CRASH, HATS_FULL, BASS_DRIVE,
        {30, 40, 32, 18, 38, 0},
        "D5 . F5 . . . Bb5 . | G5 . . . E5 . C5 . | C#5 . . . E5 . . . | A5 . . . G5 . E5 C#5",
        "",
        -1,
    },
    {   // 8: the theme again, fuller
        "Dm Bb F C", DRUMS_CRASH, HATS_FULL, BASS_DRIVE,
        {32, 40, 30, 22, 36, 0},
        THEME, "",
        -1,
    },
    {   // 9: the climax: the line climbs while the drums roll
        "Dm Bb Gm A", DRUMS_CLIMAX, HATS_FULL, BASS_DRIVE,
        {34, 42, 32, 24, 40, 0},
        "D5 . . . A4 . D5 E5 | F5 . . . G5 . F5 . | G5 . . . A5 . Bb5 . | A5 . . . . . . .",
        "",
        -1,
    },
    {   // 10: calm; everything lets go where the picture starts to fade, and a last bell rings on
        "Dm Bb Gm Dm", DRUMS, "", BASS_DRONE,
        {0, 30, 34, 0, 0, 40},
        "",
        "D5 . . . A4 . . . | F4 . . . D5 . . . | Bb4 . . . G4 . . . | D5 . . . . . . .",
        45,
    },
    {   // 11: the demo ends as this order begins
        "Dm Dm Dm Dm", DRUMS, "", "",
        {0, 0, 0, 0, 0, 0},
        "", "",
        0,
    },
};
// clang-format on
