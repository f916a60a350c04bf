#pragma once

#include <compare>
#include <cstdint>

#include "engine/InputActions.h"

namespace frontend {

// One pointer: the mouse, or one finger of a touch screen. Each counts on its own, so two
// fingers tapping together are two taps.
struct PointerId {
    int device = 0;
    std::int64_t id = 0;
    auto operator<=>(const PointerId&) const = default;
};

// What a backend's device said, in the front end's own terms. Pointer positions are in the
// backend's output pixels (the pixels it draws in).
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        ActionDown,  // a key or button that means an action was pressed...
        ActionUp,    // ...and let go
        Close,       // the player closes the game's window
        FocusLost,   // whatever is held is let go without acting
        Background,  // the system sends the program to the background (it may end it there)
        Foreground,
        FullScreen,  // the player asks for full screen, or to leave it
        Exposed,     // what was shown is lost (the window uncovered, resized, restored): draw again
    };
    Kind kind = Kind::Close;
    PointerId pointer;
    float x = 0, y = 0;
    engine::InputAction action = engine::InputAction::Primary;

    static InputEvent Pointer(Kind kind, PointerId pointer, float x, float y) {
        InputEvent event;
        event.kind = kind;
        event.pointer = pointer;
        event.x = x;
        event.y = y;
        return event;
    }
    static InputEvent Action(Kind kind, engine::InputAction action) {
        InputEvent event;
        event.kind = kind;
        event.action = action;
        return event;
    }
    static InputEvent Of(Kind kind) {
        InputEvent event;
        event.kind = kind;
        return event;
    }
};

}  // namespace frontend
