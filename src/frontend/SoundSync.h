#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/AudioSource.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "frontend/AudioSystem.h"

namespace frontend {

// Makes the engine's audio sources audible through a backend. Each frame it looks at every
// audio source: a source that (re)started gets its clip on a channel of its own, looping if
// the source loops; one that stopped is silenced; its volume follows. One-shot sounds go to
// the backend's free channels so that quick coin sounds overlap.
class SoundSync {
public:
    explicit SoundSync(AudioSystem& audio) : m_audio(audio) {}
    ~SoundSync();
    SoundSync(const SoundSync&) = delete;
    SoundSync& operator=(const SoundSync&) = delete;

    void Sync(const engine::World& world);
    // While silenced every channel is at volume 0 and one-shots are dropped; what plays goes
    // on, unheard, and is heard again at its own volume once the silence ends.
    void SetSilenced(bool silenced) { m_silenced = silenced; }

private:
    struct Tracked {
        engine::Ref<engine::AudioSource> source;
        int channel = -1;
        std::uint64_t playSerial = 0;
        std::uint64_t shots = 0;
        float volume = -1;  // as the channel was last told; none yet
        bool sounding = false;
        bool seen = false;
    };

    void Follow(Tracked& tracked, const engine::AudioSource& source);
    int FreeOwnChannel() const;

    AudioSystem& m_audio;
    std::unordered_map<const engine::AudioSource*, Tracked> m_tracked;
    bool m_silenced = false;
};

}  // namespace frontend
