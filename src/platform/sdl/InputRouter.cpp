/*
 * Turns SDL events into presses and clicks of the game's buttons. Handle converts mouse and finger
 * positions to logical coordinates and passes them to Down, Move and Up, which share m_held, one
 * entry for each pointer that is down; a click needs the press and the release on the same button.
 * Keys take another way: they look buttons up by path and click them through PressIfShown, with
 * m_keyHeld remembering the one that looks pressed. Either way the advertisement overlay is asked
 * before the game's buttons, and a game button's click runs in Click.
 */
#include "platform/sdl/InputRouter.h"

#include <exception>
#include <string>

#include "engine/ErrorGuard.h"
#include "engine/GameObject.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/ObjectPath.h"

namespace sdl {
namespace {

// The first half of a PointerId. It keeps the mouse, whose second half is 0, apart from a finger
// that SDL also numbers 0.
constexpr int kMouse = 0;
constexpr int kTouch = 1;

// The two speed buttons; whichever is on screen gets the key.
constexpr std::string_view kSpeedButtons[] = {
    "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed",
    "UICanvas/Panel-Run/BG/Button-ClickToSpeedUp",
};

// What Esc closes, the topmost first: the ad host's own dialogs, then the game's panels.
struct BackOutStep {
    // The panel's path starts at a root's name, the button's at the panel; BackOut joins the two
    // with a slash.
    std::string_view panel;
    std::string_view button;
};
// Panel-Main has to stay last: it is the parent of the upgrade, car and pause panels, so it is
// active whenever one of them is, and placed earlier it would take Esc away from them.
constexpr BackOutStep kBackOut[] = {
    {"AdEmpty/CustomCanvas/Panel/RewardDialog", "Button_No"},
    {"AdEmpty/CustomCanvas/Panel/LoopDialog", "Button_No"},
    {"UICanvas/Panel-Message", "BG/Button-Cancel"},
    {"UICanvas/Panel-Main/Panel-Upgrade", "BG/Button-Close"},
    {"UICanvas/Panel-Main/Panel-Car", "BG/Button-Close"},
    {"UICanvas/Panel-Main/Panel-Pause", "BG/Button-Cancel"},
    {"UICanvas/Panel-Main", "BG/Button-Pause"},
};

}  // namespace

void InputRouter::Click(engine::Button& button) {
    // The path is taken before the click: the click may destroy the button's object.
    const std::string where = "click " + button.gameObject().Path();
    engine::Guarded(where, [&] { button.Click(); });
}

// Wherever the overlay reports a hit, even outside its close button, no game button is found
// beneath it. The draw list is collected anew on each call, so the answer fits the world as it is
// now.
engine::Button* InputRouter::ButtonUnder(float x, float y, const engine::World& world) const {
    if (m_overlay.HitTest(x, y) != AdOverlayView::Hit::None) return nullptr;
    return DrawList::Collect(world).ButtonAt(x, y);
}

void InputRouter::Handle(const SDL_Event& event, const Viewport& viewport,
                         const engine::World& world) {
    float x = 0, y = 0;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse echo is ignored.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return;
            }
            viewport.WindowToLogical(static_cast<float>(event.button.x),
                                     static_cast<float>(event.button.y), x, y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Down({kMouse, 0}, x, y, world);
            } else {
                Up({kMouse, 0}, x, y, world);
            }
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            viewport.WindowToLogical(static_cast<float>(event.motion.x),
                                     static_cast<float>(event.motion.y), x, y);
            Move({kMouse, 0}, x, y, world);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            viewport.TouchToLogical(event.tfinger.x, event.tfinger.y, x, y);
            const PointerId finger{kTouch, static_cast<std::int64_t>(event.tfinger.fingerId)};
            if (event.type == SDL_FINGERDOWN) Down(finger, x, y, world);
            if (event.type == SDL_FINGERMOTION) Move(finger, x, y, world);
            if (event.type == SDL_FINGERUP) Up(finger, x, y, world);
            return;
        }
        case SDL_KEYDOWN:
            // Repeats are dropped, so holding Space taps the speed button once and not at the
            // keyboard's repeat rate.
            if (!event.key.repeat) KeyDown(event.key.keysym.sym, world);
            return;
        case SDL_KEYUP: KeyUp(event.key.keysym.sym); return;
        default: return;
    }
}

// Records what the pointer landed on and leaves the click to Up. An entry is stored even when
// nothing was hit or the overlay blocked the press; it has no button, so sliding onto a button
// from there and releasing does not click it.
void InputRouter::Down(PointerId pointer, float x, float y, const engine::World& world) {
    Held held;
    switch (m_overlay.HitTest(x, y)) {
        case AdOverlayView::Hit::Close:
            held.onOverlayClose = true;
            m_overlay.SetClosePressed(true);
            m_held[pointer] = held;
            return;
        case AdOverlayView::Hit::Blocked: m_held[pointer] = held; return;
        case AdOverlayView::Hit::None: break;
    }
    if (engine::Button* button = DrawList::Collect(world).ButtonAt(x, y)) {
        button->pressed = true;
        held.button = engine::MakeRef(*button);
    }
    m_held[pointer] = held;
}

