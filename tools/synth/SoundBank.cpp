#include "SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "Noise.h"
#include "StateVariableFilter.h"
#include "WavWriter.h"

namespace {

constexpr float kRate = static_cast<float>(WavWriter::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

std::size_t Samples(float seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

float MidiToHz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// 0 -> 1 with zero slope at both ends; the fades use it so nothing starts or stops with a click.
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * x);
}

// Fades the first and last samples of a one-shot clip.
void FadeEnds(std::vector<float>& s, float inSeconds, float outSeconds) {
    const std::size_t in = Samples(inSeconds);
    const std::size_t out = Samples(outSeconds);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float g = 1.0f;
        if (i < in) g *= Smooth(static_cast<float>(i) / static_cast<float>(in));
        const std::size_t fromEnd = s.size() - 1 - i;
        if (fromEnd < out) g *= Smooth(static_cast<float>(fromEnd) / static_cast<float>(out));
        s[i] *= g;
    }
}

// --- the background tune -----------------------------------------------------------------

constexpr int kBpm = 120;
constexpr int kBars = 8;
constexpr int kStepsPerBar = 8;  // eighth notes
constexpr float kStepSeconds = 60.0f / kBpm / 2.0f;

// A note of the tune: where it starts and how long it lasts, in eighth-note steps.
struct Note {
    float step;
    float length;
    int midi;
};

// Adds into the loop buffer, wrapping past the end so tails ring into the first bar.
class LoopMixer {
public:
    explicit LoopMixer(std::size_t length) : m_buffer(length, 0.0f) {}

    void Add(std::size_t start, std::span<const float> sound, float gain) {
        for (std::size_t i = 0; i < sound.size(); ++i) {
            m_buffer[(start + i) % m_buffer.size()] += sound[i] * gain;
        }
    }

    std::vector<float> Take() { return std::move(m_buffer); }

private:
    std::vector<float> m_buffer;
};

std::size_t StepToSample(float step) {
    return Samples(step * kStepSeconds);
}

// A pitched voice built from a few harmonics, with attack, decay towards a sustain level, and a
// release after the note's length.
struct Timbre {
    std::array<float, 6> harmonics;
    float attack;
    float decay;  // time constant towards sustain
    float sustain;
    float release;
    float vibratoDepth;  // fraction of the frequency
};

std::vector<float> RenderTone(float hz, float seconds, const Timbre& t) {
    const std::size_t held = Samples(seconds);
    const std::size_t total = held + Samples(t.release * 6.0f);
    std::vector<float> out(total);
    float phase = 0.0f;
    float releaseFrom = 0.0f;
    for (std::size_t i = 0; i < total; ++i) {
        const float time = static_cast<float>(i) / kRate;
        float env;
        if (i < held) {
            const float a = Smooth(time / t.attack);
            env = a * (t.sustain + (1.0f - t.sustain) * std::exp(-time / t.decay));
            releaseFrom = env;
        } else {
            env = releaseFrom * std::exp(-(time - seconds) / t.release);
        }
        // the vibrato only creeps in on longer notes, like a singer would
        const float vib =
            1.0f + t.vibratoDepth * Smooth((time - 0.12f) / 0.2f) * std::sin(kTwoPi * 5.5f * time);
        phase += kTwoPi * hz * vib / kRate;
        if (phase > kTwoPi) phase -= kTwoPi;
        float v = 0.0f;
        for (std::size_t h = 0; h < t.harmonics.size(); ++h) {
            const float n = static_cast<float>(h + 1);
            if (t.harmonics[h] != 0.0f && hz * n < 12000.0f)
                v += t.harmonics[h] * std::sin(phase * n);
        }
        out[i] = v * env;
    }
    // the release tail ends in a short fade so the last sample is exactly zero
    const std::size_t fade = std::min<std::size_t>(Samples(0.004f), total);
    for (std::size_t i = 0; i < fade; ++i)
        out[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

std::vector<float> Kick() {
    std::vector<float> out(Samples(0.32f));
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 45.0f + 85.0f * std::exp(-t / 0.03f);
        phase += kTwoPi * hz / kRate;
        const float env = Smooth(t / 0.002f) * std::exp(-t / 0.11f) * Smooth((0.32f - t) / 0.02f);
        out[i] = std::sin(phase) * env;
    }
    return out;
}

std::vector<float> Snare(Noise& noise) {
    std::vector<float> out(Samples(0.22f));
    StateVariableFilter band;
    band.Set(1900.0f, 0.9f, kRate);
    // takes the fizz off the top so the backbeat stays soft on small speakers
    StateVariableFilter soft;
    soft.Set(7000.0f, 0.7f, kRate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTwoPi * 190.0f / kRate;
        const float body = std::sin(phase) * std::exp(-t / 0.04f);
        const float rattle =
            soft.Process(band.Process(noise.Next()).band).low * 1.6f * std::exp(-t / 0.07f);
        out[i] = (0.5f * body + rattle) * Smooth(t / 0.001f) * Smooth((0.22f - t) / 0.02f);
    }
    return out;
}

std::vector<float> Hat(Noise& noise) {
    std::vector<float> out(Samples(0.07f));
    StateVariableFilter high;
    high.Set(7500.0f, 0.7f, kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[i] = high.Process(noise.Next()).high * Smooth(t / 0.0005f) * std::exp(-t / 0.018f) *
                 Smooth((0.07f - t) / 0.01f);
    }
    return out;
}

}  // namespace

