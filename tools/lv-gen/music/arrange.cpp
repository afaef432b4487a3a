// The arrangement: drums on the flash rows, backbeat, hats, bass, voice-led pads, arpeggio, lead with
// echo, countermelody, bell, and the tracker's effects that make them move.
#include "tools/lv-gen/music/arrange.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/lv-gen/music/instruments.h"

namespace {

constexpr int SONG_ROWS = SONG_ORDERS * ROWS_PER_ORDER;
constexpr int ECHO_DELAY = 3;  // a dotted eighth

// Effect numbers and the parameters we play them with.
constexpr uint8_t FX_ARPEGGIO = 0x0;
constexpr uint8_t FX_PORTAMENTO = 0x3;  // to the cell's note, without striking it again
constexpr uint8_t FX_VIBRATO = 0x4;
constexpr uint8_t FX_VOLUME_SLIDE = 0xA;
constexpr uint8_t FX_EXTENDED = 0xE;
constexpr uint8_t RETRIGGER = 0x90;      // E9x: strike again every x ticks
constexpr uint8_t GLIDE_SPEED = 0x20;    // two semitones a tick with linear frequencies
constexpr uint8_t VIBRATO_PARAM = 0x43;  // speed 4, a light depth
constexpr int GLIDE_INTERVAL = 5;        // a fourth or more glides
constexpr int VIBRATO_AFTER_ROWS = 4;    // held notes start to waver after a beat
constexpr int VIBRATO_MIN_ROWS = 6;      // on notes of three eighths or longer

// Note ranges (XM numbers, C-4 = 49) that the voicings keep to.
constexpr int BASS_LOWEST = 22;          // under the mid band, its fundamental in the kick's octave
constexpr int PAD_LOWEST = 43;           // F#3
constexpr int PAD_HIGHEST = 60;          // B-4
constexpr int ARP_LOWEST = 49;           // C-4
constexpr int TOM_FIRST_NOTE = 61;       // C-5
constexpr int FILL_TOM_FIRST_NOTE = 57;  // G#-4: the fills' toms sit under the flashes' runs
// Ghost notes at full drum level; a flash's kick plays at 32, so the loudest ghost stays well under it.
constexpr int GHOST_KICK = 12;
constexpr int GHOST_SNARE = 10;
constexpr int GHOST_SNARE_LOUD = 18;
constexpr int GHOST_TOM = 20;
constexpr int SOFT_VOLUME = 40;
constexpr uint8_t FX_PANNING = 0x8;
// Where narrowed pads sit. The players pan by different laws (FT2's quarter sine in libopenmpt, a
// straight line in xmp), so a part far from the middle is louder in one than in the other; with
// little else sounding, that would show as a difference in the order's loudness.
constexpr uint8_t NARROW_PAN_LEFT = 88;
constexpr uint8_t NARROW_PAN_RIGHT = 168;

struct Chord {
    int root;  // pitch class, 0 = C
    bool minor;
    bool operator==(const Chord&) const = default;
};

using Voicing = std::array<int, 3>;

struct Grid {
    std::vector<XmCell> cells = std::vector<XmCell>(SONG_ROWS * CHANNEL_COUNT);
    XmCell& at(int song_row, int channel) { return cells[static_cast<size_t>(song_row * CHANNEL_COUNT + channel)]; }
};

// Appends piece by piece: GCC 12 warns falsely (-Wrestrict) on chains of string + at -O3.
[[noreturn]] void bad_score(std::string_view item, const char* problem)
{
    std::string message = "score: '";
    message.append(item).append("' ").append(problem);
    throw std::invalid_argument(message);
}

// Splits at spaces, skipping the bar lines.
std::vector<std::string_view> tokens(const char* text)
{
    std::vector<std::string_view> out;
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t end = rest.find(' ');
        std::string_view word = rest.substr(0, end);
        if (!word.empty() && word != "|") {
            out.push_back(word);
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return out;
}

// Semitones of a letter and accidental above the octave's C: B# is 12 and Cb is -1, so the octave
// digit after them stays the written one. *used is the length of the letter and accidental.
int semitone(std::string_view name, size_t* used)
{
    static const int LETTER[7] = {9, 11, 0, 2, 4, 5, 7};  // A to G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        bad_score(name, "does not start with a note letter");
    }
    int st = LETTER[name[0] - 'A'];
    *used = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        st += name[1] == '#' ? 1 : -1;
        *used = 2;
    }
    return st;
}

