/*
 * Keeps the list of open controllers up to date and turns their buttons, sticks and triggers into
 * action presses and releases. Translate is the way in: device events open and close controllers,
 * and input is heeded only from a controller that is open. Axis reduces a position to a direction
 * and compares it with the one remembered for that pad, so only a change goes further. Buttons and
 * triggers then meet in Button, while sticks look up their own bindings.
 */
#include "platform/sdl/SdlGamepads.h"

#include <cmath>
#include <optional>

#include "frontend/InputBindings.h"

namespace sdl {
namespace {

using frontend::InputBindings;
using frontend::InputEvent;
using Kind = frontend::InputEvent::Kind;

// SDL's buttons at their places in the standard gamepad layout the bindings use.
int StandardButton(Uint8 button) {
    // 6 and 7 do not appear because SDL reports the triggers as axes; Axis supplies those numbers.
    // A button without a place in the layout becomes -1.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 8;
        case SDL_CONTROLLER_BUTTON_START: return 9;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 10;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 13;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 14;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 15;
        case SDL_CONTROLLER_BUTTON_GUIDE: return 16;
        default: return -1;
    }
}

// The triggers are buttons in the standard layout; these are their numbers there.
constexpr int kLeftTrigger = 6;
constexpr int kRightTrigger = 7;
// Keys of m_held for the triggers, apart from the sticks' axes 0 to 3.
constexpr int kTriggerKey = 100;

void Push(bool down, engine::InputAction action, std::vector<InputEvent>& events) {
    events.push_back(InputEvent::Action(down ? Kind::ActionDown : Kind::ActionUp, action));
}

}  // namespace

SdlGamepads::SdlGamepads() {
    // The controllers already plugged in are announced as added by the next poll.
    m_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
    // Controllers are closed while the subsystem is still running, as quitting it first would
    // leave these handles dangling. SDL counts the starts of a subsystem, so only a start that
    // succeeded is given back.
    for (auto& [id, controller] : m_open) SDL_GameControllerClose(controller);
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::Button(int standardButton, bool down, std::vector<InputEvent>& events) {
    if (std::optional<engine::InputAction> action = InputBindings::ForButton(standardButton))
        Push(down, *action, events);
}

void SdlGamepads::Axis(SDL_JoystickID pad, int axis, float value, std::vector<InputEvent>& events) {
    const bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A pad's axis seen for the first time starts at 0, let go. SDL numbers the triggers 4 and 5,
    // so their keys are 104 and 105.
    int& held = m_held[{pad, trigger ? kTriggerKey + axis : axis}];
    int now = held;
    // Between the two limits neither branch applies and the old direction stays, which is what
    // stops the flicker.
    if (std::abs(value) > InputBindings::kStickPressed) {
        now = value > 0 ? 1 : -1;
    } else if (std::abs(value) < InputBindings::kStickReleased) {
        now = 0;
    }
    if (now == held) return;
    const int before = held;
    held = now;
    if (trigger) {
        const int button = axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? kRightTrigger : kLeftTrigger;
        Button(button, now != 0, events);
        return;
    }
    // SDL's stick axes are the standard layout's 0 to 3, down and right positive.
    if (before != 0) {
        // The old direction is released before the new one is pressed. A stick thrown from full
        // left to full right in one event goes from -1 to 1 without passing 0, and both steps run.
        if (auto action = InputBindings::ForAxis(axis, before)) Push(false, *action, events);
    }
    if (now != 0) {
        if (auto action = InputBindings::ForAxis(axis, now)) Push(true, *action, events);
    }
}

void SdlGamepads::Removed(SDL_JoystickID pad, std::vector<InputEvent>& events) {
    auto found = m_open.find(pad);
    if (found == m_open.end()) return;
    SDL_GameControllerClose(found->second);
    m_open.erase(found);
    // Whatever it held is let go.
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) Axis(pad, axis, 0, events);
    // Only now, as the loop above needs the remembered directions to know what to release. That
    // loop also adds a 0 for each axis that never moved, and those entries go too.
    std::erase_if(m_held, [pad](const auto& entry) { return entry.first.first == pad; });
}

bool SdlGamepads::Translate(const SDL_Event& event, std::vector<InputEvent>& events) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Here the event carries a device index, while the other controller events carry an
            // instance id. The id is therefore read from the opened controller and used as the key
            // of m_open.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) return true;
            const SDL_JoystickID id =
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (m_open.contains(id)) {
                // Opening a controller twice gives the same handle with its count raised; this
                // close takes back the extra count and the kept handle stays valid.
                SDL_GameControllerClose(controller);
            } else {
                m_open[id] = controller;
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: Removed(event.cdevice.which, events); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (m_open.contains(event.cbutton.which)) {
                Button(StandardButton(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN,
                       events);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (m_open.contains(event.caxis.which)) {
                // SDL's range is -32768 to 32767, so 16384 becomes about 0.5 and the far negative
                // end falls a hair below -1, which does no harm as the value is only compared with
                // the limits.
                Axis(event.caxis.which, event.caxis.axis,
                     static_cast<float>(event.caxis.value) / SDL_JOYSTICK_AXIS_MAX, events);
            }
            return true;
        default: return false;
    }
}

}  // namespace sdl
