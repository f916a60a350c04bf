#include "engine/SimpleAnimation.h"

#include "engine/GameObject.h"

namespace engine {

void SimpleAnimation::Play() {
    m_playing = true;
    m_time = 0;
    if (!sequence.frames.empty()) ShowFrame(gameObject(), sequence.frames.front());
}

void SimpleAnimation::Stop() {
    m_playing = false;
    m_time = 0;
    if (!sequence.frames.empty()) ShowFrame(gameObject(), sequence.frames.front());
}

void SimpleAnimation::Advance(float deltaTime, float) {
    if (!m_playing || sequence.frames.empty()) return;
    std::size_t before = sequence.FrameAt(m_time);
    m_time += deltaTime;
    std::size_t after = sequence.FrameAt(m_time);
    if (after != before) ShowFrame(gameObject(), sequence.frames[after]);
    const float length = static_cast<float>(sequence.frames.size()) / sequence.framesPerSecond;
    if (!sequence.loop && m_time >= length) m_playing = false;
}

}  // namespace engine
