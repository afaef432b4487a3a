// The arrangement: drums on the flash rows, hats, bass, voice-led pads, arpeggio, lead with echo, bell.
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
constexpr uint8_t EFFECT_SET_PANNING = 0x08;

// Stereo position of each channel (0 left, 255 right), set with every note: a new note resets the
// channel to its sample's panning.
constexpr uint8_t CHANNEL_PAN[CHANNEL_COUNT] = {128, 140, 96, 176, 168, 128, 72, 128, 184, 96, 136, 184};

// Note ranges (XM numbers, C-4 = 49) that the voicings keep to.
constexpr int BASS_LOWEST = 22;
constexpr int PAD_LOWEST = 43;   // F#3
constexpr int PAD_HIGHEST = 60;  // B-4
constexpr int ARP_LOWEST = 49;   // C-4

struct Chord {
    int root;  // pitch class, 0 = C
    bool minor;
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

// The lowest note of pitch class pc at or above lowest.
int note_from(int pc, int lowest) { return lowest + ((pc - (lowest - 1)) % 12 + 12) % 12; }

std::array<int, 3> chord_tones(const Chord& c) { return {c.root, (c.root + (c.minor ? 3 : 4)) % 12, (c.root + 7) % 12}; }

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

// A bar pattern that a part plays must have a character for every row of the bar.
void check_bar(const char* bar, int level, const char* problem)
{
    if (level > 0 && std::string_view(bar).size() != ROWS_PER_BAR) {
        bad_score(bar, problem);
    }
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
    check_bar(s.hats, s.levels.hats, "is a hats bar that is not 16 rows");
    check_bar(s.bass, s.levels.bass, "is a bass bar that is not 16 rows");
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
    c.volume = static_cast<uint8_t>(0x10 + volume);
    c.effect = EFFECT_SET_PANNING;
    c.param = CHANNEL_PAN[channel];
}

// A key off never replaces a note.
void key_off(Grid& g, int song_row, int channel)
{
    XmCell& c = g.at(song_row, channel);
    if (c.note == 0) {
        c.note = XM_KEY_OFF;
    }
}

// Each flash on the drum the score gives its kind: the tom run falls two semitones a step.
void place_drums(Grid& g, const Order& o, const std::array<Flash, ROWS_PER_ORDER>& flashes)
{
    constexpr int TOM_FIRST_NOTE = 61;  // C-5
    const FlashDrums& d = o.score.drums;
    int tom_note = TOM_FIRST_NOTE;
    bool first = true;
    for (int row = 0; row < ROWS_PER_ORDER; row++) {
        Flash f = flashes[static_cast<size_t>(row)];
        if (f == Flash::NONE) {
            continue;
        }
        if (f == Flash::HEAVY) {
            place(g, o.base + row, CH_SNARE, 49, d.heavy, 56);
        } else if (row >= d.toms_from) {
            place(g, o.base + row, CH_TOM, tom_note, INS_TOM, 56);
            tom_note -= 2;
        } else {
            place(g, o.base + row, CH_KICK, 49, d.light, 64);
        }
        if ((first && d.crash_first) || (f == Flash::HEAVY && row >= d.crash_heavy_from)) {
            place(g, o.base + row, CH_CRASH, 49, INS_CRASH, 34);
        }
        first = false;
    }
}

void place_hats(Grid& g, const Order& o)
{
    int level = o.score.levels.hats;
    for (int row = 0; row < ROWS_PER_ORDER && level > 0; row++) {
        switch (o.score.hats[row % ROWS_PER_BAR]) {
        case 'c': place(g, o.base + row, CH_HATS, 49, INS_CLOSED_HAT, level * 5 / 8); break;
        case 'C': place(g, o.base + row, CH_HATS, 49, INS_CLOSED_HAT, level); break;
        case 'o': place(g, o.base + row, CH_HATS, 49, INS_OPEN_HAT, level * 7 / 8); break;
        default: break;
        }
    }
}

// What carries over from one order to the next.
struct Voices {
    bool bass = false;
    bool pads = false;
    bool arp = false;
    bool lead = false;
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
        switch (o.score.bass[row % ROWS_PER_BAR]) {
        case 'R': place(g, o.base + row, CH_BASS, root, INS_BASS, level); break;
        case 'O': place(g, o.base + row, CH_BASS, root + 12, INS_BASS, level); break;
        case '-': key_off(g, o.base + row, CH_BASS); break;
        default: break;
        }
        v.bass = true;
    }
}

