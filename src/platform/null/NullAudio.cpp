/*
 * Records the clip and loop flag; a channel outside the vector throws std::out_of_range.
 */
#include "platform/null/NullAudio.h"

namespace null {

bool NullAudio::Play(int channel, const engine::AudioClip& clip, bool loop) {
    Channel& playing = m_channels.at(static_cast<std::size_t>(channel));
    playing.clip = clip.Path();
    playing.loop = loop;
    return true;
}

}  // namespace null
