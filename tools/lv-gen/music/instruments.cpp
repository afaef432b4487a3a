// The instrument set: which sample each instrument plays and how its volume moves (in ticks).
#include "tools/lv-gen/music/instruments.h"

#include "tools/lv-gen/music/synth.h"

namespace {

XmInstrument one_shot(const char* name, XmSample sample)
{
    XmInstrument ins;
    ins.name = name;
    ins.sample = std::move(sample);
    return ins;
}

// The envelope holds at its sustain point until key off; fadeout then takes 32768 / fadeout ticks.
XmInstrument voice(const char* name, XmSample sample, XmEnvelope envelope, uint16_t fadeout)
{
    XmInstrument ins;
    ins.name = name;
    ins.sample = std::move(sample);
    ins.volume_envelope = std::move(envelope);
    ins.fadeout = fadeout;
    return ins;
}

}  // namespace

std::vector<XmInstrument> make_instruments()
{
    std::vector<XmInstrument> set;
    set.push_back(one_shot("kick", synth_kick()));
    set.push_back(one_shot("snare", synth_snare()));
    set.push_back(one_shot("tom", synth_tom()));
    set.push_back(one_shot("crash", synth_crash()));
    set.push_back(one_shot("closed hat", synth_closed_hat()));
    set.push_back(one_shot("open hat", synth_open_hat()));
    set.push_back(voice("bass", synth_bass(), {{{0, 64}, {4, 56}, {24, 38}}, 2}, 2400));
    // Released over 90 ticks: a key off at the start of the closing wipe fades out with the picture.
    set.push_back(voice("pad", synth_pad(), {{{0, 16}, {30, 44}, {70, 56}}, 2}, 364));
    set.push_back(voice("pluck", synth_pluck(), {{{0, 64}, {4, 46}, {16, 26}, {48, 10}, {96, 0}}, -1}, 4096));
    XmInstrument lead = voice("lead", synth_lead(), {{{0, 36}, {2, 64}, {12, 52}}, 2}, 1200);
    lead.vibrato = {0, 48, 4, 10};  // sets in over 48 ticks, so short notes stay straight
    set.push_back(std::move(lead));
    // Rings as struck until key off, then fades like the pad.
    set.push_back(voice("bell", synth_bell(), {{{0, 64}, {1, 64}}, 1}, 364));
    return set;
}
