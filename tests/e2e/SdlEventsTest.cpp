// SDL's events as the front end gets them, without a window: what each means, where a
// pointer is in output pixels, and which events mean nothing.
#include "platform/sdl/SdlEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using frontend::InputEvent;
using Kind = frontend::InputEvent::Kind;

// A window of 360x640 points drawn at twice that (HiDPI), with id 3.
const sdl::SdlEvents::Window kWindow{3, 2.0f, 720, 1280};

// Builds SDL events by hand, passes them through SdlEvents::Translate and compares the InputEvents
// that come out. The builders zero a whole event and fill in just the fields the cases differ in,
// so a default argument stands for the ordinary case: left button, real mouse, no repeat, no
// modifier, the window's own id. Translated feeds a sequence to Translate with kWindow and gathers
// the results in one vector. A test can therefore check both what an event becomes and that
// another one adds nothing.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}
// SDL gives a finger's place as a fraction of the window, 0 to 1, not in points. The id is fixed
// so that a press and its release come from the same finger.
SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = 7;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}
// Only the type tells a press from a release here: the event's own state field stays zero, even
// for SDL_KEYDOWN.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}
// The default id is kWindow's, so a case has to name another one to stand for a foreign window.
SDL_Event WindowEvent(Uint8 what, Uint32 window = 3) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = window;
    return event;
}
SDL_Event Plain(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// Translate adds to the vector it is given, so the result keeps the order of the events, and its
// size shows how many of them counted.
std::vector<InputEvent> Translated(const std::vector<SDL_Event>& events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& event : events) sdl::SdlEvents::Translate(event, kWindow, out);
    return out;
}

TEST(SdlEvents, MouseAndFingersBecomePointersInOutputPixels) {
    const auto out =
        Translated({Mouse(SDL_MOUSEBUTTONDOWN, 160, 30), Mouse(SDL_MOUSEBUTTONUP, 161, 31),
                    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)});
    // An assertion, not an expectation, because the lines below index both elements.
    ASSERT_EQ(out.size(), 2u) << "only the left button presses";
    EXPECT_EQ(out[0].kind, Kind::PointerDown);
    // Mouse positions arrive in points and are scaled by the window's 2.0: 160 becomes 320, and 30
    // becomes 60.
    EXPECT_EQ(out[0].x, 320);
    EXPECT_EQ(out[0].y, 60);
    EXPECT_EQ(out[1].kind, Kind::PointerUp);
    // Press and release must name the same pointer, though the mouse moved in between, or the two
    // could not be paired.
    EXPECT_EQ(out[0].pointer, out[1].pointer);
}

