#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/AudioSystem.h"

namespace sdl {

// Sound through SDL_mixer: channels 0..15 each belong to one audio source, the rest take the
// one-shots. Clips are loaded once; one that cannot be played is reported once.
class SdlAudio final : public frontend::AudioSystem {
public:
    // Null when there is no sound device, which is said in one line: the game is then silent.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int ChannelCount() const override;
    bool Play(int channel, const engine::AudioClip& clip, bool loop) override;
    void Stop(int channel) override { Mix_HaltChannel(channel); }
    void SetVolume(int channel, float volume) override;
    void PlayOneShot(const engine::AudioClip& clip, float volume) override;

private:
    SdlAudio() = default;
    Mix_Chunk* ChunkOf(const engine::AudioClip& clip);

    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
};

}  // namespace sdl
