/*
 * Two constant tables tie keys and pad controls to actions, and each lookup here is a linear scan
 * over one of them. ForKey, ForButton and ForAxis lead from a device's input to an action,
 * KeyNamed and PadNamed from a script's name to its row, and Json writes both tables out for the
 * page. Nothing here changes at run time, so calls may come in any order, and the spans and row
 * pointers handed out stay valid.
 */
#include "frontend/InputBindings.h"

#include <array>
#include <cstdio>
#include <string>

namespace frontend {
namespace {

using engine::InputAction;

// A browser name may appear twice if the rows differ in Shift, as Tab does; script names must stay
// unique, because KeyNamed returns the first match.
constexpr std::array kKeys{
    InputBindings::Key{"space", " ", false, InputAction::Primary},
    InputBindings::Key{"enter", "Enter", false, InputAction::Primary},
    InputBindings::Key{"escape", "Escape", false, InputAction::Back},
    // A phone's back key, as SDL and browsers name it.
    InputBindings::Key{"back", "BrowserBack", false, InputAction::Back},
    InputBindings::Key{"tab", "Tab", false, InputAction::Next},
    InputBindings::Key{"shift+tab", "Tab", true, InputAction::Previous},
    InputBindings::Key{"up", "ArrowUp", false, InputAction::Up},
    InputBindings::Key{"down", "ArrowDown", false, InputAction::Down},
    InputBindings::Key{"left", "ArrowLeft", false, InputAction::Left},
    InputBindings::Key{"right", "ArrowRight", false, InputAction::Right},
};

// The standard layout: axis 1 grows downwards.
constexpr std::array kPads{
    InputBindings::Pad{"a", 0, -1, 0, InputAction::Primary},
    InputBindings::Pad{"b", 1, -1, 0, InputAction::Back},
    InputBindings::Pad{"rt", 7, -1, 0, InputAction::Speed},
    InputBindings::Pad{"up", 12, -1, 0, InputAction::Up},
    InputBindings::Pad{"down", 13, -1, 0, InputAction::Down},
    InputBindings::Pad{"left", 14, -1, 0, InputAction::Left},
    InputBindings::Pad{"right", 15, -1, 0, InputAction::Right},
    InputBindings::Pad{"stick-up", -1, 1, -1, InputAction::Up},
    InputBindings::Pad{"stick-down", -1, 1, 1, InputAction::Down},
    InputBindings::Pad{"stick-left", -1, 0, -1, InputAction::Left},
    InputBindings::Pad{"stick-right", -1, 0, 1, InputAction::Right},
};

}  // namespace

std::span<const InputBindings::Key> InputBindings::Keys() {
    return kKeys;
}
std::span<const InputBindings::Pad> InputBindings::Pads() {
    return kPads;
}

// An exact match on Shift wins wherever it stands; a row without Shift is only remembered until
// the scan ends. Shift with "Tab" passes the plain row and returns Previous, while Shift with
// "Enter" finds no row of its own and falls back to Primary.
std::optional<InputAction> InputBindings::ForKey(std::string_view key, bool shift) {
    const Key* plain = nullptr;
    for (const Key& row : kKeys) {
        if (row.key != key) continue;
        if (row.shift == shift) return row.action;
        if (!row.shift) plain = &row;
    }
    if (plain) return plain->action;
    return std::nullopt;
}

std::optional<InputAction> InputBindings::ForButton(int button) {
    for (const Pad& row : kPads) {
        // Stick rows carry button -1, so without the first test a caller's -1 would match
        // "stick-up".
        if (row.button >= 0 && row.button == button) return row.action;
    }
    return std::nullopt;
}

std::optional<InputAction> InputBindings::ForAxis(int axis, int sign) {
    for (const Pad& row : kPads) {
        // Button rows are left out by their button number, not by their axis of -1. Axis 1 with
        // sign -1 gives Up; a sign of 0 matches no stick.
        if (row.button < 0 && row.axis == axis && row.sign == sign) return row.action;
    }
    return std::nullopt;
}

const InputBindings::Key* InputBindings::KeyNamed(std::string_view name) {
    for (const Key& row : kKeys) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

const InputBindings::Pad* InputBindings::PadNamed(std::string_view name) {
    for (const Pad& row : kPads) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

namespace {

// A template because the two tables hold different row types; it needs only a name in each row.
template <class Rows>
std::string Names(const Rows& rows) {
    std::string names;
    for (const auto& row : rows) {
        if (!names.empty()) names += ", ";
        names += row.name;
    }
    return names;
}

}  // namespace

std::string InputBindings::KeyNames() {
    return Names(kKeys);
}
std::string InputBindings::PadNames() {
    return Names(kPads);
}

// Built as plain text, not through a string stream: the page asks for it while the game starts,
// and a stream would set up the C++ locale and its facets for it, code the browser compiles and
// runs for nothing else.
std::string InputBindings::Json() {
    const auto number = [](float value) {
        char text[32];
        // Six significant digits hide the float's rounding: 0.3f widens to about 0.30000001 and
        // still prints as 0.3.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return std::string(text);
    };
    std::string out = "{\"keys\":[";
    const char* comma = "";
    for (const Key& row : kKeys) {
        // The browser names are plain ASCII without quotes or backslashes.
        out += comma;
        out += "{\"key\":\"";
        out += row.key;
        out += "\",\"shift\":";
        out += row.shift ? "true" : "false";
        out += ",\"action\":" + std::to_string(static_cast<int>(row.action)) + '}';
        comma = ",";
    }
    out += "],\"pads\":[";
    // Cleared again, or the second array would open with a comma and the JSON would not parse.
    comma = "";
    for (const Pad& row : kPads) {
        out += comma;
        out += "{\"button\":" + std::to_string(row.button) +
               ",\"axis\":" + std::to_string(row.axis) + ",\"sign\":" + std::to_string(row.sign) +
               ",\"action\":" + std::to_string(static_cast<int>(row.action)) + '}';
        comma = ",";
    }
    out += "],\"stickPressed\":" + number(kStickPressed) +
           ",\"stickReleased\":" + number(kStickReleased) + '}';
    return out;
}

}  // namespace frontend
