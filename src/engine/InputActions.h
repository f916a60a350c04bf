#pragma once

#include <functional>
#include <utility>

namespace engine {

class Button;

// What the player means, whatever said it: Primary is the game's main tap, Back closes what
// is on top. A keyboard's Space or Esc, a phone's back button, a gamepad all become one of
// these.
enum class InputAction { Primary, Back };

// Which button an action presses is the game's own knowledge (its panels and dialogs); the
// front ends only know the action. The game installs its resolver when it starts.
class InputActions {
public:
    using Resolver = std::function<Button*(InputAction)>;

    static void SetResolver(Resolver resolver) { Slot() = std::move(resolver); }
    // The button the action would press now, or null when it presses nothing. Whether the
    // player could press it (nothing covers it) is for the front end to judge.
    static Button* Resolve(InputAction action) { return Slot() ? Slot()(action) : nullptr; }

private:
    static Resolver& Slot() {
        static Resolver resolver;
        return resolver;
    }
};

}  // namespace engine
