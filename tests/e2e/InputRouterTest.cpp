// Mouse, touch and keys to buttons, without a window: events are made by hand and the
// router's answer is which button clicked.
#include "platform/sdl/InputRouter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Android.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "platform/desktop/DesktopAndroidSide.h"
#include "platform/sdl/AdOverlayView.h"

namespace {

using engine::GameObject;

// Builds a small copy of the game's screen: a main panel with two buttons and a hidden pause panel
// with one. Each button's listener adds its full path to clicks, so a test sends events through
// the router and compares that list.
class InputRouterTest : public testing::Test {
protected:
    InputRouterTest() {
        // A window of 360x640 points showing the 720x1280 screen at half size.
        viewport = sdl::Viewport::Fit(360, 640, 360);
        android.SetReporter([](const std::string&) {});
        // The message queue is reached statically, not through the fixture, so empty it: the
        // advertisement test counts the answers in it.
        engine::Android::Messages().TakeAll();
        ui = GameObject::Create("UICanvas").Get();
        ui->AddComponent<engine::Canvas>();
        main = &Panel("Panel-Main");
        Button(*main, "BG/Button-Pause", {600, 20, 100, 100});
        // In window points this is the lower part of the screen, y from 350 to 640 at full width.
        Button(*main, "BG/Empty-Character/Button-ClickAddSpeed", {0, 700, 720, 580});
        pause = &Panel("Panel-Main/Panel-Pause");
        Button(*pause, "BG/Button-Cancel", {200, 500, 300, 100});
        // Tests start on the main screen and turn the pause panel on themselves.
        pause->SetActive(false);
    }

    // Walks the path down from parent and creates the names that are missing, so two paths with a
    // common start share its objects. An empty path gives parent itself.
    GameObject& Object(GameObject& parent, const std::string& path) {
        GameObject* at = &parent;
        std::size_t start = 0;
        while (start < path.size()) {
            // The last name has no slash after it: min turns npos into the path's length. For
            // "BG/Button-Pause" slash is 2, then 15, and start ends at 16, past the end.
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, slash - start);
            GameObject* next = at->FindChild(name);
            if (!next) {
                next = GameObject::Create(name).Get();
                next->SetParent(at, false);
            }
            at = next;
            start = slash + 1;
        }
        return *at;
    }

    // Sets no rectangle: the space test counts on the image covering the whole screen.
    GameObject& Panel(const std::string& path) {
        GameObject& panel = Object(*ui, path);
        panel.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 100};
        return panel;
    }

    void Button(GameObject& parent, const std::string& path, engine::Rect rect) {
        GameObject& object = Object(parent, path);
        object.AddComponent<engine::RectTransform>().rect = rect;
        auto& button = object.AddComponent<engine::Button>();
        // Taken once the object hangs in the tree, so it holds the whole path from UICanvas down.
        // The listener keeps a copy, as this local is gone by the time of a click.
        const std::string name = object.Path();
        button.AddListener([this, name] { clicks.push_back(name); });
    }

    // Fills the event's button part, so type must be a mouse button press or release. Positions
    // are window points; which tells a real mouse from SDL's imitation of one for touches.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        router.Handle(event, viewport, engine.GetWorld());
    }
    // SDL gives finger positions as fractions of the window, 0 to 1. The fixed id makes a press
    // and a release the same finger's.
    void Finger(Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = 7;
        event.tfinger.x = x;
        event.tfinger.y = y;
        router.Handle(event, viewport, engine.GetWorld());
    }
    // One call is a whole keystroke, down and up.
    void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        router.Handle(event, viewport, engine.GetWorld());
        event.type = SDL_KEYUP;
        router.Handle(event, viewport, engine.GetWorld());
    }
    // The path starts below UICanvas and must name a button the constructor made: Object would
    // create a missing one without a Button on it.
    engine::Button& ButtonAt(const std::string& path) {
        return *Object(*ui, path).GetComponent<engine::Button>();
    }

    // The order of these members matters: the overlay is built on android and the router on the
    // overlay.
    engine::Engine engine{engine::EngineOptions{}};
    DesktopAndroidSide android{3.0};
    sdl::AdOverlayView overlay{android};
    sdl::InputRouter router{overlay};
    sdl::Viewport viewport;
    GameObject* ui = nullptr;
    GameObject* main = nullptr;
    GameObject* pause = nullptr;
    std::vector<std::string> clicks;
};

