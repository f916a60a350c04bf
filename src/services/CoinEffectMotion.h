#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

// The coin's little show during its one second: it rises and fades out. A pooled coin is
// handed out again and again, so whoever hands it out calls Restart, which puts it back where
// the rise began and makes it opaque again.
class CoinEffectMotion : public engine::Behaviour {
public:
    // World units risen over the whole rise, and how long the rise takes.
    static constexpr float kRise = 1.5f;
    static constexpr float kDuration = 1.0f;

    void Update() override;
    void Restart();

    float Elapsed() const { return m_elapsed; }
    float Offset() const { return m_offset; }

private:
    void Show(float elapsed);

    float m_elapsed = 0;
    // How far the object has been moved up from where it was placed; undone by Restart.
    float m_offset = 0;
};
