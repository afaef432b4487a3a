// Synthesis of the module's instrument samples: drums, bass, pad, pluck, lead and bell.
#pragma once

#include <cstdint>

#include "tools/lv-gen/music/xm_writer.h"

// Drums: one-shots made at 44.1 kHz that sound at their own pitch on C-4.
XmSample synth_kick();
XmSample synth_snare();
XmSample synth_clap();
XmSample synth_thump();  // soft and low, for the cuts where there is no flash
XmSample synth_closed_hat();
XmSample synth_open_hat();
XmSample synth_crash();
XmSample synth_tom();  // about 110 Hz on C-4

// Tonal samples: each note sounds at its own name, in XM's tuning (C-4 plays 8363 Hz per 32 frames).
XmSample synth_bass();              // saw whose low-pass closes over the first 60 cycles, then held
XmSample synth_pad(uint32_t seed);  // three detuned saws whose low-pass closes, then looped; the seed sets their phases
XmSample synth_pluck();             // bright saw that darkens quickly, then held
XmSample synth_lead(int cutoff);    // two slightly detuned hollow pulses, looped; cutoff in harmonics
XmSample synth_flute();             // nearly a sine, a little breath of upper partials, looped
XmSample synth_bell();              // struck partials, some inharmonic, decaying; no loop
