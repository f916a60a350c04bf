#pragma once

#include <cmath>
#include <numbers>

// Trapezoidal state-variable filter: one structure gives low, band and high pass, and it stays
// stable while the cutoff moves, which the breathing puffs and the engine rumble rely on.
class StateVariableFilter {
public:
    struct Out {
        float low;
        float band;
        float high;
    };

    void Set(float cutoffHz, float q, float sampleRate) {
        const float g = std::tan(std::numbers::pi_v<float> * cutoffHz / sampleRate);
        m_k = 1.0f / q;
        m_a1 = 1.0f / (1.0f + g * (g + m_k));
        m_a2 = g * m_a1;
        m_a3 = g * m_a2;
    }

    Out Process(float in) {
        const float v3 = in - m_ic2;
        const float v1 = m_a1 * m_ic1 + m_a2 * v3;
        const float v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
        m_ic1 = 2.0f * v1 - m_ic1;
        m_ic2 = 2.0f * v2 - m_ic2;
        return {v2, v1, in - m_k * v1 - v2};
    }

private:
    float m_k = 1.0f;
    float m_a1 = 0.0f;
    float m_a2 = 0.0f;
    float m_a3 = 0.0f;
    float m_ic1 = 0.0f;
    float m_ic2 = 0.0f;
};
