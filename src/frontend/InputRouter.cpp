/*
 * Turns pointer events and actions into button clicks and control activations, testing positions
 * against a draw list collected afresh. A press records its target in m_held, moves change only
 * its pressed look, and the release acts only if that target is still under the pointer. Actions
 * click on the way down instead, and m_actionHeld keeps the button that looks pressed until the
 * action ends. Shown has to be called with each new frame, since presses are checked against the
 * last list it was given.
 */
#include "frontend/InputRouter.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/ErrorGuard.h"
#include "engine/GameObject.h"
#include "frontend/SceneCollector.h"

namespace frontend {

InputRouter::InputRouter(Screen& screen)
    : m_screen(screen), m_reportFailure(engine::ReportFailure) {}

void InputRouter::Click(engine::Button& button) {
    // The path is taken before the click: the click may destroy the button's object.
    const std::string where = "click " + button.gameObject().Path();
    if (std::optional<std::string> failure = engine::Attempt([&] { button.Click(); })) {
        m_reportFailure(where, *failure);
    }
}

void InputRouter::Handle(const InputEvent& event, const Viewport& viewport) {
    float x = 0, y = 0;
    // Done for every kind of event; actions carry no position and ignore the result.
    viewport.ToLogical(event.x, event.y, x, y);
    switch (event.kind) {
        case InputEvent::Kind::PointerDown: PointerDown(event.pointer, x, y); return;
        case InputEvent::Kind::PointerMove: PointerMove(event.pointer, x, y); return;
        case InputEvent::Kind::PointerUp: PointerUp(event.pointer, x, y); return;
        case InputEvent::Kind::ActionDown: ActionDown(event.action); return;
        case InputEvent::Kind::ActionUp: ActionUp(event.action); return;
        case InputEvent::Kind::FocusLost: ReleaseAll(); return;
        // Closing, full screen, redrawing and moving to the background or back change nothing
        // here.
        default: return;
    }
}

void InputRouter::Shown(const DrawList& list) {
    // Set even for a frame without buttons, so an empty frame means nothing was seen, not that
    // everything may be pressed.
    m_shownKnown = true;
    m_shown.clear();
    for (const HitRegion& region : list.Hits()) {
        if (region.button) m_shown.push_back(region.button);
        if (region.control) m_shown.push_back(region.control);
    }
}

bool InputRouter::Seen(const Hit& hit) const {
    if (!m_shownKnown) return true;
    const void* target =
        hit.control ? static_cast<const void*>(hit.control) : static_cast<const void*>(hit.button);
    // Empty space counts as seen; there is nothing to refuse.
    return !target || std::find(m_shown.begin(), m_shown.end(), target) != m_shown.end();
}

void InputRouter::PointerDown(PointerId pointer, float x, float y) {
    // A player pointing has no use for the keyboard's ring.
    m_focus.Clear();
    Held held;
    // Collected now rather than taken from the last frame, so it may hold a button that is not on
    // screen yet; Seen sorts those out.
    Hit hit = m_screen.Collect().At(x, y);
    // Pressed before it was ever drawn: the press was meant for what lay there before.
    if (!Seen(hit)) hit = Hit{};
    if (hit.control) {
        hit.control->SetPressed(true);
        held.control = hit.control;
    } else if (hit.button) {
        hit.button->pressed = true;
        // The button is held through a Ref that is tested before later use; a control is kept as a
        // bare pointer and must outlive the press.
        held.button = engine::MakeRef(*hit.button);
    }
    // A press on nothing is held too, so its release clicks nothing either.
    m_held[pointer] = held;
}

void InputRouter::PointerMove(PointerId pointer, float x, float y) {
    auto found = m_held.find(pointer);
    // A pointer moving without a press, such as a hovering mouse, has no entry.
    if (found == m_held.end()) return;
    Held& held = found->second;
    if (!held.control && !held.button) return;
    // Sliding off a held button lifts it; sliding back presses it again.
    const Hit hit = m_screen.Collect().At(x, y);
    if (held.control) {
        held.control->SetPressed(hit.control == held.control);
    } else if (held.button) {
        held.button->pressed = hit.button == held.button.Get();
    }
}

void InputRouter::PointerUp(PointerId pointer, float x, float y) {
    auto found = m_held.find(pointer);
    if (found == m_held.end()) return;
    // Copied and erased before anything is clicked, so code run by the click finds this pointer
    // already let go.
    const Held held = found->second;
    m_held.erase(found);
    if (held.control) {
        held.control->SetPressed(false);
        if (m_screen.Collect().At(x, y).control == held.control) held.control->Activate();
        return;
    }
    if (!held.button) return;
    // Lifted before the click, which may destroy the button. Pressing one button and releasing
    // over another clicks neither.
    held.button->pressed = false;
    if (m_screen.Collect().At(x, y).button == held.button.Get()) Click(*held.button);
}

// With the entries gone, a later PointerUp for the same pointer finds nothing and clicks nothing.
void InputRouter::ReleaseAll() {
    for (auto& [pointer, held] : m_held) {
        if (held.button) held.button->pressed = false;
        if (held.control) held.control->SetPressed(false);
    }
    m_held.clear();
    if (m_actionHeld) m_actionHeld->pressed = false;
    m_actionHeld.Reset();
}

// True means the click was run, even if it failed, since Click reports a failure itself.
bool InputRouter::PressIfShown(engine::Button& button) {
    engine::GameObject& object = button.gameObject();
    if (!object.ActiveInHierarchy() || !button.interactable) return false;
    // Only a button the player could click: one that is not covered by something else.
    const engine::Rect rect = SceneCollector::RectOf(object);
    // Only the centre is tested: a button at x 20 and 100 wide is probed at x 70, so one covered
    // just at its edge can still be pressed.
    if (m_screen.Collect().ButtonAt(rect.x + rect.w / 2, rect.y + rect.h / 2) != &button) {
        return false;
    }
    Click(button);
    return true;
}

void InputRouter::PressPrimary() {
    if (engine::Button* button = engine::InputActions::Resolve(engine::InputAction::Primary)) {
        PressAndHold(*button);
    }
}

void InputRouter::PressAndHold(engine::Button& button) {
    if (!PressIfShown(button)) return;
    // The pressed look for as long as the action is held (the object still exists: the click
    // may hide it, never free it before the next frame).
    if (m_actionHeld && m_actionHeld.Get() != &button) m_actionHeld->pressed = false;
    // A click that hid its own button leaves it unpressed, so it does not look held when it is
    // shown again.
    if (button.gameObject().ActiveInHierarchy()) {
        button.pressed = true;
        m_actionHeld = engine::MakeRef(button);
    }
}

void InputRouter::PressFocused() {
    const DrawList list = m_screen.Collect();
    const FocusRing::Target* focused = m_focus.Focused(list);
    if (!focused) return PressPrimary();
    if (focused->control) {
        focused->control->Activate();
        return;
    }
    // A target without a control must have a button. The button still goes through PressIfShown,
    // so a covered one is not clicked; a control is activated without that test.
    PressAndHold(*focused->button);
}

void InputRouter::BackOut() {
    // Closing the screen's own layer uses up this Back; the game's button needs another.
    if (m_screen.CloseOwnTopmost()) return;
    if (engine::Button* button = engine::InputActions::Resolve(engine::InputAction::Back)) {
        // Not PressAndHold: ActionUp passes over Back, so the pressed look would stay after the
        // key was let go.
        PressIfShown(*button);
    }
}

void InputRouter::ActionDown(engine::InputAction action) {
    switch (action) {
        case engine::InputAction::Primary: PressFocused(); return;
        case engine::InputAction::Speed: PressPrimary(); return;
        case engine::InputAction::Back: BackOut(); return;
        case engine::InputAction::Next:
        case engine::InputAction::Previous:
        case engine::InputAction::Up:
        case engine::InputAction::Down:
        case engine::InputAction::Left:
        case engine::InputAction::Right: m_focus.Move(action, m_screen.Collect()); return;
    }
}

void InputRouter::ActionUp(engine::InputAction action) {
    // Primary and Speed share one held button, so with both down, letting go of either lifts it.
    if (action != engine::InputAction::Primary && action != engine::InputAction::Speed) return;
    if (m_actionHeld) m_actionHeld->pressed = false;
    m_actionHeld.Reset();
}

}  // namespace frontend
