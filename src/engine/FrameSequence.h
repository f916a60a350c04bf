#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"

namespace engine {

class GameObject;

// Pictures shown one after another at a fixed rate; shared by the animator's states and by
// simple animations.
struct FrameSequence {
    std::vector<std::shared_ptr<Sprite>> frames;
    float framesPerSecond = 8;
    bool loop = true;

    std::size_t FrameAt(float seconds) const {
        if (frames.empty()) return 0;
        const float position = std::floor(seconds * framesPerSecond);
        // An absurd time (a frame of 1e38 seconds) overflows the frame count; a float that
        // large has no frame to speak of, and converting it would be undefined.
        if (!(position >= 0)) return 0;
        if (!(position < 9.0e15f)) return loop ? 0 : frames.size() - 1;
        auto index = static_cast<std::size_t>(position);
        return loop ? index % frames.size() : std::min(index, frames.size() - 1);
    }

    // Seconds from `seconds` until FrameAt shows another picture; kNever for one that stays.
    double ToNextFrame(float seconds) const {
        if (frames.size() < 2 || !(framesPerSecond > 0)) return kNever;
        const double position = std::floor(static_cast<double>(seconds) * framesPerSecond);
        if (!(position >= 0)) return 0;
        if (!loop && position >= static_cast<double>(frames.size() - 1)) return kNever;
        return (position + 1) / framesPerSecond - seconds;
    }
};

// Puts a picture on the object's image or sprite renderer, whichever it has.
void ShowFrame(GameObject& object, const std::shared_ptr<Sprite>& frame);

}  // namespace engine
