// The XM writer: its byte layout, its delta coding, what libopenmpt reads back, and what it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <libopenmpt/libopenmpt.hpp>
#include <stdexcept>
#include <string>

#include "tools/lv-gen/music/xm_writer.h"

namespace {

// Checks the XM writer against one tiny module whose bytes can be worked out by hand. The small
// module goes through write_xm, and the tests then read fixed offsets with the little-endian
// helpers, load the result in libopenmpt, or spoil one property at a time and expect a refusal.
// The offsets build on one another: the file header, two patterns, the instrument header, the
// sample header and the sample data. A change to the small module's cells, frames or counts
// therefore moves or alters the values expected in several tests.
uint32_t u16_at(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8;
}
uint32_t u32_at(const std::vector<uint8_t>& b, size_t at)
{
    // The upper half is already a uint32_t, so shifting it by 16 cannot overflow a signed int.
    return u16_at(b, at) | u16_at(b, at + 2) << 16;
}

// Two channels; pattern 0 has three rows (a full cell, a note alone, nothing), pattern 1 one empty row;
// the orders play them in reverse.
XmModule small_module()
{
    XmModule m;
    m.name = "small";
    m.channels = 2;
    m.speed = 3;
    m.bpm = 140;
    m.orders = {1, 0};
    XmPattern first;
    first.rows = 3;
    // Cells lie row by row, so row r and channel c are at 2 * r + c. Three rows of two channels
    // need 6 cells, and index 3 is row 1, channel 1.
    first.cells.resize(6);
    first.cells[0] = {49, 1, 0x50, 0x08, 0x80};
    first.cells[3] = {61, 0, 0, 0, 0};  // row 1, channel 1
    XmPattern second;
    second.rows = 1;
    second.cells.resize(2);
    m.patterns = {first, second};
    XmInstrument ins;
    ins.name = "tone";
    // The last two frames jump from one 16-bit extreme to the other, which forces the delta coding
    // to wrap.
    ins.sample.frames = {0, 1000, -1000, 32767, -32768};
    // Loop positions count frames here: frames 1 to 3 loop, inside the five there are.
    ins.sample.loop_start = 1;
    ins.sample.loop_length = 3;
    ins.volume_envelope = {{{0, 64}, {10, 32}}, 1};
    ins.fadeout = 512;
    m.instruments = {ins};
    return m;
}

TEST(XmWriter, LaysOutHeaderOrdersAndPackedPatterns)
{
    std::vector<uint8_t> b = write_xm(small_module());
    EXPECT_EQ(std::string(b.begin(), b.begin() + 17), "Extended Module: ");
    // The name field is 20 bytes wide, so "small" is padded with 15 spaces.
    EXPECT_EQ(std::string(b.begin() + 17, b.begin() + 37), "small               ");
    EXPECT_EQ(b[37], 0x1A);
    EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 58), "FastTracker v2.00   ");
    EXPECT_EQ(u16_at(b, 58), 0x0104u);
    // The header size counts from its own offset, 60, which puts the first pattern at 60 + 276 =
    // 336.
    EXPECT_EQ(u32_at(b, 60), 276u);
    EXPECT_EQ(u16_at(b, 64), 2u);  // song length
    EXPECT_EQ(u16_at(b, 68), 2u);  // channels
    EXPECT_EQ(u16_at(b, 70), 2u);  // patterns
    EXPECT_EQ(u16_at(b, 72), 1u);  // instruments
    EXPECT_EQ(u16_at(b, 74), 1u);  // linear frequencies
    EXPECT_EQ(u16_at(b, 76), 3u);
    EXPECT_EQ(u16_at(b, 78), 140u);
    // The order table keeps the reversed order, so a writer that listed the patterns as stored
    // would fail here.
    EXPECT_EQ(b[80], 1);
    EXPECT_EQ(b[81], 0);

    // The pattern header takes 9 bytes: its length in four, a packing type in one, then the row
    // count at offset 5 and the packed size at offset 7, two bytes each.
    const size_t p = 60 + 276;
    EXPECT_EQ(u32_at(b, p), 9u);
    EXPECT_EQ(u16_at(b, p + 5), 3u);
    // In packed cells a first byte with the top bit set is a mask of the fields that follow: 0x80
    // has none and 0x81 has the note. A full cell needs no mask, because its note is below 0x80.
    // The sizes add up to 5 + 1 + 1 + 2 + 2 = 11.
    const std::vector<uint8_t> packed = {49,   1,    0x50, 0x08, 0x80,  // all five fields: stored whole
                                         0x80, 0x80,                    // empty
                                         0x81, 61,                      // a note alone
                                         0x80, 0x80};
    // Must hold before the next line, which compares exactly 11 bytes.
    ASSERT_EQ(u16_at(b, p + 7), packed.size());
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + p + 9, b.begin() + p + 9 + 11), packed);
    const size_t second = p + 9 + 11;
    EXPECT_EQ(u16_at(b, second + 5), 1u);
    EXPECT_EQ(u16_at(b, second + 7), 2u);  // an empty pattern still has a byte per cell
}

