// The score of "lv.xm", order by order: D minor with a climax in E minor, 125 BPM, four bars of 4/4 per order.
#include "tools/lv-gen/music/song.h"

namespace {

// Light flashes on the kick, heavy ones on the snare. In orders 4 to 9 they read as a broken
// breakbeat: kicks on the downbeats and pushes, snares on 2 and 4, which the clap completes.
constexpr FlashDrums DRUMS = {};
constexpr FlashDrums DRUMS_CRASH = {.crash_first = true};
// Order 3's last light flash falls on a tom.
constexpr FlashDrums DRUMS_BUILD = {.toms_from = 61};
// Order 9 ends in the climax: rolled heavy hits with crashes on the eighths, then a tom run on every row.
constexpr FlashDrums DRUMS_CLIMAX = {.crash_first = true, .crash_heavy_from = 48, .toms_from = 57, .roll_from = 48};

// Where the sweeps of the opening and the close snap from one picture to the next.
constexpr const char* SWEEP_CUTS = "21 42";

// A soft tick on the eighths keeps a pulse under the calm of the opening and the close.
constexpr const char* HATS_TICK = "C.c.c.c.C.c.c.c.";
constexpr const char* HATS_LIGHT = "..C...C...C...C.";
constexpr const char* HATS_BUILD = "c.C.c.C.c.C.c.Cc";
// From order 4 on, each order's hats are a phrase of four bars that ends in a fill.
constexpr const char* HATS_THEME =
    "ccCcccCcccCcccoc"
    "ccCcccCcccCcoCoc"
    "ccCcccCcccCcccoc"
    "ccCcccCccCcCoCCo";
constexpr const char* HATS_OFFBEAT =
    "c.o.c.oCc.o.c.oc"
    "c.o.c.oCc.o.cCoo"
    "c.o.c.oCc.o.c.oc"
    "c.o.c.oCcCoCcCor";
constexpr const char* HATS_SHUFFLE =
    "C.cCc.cCC.cCc.co"
    "C.cCc.cCC.cCcoco"
    "C.cCc.cCC.cCc.co"
    "C.cCc.cCC.cC..o.";
// Rolls that thicken into the climax.
constexpr const char* HATS_INTO_CLIMAX =
    "ccCcccCcccCcccoc"
    "ccCcCcCcccCcoCoc"
    "ccCcccCcccCcocoC"
    "CcCcCcCcrrrrRRRR";
constexpr const char* HATS_CLIMAX =
    "CcoCcCocCcoCcCoo"
    "CcoCcCocCcoCcCrR"
    "CcoCcCocCcoCcCoo"
    "CcoCcCoCCcoCo.o.";

constexpr const char* BASS_DRONE = "R...............";
constexpr const char* BASS_HEARTBEAT = "R.-.....R.-.....";
constexpr const char* BASS_PULSE = "R.......R.......";
constexpr const char* BASS_EIGHTHS = "R-R-R-R-R-R-R-R-";
constexpr const char* BASS_DRIVE = "R..R..R.-.R.O-R-";
constexpr const char* BASS_OCTAVES = "R.O.R..OR.O.F.O-";
constexpr const char* BASS_SYNCOPATED = "R..O..R..F..R.O.";
constexpr const char* BASS_HELD = "R.......-...F...";
constexpr const char* BASS_CLIMAX = "R.RO.RR.-RR.ORFO";

// The pads, left and right: held, struck again, answering each other across the field.
constexpr const char* PADS_BUILD_LEFT = "S.......s.......";
constexpr const char* PADS_BUILD_RIGHT = "....s.......s...";
constexpr const char* PADS_PULSE_LEFT = "S...s...S...s...";
constexpr const char* PADS_PULSE_RIGHT = "..s...s...s...s.";
constexpr const char* PADS_TWICE = "S.......S.......";
constexpr const char* PADS_TWICE_LATE = "S...........s...";
constexpr const char* PADS_SYNC_LEFT = "S..S..S...S..S..";
constexpr const char* PADS_SYNC_RIGHT = "..S..S..S...S..S";
constexpr const char* PADS_LIFT = "S.......S...<<<<";
constexpr const char* PADS_BEATS = "S...S...S...S...";
constexpr const char* PADS_BEATS_OFF = "S.s.S.s.S.s.S.s.";

// The clap completes the backbeat on 2 and 4; doubled at the ends of phrases.
constexpr const char* CLAP_BACKBEAT =
    "....X.......X..."
    "....X.......X..x";
constexpr const char* CLAP_PHRASE =
    "....X.......X..."
    "....X.......X..."
    "....X.......X..."
    "....X.......d.x.";
constexpr const char* CLAP_CLIMAX =
    "....X.......X.x."
    "....X.......X..."
    "....X.......X.x."
    "....X..x....d.d.";

constexpr const char* ARP_RISING = "0123212301243212";
constexpr const char* ARP_TURNING = "0124210243124310";
constexpr const char* ARP_WIDE = "0213243102134231";

// The hook: a fifth up off the beat, falling back through the chord; most of its notes land between the beats.
constexpr const char* THEME = "D5 . . A5 . . F5 E5 | D5 . . F5 . D5 . Bb4 | C5 . . A4 . C5 . F5 | E5 . . G5 . E5 D5 .";

// Ghost notes and fills between the flashes (the flashes' rows are the same in orders 4 to 8): each order its
// own, every other one ending in a fill.
// clang-format off
constexpr const char* GHOSTS_BUILD = "................" "................" "................" "........gGgG....";
constexpr const char* GHOSTS_THEME = "........k......." "..........k....." "........k......." "........g.gG..tt";
constexpr const char* GHOSTS_ANSWER = ".......g.k......" "..g.......k..g.." ".......g.k......" ".........kgG..G.";
constexpr const char* GHOSTS_SECOND = "..g....g.k...g.." "..k........k..g." "..g....g.k...g.." ".k.....gkgG...rr";
constexpr const char* GHOSTS_BREAKDOWN = "........k......." "..........g....." "........k......." "..........g.....";
constexpr const char* GHOSTS_RETURN = "..k.....k..g...." ".gk.......k...g." "..k.....k..g...." "..k..k..gGgG..tt";
constexpr const char* GHOSTS_CLIMAX = ".gk..g..kg...g.g" ".k...g....k.g..g" ".gk..g..kg...g.g" "........G.......";
// clang-format on

// Fades the pads out over the last four rows, or swells them over the last eight.
constexpr Slide FADE_OUT = {60, 0x02};
constexpr Slide SWELL_IN = {56, 0x10};

}  // namespace

