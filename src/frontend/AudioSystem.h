#pragma once

#include "engine/Asset.h"

namespace frontend {

// The sound half of a backend: a few channels that each play one sound (looping or not) at
// a volume, and one-shot sounds that overlap freely. Which source gets which channel is the
// front end's (see SoundSync).
class AudioSystem {
public:
    virtual ~AudioSystem() = default;

    virtual int ChannelCount() const = 0;
    // False when the clip cannot be played (reported once by the backend).
    virtual bool Play(int channel, const engine::AudioClip& clip, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    // 0 (silent) to 1.
    virtual void SetVolume(int channel, float volume) = 0;
    // Dropped when every channel for one-shots is busy, as a phone drops it.
    virtual void PlayOneShot(const engine::AudioClip& clip, float volume) = 0;
};

}  // namespace frontend
