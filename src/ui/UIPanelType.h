#pragma once

#include <cstdint>

enum class UIPanelType : std::int32_t {
    NONE = 0,
    START = 1,
    LOADING = 2,
    MAIN = 3,
    RUN = 4,
    UPGRADE = 5,
    PAUSE = 6,
    MESSAGE = 7,
    CAR = 8,
};

// Panel layers, back to front.
enum class UIPaneLLayerType : std::int32_t { NOEN = 0, BOTTOM = 1, MIDDLE = 2, TOP = 3 };

const char* UIPanelTypeName(UIPanelType type);
