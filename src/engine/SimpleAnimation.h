#pragma once

#include "engine/Component.h"
#include "engine/FrameSequence.h"

namespace engine {

// A frame sequence that plays when told to and stops when told to (the fire effect).
class SimpleAnimation final : public Component {
public:
    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }

    void Advance(float deltaTime, float unscaledDeltaTime) override;
    double NextChangeIn(float timeScale) const override;

    FrameSequence sequence;

private:
    bool m_playing = false;
    float m_time = 0;
};

}  // namespace engine
