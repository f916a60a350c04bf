#pragma once

#include <cstdint>

#include "engine/World.h"
#include "frontend/Painter.h"
#include "frontend/PictureCache.h"
#include "frontend/Viewport.h"

namespace frontend {

// Makes the pictures of screens the player has not reached yet before they are shown, so that
// no screen's first frame waits for them (the main screen's three dozen pictures used to cost
// its first frame 150 to 240 ms). Every picture the canvases hold, shown or not, is warmed at
// the size it would be drawn at now, and again at the new size after the window changes; a
// backend that can makes them in the background, and at most a few finished ones become
// textures a frame, so no frame stalls on them. Warmed pictures are kept while they remain
// in the scene, within the picture cache's memory budget.
class PictureWarmer {
public:
    PictureWarmer(PictureCache& pictures, const Painter& painter)
        : m_pictures(pictures), m_painter(painter) {}

    // Once a frame, after drawing it.
    void AfterFrame(const engine::World& world, const Viewport& viewport);

    // Whether every picture is made (or cannot be) at the current size.
    bool Finished() const { return !m_unfinished; }

private:
    PictureCache& m_pictures;
    const Painter& m_painter;
    Viewport m_viewport;
    bool m_unfinished = true;
    std::int64_t m_frame = 0;
};

}  // namespace frontend
