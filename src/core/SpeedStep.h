#pragma once

#include <cstdint>

// Shared by the character, the sounds and the screens, and carried on the bus.
// The band of the character's speed; configuration arrays are indexed by it.
enum class SpeedStep : std::int32_t { IDLE = 0, SMART = 1, MID = 2, BIG = 3, FIRE = 4 };

const char* SpeedStepName(SpeedStep step);