// "C4", "C#5", "Bb4": an XM note number (C-4 = 49).
int note_named(std::string_view name)
{
    size_t used = 0;
    int st = semitone(name, &used);
    if (used + 1 != name.size() || name[used] < '0' || name[used] > '7') {
        bad_score(name, "is not a note name");
    }
    return 1 + 12 * (name[used] - '0') + st;
}

Chord chord_named(std::string_view name)
{
    size_t used = 0;
    int root = (semitone(name, &used) + 12) % 12;
    std::string_view quality = name.substr(used);
    if (quality != "" && quality != "m") {
        bad_score(name, "is not a major or minor chord");
    }
    return {root, quality == "m"};
}

int row_named(std::string_view text)
{
    int row = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || (row = row * 10 + (c - '0')) >= ROWS_PER_ORDER) {
            bad_score(text, "is not a row of an order");
        }
    }
    return row;
}

// The lowest note of pitch class pc at or above lowest.
int note_from(int pc, int lowest)
{
    return lowest + ((pc - (lowest - 1)) % 12 + 12) % 12;
}

std::array<int, 3> chord_tones(const Chord& c)
{
    return {c.root, (c.root + (c.minor ? 3 : 4)) % 12, (c.root + 7) % 12};
}

// The close voicing within the pad's range that moves least from the one before.
Voicing voice_lead(const Chord& chord, const Voicing& previous)
{
    std::array<int, 3> pcs = chord_tones(chord);
    Voicing best{};
    int best_motion = 1 << 30;
    for (size_t inversion = 0; inversion < 3; inversion++) {
        Voicing v{};
        v[0] = note_from(pcs[inversion], PAD_LOWEST);
        v[1] = note_from(pcs[(inversion + 1) % 3], v[0] + 1);
        v[2] = note_from(pcs[(inversion + 2) % 3], v[1] + 1);
        for (; v[2] <= PAD_HIGHEST; v = {v[0] + 12, v[1] + 12, v[2] + 12}) {
            int motion = std::abs(v[0] - previous[0]) + std::abs(v[1] - previous[1]) + std::abs(v[2] - previous[2]);
            if (motion < best_motion) {
                best_motion = motion;
                best = v;
            }
        }
    }
    return best;
}

// One order of the score, checked and with its chords read.
struct Order {
    int base;  // song row of the order's first row
    const OrderScore& score;
    std::array<Chord, BARS_PER_ORDER> chords;
    int limit;  // rows from here on take no new held notes: the release row, or the order's end

    Chord chord_at(int row) const { return chords[static_cast<size_t>(row / ROWS_PER_BAR)]; }
};

// A pattern that a part plays has a character for every row of one bar, two bars or the whole order.
void check_pattern(const char* pattern, int level, const char* problem)
{
    size_t n = std::string_view(pattern).size();
    if (level > 0 && n != ROWS_PER_BAR && n != 2 * ROWS_PER_BAR && n != ROWS_PER_ORDER) {
        bad_score(pattern, problem);
    }
}

// The pattern's character for a row of the order; '.' where a pattern is empty.
char step(const char* pattern, int row)
{
    size_t n = std::string_view(pattern).size();
    return n == 0 ? '.' : pattern[static_cast<size_t>(row) % n];
}

// A row bound of the score: a row of the order, or ROWS_PER_ORDER for none.
void check_row_bound(int row, const char* problem)
{
    if (row < 0 || row > ROWS_PER_ORDER) {
        bad_score(std::to_string(row), problem);
    }
}

// An eighth-note line: at most 32 steps.
std::vector<std::string_view> line_of(const char* text)
{
    std::vector<std::string_view> line = tokens(text);
    if (line.size() > ROWS_PER_ORDER / 2) {
        bad_score(text, "is a line longer than an order");
    }
    return line;
}

