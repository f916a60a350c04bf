#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"

namespace engine {

// One sound channel: a clip that plays, loops or stops, plus one-shot sounds laid over it.
// Headless this is the whole of audio: it knows what plays and when a clip has finished. The
// sound backend reads the same state each frame and makes it audible.
class AudioSource final : public Component {
public:
    struct Shot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
    };

    void Play();
    void Stop();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    bool IsPlaying() const { return m_playing; }
    // Seconds since the clip last started.
    float Position() const { return m_position; }

    // Changes every time Play starts the clip from its beginning, so a backend can tell a
    // restart from a sound that simply goes on.
    std::uint64_t PlaySerial() const { return m_playSerial; }
    // One-shots so far. A backend remembers the count it has played up to and asks for the
    // ones after it; only the most recent few are kept, so nothing grows while nobody listens.
    std::uint64_t ShotCount() const { return m_shotCount; }
    template <class Play>
    void ForEachShotSince(std::uint64_t count, Play&& play) const {
        const std::uint64_t oldestKept =
            m_shotCount > kRecentShots ? m_shotCount - kRecentShots : 0;
        for (std::uint64_t i = std::max(count, oldestKept); i < m_shotCount; ++i) {
            play(m_recentShots[i % kRecentShots]);
        }
    }

    void Advance(float deltaTime, float unscaledDeltaTime) override;
    // A sound that does not loop stops playing at its end; one that loops plays on.
    double NextChangeIn(float timeScale) const override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    int priority = 128;
    float volume = 1.0f;
    bool mute = false;

private:
    bool m_playing = false;
    float m_position = 0;
    std::uint64_t m_playSerial = 0;
    std::uint64_t m_shotCount = 0;
    static constexpr std::uint64_t kRecentShots = 16;
    std::array<Shot, kRecentShots> m_recentShots;
};

}  // namespace engine
