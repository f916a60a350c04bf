#pragma once

#include <string>
#include <vector>

#include "frontend/AudioSystem.h"

namespace null {

// An audio system that plays nothing and records what it was asked, and what each channel
// would be playing now.
class NullAudio final : public frontend::AudioSystem {
public:
    struct Channel {
        std::string clip;  // empty: silent
        bool loop = false;
        float volume = 1;
    };

    explicit NullAudio(int channels = 16) : m_channels(static_cast<std::size_t>(channels)) {}

    const std::vector<Channel>& Channels() const { return m_channels; }
    // The one-shots so far, by the clip's resource path.
    const std::vector<std::string>& OneShots() const { return m_oneShots; }

    int ChannelCount() const override { return static_cast<int>(m_channels.size()); }
    bool Play(int channel, const engine::AudioClip& clip, bool loop) override;
    void Stop(int channel) override {
        m_channels.at(static_cast<std::size_t>(channel)).clip.clear();
    }
    void SetVolume(int channel, float volume) override {
        m_channels.at(static_cast<std::size_t>(channel)).volume = volume;
    }
    void PlayOneShot(const engine::AudioClip& clip, float) override {
        m_oneShots.push_back(clip.Path());
    }

private:
    std::vector<Channel> m_channels;
    std::vector<std::string> m_oneShots;
};

}  // namespace null