// clang-format off
const OrderScore SONG[SONG_ORDERS] = {
    {   // 0: the picture sweeps in: a pad swells over a heartbeat and a ticking hat, the bell foretells the hook, a
        // soft thump on each cut
        .chords = "Dm Dm Bb Bb", .drums = DRUMS, .soft = SWEEP_CUTS,
        .levels = {.hats = 12, .bass = 16, .pad = 13, .bell = 22},
        .hats = HATS_TICK, .bass = BASS_HEARTBEAT, .narrow_pads = true,
        .bell = "D5 . . A5 . . F5 E5 | D5 . . . . . . . | F5 . . D5 . . . . | Bb4 . . . . . . .",
    },
    {   // 1: swept in again; the bass holds a drone under the ticks, the bell answers the hook
        .chords = "Gm Gm A A", .drums = DRUMS, .soft = SWEEP_CUTS,
        .levels = {.hats = 16, .bass = 30, .pad = 26, .bell = 34},
        .hats = HATS_TICK, .bass = BASS_DRONE, .narrow_pads = true,
        .bell = "G4 . . D5 . . Bb4 A4 | G4 . . . . . . . | C#5 . . E5 . . A5 . | E5 . . . . . . .",
    },
    {   // 2: one slow flash on the first row; pulse bass, hats and a quiet arpeggio build
        .chords = "Dm Dm Bb C", .drums = DRUMS_CRASH,
        .levels = {.drums = 56, .hats = 20, .bass = 34, .pad = 32, .arp = 11, .bell = 32},
        .hats = HATS_LIGHT, .bass = BASS_PULSE, .pads = PADS_BUILD_LEFT, .pads_right = PADS_BUILD_RIGHT,
        .narrow_pads = true, .arp = ARP_RISING,
        .bell = "D5 . . . . . . . | A5 . . . . . F5 . | D5 . . . . . . . | E5 . . . . . . .",
    },
    {   // 3: the build; the drums come in where the flashes begin, and ghost snares lead into the hook
        .chords = "Dm Bb Gm A", .drums = DRUMS_BUILD, .ghosts = GHOSTS_BUILD,
        .levels = {.drums = 60, .hats = 26, .bass = 38, .pad = 32, .arp = 18},
        .hats = HATS_BUILD, .bass = BASS_EIGHTHS, .pads = PADS_PULSE_LEFT, .pads_right = PADS_PULSE_RIGHT,
        .narrow_pads = true, .arp = ARP_RISING,
    },
    {   // 4: the main part: the hook over held chords
        .chords = "Dm Bb F C", .drums = DRUMS_CRASH, .ghosts = GHOSTS_THEME,
        .levels = {.drums = 64, .clap = 42, .hats = 64, .bass = 50, .pad = 23, .arp = 18, .lead = 34},
        .clap = CLAP_BACKBEAT, .hats = HATS_THEME, .bass = BASS_DRIVE, .arp = ARP_RISING,
        .lead = THEME,
    },
    {   // 5: the hook's answer over a borrowed major chord, ending on the dominant; a countermelody enters below
        .chords = "Dm Bb G A", .drums = DRUMS_CRASH, .ghosts = GHOSTS_ANSWER,
        .levels = {.drums = 64, .clap = 42, .hats = 64, .bass = 48, .pad = 25, .arp = 16, .lead = 34, .counter = 32},
        .clap = CLAP_BACKBEAT, .hats = HATS_OFFBEAT, .bass = BASS_OCTAVES, .pads = PADS_TWICE,
        .pads_right = PADS_TWICE_LATE, .arp = ARP_TURNING,
        .lead = "D5 . . A5 . . F5 E5 | F5 . . D5 . F5 . A5 | G5 . . B4 . D5 . G5 | E5 . . C#5 . . A4 .",
        .counter = "A3 . . . . . . . | D4 . . . F4 . . . | G4 . . . B3 . . . | A3 . . . C#4 . E4 .",
    },
    {   // 6: the second theme, higher, over the chord as an arpeggio; the pads fade into the breakdown
        .chords = "Gm Dm Bb A", .drums = DRUMS_CRASH, .ghosts = GHOSTS_SECOND,
        .levels = {.drums = 64, .clap = 42, .hats = 64, .bass = 48, .pad = 28, .arp = 15, .lead = 34, .counter = 32},
        .clap = CLAP_PHRASE, .hats = HATS_SHUFFLE, .bass = BASS_SYNCOPATED, .pads = PADS_SYNC_LEFT,
        .pads_right = PADS_SYNC_RIGHT, .arp = "chord",
        .lead = "G5 . . Bb5 . . A5 G5 | F5 . . A5 . D6 . A5 | Bb5 . . F5 . D5 . F5 | E5 . . A5 . C#6 . -",
        .counter = "Bb4 . . . A4 . G4 . | F4 . . . . . A4 . | D5 . . . C5 . Bb4 . | C#5 . . . E5 . . .",
        .slide = FADE_OUT,
    },
    {   // 7: the breakdown: no arpeggio, no hats, soft drums; long notes waver, the pads swell back
        .chords = "Bb F Gm A", .drums = DRUMS, .ghosts = GHOSTS_BREAKDOWN,
        .levels = {.drums = 26, .bass = 28, .pad = 12, .lead = 16, .counter = 16},
        .bass = BASS_HELD, .narrow_pads = true,
        .lead = "D5 . . . . . . F5 | C5 . . . . . . A4 | Bb4 . . . . . . D5 | C#5 . . . E5 . . .",
        .counter = "F4 . . . Bb4 . . . | A4 . . . F4 . . . | G4 . . . Bb4 . . . | A4 . . . E4 . C#4 .",
        .slide = SWELL_IN,
    },
    {   // 8: the hook again, climbing; a flat sixth turns to B major, the door to the climax's key
        .chords = "Dm Bb C B", .drums = DRUMS_CRASH, .ghosts = GHOSTS_RETURN,
        .levels = {.drums = 64, .clap = 40, .hats = 64, .bass = 48, .pad = 23, .arp = 16, .lead = 32, .counter = 28},
        .clap = CLAP_PHRASE, .hats = HATS_INTO_CLIMAX, .bass = BASS_DRIVE, .pads = PADS_LIFT, .arp = ARP_WIDE,
        .lead = "D5 . . A5 . . F5 E5 | D5 . . F5 . Bb5 . A5 | G5 . . C6 . E5 . G5 | F#5 . . B5 . D#6 . B5",
        .counter = "F4 . . . A4 . . . | D4 . . . F4 . . . | G4 . . . E4 . . . | F#4 . . . D#4 . . .",
    },
    {   // 9: the climax, a tone higher in E minor: the hook climbs to its top while the drums roll
        .chords = "Em C Am B", .drums = DRUMS_CLIMAX, .ghosts = GHOSTS_CLIMAX,
        .levels = {.drums = 64, .clap = 46, .hats = 64, .bass = 62, .pad = 38, .arp = 22, .lead = 40, .counter = 40},
        .clap = CLAP_CLIMAX, .hats = HATS_CLIMAX, .bass = BASS_CLIMAX, .pads = PADS_BEATS,
        .pads_right = PADS_BEATS_OFF, .arp = ARP_RISING,
        .lead = "E5 . . B5 . . G5 F#5 | E5 . . G5 . C6 . B5 | A5 . . C6 . E6 . C6 | B5 . . F#5 . D#6 . B5",
        .counter = "G4 . . . B4 . . . | E4 . G4 . C5 . . . | C5 . . . E5 . . . | D#5 . . . . . . .",
    },
    {   // 10: home in D minor, calm over the heartbeat; everything lets go where the picture starts to fade, and a
        // last bell rings on
        .chords = "Dm Bb Gm Dm", .drums = DRUMS, .soft = SWEEP_CUTS,
        .levels = {.hats = 12, .bass = 24, .pad = 20, .bell = 28},
        .hats = HATS_TICK, .bass = BASS_HEARTBEAT, .narrow_pads = true,
        .bell = "D5 . . A5 . . F5 E5 | D5 . . . . . . . | Bb4 . . . G4 . . . | D5 . . . . . . .",
        .release_row = 45,
    },
    {   // 11: the demo ends as this order begins
        .chords = "Dm Dm Dm Dm", .drums = DRUMS,
        .release_row = 0,
    },
};
// clang-format on
