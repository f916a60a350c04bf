#include "engine/AudioSource.h"

#include <cmath>

namespace engine {

void AudioSource::Play() {
    if (!clip) return;
    m_playing = true;
    m_position = 0;
    ++m_playSerial;
}

void AudioSource::Stop() {
    m_playing = false;
    m_position = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot) return;
    m_recentShots[m_shotCount % kRecentShots] = Shot{std::move(shot), volumeScale};
    ++m_shotCount;
}

// Audio runs on real time: pausing game time does not stop the music.
void AudioSource::Advance(float, float unscaledDeltaTime) {
    if (!m_playing || !clip) return;
    m_position += unscaledDeltaTime;
    if (clip->Length() <= 0) return;
    if (loop) {
        // One remainder, not a loop of subtractions: a long frame (a debugger stop, a
        // scripted `frame 1e9`) would otherwise spin, since a large float minus a short clip
        // is the same float. For an ordinary frame it is the one subtraction it always was.
        if (m_position >= clip->Length()) m_position = std::fmod(m_position, clip->Length());
    } else if (m_position >= clip->Length()) {
        m_playing = false;
    }
}

double AudioSource::NextChangeIn(float) const {
    if (!m_playing || !clip || loop || clip->Length() <= 0) return kNever;
    return std::max(0.0, static_cast<double>(clip->Length()) - m_position);
}

}  // namespace engine
