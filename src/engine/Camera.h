#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// An orthographic camera: it shows `orthographicSize` world units above and below its
// position. Cameras draw in order of depth.
class Camera final : public Component {
public:
    float orthographicSize = 10;
    Color backgroundColor{0, 0, 0, 255};
    bool clearBackground = false;
    int depth = 0;
};

}  // namespace engine
