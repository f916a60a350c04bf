#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <semaphore>
#include <thread>

#include "engine/Log.h"

namespace sdl {
namespace {

// Set by the sanitizer build, whose leak checker reads the heap when the process ends.
#ifdef TAPDASH_LEAK_CHECKED
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif

constexpr int kOwnChannels = 16;
constexpr int kChannels = 48;

int MixerVolume(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Without a sound card, ALSA writes a dozen lines about its configuration to the terminal
// while SDL looks for a device; the game's one line that it plays silently says what matters.
// ALSA's messages go to a handler that drops them (the library is the one SDL uses: it is
// found loaded, or loaded once and kept, and the game needs no link to it).
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Held while a device is being closed, so that a device opened later (a test's second game)
// waits for the old one to be gone. Never destroyed: the closing thread may still hold it
// when the process ends.
std::binary_semaphore& Closing() {
    static auto* closing = new std::binary_semaphore(1);
    return *closing;
}

void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&DropAlsaMessage);
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(const char* mixerFile) {
    std::string why;
    const MixerLibrary* mix = MixerLibrary::Load(mixerFile, why);
    if (!mix) {
        engine::Log::Problem("no sound: SDL_mixer cannot be loaded (" + why +
                             "); the game plays silently. Install the Debian package "
                             "libsdl2-mixer-2.0-0.");
        return nullptr;
    }
    Closing().acquire();
    Closing().release();
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Problem(std::string("no sound: the audio system cannot start (") +
                             SDL_GetError() + "); the game plays silently");
        return nullptr;
    }
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log::Problem(std::string("no sound: no audio device can be opened (") +
                             Mix_GetError() + "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(kChannels);
    // Playing on channel -1 never takes one of the reserved channels.
    mix->ReserveChannels(kOwnChannels);
    return std::unique_ptr<SdlAudio>(new SdlAudio(*mix));
}

// Closing the device waits for its thread to finish the buffer it is playing and for the
// sound server to let go, tens of milliseconds at the very end of the game: the player has
// asked to leave and the progress is saved. The sound stops at once; the closing is left
// to a thread the exit does not wait for (the process's end stops it where it is).
//
// Under the leak checker the closing is waited for instead: it reads the heap when the process
// ends, and what SDL holds half-way through closing would be told as a leak of ours.
SdlAudio::~SdlAudio() {
    m_mix.HaltChannel(-1);
    Closing().acquire();
    std::thread closing([&mix = m_mix, chunks = std::move(m_chunks)] {
        mix.CloseAudio();
        for (const auto& [file, chunk] : chunks) {
            if (chunk) mix.FreeChunk(chunk);
        }
        // SDL keeps per-thread data (its error text) for a thread it did not make until told.
        SDL_TLSCleanup();
        Closing().release();
    });
    if (kLeakChecked) {
        closing.join();
    } else {
        closing.detach();
    }
}

int SdlAudio::ChannelCount() const {
    return kOwnChannels;
}

Mix_Chunk* SdlAudio::ChunkOf(const engine::AudioClip& clip) {
    const std::string file = clip.File();
    auto found = m_chunks.find(file);
    if (found != m_chunks.end()) return found->second;
    // Read whole and let go of by the mixer (the last argument).
    Mix_Chunk* chunk = m_mix.LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!chunk) {
        engine::Log::Problem(file + ": sound cannot be played (" + Mix_GetError() + ")");
    }
    // A failure is remembered too: reported once, not retried every frame.
    m_chunks[file] = chunk;
    return chunk;
}

bool SdlAudio::Play(int channel, const engine::AudioClip& clip, bool loop) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return false;
    m_mix.PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1);
    return true;
}

void SdlAudio::SetVolume(int channel, float volume) {
    m_mix.Volume(channel, MixerVolume(volume));
}

void SdlAudio::PlayOneShot(const engine::AudioClip& clip, float volume) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    // With every free channel busy the sound is dropped, as a phone drops it.
    const int channel = m_mix.PlayChannelTimed(-1, chunk, 0, -1);
    if (channel >= 0) m_mix.Volume(channel, MixerVolume(volume));
}

}  // namespace sdl
