#pragma once

#include <optional>
#include <vector>

#include "engine/Button.h"
#include "engine/InputActions.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "frontend/Control.h"
#include "frontend/DrawList.h"

namespace frontend {

// Which button the keyboard or a gamepad would press: the player moves a ring over the
// buttons that could be pressed now (shown, pressable, not covered: so only those of the
// topmost panel, and the simulated advertisement's close button before anything), in reading
// order with Next and Previous, to the nearest one in a direction with the arrows. Nothing has
// the focus until the player moves it, and a pointer's press takes it away, so a player with a
// mouse or a finger never sees the ring. When the focused button goes (its panel closed) the
// focus goes with it.
class FocusRing {
public:
    // What can take the focus: a game button or a control of the front end's own.
    struct Target {
        engine::Button* button = nullptr;
        Control* control = nullptr;
        engine::Rect rect;
        bool operator==(const Target& other) const {
            return button == other.button && control == other.control;
        }
    };

    // Everything in `list` that could be pressed now, the front end's own controls first,
    // then the buttons from top to bottom, each row from left to right.
    static std::vector<Target> Candidates(const DrawList& list);

    // Moves the focus (Next, Previous, Up, Down, Left, Right; other actions do nothing).
    void Move(engine::InputAction action, const DrawList& list);
    // The focused target as `list` shows it, or nothing; a target no longer there is dropped.
    const Target* Focused(const DrawList& list);
    void Clear();

    // The ring around the focused target, drawn over everything in `list`.
    void AddRingTo(DrawList& list);

private:
    // What the region would take the focus as, if anything.
    static std::optional<Target> TargetOf(const HitRegion& region);

    engine::Ref<engine::Button> m_button;
    Control* m_control = nullptr;
    Target m_current;
};

}  // namespace frontend
