// XM writer: header, order table, packed patterns, instruments with envelopes, delta-coded samples.
#include "tools/lv-gen/music/xm_writer.h"

#include <stdexcept>

namespace {

// Serialises an XmModule into the bytes of an XM file, appending to one vector from front to back.
// write_xm puts the header first, then the patterns, then each instrument's header, sample header
// and delta-coded frames. The put_ helpers only append and never patch earlier bytes, so the sizes
// written ahead of a block are either fixed constants or taken from data already packed. Ranges
// are checked as each part is written, and a value outside them throws std::invalid_argument, so
// the caller gets a whole file or none.
constexpr int HEADER_SIZE = 276;        // counted from offset 60
// Must equal what put_instrument_header appends: 29 bytes up to the sample count, 4 for the
// sample-header size, 96 of keymap, 2 x 48 of envelope points, 14 of counts, flags and vibrato, 2
// of fadeout and 22 reserved make 263.
constexpr int INSTRUMENT_HEADER = 263;  // with the sample-header size, keymap and envelopes
constexpr int SAMPLE_HEADER = 40;
constexpr int ENVELOPE_POINTS_MAX = 12;
constexpr uint8_t SAMPLE_16BIT = 0x10;
constexpr uint8_t SAMPLE_LOOP_FORWARD = 0x01;

// Players guess quirks from this name; FT2's own makes both follow FT2.
constexpr char TRACKER_NAME[] = "FastTracker v2.00";

// Keeps the low byte only, so a negative or larger value wraps silently; callers check ranges
// first.
void put_u8(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>(v));
}

// Low byte first whatever the host's byte order: 0x0104 goes out as 04 01. Bits above the 16th are
// dropped.
void put_u16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

// Fills exactly width bytes, since the fields after it sit at fixed offsets. Text that is too long
// throws before anything is appended, and an empty text gives padding alone.
void put_text(std::vector<uint8_t>& out, const std::string& text, size_t width, char pad)
{
    if (text.size() > width) {
        throw std::invalid_argument("'" + text + "' is longer than " + std::to_string(width) + " characters");
    }
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), width - text.size(), static_cast<uint8_t>(pad));
}

void require(bool ok, const char* what)
{
    if (!ok) {
        throw std::invalid_argument(what);
    }
}

void put_header(std::vector<uint8_t>& out, const XmModule& m)
{
    require(m.channels >= 2 && m.channels <= 32 && m.channels % 2 == 0, "channels must be even, 2 to 32");
    require(m.speed >= 1 && m.speed <= 31, "speed must be 1 to 31");
    require(m.bpm >= 32 && m.bpm <= 255, "BPM must be 32 to 255");
    require(!m.orders.empty() && m.orders.size() <= 256, "1 to 256 orders");
    require(!m.patterns.empty() && m.patterns.size() <= 256, "1 to 256 patterns");
    require(m.instruments.size() <= 128, "at most 128 instruments");
    // Orders are 0-based pattern indices: with 3 patterns, 2 passes and 3 throws.
    for (uint8_t o : m.orders) {
        require(o < m.patterns.size(), "an order names a missing pattern");
    }
    put_text(out, "Extended Module: ", 17, ' ');
    put_text(out, m.name, 20, ' ');
    put_u8(out, 0x1A);
    put_text(out, TRACKER_NAME, 20, ' ');
    put_u16(out, 0x0104);
    // The size counts its own 4 bytes: 4, then eight 16-bit fields, then the 256-byte order table
    // make 276.
    put_u32(out, HEADER_SIZE);
    put_u16(out, static_cast<uint32_t>(m.orders.size()));
    put_u16(out, 0);  // restart position
    put_u16(out, static_cast<uint32_t>(m.channels));
    put_u16(out, static_cast<uint32_t>(m.patterns.size()));
    put_u16(out, static_cast<uint32_t>(m.instruments.size()));
    put_u16(out, 1);  // linear frequency table
    put_u16(out, static_cast<uint32_t>(m.speed));
    put_u16(out, static_cast<uint32_t>(m.bpm));
    // The table always takes 256 bytes, and the order count written above tells how many of them
    // are used.
    for (size_t i = 0; i < 256; i++) {
        put_u8(out, i < m.orders.size() ? m.orders[i] : 0);
    }
}

