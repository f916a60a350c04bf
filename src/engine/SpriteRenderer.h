#pragma once

#include <memory>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A picture in the 2D world, `width` x `height` world units, placed so that its pivot (0..1
// across and up the picture; the centre by default, (0.5, 0) puts the feet of a figure on
// its position) sits on the object's position. Higher sorting orders draw on top.
class SpriteRenderer final : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    float width = 1;
    float height = 1;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    Color color{255, 255, 255, 255};
    int sortingOrder = 0;
    bool enabled = true;
};

}  // namespace engine
