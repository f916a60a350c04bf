#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Where a UI object sits: a rectangle relative to its parent's rectangle, in the canvas's
// logical pixels (720x1280 portrait, origin top-left). UI objects without one fill their
// parent.
class RectTransform final : public Component {
public:
    Rect rect;
    // The rectangle on the canvas, walking up the parents.
    Rect CanvasRect() const;
};

}  // namespace engine