Order read_order(const OrderScore (&song)[SONG_ORDERS], int order)
{
    const OrderScore& s = song[order];
    std::vector<std::string_view> names = tokens(s.chords);
    if (names.size() != BARS_PER_ORDER) {
        bad_score(s.chords, "is not one chord per bar");
    }
    if (s.release_row >= ROWS_PER_ORDER) {
        bad_score(std::to_string(s.release_row), "is a release row outside the order");
    }
    check_row_bound(s.drums.crash_heavy_from, "is not a row to start the crashes from");
    check_row_bound(s.drums.toms_from, "is not a row to start the toms from");
    check_row_bound(s.drums.roll_from, "is not a row to start the rolls from");
    check_row_bound(s.slide.from_row, "is not a row to start a slide from");
    check_pattern(s.hats, s.levels.hats, "is a hats pattern of neither one bar, two nor four");
    check_pattern(s.bass, s.levels.bass, "is a bass pattern of neither one bar, two nor four");
    check_pattern(s.clap, s.levels.clap, "is a clap pattern of neither one bar, two nor four");
    check_pattern(s.ghosts, s.ghosts[0] != '\0' ? s.levels.drums : 0,
                  "is a ghost pattern of neither one bar, two nor four");
    if (std::string_view(s.ghosts).find_first_not_of(".kgGrt") != std::string_view::npos) {
        bad_score(s.ghosts, "is a ghost pattern with a step that is no drum");
    }
    // Pads without a pattern strike only on the changes of chord.
    for (const char* pads : {s.pads, s.pads_right}) {
        if (pads[0] != '\0') {
            check_pattern(pads, s.levels.pad, "is a pads pattern of neither one bar, two nor four");
        }
    }
    if (s.levels.arp > 0 && std::string_view(s.arp) != "chord") {
        check_pattern(s.arp, s.levels.arp, "is an arpeggio of neither one bar, two nor four");
        for (const char* c = s.arp; *c != '\0'; c++) {
            if (*c < '0' || *c > '4') {
                bad_score(s.arp, "is an arpeggio with a step that is not a chord tone");
            }
        }
    }
    Order o{order * ROWS_PER_ORDER, s, {}, s.release_row >= 0 ? s.release_row : ROWS_PER_ORDER};
    for (size_t bar = 0; bar < BARS_PER_ORDER; bar++) {
        o.chords[bar] = chord_named(names[bar]);
    }
    return o;
}

void place(Grid& g, int song_row, int channel, int note, uint8_t instrument, int volume)
{
    XmCell& c = g.at(song_row, channel);
    c.note = static_cast<uint8_t>(note);
    c.instrument = instrument;
    c.volume = static_cast<uint8_t>(0x10 + std::clamp(volume, 0, 64));
}

void set_effect(Grid& g, int song_row, int channel, uint8_t effect, uint8_t param)
{
    XmCell& c = g.at(song_row, channel);
    c.effect = effect;
    c.param = param;
}

// A key off never replaces a note.
void key_off(Grid& g, int song_row, int channel)
{
    XmCell& c = g.at(song_row, channel);
    if (c.note == 0) {
        c.note = XM_KEY_OFF;
    }
}

// Each flash on the drum the score gives its kind: the tom run falls two semitones a step, rolled
// heavy flashes strike three times in their row.
void place_drums(Grid& g, const Order& o, const std::array<Flash, ROWS_PER_ORDER>& flashes)
{
    const FlashDrums& d = o.score.drums;
    const int level = o.score.levels.drums;
    int tom_note = TOM_FIRST_NOTE;
    bool first = true;
    for (int row = 0; row < ROWS_PER_ORDER; row++) {
        Flash f = flashes[static_cast<size_t>(row)];
        if (f == Flash::NONE) {
            continue;
        }
        if (f == Flash::HEAVY) {
            place(g, o.base + row, CH_SNARE, 49, d.heavy, level);
            if (row >= d.roll_from) {
                set_effect(g, o.base + row, CH_SNARE, FX_EXTENDED, RETRIGGER | 2);
            }
        } else if (row >= d.toms_from) {
            place(g, o.base + row, CH_TOM, tom_note, INS_TOM, level * 7 / 8);
            tom_note -= 2;
        } else {
            place(g, o.base + row, CH_KICK, 49, d.light, level * 7 / 16);
        }
        // The crashes of a run of heavy flashes ring into each other, so each is struck softer than a single one.
        if (first && d.crash_first) {
            place(g, o.base + row, CH_CRASH, 49, INS_CRASH, level * 5 / 8);
        } else if (f == Flash::HEAVY && row >= d.crash_heavy_from) {
            place(g, o.base + row, CH_CRASH, 49, INS_CRASH, level * 3 / 8);
        }
        first = false;
    }
}