void InputRouter::Move(PointerId pointer, float x, float y, const engine::World& world) {
    auto found = m_held.find(pointer);
    // A mouse that moves with no button down has no entry, nor has a pointer that ReleaseAll let
    // go.
    if (found == m_held.end()) return;
    Held& held = found->second;
    if (held.onOverlayClose) {
        m_overlay.SetClosePressed(m_overlay.HitTest(x, y) == AdOverlayView::Hit::Close);
    } else if (held.button) {
        // Sliding off a held button lifts it; sliding back presses it again.
        held.button->pressed = ButtonUnder(x, y, world) == held.button.Get();
    }
}

void InputRouter::Up(PointerId pointer, float x, float y, const engine::World& world) {
    auto found = m_held.find(pointer);
    if (found == m_held.end()) return;
    // Copied because erasing the entry ends the reference to it, and erased first so that the
    // pointer already counts as released when Close or Click runs.
    const Held held = found->second;
    m_held.erase(found);
    if (held.onOverlayClose) {
        m_overlay.SetClosePressed(false);
        if (m_overlay.HitTest(x, y) == AdOverlayView::Hit::Close) m_overlay.Close();
        return;
    }
    // Past this line there is a button to compare with, so a release over empty space, where
    // ButtonUnder gives null, cannot match.
    if (!held.button) return;
    held.button->pressed = false;
    if (ButtonUnder(x, y, world) == held.button.Get()) Click(*held.button);
}

// Emptying m_held is what prevents the click: when the release event of such a pointer arrives
// later, Up finds no entry and returns.
void InputRouter::ReleaseAll() {
    for (auto& [pointer, held] : m_held) {
        if (held.button) held.button->pressed = false;
    }
    m_held.clear();
    m_overlay.SetClosePressed(false);
    if (m_keyHeld) m_keyHeld->pressed = false;
    m_keyHeld.Reset();
}

// True only when the click was sent; a missing, inactive, disabled or covered button gives false.
// Covered is judged at the centre alone: a button at x 100 and 200 wide is tested at x 200.
bool InputRouter::PressIfShown(const engine::World& world, std::string_view path) {
    engine::GameObject* object = FindByPath(world, path);
    if (!object || !object->ActiveInHierarchy()) return false;
    auto* button = object->GetComponent<engine::Button>();
    if (!button || !button->interactable) return false;
    // Only a button the player could click: one that is not covered by something else.
    const engine::Rect rect = DrawList::RectOf(*object);
    if (ButtonUnder(rect.x + rect.w / 2, rect.y + rect.h / 2, world) != button) return false;
    Click(*button);
    return true;
}

// Stops at the first path that leads to an active button, even when PressIfShown refuses that one,
// so a key press never clicks both.
void InputRouter::TapSpeedButton(const engine::World& world) {
    for (std::string_view path : kSpeedButtons) {
        engine::GameObject* object = FindByPath(world, path);
        if (!object || !object->ActiveInHierarchy()) continue;
        auto* button = object->GetComponent<engine::Button>();
        if (!button) continue;
        if (!PressIfShown(world, path)) return;
        // The pressed look for as long as the key is held (the object still exists: the
        // click may hide it, never free it before the next frame).
        if (m_keyHeld && m_keyHeld.Get() != button) m_keyHeld->pressed = false;
        // The click may have hidden the button; it is then not marked as held.
        if (object->ActiveInHierarchy()) {
            button->pressed = true;
            m_keyHeld = engine::MakeRef(*button);
        }
        return;
    }
}

// One press backs out of one thing: the overlay if it is shown, otherwise the first active panel
// of kBackOut. The search ends at that panel even when its button could not be pressed, so the key
// does not reach a panel behind it.
void InputRouter::BackOut(const engine::World& world) {
    if (m_overlay.Shown()) {
        m_overlay.Close();
        return;
    }
    for (const BackOutStep& step : kBackOut) {
        engine::GameObject* panel = FindByPath(world, step.panel);
        if (!panel || !panel->ActiveInHierarchy()) continue;
        PressIfShown(world, std::string(step.panel) + "/" + std::string(step.button));
        return;
    }
}

void InputRouter::KeyDown(SDL_Keycode key, const engine::World& world) {
    switch (key) {
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER: TapSpeedButton(world); return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: BackOut(world); return;
        default: return;
    }
}

// Releasing any of the three keys lifts the button, whichever of them pressed it.
void InputRouter::KeyUp(SDL_Keycode key) {
    if (key != SDLK_SPACE && key != SDLK_RETURN && key != SDLK_KP_ENTER) return;
    if (m_keyHeld) m_keyHeld->pressed = false;
    m_keyHeld.Reset();
}

}  // namespace sdl
