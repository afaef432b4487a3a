// The arrangement refuses a score it would misread, rather than writing silence or reading past a bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "tools/lv-gen/music/arrange.h"

namespace {

// Each case breaks one field of a score that otherwise arranges, and arrange must throw
// std::invalid_argument for it; the untouched SONG must then still arrange, so a throw can be put
// down to the change alone.
TEST(Arrange, RefusesScoresItCannotRead)
{
    const std::vector<std::pair<const char*, std::function<void(OrderScore&)>>> cases = {
        {"note letter", [](OrderScore& s) { s.lead = "H5 . . ."; }},
        {"octave missing", [](OrderScore& s) { s.lead = "D . . ."; }},
        {"octave 8", [](OrderScore& s) { s.bell = "D8"; }},
        {"chord quality", [](OrderScore& s) { s.chords = "Dm Bb Fmaj7 C"; }},
        {"three chords", [](OrderScore& s) { s.chords = "Dm Bb F"; }},
        {"line past the order", [](OrderScore& s) {
             // Four bars of eight entries fill the line, so the A4 after the last bar line is the
             // entry too many.
             s.lead = "D5 . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . | A4";
         }},
        {"short hats bar", [](OrderScore& s) { s.hats = "c.C."; }},
        {"short bass bar", [](OrderScore& s) { s.bass = "R..."; }},
        {"accent kind", [](OrderScore& s) { s.accents = "S0 X4"; }},
        {"accent row 64", [](OrderScore& s) { s.accents = "S64"; }},
        {"accent without row", [](OrderScore& s) { s.accents = "S"; }},
        {"crash row", [](OrderScore& s) { s.crashes = "1a"; }},
        {"release row", [](OrderScore& s) { s.release_row = 64; }},
    };
    for (const auto& [what, change] : cases) {
        // A fresh copy for every case keeps one broken field from reaching the next, which would
        // throw for the wrong reason.
        OrderScore song[SONG_ORDERS];
        std::copy(std::begin(SONG), std::end(SONG), std::begin(song));
        change(song[4]);
        EXPECT_THROW(arrange(song), std::invalid_argument) << what;
    }
    // The control: SONG as it stands passes and gives one entry per order.
    EXPECT_EQ(arrange(SONG).size(), static_cast<size_t>(SONG_ORDERS));
}

}  // namespace
