#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/AudioSystem.h"
#include "platform/sdl/MixerLibrary.h"

namespace sdl {

// Sound through SDL_mixer, loaded when sound is opened (MixerLibrary): channels 0..15 each
// belong to one audio source, the rest take the one-shots. Clips are loaded once; one that
// cannot be played is reported once.
class SdlAudio final : public frontend::AudioSystem {
public:
    // Null when SDL_mixer cannot be loaded from `mixerFile` or there is no sound device, which
    // is said in one line: the game is then silent.
    static std::unique_ptr<SdlAudio> Open(const char* mixerFile = MixerLibrary::kFile);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int ChannelCount() const override;
    bool Play(int channel, const engine::AudioClip& clip, bool loop) override;
    void Stop(int channel) override { m_mix.HaltChannel(channel); }
    void SetVolume(int channel, float volume) override;
    void PlayOneShot(const engine::AudioClip& clip, float volume) override;

private:
    explicit SdlAudio(const MixerLibrary& mix) : m_mix(mix) {}
    Mix_Chunk* ChunkOf(const engine::AudioClip& clip);

    const MixerLibrary& m_mix;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
};

}  // namespace sdl
