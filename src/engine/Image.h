#pragma once

#include <memory>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A picture on the canvas, tinted by its colour; without a picture it is a plain rectangle
// of that colour. A disabled image is not drawn.
class Image final : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{255, 255, 255, 255};
    bool enabled = true;
    bool preserveAspect = false;
};

}  // namespace engine
