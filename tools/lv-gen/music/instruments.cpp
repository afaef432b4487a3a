// The instrument set: which sample each instrument plays and how its volume moves (in ticks).
#include "tools/lv-gen/music/instruments.h"

#include "tools/lv-gen/music/synth.h"

namespace {

// Every note sets its channel's panning from its sample, so the panning lives here, per instrument.
XmInstrument one_shot(const char* name, XmSample sample, uint8_t panning)
{
    XmInstrument ins;
    ins.name = name;
    ins.sample = std::move(sample);
    ins.sample.panning = panning;
    return ins;
}

// The envelope holds at its sustain point until key off; fadeout then takes 32768 / fadeout ticks.
XmInstrument voice(const char* name, XmSample sample, uint8_t panning, XmEnvelope envelope, uint16_t fadeout)
{
    XmInstrument ins = one_shot(name, std::move(sample), panning);
    ins.volume_envelope = std::move(envelope);
    ins.fadeout = fadeout;
    return ins;
}

}  // namespace

// Stereo: the low drums and the bass in the middle, the pads spread to both sides, the lead left of
// centre and its echo answering from the right, the other tunes and the metal placed around them.
std::vector<XmInstrument> make_instruments()
{
    std::vector<XmInstrument> set;
    set.push_back(one_shot("kick", synth_kick(), 128));
    set.push_back(one_shot("snare", synth_snare(), 136));
    set.push_back(one_shot("clap", synth_clap(), 100));
    set.push_back(one_shot("tom", synth_tom(), 100));
    set.push_back(one_shot("crash", synth_crash(), 176));
    set.push_back(one_shot("closed hat", synth_closed_hat(), 160));
    set.push_back(one_shot("open hat", synth_open_hat(), 160));
    set.push_back(one_shot("thump", synth_thump(), 128));
    set.push_back(voice("bass", synth_bass(), 128, {{{0, 64}, {4, 56}, {24, 38}}, 2}, 2400));
    // Released over 90 ticks: a key off at the start of the closing wipe fades out with the picture.
    const XmEnvelope swell = {{{0, 16}, {30, 44}, {70, 56}}, 2};
    set.push_back(voice("pad left", synth_pad(0x9E3779B9u), 0, swell, 364));
    set.push_back(voice("pad right", synth_pad(0x6A09E667u), 255, swell, 364));
    // A slow, shallow waver that grows in over the first second of a note, a little faster on the right.
    set[INS_PAD_LEFT - 1].vibrato = {.type = 0, .sweep = 50, .depth = 3, .rate = 5};
    set[INS_PAD_RIGHT - 1].vibrato = {.type = 0, .sweep = 50, .depth = 3, .rate = 6};
    set.push_back(voice("pluck", synth_pluck(), 72, {{{0, 64}, {4, 46}, {16, 26}, {48, 10}, {96, 0}}, -1}, 4096));
    const XmEnvelope sung = {{{0, 36}, {2, 64}, {12, 52}}, 2};
    set.push_back(voice("lead", synth_lead(5), 48, sung, 1200));
    set.push_back(voice("echo", synth_lead(4), 255, sung, 1200));
    set.push_back(voice("flute", synth_flute(), 200, {{{0, 20}, {4, 60}, {20, 50}}, 2}, 900));
    // Rings as struck until key off, then fades like the pad.
    set.push_back(voice("bell", synth_bell(), 150, {{{0, 64}, {1, 64}}, 1}, 364));
    return set;
}
