#pragma once

#include <string>

namespace engine {

// How long a sound file plays, read from the file itself, so the headless audio model knows
// when a non-looping sound has finished without decoding it. Two kinds are read: PCM WAV (what
// the build synthesises) and MP3 (what the web build ships, made from those WAVs by LAME, whose
// Info tag gives the exact number of samples, so both last exactly as long).
class SoundLength {
public:
    // Seconds, or a negative number when the file is neither a readable WAV nor MP3.
    static float Of(const std::string& file);

    static float OfWav(const std::string& file);
    static float OfMp3(const std::string& file);
};

}  // namespace engine