// A cell whose five fields are all set is stored whole; any other is a flag byte and the set fields.
// An empty cell is still one byte (0x80), so no pattern has packed size 0.
void put_cell(std::vector<uint8_t>& out, const XmCell& c)
{
    const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
    uint8_t flags = 0;
    for (int i = 0; i < 5; i++) {
        if (fields[i] != 0) {
            flags |= static_cast<uint8_t>(1 << i);
        }
    }
    // A whole cell needs no flag byte because its first byte is the note, at most 97, while a flag
    // byte has its top bit set. Note 49 with instrument 1 alone gives flags 0x03 and is stored as
    // 83 31 01 in hex.
    if (flags != 0x1F) {
        out.push_back(0x80 | flags);
    }
    for (int i = 0; i < 5; i++) {
        if (fields[i] != 0) {
            out.push_back(fields[i]);
        }
    }
}

// Packs the cells into a separate buffer first, because the pattern header in front of them holds
// their packed size.
void put_pattern(std::vector<uint8_t>& out, const XmPattern& p, int channels, size_t instruments)
{
    require(p.rows >= 1 && p.rows <= 256, "a pattern has 1 to 256 rows");
    require(p.cells.size() == static_cast<size_t>(p.rows * channels), "a pattern holds rows x channels cells");
    std::vector<uint8_t> packed;
    for (const XmCell& c : p.cells) {
        // Keeping notes below 0x80 is also what lets a reader tell a whole cell from a flag byte
        // in put_cell's output.
        require(c.note <= XM_KEY_OFF, "notes are 1 to 96, or key off");
        // Instruments are 1-based and 0 is an empty field, hence <= and not <.
        require(c.instrument <= instruments, "a cell names a missing instrument");
        put_cell(packed, c);
    }
    // A cell takes at most 5 bytes, so 256 rows of 32 channels come to 40960, within the 16-bit
    // size field.
    require(packed.size() <= 0xFFFF, "a packed pattern is at most 65535 bytes");
    // The pattern header's length: 4 bytes for itself, 1 for the packing type, 2 for the rows and
    // 2 for the packed size.
    put_u32(out, 9);
    put_u8(out, 0);  // packing type
    put_u16(out, static_cast<uint32_t>(p.rows));
    put_u16(out, static_cast<uint32_t>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
}

// Writes 12 points of 4 bytes whatever the envelope holds, because the instrument header has a
// fixed size; unused points are zeros.
void put_envelope_points(std::vector<uint8_t>& out, const XmEnvelope& e)
{
    require(e.points.size() <= ENVELOPE_POINTS_MAX, "an envelope has at most 12 points");
    for (size_t i = 0; i < ENVELOPE_POINTS_MAX; i++) {
        XmEnvelopePoint p = i < e.points.size() ? e.points[i] : XmEnvelopePoint{0, 0};
        // The padding points have tick 0 and would fail the rising test, so they are exempt. The
        // first two conditions also keep points[i - 1] from being read out of range.
        require(i == 0 || i >= e.points.size() || p.tick > e.points[i - 1].tick, "envelope ticks must rise");
        require(p.value <= 64, "envelope values are 0 to 64");
        put_u16(out, p.tick);
        put_u16(out, p.value);
    }
}

void put_instrument_header(std::vector<uint8_t>& out, const XmInstrument& ins)
{
    const XmEnvelope& env = ins.volume_envelope;
    // With -1 for no sustain, an envelope without points passes; a sustain of 0 needs at least one
    // point.
    require(env.sustain < static_cast<int>(env.points.size()), "the sustain point must exist");
    put_u32(out, INSTRUMENT_HEADER);
    put_text(out, ins.name, 22, '\0');
    put_u8(out, 0);  // type
    // One sample, which is why write_xm puts exactly one sample header and its data after this
    // header.
    put_u16(out, 1);
    put_u32(out, SAMPLE_HEADER);
    out.insert(out.end(), 96, 0);  // every note plays sample 0
    put_envelope_points(out, env);
    put_envelope_points(out, XmEnvelope{});  // panning
    put_u8(out, static_cast<int>(env.points.size()));
    put_u8(out, 0);
    put_u8(out, env.sustain < 0 ? 0 : env.sustain);
    put_u8(out, 0);  // volume loop start and end
    put_u8(out, 0);
    put_u8(out, 0);  // panning sustain, loop start and end
    put_u8(out, 0);
    put_u8(out, 0);
    // Bit 0 turns the envelope on and bit 1 its sustain: three points held at point 1 give 3,
    // three points without sustain give 1.
    put_u8(out, (env.points.empty() ? 0 : 1) | (env.sustain < 0 ? 0 : 2));
    put_u8(out, 0);  // panning envelope off
    put_u8(out, ins.vibrato.type);
    put_u8(out, ins.vibrato.sweep);
    put_u8(out, ins.vibrato.depth);
    put_u8(out, ins.vibrato.rate);
    put_u16(out, ins.fadeout);
    out.insert(out.end(), 22, 0);  // reserved
}

void put_sample_header(std::vector<uint8_t>& out, const XmSample& s)
{
    require(!s.frames.empty(), "a sample has at least one frame");
    // Doubled to bytes, the longest sample allowed stays below 2^31.
    require(s.frames.size() <= 0x7FFFFFFF / 2, "a sample is too long");
    require(s.loop_length == 0 || s.loop_start + s.loop_length <= s.frames.size(), "the loop lies outside the sample");
    require(s.volume <= 64, "sample volume is 0 to 64");
    put_u32(out, static_cast<uint32_t>(s.frames.size() * 2));  // lengths in bytes
    put_u32(out, s.loop_start * 2);
    put_u32(out, s.loop_length * 2);
    put_u8(out, s.volume);
    put_u8(out, static_cast<uint8_t>(s.finetune));
    // Gives 0x10 for a one-shot and 0x11 for a looped sample.
    put_u8(out, SAMPLE_16BIT | (s.loop_length == 0 ? 0 : SAMPLE_LOOP_FORWARD));
    put_u8(out, s.panning);
    put_u8(out, static_cast<uint8_t>(s.relative_note));
    put_u8(out, 0);  // reserved
    put_text(out, "", 22, '\0');
}

// Each frame is stored as its difference from the one before, wrapping at 16 bits.
void put_sample_data(std::vector<uint8_t>& out, const XmSample& s)
{
    // Starting from 0 stores the first frame as itself. Frames 30000 and -30000 are stored as
    // 30000 and 5536, and adding those back modulo 65536 gives 35536, which is -30000 as a signed
    // 16-bit value.
    uint16_t previous = 0;
    for (int16_t frame : s.frames) {
        uint16_t value = static_cast<uint16_t>(frame);
        put_u16(out, static_cast<uint16_t>(value - previous));
        previous = value;
    }
}

}  // namespace

std::vector<uint8_t> write_xm(const XmModule& module)
{
    std::vector<uint8_t> out;
    put_header(out, module);
    for (const XmPattern& p : module.patterns) {
        put_pattern(out, p, module.channels, module.instruments.size());
    }
    for (const XmInstrument& ins : module.instruments) {
        // Header, sample header and data must stay together for each instrument, since a reader
        // finds the next instrument only by passing over the sizes given here.
        put_instrument_header(out, ins);
        put_sample_header(out, ins.sample);
        put_sample_data(out, ins.sample);
    }
    return out;
}