// The ghost notes and fills of the score wherever no flash is; the flashes' drums keep their rows alone.
void place_ghosts(Grid& g, const Order& o, const std::array<Flash, ROWS_PER_ORDER>& flashes)
{
    const int level = o.score.levels.drums;
    int tom_note = FILL_TOM_FIRST_NOTE;
    for (int row = 0; row < ROWS_PER_ORDER; row++) {
        const int at = o.base + row;
        const char s = step(o.score.ghosts, row);
        if (s == '.' || flashes[static_cast<size_t>(row)] != Flash::NONE) {
            continue;
        }
        switch (s) {
        case 'k':
            place(g, at, CH_KICK, 49, INS_KICK, GHOST_KICK * level / 64);
            break;
        case 'g':
            place(g, at, CH_SNARE, 49, INS_SNARE, GHOST_SNARE * level / 64);
            break;
        case 'G':
            place(g, at, CH_SNARE, 49, INS_SNARE, GHOST_SNARE_LOUD * level / 64);
            break;
        case 'r':
            place(g, at, CH_SNARE, 49, INS_SNARE, GHOST_SNARE * level / 64);
            set_effect(g, at, CH_SNARE, FX_EXTENDED, RETRIGGER | 3);
            break;
        case 't':
            place(g, at, CH_TOM, tom_note, INS_TOM, GHOST_TOM * level / 64);
            tom_note -= 3;
            break;
        default:
            break;
        }
    }
}

// The backbeat's claps, and soft thumps on the score's cut rows.
void place_backbeat(Grid& g, const Order& o)
{
    int level = o.score.levels.clap;
    for (int row = 0; row < ROWS_PER_ORDER && level > 0; row++) {
        int at = o.base + row;
        switch (step(o.score.clap, row)) {
        case 'X':
            place(g, at, CH_CLAP, 49, INS_CLAP, level);
            break;
        case 'x':
            place(g, at, CH_CLAP, 49, INS_CLAP, level * 5 / 8);
            break;
        case 'd':
            place(g, at, CH_CLAP, 49, INS_CLAP, level);
            set_effect(g, at, CH_CLAP, FX_EXTENDED, RETRIGGER | 3);
            break;
        default:
            break;
        }
    }
    for (std::string_view t : tokens(o.score.soft)) {
        place(g, o.base + row_named(t), CH_THUMP, 49, INS_THUMP, SOFT_VOLUME);
    }
}

// The hats keep time until the release, where the close lets go.
void place_hats(Grid& g, const Order& o)
{
    int level = o.score.levels.hats;
    for (int row = 0; row < o.limit && level > 0; row++) {
        int at = o.base + row;
        switch (step(o.score.hats, row)) {
        case 'c':
            place(g, at, CH_HATS, 49, INS_CLOSED_HAT, level * 3 / 4);
            break;
        case 'C':
            place(g, at, CH_HATS, 49, INS_CLOSED_HAT, level);
            break;
        case 'o':
            place(g, at, CH_HATS, 49, INS_OPEN_HAT, level * 7 / 8);
            break;
        case 'r':
            place(g, at, CH_HATS, 49, INS_CLOSED_HAT, level * 3 / 4);
            set_effect(g, at, CH_HATS, FX_EXTENDED, RETRIGGER | 3);
            break;
        case 'R':
            place(g, at, CH_HATS, 49, INS_CLOSED_HAT, level);
            set_effect(g, at, CH_HATS, FX_EXTENDED, RETRIGGER | 2);
            break;
        default:
            break;
        }
    }
}

