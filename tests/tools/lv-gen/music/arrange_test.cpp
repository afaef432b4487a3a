// The arrangement: drums wherever the schedule it is given flashes, the lines' glides, vibrato and echo,
// pads that tie common tones, and a refusal of scores it would misread.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

#include "tools/lv-gen/music/arrange.h"

namespace {

const FlashMap REAL_FLASHES = flash_starts(fade_schedule);

const XmCell& cell(const std::vector<XmPattern>& patterns, int order, int row, int channel)
{
    return patterns[static_cast<size_t>(order)].cells[static_cast<size_t>(row * CHANNEL_COUNT + channel)];
}

bool struck(const std::vector<XmPattern>& patterns, int order, int row, int channel)
{
    const XmCell& c = cell(patterns, order, row, channel);
    return c.note >= 1 && c.note < XM_KEY_OFF;
}

struct Song {
    OrderScore orders[SONG_ORDERS];
    Song() { std::copy(std::begin(SONG), std::end(SONG), std::begin(orders)); }
};

// In the real schedule records 14, 15 and 16 start, each where the one before it ends: at 4:4 (a heavy
// flash), 4:6 and 4:10 (light ones). The changes are made to a copy.
TEST(Arrange, DrumsFollowAChangedFlashRecord)
{
    struct Case {
        const char* what;
        int record;
        std::function<void(FadeEvent&)> change;
        int row_left;       // the order 4 row whose drum goes
        int row_taken;      // the order 4 row that gets it, or -1
        int channel_taken;  // and on which drum
    };
    const std::vector<Case> cases = {
        {"a light record ending a row early", 15, [](FadeEvent& r) { r.end_row = 9; }, 10, 9, CH_KICK},
        {"a light record ending a row late", 13, [](FadeEvent& r) { r.end_row = 5; }, 4, 5, CH_SNARE},
        {"a light flash made white", 16, [](FadeEvent& r) { r.from_level = 255; }, 10, 10, CH_SNARE},
        {"a heavy flash made light", 14, [](FadeEvent& r) { r.from_level = 192; }, 4, 4, CH_KICK},
        {"a flash made a wipe", 16, [](FadeEvent& r) { r.mode = FADE_WIPE_ABOVE; }, 10, -1, 0},
    };
    const std::vector<XmPattern> real = arrange(SONG, REAL_FLASHES);
    ASSERT_TRUE(struck(real, 4, 4, CH_SNARE));
    ASSERT_TRUE(struck(real, 4, 10, CH_KICK));
    for (const Case& c : cases) {
        std::array<FadeEvent, FADE_SCHEDULE_LENGTH> schedule;
        std::copy(std::begin(fade_schedule), std::end(fade_schedule), schedule.begin());
        c.change(schedule[static_cast<size_t>(c.record)]);
        const std::vector<XmPattern> moved = arrange(SONG, flash_starts(schedule));
        const int kept = c.row_taken == c.row_left ? c.channel_taken : -1;
        for (int ch : {CH_KICK, CH_SNARE, CH_TOM}) {
            EXPECT_EQ(struck(moved, 4, c.row_left, ch), ch == kept) << c.what << ", channel " << ch;
        }
        if (c.row_taken >= 0) {
            EXPECT_TRUE(struck(moved, 4, c.row_taken, c.channel_taken)) << c.what;
        }
        for (int order : {3, 5, 9}) {
            EXPECT_EQ(moved[static_cast<size_t>(order)].cells, real[static_cast<size_t>(order)].cells) << c.what;
        }
    }
}

// A ghost pattern of soft kicks on every row: each row without a flash gets one, each flash row keeps its own
// drum alone.
TEST(Arrange, GhostNotesGiveWayToTheFlashes)
{
    Song song;
    song.orders[4].ghosts = "kkkkkkkkkkkkkkkk";
    const std::vector<XmPattern> p = arrange(song.orders, REAL_FLASHES);
    for (int row = 0; row < 64; row++) {
        Flash f = REAL_FLASHES[4][static_cast<size_t>(row)];
        const XmCell& kick = cell(p, 4, row, CH_KICK);
        if (f == Flash::NONE) {
            EXPECT_EQ(kick.instrument, INS_KICK) << row;
            EXPECT_EQ(kick.volume, 0x10 + 12) << row;
        } else if (f == Flash::LIGHT) {
            EXPECT_EQ(kick.volume, 0x10 + 28) << row;
        } else {
            EXPECT_FALSE(struck(p, 4, row, CH_KICK)) << row;
            EXPECT_TRUE(struck(p, 4, row, CH_SNARE)) << row;
        }
    }
}

// D5 held four eighths, a fourth down to A4 and back, a key off, A4 again held four eighths.
TEST(Arrange, LinesGlideOnLeapsWaverOnLongNotesAndEchoOnTheOtherSide)
{
    Song song;
    song.orders[4].lead = "D5 . . . A4 . D5 - A4 . . .";
    song.orders[4].levels.lead = 40;
    const std::vector<XmPattern> p = arrange(song.orders, REAL_FLASHES);
    constexpr int D5 = 63;
    constexpr int A4 = 58;
    struct Want {
        int row;
        int note;
        uint8_t effect;
    };
    // Glides only from a note still sounding; vibrato from a beat into notes of three eighths or more.
    const std::vector<Want> lead = {
        {0, D5, 0},    {1, 0, 0},           {4, 0, 0x4}, {7, 0, 0x4}, {8, A4, 0x3}, {10, 0, 0},
        {12, D5, 0x3}, {14, XM_KEY_OFF, 0}, {16, A4, 0}, {19, 0, 0},  {20, 0, 0x4}, {23, 0, 0x4},
    };
    for (const Want& w : lead) {
        const XmCell& c = cell(p, 4, w.row, CH_LEAD);
        EXPECT_EQ(c.note, w.note) << "lead row " << w.row;
        EXPECT_EQ(c.effect, w.effect) << "lead row " << w.row;
        const XmCell& e = cell(p, 4, w.row + 3, CH_ECHO);
        EXPECT_EQ(e.note, w.note) << "echo row " << w.row + 3;
        EXPECT_EQ(e.effect, w.effect) << "echo row " << w.row + 3;
    }
    EXPECT_EQ(cell(p, 4, 0, CH_LEAD).instrument, INS_LEAD);
    EXPECT_EQ(cell(p, 4, 0, CH_LEAD).volume, 0x10 + 40);
    EXPECT_EQ(cell(p, 4, 3, CH_ECHO).instrument, INS_ECHO);
    EXPECT_EQ(cell(p, 4, 3, CH_ECHO).volume, 0x10 + 16);
}

// From silence Dm settles on A-3 D-4 F-4; Bb moves only the lowest voice, to Bb-3.
TEST(Arrange, PadsStrikeOnlyTheVoicesAChangeOfChordMoves)
{
    Song song;
    for (int order = 0; order < 4; order++) {
        song.orders[order].levels.pad = 0;
    }
    song.orders[4].chords = "Dm Bb Bb Bb";
    song.orders[4].pads = "";
    const std::vector<XmPattern> p = arrange(song.orders, REAL_FLASHES);
    for (int side : {CH_PAD_LEFT, CH_PAD_RIGHT}) {
        EXPECT_EQ(cell(p, 4, 0, side).note, 46);
        EXPECT_EQ(cell(p, 4, 0, side + 1).note, 51);
        EXPECT_EQ(cell(p, 4, 0, side + 2).note, 54);
        EXPECT_EQ(cell(p, 4, 16, side).note, 47);
        EXPECT_FALSE(struck(p, 4, 16, side + 1));
        EXPECT_FALSE(struck(p, 4, 16, side + 2));
        EXPECT_FALSE(struck(p, 4, 32, side));  // the same chord again is held
    }
    EXPECT_EQ(cell(p, 4, 0, CH_PAD_LEFT).instrument, INS_PAD_LEFT);
    EXPECT_EQ(cell(p, 4, 0, CH_PAD_RIGHT).instrument, INS_PAD_RIGHT);
}

TEST(Arrange, RefusesScoresItCannotRead)
{
    const std::vector<std::pair<const char*, std::function<void(OrderScore&)>>> cases = {
        {"note letter", [](OrderScore& s) { s.lead = "H5 . . ."; }},
        {"octave missing", [](OrderScore& s) { s.lead = "D . . ."; }},
        {"octave 8", [](OrderScore& s) { s.bell = "D8"; }},
        {"chord quality", [](OrderScore& s) { s.chords = "Dm Bb Fmaj7 C"; }},
        {"three chords", [](OrderScore& s) { s.chords = "Dm Bb F"; }},
        {"line past the order",
         [](OrderScore& s) { s.lead = "D5 . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . | A4"; }},
        {"short hats bar", [](OrderScore& s) { s.hats = "c.C."; }},
        {"short bass bar", [](OrderScore& s) { s.bass = "R..."; }},
        {"short clap bar", [](OrderScore& s) { s.clap = "....X..."; }},
        {"pads over three bars",
         [](OrderScore& s) { s.pads_right = "S...............S...............S..............."; }},
        {"arpeggio step past the chord", [](OrderScore& s) { s.arp = "0123212301253212"; }},
        {"soft row 64", [](OrderScore& s) { s.soft = "21 64"; }},
        {"rolls from row 65", [](OrderScore& s) { s.drums.roll_from = 65; }},
        {"slide from row -1", [](OrderScore& s) { s.slide.from_row = -1; }},
        {"crashes from row 65", [](OrderScore& s) { s.drums.crash_heavy_from = 65; }},
        {"toms from row -1", [](OrderScore& s) { s.drums.toms_from = -1; }},
        {"release row", [](OrderScore& s) { s.release_row = 64; }},
        {"ghost step", [](OrderScore& s) { s.ghosts = "k.......x......."; }},
        {"short ghost bar", [](OrderScore& s) { s.ghosts = "k..."; }},
    };
    for (const auto& [what, change] : cases) {
        Song song;
        change(song.orders[4]);
        EXPECT_THROW(arrange(song.orders, REAL_FLASHES), std::invalid_argument) << what;
    }
    EXPECT_EQ(arrange(SONG, REAL_FLASHES).size(), static_cast<size_t>(SONG_ORDERS));
}

}  // namespace
