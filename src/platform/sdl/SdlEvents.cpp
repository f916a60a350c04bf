/*
 * Turns one SDL event at a time into at most one input event for the front end, appended to the
 * caller's list. Nothing is remembered between calls: whatever the result depends on is in the
 * event and in the window description passed with it. Apart from F11, a key is first given a name
 * and then looked up in the table of bindings; without a name or a binding it ends there and
 * appends nothing.
 */
#include "platform/sdl/SdlEvents.h"

#include <optional>

#include "frontend/InputBindings.h"

namespace sdl {
namespace {

using frontend::InputEvent;
using Kind = frontend::InputEvent::Kind;

// The device half of a pointer's identity. It keeps the mouse, whose other half is 0, apart from a
// finger that SDL happens to number 0.
constexpr int kMouse = 0;
constexpr int kTouch = 1;

// A key by the name browsers give it, so the one table of bindings serves both.
const char* BrowserName(SDL_Keycode key) {
    // Both Enter keys share one name and so one binding. Null marks a key with no name here, which
    // ActionOf has to test before the lookup.
    switch (key) {
        case SDLK_SPACE: return " ";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Enter";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_AC_BACK: return "BrowserBack";
        case SDLK_TAB: return "Tab";
        case SDLK_UP: return "ArrowUp";
        case SDLK_DOWN: return "ArrowDown";
        case SDLK_LEFT: return "ArrowLeft";
        case SDLK_RIGHT: return "ArrowRight";
        default: return nullptr;
    }
}

std::optional<engine::InputAction> ActionOf(const SDL_Keysym& key) {
    const char* name = BrowserName(key.sym);
    // Keys with Ctrl, Alt or the system key are the desktop's shortcuts, not the game's.
    if (!name || (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
    // Shift is not among the modifiers refused above; it goes along to the table as part of what
    // was pressed.
    return frontend::InputBindings::ForKey(name, (key.mod & KMOD_SHIFT) != 0);
}

}  // namespace

void SdlEvents::Translate(const SDL_Event& event, const Window& window,
                          std::vector<InputEvent>& events) {
    switch (event.type) {
        case SDL_QUIT: events.push_back(InputEvent::Of(Kind::Close)); return;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != window.id) return;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                events.push_back(InputEvent::Of(Kind::Close));
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                events.push_back(InputEvent::Of(Kind::FocusLost));
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // SDL sends its size-changed event for a change made by the program as well as by
                // the player, its resized event only for the latter, so the first alone is enough
                // here.
                events.push_back(InputEvent::Of(Kind::Exposed));
            }
            return;
        // The renderer lost its textures' or its surface's contents.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: events.push_back(InputEvent::Of(Kind::Exposed)); return;
        case SDL_APP_WILLENTERBACKGROUND:
        // SDL announces the change both before and after it happens, so one trip to the background
        // can append Background twice, and the receiver has to bear the repeat.
        case SDL_APP_DIDENTERBACKGROUND: events.push_back(InputEvent::Of(Kind::Background)); return;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: events.push_back(InputEvent::Of(Kind::Foreground)); return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse echo is ignored.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return;
            }
            // With 2 pixels per point, a click at (100, 50) comes out at (200, 100).
            events.push_back(InputEvent::Pointer(
                event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                {kMouse, 0}, static_cast<float>(event.button.x) * window.pixelsPerPoint,
                static_cast<float>(event.button.y) * window.pixelsPerPoint));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            events.push_back(
                InputEvent::Pointer(Kind::PointerMove, {kMouse, 0},
                                    static_cast<float>(event.motion.x) * window.pixelsPerPoint,
                                    static_cast<float>(event.motion.y) * window.pixelsPerPoint));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Kind kind = event.type == SDL_FINGERDOWN ? Kind::PointerDown
                              : event.type == SDL_FINGERUP ? Kind::PointerUp
                                                           : Kind::PointerMove;
            // A finger at (0.5, 0.25) on an output of 1920 by 1080 comes out at (960, 270). Its id
            // goes into the pointer's identity, so several fingers down at once stay apart.
            events.push_back(InputEvent::Pointer(
                kind, {kTouch, static_cast<std::int64_t>(event.tfinger.fingerId)},
                event.tfinger.x * static_cast<float>(window.outputWidth),
                event.tfinger.y * static_cast<float>(window.outputHeight)));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Taken before the bindings, so modifiers held with it make no difference. Only the
            // first press counts: the repeats of a held key would switch back and forth.
            if (event.key.keysym.sym == SDLK_F11) {
                if (event.type == SDL_KEYDOWN && !event.key.repeat)
                    events.push_back(InputEvent::Of(Kind::FullScreen));
                return;
            }
            const std::optional<engine::InputAction> action = ActionOf(event.key.keysym);
            if (!action) return;
            if (event.type == SDL_KEYDOWN) {
                if (!event.key.repeat)
                    events.push_back(InputEvent::Action(Kind::ActionDown, *action));
            } else {
                events.push_back(InputEvent::Action(Kind::ActionUp, *action));
            }
            return;
        }
        default: return;
    }
}

}  // namespace sdl