// What carries over from one order to the next.
struct Voices {
    bool bass = false;
    bool pads = false;
    bool arp = false;
    bool lead = false;
    bool counter = false;
    int lead_note = 0;  // the note still sounding, for the glides; 0 after a key off
    int counter_note = 0;
    Chord pad_chord{};
    Voicing pad_voicing{46, 51, 54};  // A-3 D-4 F-4: where the first chord settles
};

// A part left out of an order stops at its first row.
void stop_if_silent(Grid& g, const Order& o, int level, bool* sounding, std::initializer_list<int> channels)
{
    if (level == 0 && *sounding) {
        for (int ch : channels) {
            key_off(g, o.base, ch);
        }
        *sounding = false;
    }
}

void place_bass(Grid& g, const Order& o, Voices& v)
{
    int level = o.score.levels.bass;
    stop_if_silent(g, o, level, &v.bass, {CH_BASS});
    for (int row = 0; row < o.limit && level > 0; row++) {
        int root = note_from(o.chord_at(row).root, BASS_LOWEST);
        switch (step(o.score.bass, row)) {
        case 'R':
            place(g, o.base + row, CH_BASS, root, INS_BASS, level);
            break;
        case 'O':
            place(g, o.base + row, CH_BASS, root + 12, INS_BASS, level);
            break;
        case 'F':
            place(g, o.base + row, CH_BASS, root + 7, INS_BASS, level);
            break;
        case '-':
            key_off(g, o.base + row, CH_BASS);
            break;
        default:
            break;
        }
        v.bass = true;
    }
}

constexpr std::initializer_list<int> PAD_CHANNELS = {
    CH_PAD_LEFT, CH_PAD_LEFT + 1, CH_PAD_LEFT + 2, CH_PAD_RIGHT, CH_PAD_RIGHT + 1, CH_PAD_RIGHT + 2,
};

// One side's three voices on one row, as its pattern says. On a change of chord a voice that keeps
// its note is tied over rather than struck again.
void pad_side(Grid& g, const Order& o, int row, char s, const Voicing* change_from, const Voicing& voicing,
              int first_channel, uint8_t instrument, uint8_t narrow_pan)
{
    int at = o.base + row;
    for (size_t i = 0; i < 3; i++) {
        int ch = first_channel + static_cast<int>(i);
        bool moves = change_from != nullptr && (*change_from)[i] != voicing[i];
        if (moves || s == 'S' || s == 's') {
            place(g, at, ch, voicing[i], instrument, s == 's' ? o.score.levels.pad * 5 / 8 : o.score.levels.pad);
            if (o.score.narrow_pads) {
                set_effect(g, at, ch, FX_PANNING, narrow_pan);
            }
        } else if (s == '<' || s == '>') {
            set_effect(g, at, ch, FX_VOLUME_SLIDE, s == '<' ? 0x10 : 0x01);
        }
    }
}

// The pads strike on each change of chord and where their patterns say, each voice on the left and
// on the right with samples that beat apart; the score's slide takes them into the next order.
void place_pads(Grid& g, const Order& o, Voices& v)
{
    int level = o.score.levels.pad;
    stop_if_silent(g, o, level, &v.pads, PAD_CHANNELS);
    const char* right = o.score.pads_right[0] != '\0' ? o.score.pads_right : o.score.pads;
    for (int row = 0; row < o.limit && level > 0; row++) {
        Chord c = o.chord_at(row);
        // Silent pads have no note to tie over: every voice moves.
        const Voicing silent = {0, 0, 0};
        Voicing before = v.pads ? v.pad_voicing : silent;
        bool change = row % ROWS_PER_BAR == 0 && !(v.pads && c == v.pad_chord);
        if (change) {
            v.pad_voicing = voice_lead(c, v.pad_voicing);
            v.pad_chord = c;
            v.pads = true;
        }
        const Voicing* from = change ? &before : nullptr;
        pad_side(g, o, row, step(o.score.pads, row), from, v.pad_voicing, CH_PAD_LEFT, INS_PAD_LEFT, NARROW_PAN_LEFT);
        pad_side(g, o, row, step(right, row), from, v.pad_voicing, CH_PAD_RIGHT, INS_PAD_RIGHT, NARROW_PAN_RIGHT);
        // A strike's panning keeps its row; the slide goes on from the next.
        for (int ch : PAD_CHANNELS) {
            if (row >= o.score.slide.from_row && g.at(o.base + row, ch).effect == 0) {
                set_effect(g, o.base + row, ch, FX_VOLUME_SLIDE, o.score.slide.param);
            }
        }
    }
}

