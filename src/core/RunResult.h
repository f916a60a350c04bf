#pragma once

#include <cstdint>

// How a challenge run ended; carried on the bus.
enum class RunResult : std::int32_t { NONE = 0, FAILURE = 1, SUCCESS = 2 };

const char* RunResultName(RunResult result);
