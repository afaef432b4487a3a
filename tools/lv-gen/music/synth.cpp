// Instrument samples, synthesized in integer arithmetic: every build makes the same bytes.
#include "tools/lv-gen/music/synth.h"

#include "tools/lv-gen/music/dsp.h"

namespace {

constexpr uint32_t DRUM_RATE = 44100;
constexpr int32_t SAMPLE_PEAK = 30000;  // a little below full scale, so interpolation cannot wrap

// 12 log2(44100 / 8363) = 28 + 100/128 semitones above C-4's rate.
XmSample drum_sample(const std::vector<int32_t>& signal)
{
    XmSample s;
    s.frames = to_pcm16(signal, SAMPLE_PEAK);
    s.relative_note = 28;
    s.finetune = 100;
    return s;
}

// A cycle of 2^k frames sounds at the note's own pitch when shifted up 12 (k - 5) semitones, since
// C-4 plays 8363 Hz = 32 frames per cycle at 261 Hz.
XmSample tonal_sample(const std::vector<int32_t>& signal, int period_log2, size_t loop_start, size_t loop_length)
{
    XmSample s;
    s.frames = to_pcm16(signal, SAMPLE_PEAK);
    s.relative_note = static_cast<int8_t>(12 * (period_log2 - 5));
    s.loop_start = static_cast<uint32_t>(loop_start);
    s.loop_length = static_cast<uint32_t>(loop_length);
    return s;
}

// Harmonic h of a saw (1/h) through a gentle low-pass with its corner at harmonic cutoff_q8 / 256.
int32_t saw_gain(int h, int32_t cutoff_q8)
{
    int64_t c2 = int64_t{cutoff_q8} * cutoff_q8;
    int64_t h2 = int64_t{h} * h << 16;
    return static_cast<int32_t>(ONE_Q16 * c2 / (h * (c2 + h2)));
}

// Saw partials (up to `harmonics`) through the gentle low-pass, its corner at cutoff_q8 / 256 harmonics.
std::vector<int32_t> saw_gains(int harmonics, int32_t cutoff_q8)
{
    std::vector<int32_t> gains;
    for (int h = 1; h <= harmonics; h++) {
        gains.push_back(saw_gain(h, cutoff_q8));
    }
    return gains;
}

// Appends one cycle of period frames (a power of two): partial h has gain gains[h - 1] (Q16).
void add_cycle(std::vector<int32_t>& out, uint32_t period, const std::vector<int32_t>& gains)
{
    uint32_t turn_per_frame = static_cast<uint32_t>((uint64_t{1} << 32) / period);
    for (uint32_t j = 0; j < period; j++) {
        int64_t sum = 0;
        for (size_t h = 1; h <= gains.size(); h++) {
            sum += int64_t{gains[h - 1]} * sine(static_cast<uint32_t>(h * j * turn_per_frame));
        }
        out.push_back(static_cast<int32_t>(sum >> 16));
    }
}

// Saw cycles whose corner falls from `bright` to `dark` harmonics, halving the distance every
// half_life cycles; the last cycle is the loop.
XmSample closing_saw(int period_log2, int cycles, int harmonics, int bright, int dark, uint32_t half_life,
                     int32_t extra_fundamental)
{
    std::vector<int32_t> signal;
    Decay closing(half_life);
    for (int c = 0; c < cycles; c++) {
        std::vector<int32_t> gains =
            saw_gains(harmonics, dark * 256 + mul_q16((bright - dark) * 256, closing.next_q16()));
        gains[0] += extra_fundamental;
        add_cycle(signal, 1u << period_log2, gains);
    }
    uint32_t period = 1u << period_log2;
    return tonal_sample(signal, period_log2, signal.size() - period, period);
}

// A loop of `frames` frames in which oscillator i makes turns[i] whole cycles: the oscillators beat
// against each other and the loop still joins cleanly. gains[h - 1] is partial h's gain (Q16); the
// seed sets the partials' start phases, so two seeds give two loops that do not move together.
std::vector<int32_t> detuned_loop(uint64_t frames, const std::vector<uint64_t>& turns,
                                  const std::vector<int32_t>& gains, uint32_t seed)
{
    std::vector<int32_t> signal;
    for (uint64_t n = 0; n < frames; n++) {
        int64_t sum = 0;
        for (size_t osc = 0; osc < turns.size(); osc++) {
            for (uint64_t h = 1; h <= gains.size(); h++) {
                // A fixed start phase per partial keeps the oscillators from lining up at the loop start.
                uint32_t start = static_cast<uint32_t>(h * (osc + 1) * seed);
                sum += int64_t{gains[h - 1]} * sine(loop_phase(h * turns[osc], n, frames) + start);
            }
        }
        signal.push_back(static_cast<int32_t>(sum >> 16));
    }
    return signal;
}

// detuned_loop's oscillators after `attack` frames in which their low-pass closes from `bright` to `dark`
// harmonics, halving the distance every half_life frames (moved once a block of 128 frames). The loop after it
// holds the corner reached; the oscillators' phases run on unbroken into it, so it joins without a click.
std::vector<int32_t> detuned_closing(uint64_t loop_frames, uint64_t attack, const std::vector<uint64_t>& turns,
                                     int harmonics, int bright, int dark, uint32_t half_life, uint32_t seed)
{
    constexpr uint64_t BLOCK = 128;
    Decay closing(static_cast<uint32_t>(half_life / BLOCK));
    std::vector<int32_t> gains;
    std::vector<int32_t> signal;
    for (uint64_t n = 0; n < attack + loop_frames; n++) {
        if (n % BLOCK == 0 && n <= attack) {
            gains = saw_gains(harmonics, dark * 256 + mul_q16((bright - dark) * 256, closing.next_q16()));
        }
        int64_t sum = 0;
        for (size_t osc = 0; osc < turns.size(); osc++) {
            for (uint64_t h = 1; h <= gains.size(); h++) {
                uint32_t start = static_cast<uint32_t>(h * (osc + 1) * seed);
                sum += int64_t{gains[h - 1]} * sine(loop_phase(h * turns[osc], n, loop_frames) + start);
            }
        }
        signal.push_back(static_cast<int32_t>(sum >> 16));
    }
    return signal;
}

// Six square waves at the inharmonic ratios of an analogue cymbal circuit, mixed with noise,
// high-passed twice and low-passed twice: the metal of hats and cymbals.
std::vector<int32_t> metal(size_t frames, uint32_t high_pass_hz, uint32_t low_pass_hz, uint32_t half_life,
                           int32_t noise_share_q16)
{
    constexpr uint32_t SQUARE_HZ_Q8[6] = {52557, 77926, 94618, 133811, 138240, 204800};
    uint32_t phases[6] = {};
    Noise noise{0x2545F491};
    OnePole first(high_pass_hz, DRUM_RATE);
    OnePole second(high_pass_hz, DRUM_RATE);
    OnePole top(low_pass_hz, DRUM_RATE);
    OnePole second_top(low_pass_hz, DRUM_RATE);
    Decay amp(half_life);
    std::vector<int32_t> signal(frames);
    for (int32_t& v : signal) {
        int32_t squares = 0;
        for (int i = 0; i < 6; i++) {
            phases[i] += phase_step(SQUARE_HZ_Q8[i], DRUM_RATE);
            squares += (phases[i] < 0x80000000u ? FULL : -FULL) / 6;
        }
        int32_t x = mul_q16(squares, ONE_Q16 - noise_share_q16) + mul_q16(noise.next(), noise_share_q16);
        v = mul_q16(second_top.lowpass(top.lowpass(second.highpass(first.highpass(x)))), amp.next_q16());
    }
    return signal;
}

// White noise through two high-pass poles and two low-pass ones: the band of a snare's wires, of hands or of a
// kick's beater.
struct NoiseBand {
    Noise noise;
    OnePole low_cut;
    OnePole second_cut;
    OnePole high_cut;
    OnePole second_high_cut;
    NoiseBand(uint32_t seed, uint32_t low_hz, uint32_t high_hz)
        : noise{seed},
          low_cut(low_hz, DRUM_RATE),
          second_cut(low_hz, DRUM_RATE),
          high_cut(high_hz, DRUM_RATE),
          second_high_cut(high_hz, DRUM_RATE)
    {
    }
    int32_t next()
    {
        return second_high_cut.lowpass(high_cut.lowpass(second_cut.highpass(low_cut.highpass(noise.next()))));
    }
};

}  // namespace

