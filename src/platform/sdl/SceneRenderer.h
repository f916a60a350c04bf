#pragma once

#include "platform/sdl/DrawList.h"
#include "platform/sdl/Painter.h"

namespace sdl {

// Draws a frame's DrawList: canvases as the UI (pictures, plain rectangles, gauges, labels,
// the pressed look of buttons), and the 2D world's sprites through their camera.
class SceneRenderer {
public:
    explicit SceneRenderer(Painter& painter) : m_painter(painter) {}

    void Draw(const DrawList& list);

private:
    void DrawNode(const UiNode& node);
    void DrawWorld(const DrawLayer& layer);

    Painter& m_painter;
};

}  // namespace sdl
