/*
 * Loads a mixer library at run time and fills a table with pointers to its functions. Load keeps
 * one table per file name, and a table enters the map only after FindAll has found every function,
 * so callers never get a partly filled one and a failed load leaves nothing in the way of the next
 * try.
 */
#include "platform/sdl/MixerLibrary.h"

#include <SDL.h>

#include <map>
#include <memory>

namespace sdl {
namespace {

// The type comes from the slot, so each address is cast to the signature that SDL_mixer's header
// declares for it.
template <typename Function>
bool Find(void* library, const char* name, Function& slot, std::string& error) {
    slot = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!slot) error = std::string("no ") + name + " in it (" + SDL_GetError() + ")";
    return slot != nullptr;
}

// The chain stops at the first function that is missing, so `error` names that one.
bool FindAll(void* library, MixerLibrary& mixer, std::string& error) {
    return Find(library, "Mix_OpenAudio", mixer.OpenAudio, error) &&
           Find(library, "Mix_CloseAudio", mixer.CloseAudio, error) &&
           Find(library, "Mix_AllocateChannels", mixer.AllocateChannels, error) &&
           Find(library, "Mix_ReserveChannels", mixer.ReserveChannels, error) &&
           Find(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW, error) &&
           Find(library, "Mix_FreeChunk", mixer.FreeChunk, error) &&
           Find(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed, error) &&
           Find(library, "Mix_HaltChannel", mixer.HaltChannel, error) &&
           Find(library, "Mix_Volume", mixer.Volume, error);
}

}  // namespace

const MixerLibrary* MixerLibrary::Load(const char* file, std::string& error) {
    // Never unloaded (see the class), so never destroyed either. Sound is opened on the main
    // thread only.
    static auto* loaded = new std::map<std::string, std::unique_ptr<MixerLibrary>>();
    if (auto found = loaded->find(file); found != loaded->end()) return found->second.get();
    void* library = SDL_LoadObject(file);
    if (!library) {
        error = SDL_GetError();
        return nullptr;
    }
    auto mixer = std::make_unique<MixerLibrary>();
    if (!FindAll(library, *mixer, error)) {
        error = std::string(file) + ": " + error;
        SDL_UnloadObject(library);
        return nullptr;
    }
    return loaded->emplace(file, std::move(mixer)).first->second.get();
}

}  // namespace sdl
