#pragma once

#include <functional>
#include <utility>

namespace engine {

class Button;

// What the player means, whatever said it. Primary presses the button that has the focus, and
// with nothing focused it is the game's main tap; Speed is always the main tap; Back closes
// what is on top; Next and Previous walk the focus through the buttons in reading order, Up,
// Down, Left and Right move it to the nearest button that way. A keyboard's keys, a phone's
// back button and a gamepad's buttons all become one of these (frontend/InputBindings).
enum class InputAction { Primary, Back, Speed, Next, Previous, Up, Down, Left, Right };

// Which button an action presses is the game's own knowledge (its panels and dialogs); the
// front ends only know the action. The game installs its resolver when it starts.
class InputActions {
public:
    using Resolver = std::function<Button*(InputAction)>;

    static void SetResolver(Resolver resolver) { Slot() = std::move(resolver); }
    // The button Primary (or Back) would press now, or null when it presses nothing. Whether
    // the player could press it (nothing covers it) is for the front end to judge.
    static Button* Resolve(InputAction action) { return Slot() ? Slot()(action) : nullptr; }

private:
    static Resolver& Slot() {
        static Resolver resolver;
        return resolver;
    }
};

}  // namespace engine