// A click, then a body: a burst of band-passed noise (1 to 3 kHz) over the first 30 ms, on a sine that
// drops from 230 Hz to 48 Hz within 20 ms and rings there, driven into soft saturation. The click cuts
// through the bass; the body carries the low end under it.
XmSample synth_kick()
{
    std::vector<int32_t> signal(DRUM_RATE * 9 / 20);
    Decay pitch(260);
    Decay amp(5500);
    Decay click_amp(600);
    NoiseBand click(0x1234567, 1000, 3000);
    uint32_t phase = 0;
    for (int32_t& v : signal) {
        uint32_t hz_q8 = 48 * 256 + static_cast<uint32_t>(mul_q16(182 * 256, pitch.next_q16()));
        phase += phase_step(hz_q8, DRUM_RATE);
        int32_t body = mul_q16(sine(phase), amp.next_q16());
        v = saturate(body * 3 / 2 + mul_q16(click.next(), click_amp.next_q16()) * 18);
    }
    fade_tail(signal, 4000);
    return drum_sample(signal);
}

// A drum head's two modes, pitched and falling a little after the strike, under a crack of noise
// and a long bright tail of it; saturated hard, so it carries the most energy of the kit.
XmSample synth_snare()
{
    std::vector<int32_t> signal(DRUM_RATE * 11 / 20);
    Decay drop(400);
    Decay body_amp(2800);
    Decay crack_amp(500);
    Decay tail_amp(7000);
    NoiseBand wires(0x9E3779B9, 1800, 6000);
    uint32_t low_phase = 0;
    uint32_t high_phase = 0;
    for (int32_t& v : signal) {
        int32_t fall = drop.next_q16();
        low_phase += phase_step(190 * 256 + static_cast<uint32_t>(mul_q16(70 * 256, fall)), DRUM_RATE);
        high_phase += phase_step(330 * 256 + static_cast<uint32_t>(mul_q16(110 * 256, fall)), DRUM_RATE);
        int32_t body = mul_q16(sine(low_phase) + sine(high_phase) * 2 / 5, body_amp.next_q16());
        int32_t hiss = mul_q16(wires.next(), crack_amp.next_q16() + tail_amp.next_q16() / 2);
        v = saturate(body + hiss * 3);
    }
    fade_tail(signal, 6000);
    return drum_sample(signal);
}

