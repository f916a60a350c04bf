/*
 * Makes the sound output match a world's audio sources by comparing, at each Sync, what a source
 * reports with what was last done for it. Sync walks the objects, keeps one Tracked entry per
 * source in m_tracked, and has Follow start, stop and set the volume of its sound. Chunks load on
 * first use and stay in m_chunks until the destructor. Entries not met during a Sync are erased at
 * its end.
 */
#include "platform/sdl/SoundPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace sdl {
namespace {

// Channels 0..15 belong to one audio source each; the rest are for one-shots.
constexpr int kOwnChannels = 16;
constexpr int kChannels = 48;

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64, while 1.5 gives 192 and is cut to 128.
int VolumeOf(float volume, bool mute) {
    if (mute) return 0;
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Problem(std::string("no sound: the audio system cannot start (") +
                             SDL_GetError() + "); the game plays silently");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log::Problem(std::string("no sound: no audio device can be opened (") +
                             Mix_GetError() + "); the game plays silently");
        // No object exists yet whose destructor could undo the start, so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Allocating comes first, as the mixer cannot reserve more channels than it has; 48 less 16
    // leaves 32 for one-shots.
    Mix_AllocateChannels(kChannels);
    // Mix_PlayChannel(-1, ...) never takes one of the reserved channels.
    Mix_ReserveChannels(kOwnChannels);
    return std::unique_ptr<SoundPlayer>(new SoundPlayer());
}

SoundPlayer::~SoundPlayer() {
    // Playing channels still read the chunks' samples, so they are halted before the chunks are
    // freed.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : m_chunks) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SoundPlayer::ChunkOf(const engine::AudioClip& clip) {
    const std::string file = clip.File().string();
    auto found = m_chunks.find(file);
    if (found != m_chunks.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        engine::Log::Problem(file + ": sound cannot be played (" + Mix_GetError() + ")");
    }
    // A failure is remembered too: reported once, not retried every frame.
    m_chunks[file] = chunk;
    return chunk;
}

int SoundPlayer::FreeOwnChannel() const {
    for (int channel = 0; channel < kOwnChannels; ++channel) {
        const bool taken =
            std::any_of(m_tracked.begin(), m_tracked.end(),
                        [channel](const auto& item) { return item.second.channel == channel; });
        if (!taken) return channel;
    }
    return -1;
}

void SoundPlayer::Follow(Tracked& tracked, const engine::AudioSource& source) {
    if (tracked.channel < 0) tracked.channel = FreeOwnChannel();
    const bool playing = source.IsPlaying() && source.gameObject().ActiveInHierarchy();
    // Comparing serials starts a sound once instead of anew at every Sync. The serial is stored
    // before loading, so a clip that fails waits for the next serial; without a clip it stays
    // unstored, so one set later still starts.
    if (playing && source.PlaySerial() != tracked.playSerial && source.clip) {
        tracked.playSerial = source.PlaySerial();
        if (Mix_Chunk* chunk = ChunkOf(*source.clip)) {
            Mix_PlayChannel(tracked.channel, chunk, source.loop ? -1 : 0);
            tracked.sounding = true;
        }
    } else if (!playing && tracked.sounding) {
        if (tracked.channel >= 0) Mix_HaltChannel(tracked.channel);
        tracked.sounding = false;
    }
    if (tracked.channel >= 0) Mix_Volume(tracked.channel, VolumeOf(source.volume, source.mute));

    source.ForEachShotSince(tracked.shots, [&](const engine::AudioSource::Shot& shot) {
        if (!shot.clip || source.mute) return;
        Mix_Chunk* chunk = ChunkOf(*shot.clip);
        if (!chunk) return;
        // With every free channel busy the sound is dropped, as a phone drops it.
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        // A mixer channel keeps the volume of its last sound, so each shot sets its own: volume
        // 0.5 with scale 0.5 gives 32.
        if (channel >= 0) Mix_Volume(channel, VolumeOf(source.volume * shot.volumeScale, false));
    });
    // The count also moves past skipped and dropped shots, so they are not played late.
    tracked.shots = source.ShotCount();
}

void SoundPlayer::Sync(const engine::World& world) {
    for (auto& [source, tracked] : m_tracked) tracked.seen = false;
    world.ForEach(
        [this](engine::GameObject& object) {
            for (const auto& component : object.Components()) {
                auto* source = dynamic_cast<engine::AudioSource*>(component.get());
                if (!source) continue;
                Tracked& tracked = m_tracked[source];
                // A new source, or a new one at the address of one that has gone.
                if (!tracked.source || tracked.source.Get() != source) {
                    // Halted before the reset, which forgets the channel the old sound is on.
                    if (tracked.channel >= 0) Mix_HaltChannel(tracked.channel);
                    tracked = Tracked{};
                    tracked.source = engine::MakeRef(*source);
                }
                tracked.seen = true;
                Follow(tracked, *source);
            }
        },
        false);
    // Sources that are gone fall silent and free their channel.
    std::erase_if(m_tracked, [](auto& item) {
        // FreeOwnChannel looks only at m_tracked, so erasing the entry is what frees the channel,
        // ready for the next Sync.
        if (item.second.seen) return false;
        if (item.second.channel >= 0 && item.second.sounding) Mix_HaltChannel(item.second.channel);
        return true;
    });
}

}  // namespace sdl