TEST(SdlEvents, TouchesCountAndTheirImitationMouseEventsDoNot) {
    // SDL can send a touch a second time as mouse events marked SDL_TOUCH_MOUSEID. The ones here
    // lie at the same spot as the finger (180 x 2 = 360, 512 x 2 = 1024), so if they counted, one
    // tap would give four events instead of two.
    const auto out =
        Translated({Finger(SDL_FINGERDOWN, 0.5f, 0.8f),
                    Mouse(SDL_MOUSEBUTTONDOWN, 180, 512, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                    Mouse(SDL_MOUSEBUTTONUP, 180, 512, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                    Finger(SDL_FINGERUP, 0.5f, 0.8f)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::PointerDown);
    // A finger's fraction is taken of the output size directly, without the scale: 0.5 x 720 = 360
    // and 0.8 x 1280 = 1024.
    EXPECT_EQ(out[0].x, 360);
    EXPECT_EQ(out[0].y, 1024);
    EXPECT_EQ(out[1].kind, Kind::PointerUp);
    // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(out[0].pointer, (frontend::PointerId{1, 7}));
    EXPECT_NE(out[0].pointer, (frontend::PointerId{0, 0})) << "a finger is not the mouse";
}

TEST(SdlEvents, KeysBecomeActionsAndTheWindowsEventsItsOwnKinds) {
    // An empty kinds list means the event must be dropped. The action is compared just for
    // ActionDown and ActionUp; in the other rows it is a filler, such as Next for Alt+Tab.
    struct Case {
        SDL_Event event;
        std::vector<Kind> kinds;
        engine::InputAction action;
        const char* why;
    };
    using engine::InputAction;
    const Case cases[] = {
        {Key(SDL_KEYDOWN, SDLK_SPACE), {Kind::ActionDown}, InputAction::Primary, "Space"},
        {Key(SDL_KEYDOWN, SDLK_RETURN), {Kind::ActionDown}, InputAction::Primary, "Enter"},
        {Key(SDL_KEYDOWN, SDLK_KP_ENTER), {Kind::ActionDown}, InputAction::Primary, "keypad"},
        {Key(SDL_KEYUP, SDLK_SPACE), {Kind::ActionUp}, InputAction::Primary, "let go"},
        {Key(SDL_KEYDOWN, SDLK_SPACE, 1), {}, InputAction::Primary, "a held key's repeats"},
        {Key(SDL_KEYDOWN, SDLK_ESCAPE), {Kind::ActionDown}, InputAction::Back, "Esc"},
        {Key(SDL_KEYDOWN, SDLK_AC_BACK), {Kind::ActionDown}, InputAction::Back, "back key"},
        {Key(SDL_KEYDOWN, SDLK_a), {}, InputAction::Primary, "other keys"},
        {Key(SDL_KEYDOWN, SDLK_TAB), {Kind::ActionDown}, InputAction::Next, "Tab"},
        {Key(SDL_KEYDOWN, SDLK_TAB, 0, KMOD_LSHIFT),
         {Kind::ActionDown},
         InputAction::Previous,
         "Shift+Tab"},
        {Key(SDL_KEYDOWN, SDLK_SPACE, 0, KMOD_RSHIFT),
         {Kind::ActionDown},
         InputAction::Primary,
         "Shift+Space is Space"},
        {Key(SDL_KEYDOWN, SDLK_TAB, 0, KMOD_LALT), {}, InputAction::Next, "Alt+Tab: the desktop's"},
        {Key(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LCTRL), {}, InputAction::Primary, "Ctrl+Enter"},
        {Key(SDL_KEYDOWN, SDLK_UP), {Kind::ActionDown}, InputAction::Up, "up"},
        {Key(SDL_KEYDOWN, SDLK_DOWN), {Kind::ActionDown}, InputAction::Down, "down"},
        {Key(SDL_KEYDOWN, SDLK_LEFT), {Kind::ActionDown}, InputAction::Left, "left"},
        {Key(SDL_KEYUP, SDLK_RIGHT), {Kind::ActionUp}, InputAction::Right, "right let go"},
        {Key(SDL_KEYDOWN, SDLK_F11), {Kind::FullScreen}, InputAction::Primary, "F11"},
        {Key(SDL_KEYDOWN, SDLK_F11, 1), {}, InputAction::Primary, "F11 held"},
        {Key(SDL_KEYUP, SDLK_F11), {}, InputAction::Primary, "F11 let go"},
        {Plain(SDL_QUIT), {Kind::Close}, InputAction::Primary, "quit"},
        {WindowEvent(SDL_WINDOWEVENT_CLOSE), {Kind::Close}, InputAction::Primary, "close"},
        {WindowEvent(SDL_WINDOWEVENT_CLOSE, 9), {}, InputAction::Primary, "another window"},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {Kind::FocusLost}, InputAction::Primary, "focus"},
        {Plain(SDL_APP_DIDENTERBACKGROUND), {Kind::Background}, InputAction::Primary, "bg"},
        {Plain(SDL_APP_WILLENTERFOREGROUND), {Kind::Foreground}, InputAction::Primary, "fg"},
    };
    for (const Case& c : cases) {
        // Each event is translated on its own, so a row does not depend on the ones before it.
        const auto out = Translated({c.event});
        std::vector<Kind> kinds;
        for (const InputEvent& event : out) kinds.push_back(event.kind);
        // Comparing whole lists also catches an extra event, not just a wrong first one.
        EXPECT_EQ(kinds, c.kinds) << c.why;
        // The list may be empty, by design or after a failed expectation above, so this is checked
        // before out[0] is read.
        if (!out.empty() && (out[0].kind == Kind::ActionDown || out[0].kind == Kind::ActionUp)) {
            EXPECT_EQ(out[0].action, c.action) << c.why;
        }
    }
}

}  // namespace
