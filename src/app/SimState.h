#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Button;
}

// What the headless driver's `state` command prints: one JSON object describing what a
// player would see and what the game holds, keyed as the driver's documentation lists.
namespace app {

// `focused`: the button the keyboard's focus is on (its path is the `focus` key), or null.
nlohmann::json BuildState(const engine::Button* focused = nullptr);
// A 32-bit float written so that reading it back as a float gives exactly the same value.
nlohmann::json FloatJson(float value);

}  // namespace app