void SoundBank::Normalise(std::span<float> samples, float peak) {
    float top = 0.0f;
    for (float s : samples) top = std::max(top, std::abs(s));
    if (top <= 0.0f) return;
    const float gain = peak / top;
    for (float& s : samples) s *= gain;
}

std::vector<float> SoundBank::GetCoin() {
    // B5 then E6: the rising fourth everyone hears as "got it"
    const float first = MidiToHz(83);
    const float second = MidiToHz(88);
    std::vector<float> out(Samples(0.2f));
    float p1 = 0.0f;
    float p2 = 0.0f;
    const float switchAt = 0.065f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        p1 += kTwoPi * first / kRate;
        p2 += kTwoPi * second / kRate;
        // a squarish tone from odd harmonics, softened so it chimes instead of buzzing
        auto voice = [](float p) {
            return std::sin(p) + 0.3f * std::sin(3.0f * p) + 0.12f * std::sin(5.0f * p);
        };
        const float env1 = Smooth(t / 0.003f) * Smooth((switchAt - t) / 0.006f);
        const float t2 = t - (switchAt - 0.004f);
        const float env2 = t2 > 0.0f ? Smooth(t2 / 0.004f) * std::exp(-t2 / 0.045f) : 0.0f;
        out[i] = 0.8f * env1 * voice(p1) + env2 * voice(p2);
    }
    FadeEnds(out, 0.0f, 0.012f);
    Normalise(out);
    return out;
}

std::vector<float> SoundBank::Car1() {
    const float seconds = 1.5f;
    std::vector<float> out(Samples(seconds));
    Noise noise(0xC0FFEEu);
    StateVariableFilter rumble;
    rumble.Set(260.0f, 0.8f, kRate);
    StateVariableFilter tone;
    tone.Set(2200.0f, 0.7f, kRate);
    float phase = 0.0f;
    float firing = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // a small rev as the step changes, then a steady idle with a slow wobble
        const float hz = 78.0f + 20.0f * Smooth(t / 0.5f) - 6.0f * Smooth((t - 0.7f) / 0.6f) +
                         1.5f * std::sin(kTwoPi * 0.8f * t);
        phase += kTwoPi * hz / kRate;
        firing += kTwoPi * hz * 0.5f / kRate;
        if (phase > kTwoPi) phase -= kTwoPi;
        if (firing > kTwoPi) firing -= kTwoPi;
        float v = 0.0f;
        constexpr std::array<float, 8> kHarm{1.0f, 0.65f, 0.42f, 0.3f, 0.2f, 0.14f, 0.09f, 0.06f};
        for (std::size_t h = 0; h < kHarm.size(); ++h)
            v += kHarm[h] * std::sin(phase * static_cast<float>(h + 1));
        // cylinders firing: a pulse at half the base rate gives the hum its chug
        v *= 0.75f + 0.25f * std::sin(firing);
        v += 1.4f * rumble.Process(noise.Next()).low;
        out[i] = tone.Process(v).low;
    }
    FadeEnds(out, 0.12f, 0.35f);
    Normalise(out);
    return out;
}

std::vector<float> SoundBank::Breathing() {
    struct Puff {
        float start;
        float length;
        float fromHz;  // the breath's colour slides as the lungs fill or empty
        float toHz;
        float gain;
    };
    // in, out, in, out: the out-breaths are louder and lower, like a runner puffing
    constexpr std::array<Puff, 4> kPuffs{{
        {0.02f, 0.24f, 2100.0f, 2500.0f, 0.45f},
        {0.29f, 0.27f, 1500.0f, 1000.0f, 1.0f},
        {0.62f, 0.22f, 2200.0f, 2600.0f, 0.45f},
        {0.87f, 0.30f, 1450.0f, 950.0f, 1.0f},
    }};
    std::vector<float> out(Samples(1.2f), 0.0f);
    Noise noise(0xB4EA7Bu);
    for (const Puff& puff : kPuffs) {
        StateVariableFilter breath;
        StateVariableFilter chest;
        chest.Set(420.0f, 0.7f, kRate);
        // breath is air through the mouth: no hiss far above the voice range
        StateVariableFilter mouth;
        mouth.Set(4500.0f, 0.7f, kRate);
        const std::size_t start = Samples(puff.start);
        const std::size_t length = Samples(puff.length);
        for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(length);
            if (i % 64 == 0) breath.Set(puff.fromHz + (puff.toHz - puff.fromHz) * x, 0.9f, kRate);
            // quick swell, longer fall: breath pushes out then trails away
            const float env = x < 0.3f ? Smooth(x / 0.3f) : Smooth((1.0f - x) / 0.7f);
            const float n = noise.Next();
            const float v = mouth.Process(breath.Process(n).band).low + 0.5f * chest.Process(n).low;
            out[start + i] += v * env * puff.gain;
        }
    }
    FadeEnds(out, 0.005f, 0.02f);
    Normalise(out);
    return out;
}