// The pads strike on each change of chord and hold through a repeated one.
void place_pads(Grid& g, const Order& o, Voices& v)
{
    int level = o.score.levels.pad;
    stop_if_silent(g, o, level, &v.pads, {CH_PAD_LOW, CH_PAD_MID, CH_PAD_HIGH});
    for (int row = 0; row < o.limit && level > 0; row += ROWS_PER_BAR) {
        Chord c = o.chord_at(row);
        if (v.pads && c.root == v.pad_chord.root && c.minor == v.pad_chord.minor) {
            continue;
        }
        v.pad_voicing = voice_lead(c, v.pad_voicing);
        v.pad_chord = c;
        v.pads = true;
        for (size_t i = 0; i < 3; i++) {
            place(g, o.base + row, CH_PAD_LOW + static_cast<int>(i), v.pad_voicing[i], INS_PAD, level);
        }
    }
}

// Every row, the chord tone its step names, from the root in the fourth octave; louder on the beat.
void place_arp(Grid& g, const Order& o, Voices& v)
{
    int level = o.score.levels.arp;
    stop_if_silent(g, o, level, &v.arp, {CH_ARP});
    for (int row = 0; row < o.limit && level > 0; row++) {
        Chord c = o.chord_at(row);
        std::array<int, 3> pcs = chord_tones(c);
        int root = note_from(c.root, ARP_LOWEST);
        int step = ARPEGGIO[row % ROWS_PER_BAR] - '0';
        int note = note_from(pcs[static_cast<size_t>(step % 3)], root) + 12 * (step / 3);
        place(g, o.base + row, CH_ARP, note, INS_PLUCK, row % 4 == 0 ? level : level * 3 / 4);
        v.arp = true;
    }
}

// The echo shares its channel with the bell, so it is left out of orders that have a bell line.
void place_echo(Grid& g, const OrderScore (&song)[SONG_ORDERS], int song_row, int note, int volume)
{
    int target = song_row + ECHO_DELAY;
    int order = target / ROWS_PER_ORDER;
    if (target >= SONG_ROWS || song[order].bell[0] != '\0' ||
        (song[order].release_row >= 0 && target % ROWS_PER_ORDER >= song[order].release_row)) {
        return;
    }
    if (note == XM_KEY_OFF) {
        key_off(g, target, CH_ECHO);
    } else {
        place(g, target, CH_ECHO, note, INS_LEAD, volume);
    }
}

// Eighth notes: a note, a hold (.) or a key off (-) every two rows.
void place_lead(Grid& g, const OrderScore (&song)[SONG_ORDERS], const Order& o, Voices& v)
{
    int level = o.score.levels.lead;
    stop_if_silent(g, o, level, &v.lead, {CH_LEAD, CH_ECHO});
    std::vector<std::string_view> line = line_of(o.score.lead);
    for (size_t i = 0; i < line.size() && static_cast<int>(2 * i) < o.limit; i++) {
        int song_row = o.base + static_cast<int>(2 * i);
        if (line[i] == "-") {
            key_off(g, song_row, CH_LEAD);
            place_echo(g, song, song_row, XM_KEY_OFF, 0);
        } else if (line[i] != ".") {
            int note = note_named(line[i]);
            place(g, song_row, CH_LEAD, note, INS_LEAD, level);
            place_echo(g, song, song_row, note, level * 2 / 5);
            v.lead = true;
        }
    }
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
    for (int ch : {CH_BASS, CH_PAD_LOW, CH_PAD_MID, CH_PAD_HIGH, CH_ARP, CH_LEAD, CH_ECHO}) {
        key_off(g, o.base + o.score.release_row, ch);
    }
    v.bass = false;
    v.pads = false;
    v.arp = false;
    v.lead = false;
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
        place_hats(g, o);
        place_bass(g, o, v);
        place_pads(g, o, v);
        place_arp(g, o, v);
        place_lead(g, song, o, v);
        place_bell(g, o);
        release(g, o, v);
    }
    std::vector<XmPattern> patterns;
    for (int order = 0; order < SONG_ORDERS; order++) {
        patterns.push_back(cut_pattern(g, order));
    }
    return patterns;
}
