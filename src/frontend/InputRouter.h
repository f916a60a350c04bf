#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/Button.h"
#include "engine/InputActions.h"
#include "engine/Ref.h"
#include "frontend/Control.h"
#include "frontend/FocusRing.h"
#include "frontend/InputEvent.h"
#include "frontend/Screen.h"
#include "frontend/Viewport.h"

namespace frontend {

// Pointers and actions to the game's buttons, the way a player expects: a button looks
// pressed while held and clicks when released over it; whatever is drawn on top gets the
// pointer first (the simulated advertisement above all); every pointer (each finger) counts
// on its own. The keyboard and gamepad move a focus over the buttons (FocusRing); Primary
// presses the focused button, and with nothing focused what the game's UI says it presses
// (the speed button), as Speed always does; Back closes the topmost thing; but only where the
// player could press that button: not while something covers it. A button the player has not
// been shown yet (one that appeared under the finger, in the same frame as the press that
// made it appear) ignores a press: it needs a press of its own.
class InputRouter {
public:
    using FailureReporter = std::function<void(std::string_view where, std::string_view what)>;

    explicit InputRouter(Screen& screen);

    // A pointer or action event; `viewport` maps output pixels to the logical screen.
    void Handle(const InputEvent& event, const Viewport& viewport);

    // The same in logical pixels.
    void PointerDown(PointerId pointer, float x, float y);
    void PointerMove(PointerId pointer, float x, float y);
    void PointerUp(PointerId pointer, float x, float y);
    void ActionDown(engine::InputAction action);
    void ActionUp(engine::InputAction action);
    // Lets go of everything held without clicking (the window lost the focus).
    void ReleaseAll();

    // The frame the player now sees: only its buttons take a pointer's press from now on.
    // Until it is first told, every button does (a driver without a screen).
    void Shown(const DrawList& list);
    FocusRing& Focus() { return m_focus; }

    // Where a failure inside a click goes; by default one problem line, and the game goes on.
    void SetFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }
    // Runs a button's click under that guard.
    void Click(engine::Button& button);

private:
    struct Held {
        engine::Ref<engine::Button> button;
        Control* control = nullptr;
    };

    // Clicks the button if the player could: shown, pressable, nothing over its centre.
    bool PressIfShown(engine::Button& button);
    // The speed button (or whatever the game's UI says the main tap presses).
    void PressPrimary();
    void PressFocused();
    // Clicks it if shown, and keeps it looking pressed while the action is held.
    void PressAndHold(engine::Button& button);
    void BackOut();
    // Whether the player has seen this button or control (see Shown).
    bool Seen(const Hit& hit) const;

    Screen& m_screen;
    std::map<PointerId, Held> m_held;
    engine::Ref<engine::Button> m_actionHeld;
    FocusRing m_focus;
    // What the last frame shown had, compared by address only; nothing before the first. A
    // vector, filled anew each frame in the room it already has, and looked through only on a
    // press.
    bool m_shownKnown = false;
    std::vector<const void*> m_shown;
    FailureReporter m_reportFailure;
};

}  // namespace frontend