// Stepped: every row the chord tone its step names, from the root in the fourth octave, louder on
// the beat. As a chord: the root struck on every beat, the tracker cycling root, third and fifth.
void place_arp(Grid& g, const Order& o, Voices& v)
{
    int level = o.score.levels.arp;
    stop_if_silent(g, o, level, &v.arp, {CH_ARP});
    bool chord = std::string_view(o.score.arp) == "chord";
    for (int row = 0; row < o.limit && level > 0; row++) {
        Chord c = o.chord_at(row);
        int root = note_from(c.root, ARP_LOWEST);
        if (chord) {
            if (row % 4 == 0) {
                place(g, o.base + row, CH_ARP, root, INS_PLUCK, level);
            }
            set_effect(g, o.base + row, CH_ARP, FX_ARPEGGIO, static_cast<uint8_t>((c.minor ? 0x30 : 0x40) | 7));
        } else {
            std::array<int, 3> pcs = chord_tones(c);
            int tone = step(o.score.arp, row) - '0';
            int note = note_from(pcs[static_cast<size_t>(tone % 3)], root) + 12 * (tone / 3);
            place(g, o.base + row, CH_ARP, note, INS_PLUCK, row % 4 == 0 ? level : level * 3 / 4);
        }
        v.arp = true;
    }
}

// A melodic line as cells, by song row: a leap of a fourth or more from a note still sounding
// glides to the new note, and a long note wavers after its first beat.
std::vector<std::pair<int, XmCell>> line_cells(const Order& o, const char* text, uint8_t instrument, int volume,
                                               int* sounding)
{
    std::vector<std::string_view> line = line_of(text);
    std::vector<std::pair<int, XmCell>> cells;
    for (size_t i = 0; i < line.size() && static_cast<int>(2 * i) < o.limit; i++) {
        int row = static_cast<int>(2 * i);
        if (line[i] == "-") {
            cells.push_back({o.base + row, XmCell{XM_KEY_OFF, 0, 0, 0, 0}});
            *sounding = 0;
        } else if (line[i] != ".") {
            int note = note_named(line[i]);
            XmCell c{static_cast<uint8_t>(note), instrument, static_cast<uint8_t>(0x10 + volume), 0, 0};
            if (*sounding != 0 && std::abs(note - *sounding) >= GLIDE_INTERVAL) {
                c.effect = FX_PORTAMENTO;
                c.param = GLIDE_SPEED;
            }
            cells.push_back({o.base + row, c});
            *sounding = note;
            size_t end = i + 1;
            while (end < line.size() && line[end] == ".") {
                end++;
            }
            int last = std::min(static_cast<int>(2 * end), o.limit);
            if (last - row >= VIBRATO_MIN_ROWS) {
                for (int r = row + VIBRATO_AFTER_ROWS; r < last; r++) {
                    cells.push_back({o.base + r, XmCell{0, 0, 0, FX_VIBRATO, VIBRATO_PARAM}});
                }
            }
        }
    }
    return cells;
}

void write_cells(Grid& g, int channel, const std::vector<std::pair<int, XmCell>>& cells)
{
    for (const auto& [song_row, cell] : cells) {
        g.at(song_row, channel) = cell;
    }
}

