#pragma once

#include <nlohmann/json.hpp>

// What the headless driver's `state` command prints: one JSON object describing what a
// player would see and what the game holds, keyed as the driver's documentation lists.
namespace app {

nlohmann::json BuildState();
// A 32-bit float written so that reading it back as a float gives exactly the same value.
nlohmann::json FloatJson(float value);

}  // namespace app