// Three quick bursts of band-passed noise and a tail: hands that do not quite clap together.
XmSample synth_clap()
{
    constexpr size_t BURST_FRAMES = 420;  // about 10 ms
    std::vector<int32_t> signal(DRUM_RATE / 4);
    NoiseBand hands(0x51ED270B, 1200, 4000);
    Decay burst(110);
    Decay tail(2200);
    for (size_t i = 0; i < signal.size(); i++) {
        if (i % BURST_FRAMES == 0 && i <= 2 * BURST_FRAMES) {
            burst = Decay(110);
        }
        int32_t amp = i < 3 * BURST_FRAMES ? burst.next_q16() : tail.next_q16();
        signal[i] = saturate(mul_q16(hands.next(), amp) * 2);
    }
    fade_tail(signal, 3000);
    return drum_sample(signal);
}

// A low, soft thump for the cuts of the opening and the close: a sine sinking from 90 Hz to 45 Hz
// that swells in over 15 ms, with a breath of noise.
XmSample synth_thump()
{
    std::vector<int32_t> signal(DRUM_RATE * 7 / 10);
    Decay pitch(4000);
    Decay amp(7000);
    Noise noise{0x2F6B1C3D};
    OnePole breath(900, DRUM_RATE);
    uint32_t phase = 0;
    for (size_t i = 0; i < signal.size(); i++) {
        uint32_t hz_q8 = 45 * 256 + static_cast<uint32_t>(mul_q16(45 * 256, pitch.next_q16()));
        phase += phase_step(hz_q8, DRUM_RATE);
        int32_t swell = i < 660 ? static_cast<int32_t>(i * ONE_Q16 / 660) : ONE_Q16;
        int32_t level = mul_q16(amp.next_q16(), swell);
        signal[i] = mul_q16(sine(phase) + breath.lowpass(noise.next()) / 3, level);
    }
    fade_tail(signal, 8000);
    return drum_sample(signal);
}

XmSample synth_closed_hat()
{
    std::vector<int32_t> signal = metal(DRUM_RATE * 3 / 20, 3000, 6000, 1100, ONE_Q16 / 2);
    fade_tail(signal, 500);
    return drum_sample(signal);
}

XmSample synth_open_hat()
{
    std::vector<int32_t> signal = metal(DRUM_RATE * 3 / 5, 3000, 6000, 4500, ONE_Q16 / 2);
    fade_tail(signal, 4000);
    return drum_sample(signal);
}

