#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/AudioSource.h"
#include "engine/Ref.h"
#include "engine/World.h"

namespace sdl {

// Makes the engine's audio sources audible. Each frame it looks at every audio source: a
// source that (re)started gets its clip on a channel of its own, looping if the source
// loops; one that stopped is silenced; its volume follows. One-shot sounds go to free
// channels so that quick coin sounds overlap. Audio runs on real time, like the model.
class SoundPlayer {
public:
    // Null when there is no sound device, which is said in one line: the game is then silent.
    static std::unique_ptr<SoundPlayer> Open();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void Sync(const engine::World& world);

private:
    SoundPlayer() = default;

    struct Tracked {
        engine::Ref<engine::AudioSource> source;
        int channel = -1;
        std::uint64_t playSerial = 0;
        std::uint64_t shots = 0;
        bool sounding = false;
        bool seen = false;
    };

    Mix_Chunk* ChunkOf(const engine::AudioClip& clip);
    void Follow(Tracked& tracked, const engine::AudioSource& source);
    int FreeOwnChannel() const;

    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    std::unordered_map<const engine::AudioSource*, Tracked> m_tracked;
};

}  // namespace sdl
