#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// Turns float samples into the one WAV flavour the game ships: 16-bit PCM, mono, 44100 Hz.
// Kept free of any audio library so the build needs nothing but the compiler.
class WavWriter {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kHeaderSize = 44;

    // Samples are expected in [-1, 1]; anything outside is clamped rather than wrapped,
    // because a wrapped sample is a loud click.
    static std::vector<std::uint8_t> Encode(std::span<const float> samples);

    // Writes the encoded file; throws std::runtime_error when the file cannot be written.
    static void Write(const std::filesystem::path& path, std::span<const float> samples);
};