// Full paths, as the listeners record them; ButtonAt takes them without the leading UICanvas.
const std::string kPause = "UICanvas/Panel-Main/BG/Button-Pause";
const std::string kSpeed = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";
const std::string kResume = "UICanvas/Panel-Main/Panel-Pause/BG/Button-Cancel";

TEST_F(InputRouterTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    // The pause button covers window points (300..350, 10..60).
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 30);
    EXPECT_TRUE(ButtonAt("Panel-Main/BG/Button-Pause").pressed);
    EXPECT_TRUE(clicks.empty());
    Mouse(SDL_MOUSEBUTTONUP, 322, 32);
    EXPECT_FALSE(ButtonAt("Panel-Main/BG/Button-Pause").pressed);
    EXPECT_EQ(clicks, std::vector<std::string>{kPause});

    // Pressed on one button, released on another: neither clicks.
    clicks.clear();
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 30);
    // The point is (360, 1000) on the 720x1280 screen, inside the speed button, so the release
    // does land on another button.
    Mouse(SDL_MOUSEBUTTONUP, 180, 500);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(ButtonAt("Panel-Main/BG/Button-Pause").pressed);
}

TEST_F(InputRouterTest, TouchesClickAndTheirImitationMouseEventsDoNot) {
    // 0.5 of 360 and 0.8 of 640 is the window point (180, 512), where the imitation mouse events
    // land too. If they counted, the speed button would show up more than once.
    Finger(SDL_FINGERDOWN, 0.5f, 0.8f);
    Mouse(SDL_MOUSEBUTTONDOWN, 180, 512, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONUP, 180, 512, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP, 0.5f, 0.8f);
    EXPECT_EQ(clicks, std::vector<std::string>{kSpeed});
}

TEST_F(InputRouterTest, SpaceTapsTheSpeedButtonOnlyWhenNothingCoversIt) {
    Key(SDLK_SPACE);
    Key(SDLK_RETURN);
    EXPECT_EQ(clicks, (std::vector<std::string>{kSpeed, kSpeed}));
    clicks.clear();
    pause->SetActive(true);  // its backdrop covers the whole screen
    Key(SDLK_SPACE);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(InputRouterTest, EscapeBacksOutOfTheTopmostThing) {
    Key(SDLK_ESCAPE);
    EXPECT_EQ(clicks, std::vector<std::string>{kPause}) << "on the main screen: pause";
    clicks.clear();
    pause->SetActive(true);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(clicks, std::vector<std::string>{kResume}) << "on the pause panel: resume";
    clicks.clear();
    // The pause panel is still open underneath, so the empty list also shows that one Escape
    // doesn't close both.
    android.CallActivity("ADShowChaPing", {});
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(clicks.empty()) << "an advertisement closes first";
    EXPECT_EQ(android.Current(), nullptr);
}

TEST_F(InputRouterTest, AShownAdvertisementTakesTheClicks) {
    android.CallActivity("ADShowReward", {"Reward"});
    // The pause button lies at this point and would click if no advertisement were shown.
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 30);
    Mouse(SDL_MOUSEBUTTONUP, 320, 30);
    Key(SDLK_SPACE);
    EXPECT_TRUE(clicks.empty());
    ASSERT_NE(android.Current(), nullptr);
    // Its close button, in window points.
    const engine::Rect close = *overlay.CloseButton();
    float x = 0, y = 0;
    // The window shows the screen at half size, so a centre at (640, 60) would be clicked at (320,
    // 30).
    viewport.LogicalToWindow(close.x + close.w / 2, close.y + close.h / 2, x, y);
    Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y));
    Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y));
    EXPECT_EQ(android.Current(), nullptr);
    const auto answers = engine::Android::Messages().TakeAll();
    // Closing early gives exactly one answer; the check comes first because the next line reads
    // answers[0].
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].text.find("fail"), std::string::npos);
}

TEST_F(InputRouterTest, AGameErrorInAClickIsReportedAndTheGameGoesOn) {
    std::vector<std::string> problems;
    engine::Log::SetProblemSink(
        [&problems](std::string_view line) { problems.emplace_back(line); });
    // Added after the listener that records the click, so the path is noted before this one
    // throws.
    ButtonAt("Panel-Main/BG/Button-Pause").AddListener([] { throw std::runtime_error("error!"); });
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 30);
    Mouse(SDL_MOUSEBUTTONUP, 320, 30);
    // The sink refers to the local problems, so it must be gone before the test ends.
    engine::Log::SetProblemSink({});
    EXPECT_EQ(clicks, std::vector<std::string>{kPause});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("error!"), std::string::npos);
}

}  // namespace