// The echo shares its channel with the bell, so it is left out of orders that have a bell line; it
// plays the lead's cells a dotted eighth later, softer and on the other side.
void place_echo(Grid& g, const OrderScore (&song)[SONG_ORDERS], const std::vector<std::pair<int, XmCell>>& lead)
{
    for (auto [song_row, cell] : lead) {
        int target = song_row + ECHO_DELAY;
        int order = target / ROWS_PER_ORDER;
        if (target >= SONG_ROWS || song[order].bell[0] != '\0' ||
            (song[order].release_row >= 0 && target % ROWS_PER_ORDER >= song[order].release_row)) {
            continue;
        }
        if (cell.instrument != 0) {
            cell.instrument = INS_ECHO;
            cell.volume = static_cast<uint8_t>(0x10 + (cell.volume - 0x10) * 2 / 5);
        }
        g.at(target, CH_ECHO) = cell;
    }
}

// One melodic line of the order: keyed off on its channels when the order has none of it, else its cells written on
// its channel and given back, for the echo.
std::vector<std::pair<int, XmCell>> place_line(Grid& g, const Order& o, const char* text, uint8_t instrument, int level,
                                               int channel, std::initializer_list<int> channels, bool* sounding,
                                               int* note)
{
    stop_if_silent(g, o, level, sounding, channels);
    std::vector<std::pair<int, XmCell>> cells;
    if (level > 0) {
        cells = line_cells(o, text, instrument, level, note);
        write_cells(g, channel, cells);
        *sounding = *sounding || !cells.empty();
    }
    if (!*sounding) {
        *note = 0;
    }
    return cells;
}

void place_lines(Grid& g, const OrderScore (&song)[SONG_ORDERS], const Order& o, Voices& v)
{
    const std::vector<std::pair<int, XmCell>> lead = place_line(g, o, o.score.lead, INS_LEAD, o.score.levels.lead,
                                                                CH_LEAD, {CH_LEAD, CH_ECHO}, &v.lead, &v.lead_note);
    place_echo(g, song, lead);
    place_line(g, o, o.score.counter, INS_FLUTE, o.score.levels.counter, CH_COUNTER, {CH_COUNTER}, &v.counter,
               &v.counter_note);
}

// The bell is struck and left to ring; unlike the held parts it may still strike after the release.
void place_bell(Grid& g, const Order& o)
{
    std::vector<std::string_view> line = line_of(o.score.bell);
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] != "." && line[i] != "-") {
            place(g, o.base + static_cast<int>(2 * i), CH_ECHO, note_named(line[i]), INS_BELL, o.score.levels.bell);
        }
    }
}

void release(Grid& g, const Order& o, Voices& v)
{
    if (o.score.release_row < 0) {
        return;
    }
    for (int ch = CH_BASS; ch < CHANNEL_COUNT; ch++) {
        key_off(g, o.base + o.score.release_row, ch);
    }
    v = Voices{.pad_voicing = v.pad_voicing};
}

XmPattern cut_pattern(const Grid& g, int order)
{
    XmPattern p;
    p.rows = ROWS_PER_ORDER;
    auto first = g.cells.begin() + order * ROWS_PER_ORDER * CHANNEL_COUNT;
    p.cells.assign(first, first + ROWS_PER_ORDER * CHANNEL_COUNT);
    return p;
}

}  // namespace

std::vector<XmPattern> arrange(const OrderScore (&song)[SONG_ORDERS], const FlashMap& flashes)
{
    Grid g;
    Voices v;
    for (int order = 0; order < SONG_ORDERS; order++) {
        Order o = read_order(song, order);
        place_drums(g, o, flashes[static_cast<size_t>(order)]);
        place_ghosts(g, o, flashes[static_cast<size_t>(order)]);
        place_backbeat(g, o);
        place_hats(g, o);
        place_bass(g, o, v);
        place_pads(g, o, v);
        place_arp(g, o, v);
        place_lines(g, song, o, v);
        place_bell(g, o);
        release(g, o, v);
    }
    std::vector<XmPattern> patterns;
    for (int order = 0; order < SONG_ORDERS; order++) {
        patterns.push_back(cut_pattern(g, order));
    }
    return patterns;
}
