/*
 * Plays a frame sequence on its object by keeping a running time and passing the picture for that
 * time to ShowFrame. Play and Stop both rewind to the first frame, Advance moves the time while
 * playing, and NextChangeIn tells a caller how long it can wait before anything changes.
 */
#include "engine/SimpleAnimation.h"

#include <algorithm>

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
    // The picture is set only when the frame index moves, so most short steps leave the object
    // untouched.
    if (after != before) ShowFrame(gameObject(), sequence.frames[after]);
    const float length = static_cast<float>(sequence.frames.size()) / sequence.framesPerSecond;
    if (!sequence.loop && m_time >= length) m_playing = false;
}

double SimpleAnimation::NextChangeIn(float timeScale) const {
    if (!m_playing || sequence.frames.empty() || !(timeScale > 0)) return kNever;
    double next = sequence.ToNextFrame(m_time);
    // One that does not loop stops playing at its end, which its owner may ask about.
    if (!sequence.loop) {
        const double length =
            static_cast<double>(sequence.frames.size()) / sequence.framesPerSecond;
        next = std::min(next, std::max(0.0, length - m_time));
    }
    // The wait so far is in sequence seconds; dividing gives real ones: 0.5 at a time scale of 2
    // is over in 0.25.
    return next / timeScale;
}

}  // namespace engine
