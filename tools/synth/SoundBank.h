#pragma once

#include <span>
#include <vector>

// The game's four sounds, made from oscillators, envelopes and filtered noise.
// Every clip comes back normalised to the same peak, so the game's volumes alone set the mix.
class SoundBank {
public:
    static constexpr float kPeak = 0.89f;  // about -1 dBFS: loud, with room before clipping

    // Coin blip: two quick rising tones with a fast decay (0.2 s).
    static std::vector<float> GetCoin();
    // Engine hum (1.5 s). Played once and restarted on every speed step change, so it fades
    // in and out softly instead of looping.
    static std::vector<float> Car1();
    // Runner's breathing (1.2 s): two puffs, each a breath in and a breath out.
    static std::vector<float> Breathing();
    // Background tune (16 s = 8 bars at 120 bpm). Written as a circle: whatever rings past the
    // last bar is folded back onto the first, so the loop point is seamless.
    static std::vector<float> BG();

    // Scales the clip so its largest sample is `peak`; silence stays silence.
    static void Normalise(std::span<float> samples, float peak = kPeak);
};
