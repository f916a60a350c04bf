#pragma once

#include "engine/Button.h"
#include "engine/InputActions.h"

// Which of the game's buttons the player's actions press. Back closes the topmost thing: the
// ad host's dialog, then the shown panels from the top of the stack down (a message is
// cancelled, the upgrade and car panels closed, the pause panel resumed, and the main screen
// pauses). Primary taps for speed on the main and run screens, also when a panel lies over
// them: the front end then finds the button covered and presses nothing.
class UIInputActions {
public:
    static engine::Button* Resolve(engine::InputAction action);
    // Makes Resolve the engine's answer for every front end.
    static void Install();
};