std::vector<float> SoundBank::BG() {
    const std::size_t length = StepToSample(static_cast<float>(kBars * kStepsPerBar));
    LoopMixer mix(length);
    Noise noise(0x5EEDu);

    // lead: a soft square-ish flute
    const Timbre lead{{1.0f, 0.18f, 0.12f, 0.04f, 0.05f, 0.0f}, 0.012f, 0.12f, 0.7f, 0.07f, 0.004f};
    // bass: a round pluck
    const Timbre bass{{1.0f, 0.5f, 0.25f, 0.12f, 0.06f, 0.0f}, 0.006f, 0.22f, 0.35f, 0.04f, 0.0f};
    // off-beat chord stabs, quiet, to keep it bouncing
    const Timbre stab{{1.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f}, 0.005f, 0.06f, 0.2f, 0.05f, 0.0f};

    // C  Am  F  G, twice; the second time the melody climbs higher
    constexpr std::array<Note, 41> kMelody{{
        {0, 2, 76},  {2, 1, 79},  {3, 1, 76},  {4, 2, 72},  {6, 2, 67},  {8, 2, 69},  {10, 1, 72},
        {11, 1, 76}, {12, 3, 81}, {15, 1, 79}, {16, 2, 77}, {18, 1, 81}, {19, 1, 77}, {20, 2, 72},
        {22, 2, 69}, {24, 2, 71}, {26, 1, 74}, {27, 1, 79}, {28, 2, 77}, {30, 2, 74}, {32, 2, 76},
        {34, 1, 79}, {35, 1, 76}, {36, 3, 84}, {39, 1, 83}, {40, 2, 81}, {42, 1, 76}, {43, 1, 81},
        {44, 2, 84}, {46, 2, 81}, {48, 1, 77}, {49, 1, 79}, {50, 2, 81}, {52, 1, 79}, {53, 1, 77},
        {54, 1, 76}, {55, 1, 74}, {56, 2, 74}, {58, 1, 71}, {59, 1, 74}, {60, 3, 79},
    }};
    for (const Note& n : kMelody) {
        const auto tone = RenderTone(MidiToHz(n.midi), n.length * kStepSeconds * 0.88f, lead);
        mix.Add(StepToSample(n.step), tone, 0.30f);
    }

    constexpr std::array<int, 4> kRoots{48, 45, 41, 43};  // C3 A2 F2 G2
    constexpr std::array<std::array<int, 3>, 4> kChords{
        {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}}};
    // root, octave and fifth in a bouncing eighth-note figure
    constexpr std::array<Note, 6> kBassFigure{
        {{0, 2, 0}, {2, 1, 12}, {3, 1, 0}, {4, 2, 7}, {6, 1, 12}, {7, 1, 7}}};
    const auto kick = Kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const int chord = bar % 4;
        const float barStep = static_cast<float>(bar * kStepsPerBar);
        for (const Note& b : kBassFigure) {
            const auto tone =
                RenderTone(MidiToHz(kRoots[chord] + b.midi), b.length * kStepSeconds * 0.8f, bass);
            mix.Add(StepToSample(barStep + b.step), tone, 0.34f);
        }
        for (float off : {1.0f, 3.0f, 5.0f, 7.0f}) {
            for (int note : kChords[chord]) {
                const auto tone = RenderTone(MidiToHz(note), 0.12f, stab);
                mix.Add(StepToSample(barStep + off), tone, 0.06f);
            }
        }
        // drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth
        mix.Add(StepToSample(barStep), kick, 0.55f);
        mix.Add(StepToSample(barStep + 4.0f), kick, 0.5f);
        mix.Add(StepToSample(barStep + 2.0f), Snare(noise), 0.26f);
        mix.Add(StepToSample(barStep + 6.0f), Snare(noise), 0.26f);
        for (int s = 0; s < kStepsPerBar; ++s) {
            mix.Add(StepToSample(barStep + static_cast<float>(s)), Hat(noise),
                    s % 2 == 1 ? 0.11f : 0.06f);
        }
        if (bar == kBars - 1) {
            // a little snare pickup tells the ear the tune is about to start over
            for (float step : {6.5f, 7.0f, 7.5f})
                mix.Add(StepToSample(barStep + step), Snare(noise), 0.16f);
        }
    }
    std::vector<float> out = mix.Take();
    Normalise(out);
    return out;
}
