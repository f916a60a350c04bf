#pragma once

#include <SDL.h>

#include <map>
#include <utility>
#include <vector>

#include "frontend/InputEvent.h"

namespace sdl {

// Gamepads through SDL's game controller API, plugged in and out while the game runs: their
// buttons, sticks and triggers become actions as the one table of bindings says
// (frontend/InputBindings: A presses, B goes back, the d-pad and the left stick move the
// focus, the right trigger taps for speed). A stick or trigger counts as pressed past one
// share of its travel and as let go below a smaller one, so one resting near the line does
// not flicker. Without SDL's game controller subsystem there are simply no gamepads.
class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Appends what a gamepad event means; false for an event that is not a gamepad's.
    bool Translate(const SDL_Event& event, std::vector<frontend::InputEvent>& events);
    std::size_t Connected() const { return m_open.size(); }

private:
    void Button(int standardButton, bool down, std::vector<frontend::InputEvent>& events);
    void Axis(SDL_JoystickID pad, int axis, float value, std::vector<frontend::InputEvent>& events);
    void Removed(SDL_JoystickID pad, std::vector<frontend::InputEvent>& events);

    bool m_started = false;
    std::map<SDL_JoystickID, SDL_GameController*> m_open;
    // Which way each stick axis or trigger of each pad is held now: -1, 0 or 1.
    std::map<std::pair<SDL_JoystickID, int>, int> m_held;
};

}  // namespace sdl
