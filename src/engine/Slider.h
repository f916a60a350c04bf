#pragma once

#include <algorithm>
#include <memory>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A horizontal bar showing a value within its range. The value is held inside the range.
class Slider final : public Component {
public:
    float value() const { return m_value; }
    void SetValue(float value) { m_value = std::clamp(value, minValue, maxValue); }
    float Fraction() const {
        return maxValue > minValue ? (m_value - minValue) / (maxValue - minValue) : 0.0f;
    }

    float minValue = 0;
    float maxValue = 1;
    std::shared_ptr<Sprite> background;
    std::shared_ptr<Sprite> fill;
    Color backgroundColor{60, 60, 60, 200};
    Color fillColor{80, 200, 90, 255};

private:
    float m_value = 0;
};

}  // namespace engine
