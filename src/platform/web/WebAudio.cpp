/*
 * Carries the front end's sound calls over to the page's Module.tapdashSound object. A clip is
 * first turned into a handle by m_sounds, which reads the file and hands it over on first use;
 * playback then passes only that number. Open has to come first: it checks that the object exists,
 * and the other calls use it without looking again.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include "engine/Log.h"

namespace web {
namespace {

// clang-format off
EM_JS(int, tapdash_sound_available, (), { return Module.tapdashSound ? 1 : 0; });
EM_JS(int, tapdash_sound_channels, (), { return Module.tapdashSound.channelCount(); });
// slice copies the bytes out of the WebAssembly heap, so the page's copy outlives the string
// HandleOf read them into.
EM_JS(int, tapdash_add_sound, (const unsigned char* bytes, int length, const char* file), {
    return Module.tapdashSound.addSound(HEAPU8.slice(bytes, bytes + length), UTF8ToString(file));
});
EM_JS(int, tapdash_sound_play, (int channel, int sound, int loop), {
    return Module.tapdashSound.play(channel, sound, loop !== 0) ? 1 : 0;
});
EM_JS(void, tapdash_sound_stop, (int channel), { Module.tapdashSound.stop(channel); });
EM_JS(void, tapdash_sound_volume, (int channel, float volume), {
    Module.tapdashSound.setVolume(channel, volume);
});
EM_JS(void, tapdash_sound_shot, (int sound, float volume), {
    Module.tapdashSound.playOneShot(sound, volume);
});
// clang-format on

}  // namespace

std::unique_ptr<WebAudio> WebAudio::Open() {
    if (!tapdash_sound_available()) {
        engine::Log::Problem("no sound: this browser has no Web Audio; the game plays silently");
        return nullptr;
    }
    return std::unique_ptr<WebAudio>(new WebAudio());
}

WebAudio::WebAudio() : m_sounds(tapdash_add_sound, "sound") {}

void WebAudio::Preload(const std::vector<std::string>& sounds) {
    for (const std::string& sound : sounds) m_sounds.HandleOf(sound);
}

int WebAudio::ChannelCount() const {
    return tapdash_sound_channels();
}

bool WebAudio::Play(int channel, const engine::AudioClip& clip, bool loop) {
    const int sound = m_sounds.HandleOf(clip.File());
    // The -1 of an unreadable file must not reach the page as a sound number. False therefore
    // means either that or a play the page turned down.
    if (sound == HandedFiles::kUnreadable) return false;
    return tapdash_sound_play(channel, sound, loop ? 1 : 0) != 0;
}

void WebAudio::Stop(int channel) {
    tapdash_sound_stop(channel);
}

void WebAudio::SetVolume(int channel, float volume) {
    tapdash_sound_volume(channel, volume);
}

void WebAudio::PlayOneShot(const engine::AudioClip& clip, float volume) {
    // Nothing is returned here, so a missing one-shot shows only in the line HandleOf logged the
    // first time.
    const int sound = m_sounds.HandleOf(clip.File());
    if (sound != HandedFiles::kUnreadable) tapdash_sound_shot(sound, volume);
}

}  // namespace web
