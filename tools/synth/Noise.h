#pragma once

#include <cstdint>

// White noise from a fixed seed: the same build always writes byte-identical sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed == 0 ? 0x9E3779B9u : seed) {}

    // Uniform in [-1, 1).
    float Next() {
        // xorshift32: tiny, fast, and plenty random for breath and drums.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};
