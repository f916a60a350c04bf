#include "platform/sdl/SdlEvents.h"

#include <optional>

namespace sdl {
namespace {

using frontend::InputEvent;
using Kind = frontend::InputEvent::Kind;

constexpr int kMouse = 0;
constexpr int kTouch = 1;

std::optional<engine::InputAction> ActionOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::InputAction::Primary;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::InputAction::Back;
        default: return std::nullopt;
    }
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
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: events.push_back(InputEvent::Of(Kind::Background)); return;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: events.push_back(InputEvent::Of(Kind::Foreground)); return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse echo is ignored.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return;
            }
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
            events.push_back(InputEvent::Pointer(
                kind, {kTouch, static_cast<std::int64_t>(event.tfinger.fingerId)},
                event.tfinger.x * static_cast<float>(window.outputWidth),
                event.tfinger.y * static_cast<float>(window.outputHeight)));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.keysym.sym == SDLK_F11) {
                if (event.type == SDL_KEYDOWN && !event.key.repeat)
                    events.push_back(InputEvent::Of(Kind::FullScreen));
                return;
            }
            const std::optional<engine::InputAction> action = ActionOf(event.key.keysym.sym);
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
