// Writes FastTracker 2 XM modules (version 1.04) from patterns, instruments and 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t XM_KEY_OFF = 97;  // notes 1 to 96 are C-0 to B-7

// A pattern cell; 0 in a field means the field is empty.
struct XmCell {
    uint8_t note = 0;
    uint8_t instrument = 0;  // 1-based
    uint8_t volume = 0;      // volume column: 0x10 + v sets volume v (0 to 64)
    uint8_t effect = 0;
    uint8_t param = 0;

    bool operator==(const XmCell&) const = default;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells;  // rows x channels, row by row
};

struct XmEnvelopePoint {
    uint16_t tick;
    uint16_t value;  // 0 to 64
};

// Off when it has no points.
struct XmEnvelope {
    std::vector<XmEnvelopePoint> points;  // at most 12, ticks rising
    int sustain = -1;                     // point index held until key off, or -1
};

struct XmSample {
    std::vector<int16_t> frames;
    uint32_t loop_start = 0;   // in frames
    uint32_t loop_length = 0;  // in frames; 0 means no loop
    uint8_t volume = 64;
    int8_t finetune = 0;  // 1/128 semitone
    uint8_t panning = 128;
    int8_t relative_note = 0;
};

struct XmAutoVibrato {
    uint8_t type = 0;  // 0 sine
    uint8_t sweep = 0;
    uint8_t depth = 0;
    uint8_t rate = 0;
};

// One sample per instrument, mapped to every note.
struct XmInstrument {
    std::string name;  // at most 22 characters
    XmSample sample;
    XmEnvelope volume_envelope;
    XmAutoVibrato vibrato;
    uint16_t fadeout = 0;  // volume lost per tick after key off, out of 32768
};

struct XmModule {
    std::string name;  // at most 20 characters
    int channels = 2;  // even, 2 to 32
    int speed = 6;     // ticks per row, 1 to 31
    int bpm = 125;     // 32 to 255
    std::vector<uint8_t> orders;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// The whole file, linear frequency table. Throws std::invalid_argument when a value is outside what
// both players accept the same way (see each field).
std::vector<uint8_t> write_xm(const XmModule& module);
