#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/AudioSystem.h"
#include "platform/web/HandedFiles.h"

namespace web {

// Sound through Web Audio, by the page's TapdashSound (site/tapdash-sound.js): each sound is
// decoded once by the browser, each channel is a gain node that plays one sound at a time, and
// one-shots each get a source of their own so they overlap. The browser keeps sound off until
// the player first touches the page (or presses a key); what should be sounding then starts.
class WebAudio final : public frontend::AudioSystem {
public:
    // Null when the page has no Web Audio, said in one line: the game then plays silently.
    static std::unique_ptr<WebAudio> Open();

    // Sounds decoded before they are first played, so the first coin sound is not lost to
    // its own decoding.
    void Preload(const std::vector<std::string>& sounds);

    int ChannelCount() const override;
    bool Play(int channel, const engine::AudioClip& clip, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    void PlayOneShot(const engine::AudioClip& clip, float volume) override;

private:
    WebAudio();

    HandedFiles m_sounds;
};

}  // namespace web
