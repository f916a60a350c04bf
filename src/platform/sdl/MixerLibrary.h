#pragma once

#include <SDL_mixer.h>

#include <string>

namespace sdl {

// SDL_mixer's functions the game plays sound with, looked up in the library when sound is
// first opened rather than linked: the mixer brings a dozen libraries of its own (MIDI
// synthesis, JACK, PulseAudio, a sound-font reader, OpenMP...) which would otherwise all be
// loaded and relocated before the first frame, for a game that plays a few WAV files. A
// library once loaded stays for the rest of the process: the device is closed on a thread the
// exit does not wait for, which may still be in it when the process ends.
struct MixerLibrary {
    // The library SDL_mixer 2 installs under this name on every distribution.
    static constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

    // The functions of the library in `file`, loaded the first time it is asked for. Null, with
    // `error` saying why, when the library or one of its functions cannot be found; a later
    // call tries again.
    static const MixerLibrary* Load(const char* file, std::string& error);

    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
};

}  // namespace sdl