TEST(XmWriter, StoresSixteenBitSamplesAsWrappingDeltasWithLengthsInBytes)
{
    std::vector<uint8_t> b = write_xm(small_module());
    // Skips the file header, pattern 0 with its 11 packed bytes and pattern 1 with its 2, which
    // gives 367.
    const size_t instrument = 60 + 276 + 9 + 11 + 9 + 2;
    EXPECT_EQ(u32_at(b, instrument), 263u);
    const size_t sample_header = instrument + 263;
    // Two bytes a frame turn 5 frames into 10 bytes, loop start 1 into 2 and loop length 3 into 6.
    EXPECT_EQ(u32_at(b, sample_header), 10u);     // length
    EXPECT_EQ(u32_at(b, sample_header + 4), 2u);  // loop start
    EXPECT_EQ(u32_at(b, sample_header + 8), 6u);  // loop length
    EXPECT_EQ(b[sample_header + 14], 0x11);       // 16-bit, forward loop
    const size_t data = sample_header + 40;
    // Nothing may follow the sample data, and the loop below needs all 10 bytes to be there.
    ASSERT_EQ(b.size(), data + 10);
    // Each delta is a frame less the one before, starting from 0: -1000 - 1000 = -2000, then 32767
    // + 1000 = 33767, stored as 33767 - 65536 = -31769. The last, -65535, becomes 1.
    const int16_t deltas[5] = {0, 1000, -2000, -31769, 1};  // 33767 and -65535 wrap at 16 bits
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(static_cast<int16_t>(u16_at(b, data + 2 * i)), deltas[i]) << i;
    }
}

TEST(XmWriter, ReadsBackInLibopenmpt)
{
    std::vector<uint8_t> b = write_xm(small_module());
    openmpt::module mod(b);
    EXPECT_EQ(mod.get_num_orders(), 2);
    EXPECT_EQ(mod.get_num_channels(), 2);
    EXPECT_EQ(mod.get_order_pattern(0), 1);
    EXPECT_EQ(mod.get_pattern_num_rows(0), 3);
    EXPECT_EQ(mod.get_pattern_num_rows(1), 1);
    auto field = [&](int row, int ch, int command) { return mod.get_pattern_row_channel_command(0, row, ch, command); };
    // Compares the two notes with each other, 61 - 49 = 12, so the check does not depend on which
    // number libopenmpt gives a note.
    EXPECT_EQ(field(1, 1, openmpt::module::command_note) - field(0, 0, openmpt::module::command_note), 12);
    EXPECT_EQ(field(0, 0, openmpt::module::command_instrument), 1);
    // The volume column stores set-volume values from 0x10 upwards, so 0x50 reads back as 0x50 -
    // 0x10 = 64.
    EXPECT_EQ(field(0, 0, openmpt::module::command_volume), 64);
    EXPECT_EQ(mod.format_pattern_row_channel_command(0, 0, 0, openmpt::module::command_effect), "8");
    EXPECT_EQ(field(0, 0, openmpt::module::command_parameter), 0x80);
    EXPECT_EQ(field(0, 1, openmpt::module::command_note), 0);
    EXPECT_EQ(mod.get_instrument_names(), std::vector<std::string>{"tone"});
    EXPECT_EQ(mod.get_current_speed(), 3);
    EXPECT_EQ(mod.get_current_tempo(), 140);
}

TEST(XmWriter, RefusesWhatPlayersWouldReadDifferently)
{
    // Each entry alters a fresh copy of a module that the tests above write without trouble, so
    // the exception comes from the change.
    const std::vector<std::pair<const char*, std::function<void(XmModule&)>>> cases = {
        {"no rows",
         [](XmModule& m) {
             m.patterns[1].rows = 0;
             m.patterns[1].cells.clear();
         }},
        {"257 rows",
         [](XmModule& m) {
             m.patterns[1].rows = 257;
             // The cells grow along with the rows, 257 * 2 = 514, so that the row count is at
             // fault and not a mismatch between the two.
             m.patterns[1].cells.resize(514);
         }},
        {"cells short of rows", [](XmModule& m) { m.patterns[0].cells.pop_back(); }},
        {"speed 0", [](XmModule& m) { m.speed = 0; }},
        {"speed 32", [](XmModule& m) { m.speed = 32; }},
        {"BPM 31", [](XmModule& m) { m.bpm = 31; }},
        {"BPM 256", [](XmModule& m) { m.bpm = 256; }},
        {"odd channels", [](XmModule& m) { m.channels = 3; }},
        {"no orders", [](XmModule& m) { m.orders.clear(); }},
        {"order of a missing pattern", [](XmModule& m) { m.orders.push_back(2); }},
        {"missing instrument", [](XmModule& m) { m.patterns[0].cells[1].instrument = 2; }},
        {"note past key off", [](XmModule& m) { m.patterns[0].cells[1].note = 98; }},
        {"13 envelope points",
         [](XmModule& m) {
             m.instruments[0].volume_envelope.points.clear();
             for (uint16_t t = 0; t < 13; t++) {
                 m.instruments[0].volume_envelope.points.push_back({t, 64});
             }
         }},
        {"falling envelope ticks", [](XmModule& m) { m.instruments[0].volume_envelope.points[1].tick = 0; }},
        {"sustain past the points", [](XmModule& m) { m.instruments[0].volume_envelope.sustain = 2; }},
        {"loop past the end", [](XmModule& m) { m.instruments[0].sample.loop_length = 5; }},
        {"empty sample", [](XmModule& m) { m.instruments[0].sample.frames.clear(); }},
        {"sample volume 65", [](XmModule& m) { m.instruments[0].sample.volume = 65; }},
        {"long module name", [](XmModule& m) { m.name = std::string(21, 'x'); }},
        {"long instrument name", [](XmModule& m) { m.instruments[0].name = std::string(23, 'x'); }},
    };
    for (const auto& [what, change] : cases) {
        XmModule m = small_module();
        change(m);
        // Another type of exception fails the case as surely as none, and the label tells which
        // entry it was.
        EXPECT_THROW(write_xm(m), std::invalid_argument) << what;
    }
}

}  // namespace
