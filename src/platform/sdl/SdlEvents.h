#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "frontend/InputEvent.h"

namespace sdl {

// SDL's events in the front end's terms. Mouse positions come in window coordinates and
// touches normalised to the window; both become output pixels. Keys mean what the one table
// of bindings says (frontend/InputBindings: Space and Enter the primary action, Esc and a
// phone's back key the back action, Tab and the arrows the focus), F11 a switch to or from
// full screen; a key held down repeating is one press. Gamepads are SdlGamepads'.
class SdlEvents {
public:
    struct Window {
        std::uint32_t id = 0;
        float pixelsPerPoint = 1;
        int outputWidth = 0, outputHeight = 0;
    };

    // Appends what `event` means to the front end (most events mean nothing to it).
    static void Translate(const SDL_Event& event, const Window& window,
                          std::vector<frontend::InputEvent>& events);
};

}  // namespace sdl
