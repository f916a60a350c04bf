#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/InputActions.h"

namespace frontend {

// Which key or gamepad control means which action: the one table every backend reads, so the
// desktop and the browser can never disagree. Keys go by the names browsers give them
// (KeyboardEvent.key), gamepad controls by their place in the standard gamepad layout (button
// 0 is the bottom face button, A; 7 the right trigger; 12 to 15 the d-pad; axes 0 and 1 the
// left stick). A backend turns its device's codes into those names; the page receives the
// table from the game (Json).
class InputBindings {
public:
    struct Key {
        const char* name;  // as a script says it: `key shift+tab`
        const char* key;   // KeyboardEvent.key
        bool shift;        // only with Shift held (a row without Shift serves either way)
        engine::InputAction action;
    };
    struct Pad {
        const char* name;  // as a script says it: `pad a`
        int button;        // the standard layout's button, or -1 for a stick
        int axis;          // the stick's axis pushed past half-way towards `sign`
        int sign;
        engine::InputAction action;
    };

    static std::span<const Key> Keys();
    static std::span<const Pad> Pads();

    // The action of a key by its browser name; with Shift held a row for Shift comes first.
    static std::optional<engine::InputAction> ForKey(std::string_view key, bool shift);
    // The action of a standard-layout button.
    static std::optional<engine::InputAction> ForButton(int button);
    // The action of a stick's axis pushed past half-way towards `sign` (-1 or 1).
    static std::optional<engine::InputAction> ForAxis(int axis, int sign);
    // A script's name for a key or a pad control.
    static const Key* KeyNamed(std::string_view name);
    static const Pad* PadNamed(std::string_view name);
    // The scripts' names, for a message: "space, enter, ...".
    static std::string KeyNames();
    static std::string PadNames();
    // A gamepad's stick counts as pushed beyond this share of its travel, and as let go below
    // the smaller one, so a stick resting near the line does not flicker.
    static constexpr float kStickPressed = 0.5f;
    static constexpr float kStickReleased = 0.3f;

    // The table as the page reads it: {"keys":[{"key","shift","action"}...],
    // "pads":[{"button","axis","sign","action"}...],"stickPressed","stickReleased"}, actions
    // by their number.
    static std::string Json();
};

}  // namespace frontend
