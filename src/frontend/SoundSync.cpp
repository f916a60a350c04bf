#include "frontend/SoundSync.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "engine/GameObject.h"

namespace frontend {

SoundSync::~SoundSync() {
    for (auto& [source, tracked] : m_tracked) {
        if (tracked.channel >= 0 && tracked.sounding) m_audio.Stop(tracked.channel);
    }
}

int SoundSync::FreeOwnChannel() const {
    for (int channel = 0; channel < m_audio.ChannelCount(); ++channel) {
        const bool taken =
            std::any_of(m_tracked.begin(), m_tracked.end(),
                        [channel](const auto& item) { return item.second.channel == channel; });
        if (!taken) return channel;
    }
    return -1;
}

void SoundSync::Follow(Tracked& tracked, const engine::AudioSource& source) {
    if (tracked.channel < 0) tracked.channel = FreeOwnChannel();
    const bool playing = source.IsPlaying() && source.gameObject().ActiveInHierarchy();
    bool started = false;
    if (playing && source.PlaySerial() != tracked.playSerial && source.clip) {
        tracked.playSerial = source.PlaySerial();
        if (tracked.channel >= 0 && m_audio.Play(tracked.channel, *source.clip, source.loop)) {
            tracked.sounding = started = true;
        }
    } else if (!playing && tracked.sounding) {
        if (tracked.channel >= 0) m_audio.Stop(tracked.channel);
        tracked.sounding = false;
    }
    // Told when it changes (and with each start, whatever a backend does to a channel when it
    // starts a sound), not every frame: the browser's goes through JavaScript each time.
    const bool unheard = source.mute || m_silenced;
    const float volume = unheard ? 0 : source.volume;
    if (tracked.channel >= 0 && (started || volume != tracked.volume)) {
        m_audio.SetVolume(tracked.channel, volume);
        tracked.volume = volume;
    }

    source.ForEachShotSince(tracked.shots, [&](const engine::AudioSource::Shot& shot) {
        if (!shot.clip || unheard) return;
        m_audio.PlayOneShot(*shot.clip, source.volume * shot.volumeScale);
    });
    tracked.shots = source.ShotCount();
}

void SoundSync::Sync(const engine::World& world) {
    for (auto& [source, tracked] : m_tracked) tracked.seen = false;
    world.ForEach(
        [this](engine::GameObject& object) {
            for (const auto& component : object.Components()) {
                // Every component of the scene is looked at every frame: the exact type (the
                // class is final) tells them apart far quicker than a dynamic cast.
                static_assert(std::is_final_v<engine::AudioSource>);
                engine::Component* raw = component.get();
                if (typeid(*raw) != typeid(engine::AudioSource)) continue;
                auto* source = static_cast<engine::AudioSource*>(raw);
                Tracked& tracked = m_tracked[source];
                // A new source, or a new one at the address of one that has gone.
                if (!tracked.source || tracked.source.Get() != source) {
                    if (tracked.channel >= 0) m_audio.Stop(tracked.channel);
                    tracked = Tracked{};
                    tracked.source = engine::MakeRef(*source);
                }
                tracked.seen = true;
                Follow(tracked, *source);
            }
        },
        false);
    // Sources that are gone fall silent and free their channel.
    std::erase_if(m_tracked, [this](auto& item) {
        if (item.second.seen) return false;
        if (item.second.channel >= 0 && item.second.sounding) m_audio.Stop(item.second.channel);
        return true;
    });
}

}  // namespace frontend
