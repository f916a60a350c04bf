#pragma once

#include <cstdint>

// Which screen is being shown; the four screen panels set it when they are shown.
enum class SceneType : std::int32_t { START = 0, LOAD = 1, MAIN = 2, RUN = 3 };

const char* SceneTypeName(SceneType type);
