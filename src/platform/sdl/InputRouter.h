#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "platform/sdl/AdOverlayView.h"
#include "platform/sdl/Viewport.h"

namespace sdl {

// Mouse, touch and keys to the game's buttons, the way a player expects: a button looks
// pressed while held and clicks when released over it; whatever is drawn on top gets the
// pointer first (the simulated advertisement above all). Keys: Space or Enter tap the speed
// button, Esc backs out of whatever is open.
class InputRouter {
public:
    explicit InputRouter(AdOverlayView& overlay) : m_overlay(overlay) {}

    void Handle(const SDL_Event& event, const Viewport& viewport, const engine::World& world);
    // Lets go of everything held without clicking (the window lost the focus).
    void ReleaseAll();

    // Runs a button's click; a game error is reported and the game goes on.
    static void Click(engine::Button& button);

private:
    using PointerId = std::pair<int, std::int64_t>;  // (0 mouse, 1 touch; finger)
    struct Held {
        engine::Ref<engine::Button> button;
        bool onOverlayClose = false;
    };

    void Down(PointerId pointer, float x, float y, const engine::World& world);
    void Move(PointerId pointer, float x, float y, const engine::World& world);
    void Up(PointerId pointer, float x, float y, const engine::World& world);
    engine::Button* ButtonUnder(float x, float y, const engine::World& world) const;

    void KeyDown(SDL_Keycode key, const engine::World& world);
    void KeyUp(SDL_Keycode key);
    void TapSpeedButton(const engine::World& world);
    void BackOut(const engine::World& world);
    // Clicks the button at `path` (first segment: a root's name) if the player could.
    bool PressIfShown(const engine::World& world, std::string_view path);

    AdOverlayView& m_overlay;
    std::map<PointerId, Held> m_held;
    engine::Ref<engine::Button> m_keyHeld;
};

}  // namespace sdl