XmSample synth_crash()
{
    std::vector<int32_t> signal = metal(DRUM_RATE * 5 / 2, 3500, 7000, 16000, ONE_Q16 * 3 / 4);
    fade_tail(signal, 20000);
    return drum_sample(signal);
}

// Like the kick, higher and with less sweep, so the played note sets its pitch.
XmSample synth_tom()
{
    std::vector<int32_t> signal(DRUM_RATE / 2);
    Decay sweep(1800);
    Decay amp(4500);
    Decay hit_amp(200);
    Noise noise{0x6C8E9CF5};
    uint32_t phase = 0;
    for (int32_t& v : signal) {
        uint32_t hz_q8 = 110 * 256 + static_cast<uint32_t>(mul_q16(110 * 256, sweep.next_q16()));
        phase += phase_step(hz_q8, DRUM_RATE);
        int32_t body = mul_q16(sine(phase), amp.next_q16());
        v = saturate(body * 5 / 4 + mul_q16(noise.next(), hit_amp.next_q16()) / 4);
    }
    fade_tail(signal, 2000);
    return drum_sample(signal);
}

// 256 frames per cycle: room for 60 harmonics even on the lowest notes. The filter stays open on
// six harmonics and a little extra fundamental keeps the body.
XmSample synth_bass()
{
    return closing_saw(8, 64, 60, 30, 6, 10, ONE_Q16 / 4);
}

// 16 harmonics keep the highest arpeggio notes clear of the output rate.
XmSample synth_pluck()
{
    return closing_saw(6, 160, 16, 16, 4, 12, 0);
}

// 96 cycles of 128 frames, with oscillators at 95, 96 and 97 cycles: about 18 cents apart. Each strike opens
// bright and closes over about a second and a half (at D-4) to a darker hold. The two seeds make the left and
// the right copy of a pad voice.
XmSample synth_pad(uint32_t seed)
{
    constexpr uint64_t LOOP = 128 * 96;
    constexpr uint64_t ATTACK = 128 * 480;
    std::vector<int32_t> signal = detuned_closing(LOOP, ATTACK, {95, 96, 97}, 32, 36, 8, 14000, seed);
    return tonal_sample(signal, 7, ATTACK, LOOP);
}

// Odd harmonics strong, even ones half as loud: between a square and a saw. 150 and 151 cycles of
// 64 frames beat slowly.
XmSample synth_lead(int cutoff)
{
    std::vector<int32_t> gains;
    for (int h = 1; h <= 24; h++) {
        int32_t g = saw_gain(h, cutoff * 256);
        gains.push_back(h % 2 == 1 ? g : g / 2);
    }
    std::vector<int32_t> signal = detuned_loop(64 * 150, {150, 151}, gains, 0x9E3779B9u);
    return tonal_sample(signal, 6, 0, signal.size());
}

// The fundamental with a second and third partial far below it; oscillators at 150 and 152 cycles
// of 64 frames beat a little faster than the lead's.
XmSample synth_flute()
{
    std::vector<int32_t> signal = detuned_loop(64 * 150, {150, 152}, {ONE_Q16, ONE_Q16 / 6, ONE_Q16 / 14}, 0x3C6EF372u);
    return tonal_sample(signal, 6, 0, signal.size());
}

// Partials as ratios to the fundamental (in hundredths), each with its level and half-life in frames;
// the inharmonic ones die first, as in a struck bar.
XmSample synth_bell()
{
    struct Partial {
        uint64_t ratio_percent;
        int32_t level_q16;
        uint32_t half_life;
    };
    constexpr Partial PARTIALS[] = {
        {100, 65536, 24000}, {200, 24000, 12000}, {300, 10000, 7000},
        {420, 16000, 4000},  {543, 8000, 2500},   {800, 4000, 1500},
    };
    constexpr uint32_t PERIOD = 128;
    std::vector<int32_t> signal(1 << 16);
    for (const Partial& p : PARTIALS) {
        uint32_t step = static_cast<uint32_t>((p.ratio_percent << 32) / (100 * PERIOD));
        uint32_t phase = 0;
        Decay amp(p.half_life);
        for (int32_t& v : signal) {
            v += mul_q16(mul_q16(sine(phase), p.level_q16), amp.next_q16());
            phase += step;
        }
    }
    for (size_t i = 0; i < 64; i++) {
        signal[i] = signal[i] * static_cast<int32_t>(i) / 64;  // soften the strike
    }
    fade_tail(signal, 8000);
    return tonal_sample(signal, 7, 0, 0);
}
