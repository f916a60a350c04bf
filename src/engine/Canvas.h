#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class Camera;

// The root of a user interface: its subtree is laid out on a 720x1280 logical screen and
// drawn through its camera, above the 2D world. Higher sorting orders draw on top.
class Canvas final : public Component {
public:
    Ref<Camera> camera;
    int sortingOrder = 0;
    float referenceWidth = 720;
    float referenceHeight = 1280;
};

}  // namespace engine
