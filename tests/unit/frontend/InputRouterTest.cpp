// Pointers and actions to buttons, without a window: events are made by hand and the
// router's answer is which button clicked.
#include "frontend/InputRouter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Android.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputActions.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "frontend/AdOverlay.h"
#include "frontend/AndroidStandIn.h"
#include "frontend/GameScreen.h"

namespace {

using engine::GameObject;
using frontend::InputEvent;
using Kind = frontend::InputEvent::Kind;

const std::string kPause = "UICanvas/Panel-Main/BG/Button-Pause";
const std::string kSpeed = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";
const std::string kResume = "UICanvas/Panel-Main/Panel-Pause/BG/Button-Cancel";

// A main screen and its pause panel, and the game's answer to the actions as the game gives
// it: Primary is the speed button, Back the topmost panel's way out.
class InputRouterTest : public testing::Test {
protected:
    InputRouterTest() {
        android.SetReporter([](const std::string&) {});
        engine::Android::Messages().TakeAll();
        ui = GameObject::Create("UICanvas").Get();
        ui->AddComponent<engine::Canvas>();
        main = &Panel("Panel-Main");
        Button(*main, "BG/Button-Pause", {600, 20, 100, 100});
        Button(*main, "BG/Empty-Character/Button-ClickAddSpeed", {0, 700, 720, 580});
        pause = &Panel("Panel-Main/Panel-Pause");
        Button(*pause, "BG/Button-Cancel", {200, 500, 300, 100});
        pause->SetActive(false);
        engine::InputActions::SetResolver([this](engine::InputAction action) {
            if (action == engine::InputAction::Primary) return &ButtonAt(kSpeed);
            return pause->ActiveInHierarchy() ? &ButtonAt(kResume) : &ButtonAt(kPause);
        });
    }
    ~InputRouterTest() override { engine::InputActions::SetResolver({}); }

    GameObject& Object(GameObject& parent, const std::string& path) {
        GameObject* at = &parent;
        std::size_t start = 0;
        while (start < path.size()) {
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

    GameObject& Panel(const std::string& path) {
        GameObject& panel = Object(*ui, path);
        panel.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 100};
        return panel;
    }

    void Button(GameObject& parent, const std::string& path, engine::Rect rect) {
        GameObject& object = Object(parent, path);
        object.AddComponent<engine::RectTransform>().rect = rect;
        auto& button = object.AddComponent<engine::Button>();
        const std::string name = object.Path();
        button.AddListener([this, name] { clicks.push_back(name); });
    }

    // Positions in the output pixels of a 360x640 screen: the 720x1280 screen at half size.
    void Pointer(Kind kind, float x, float y, frontend::PointerId pointer = {0, 0}) {
        router.Handle(InputEvent::Pointer(kind, pointer, x, y), viewport);
    }
    void Click(float x, float y) {
        Pointer(Kind::PointerDown, x, y);
        Pointer(Kind::PointerUp, x, y);
    }
    void Action(engine::InputAction action) {
        router.Handle(InputEvent::Action(Kind::ActionDown, action), viewport);
        router.Handle(InputEvent::Action(Kind::ActionUp, action), viewport);
    }
    engine::Button& ButtonAt(const std::string& path) {
        return *Object(*ui, path.substr(std::string("UICanvas/").size()))
                    .GetComponent<engine::Button>();
    }

    engine::Engine engine{engine::EngineOptions{}};
    frontend::AndroidStandIn android{3.0};
    frontend::AdOverlay overlay{android};
    frontend::GameScreen screen{engine.GetWorld(), overlay};
    frontend::InputRouter router{screen};
    frontend::Viewport viewport = frontend::Viewport::Fit(360, 640);
    GameObject* ui = nullptr;
    GameObject* main = nullptr;
    GameObject* pause = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(InputRouterTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    // The pause button covers output pixels (300..350, 10..60).
    Pointer(Kind::PointerDown, 320, 30);
    EXPECT_TRUE(ButtonAt(kPause).pressed);
    EXPECT_TRUE(clicks.empty());
    Pointer(Kind::PointerUp, 322, 32);
    EXPECT_FALSE(ButtonAt(kPause).pressed);
    EXPECT_EQ(clicks, std::vector<std::string>{kPause});

    // Pressed on one button, released on another: neither clicks.
    clicks.clear();
    Pointer(Kind::PointerDown, 320, 30);
    Pointer(Kind::PointerUp, 180, 500);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(ButtonAt(kPause).pressed);
}

TEST_F(InputRouterTest, SlidingOffAHeldButtonLiftsItAndSlidingBackPressesItAgain) {
    Pointer(Kind::PointerDown, 320, 30);
    Pointer(Kind::PointerMove, 200, 200);
    EXPECT_FALSE(ButtonAt(kPause).pressed) << "off the button";
    Pointer(Kind::PointerMove, 330, 40);
    EXPECT_TRUE(ButtonAt(kPause).pressed) << "back on it";
    Pointer(Kind::PointerUp, 330, 40);
    EXPECT_EQ(clicks, std::vector<std::string>{kPause});
    // A pointer moving without being pressed presses nothing.
    Pointer(Kind::PointerMove, 320, 30);
    EXPECT_FALSE(ButtonAt(kPause).pressed);
}

TEST_F(InputRouterTest, EveryFingerCountsOnItsOwn) {
    const frontend::PointerId one{1, 7}, two{1, 8};
    Pointer(Kind::PointerDown, 100, 500, one);
    Pointer(Kind::PointerDown, 250, 600, two);
    Pointer(Kind::PointerUp, 100, 500, one);
    Pointer(Kind::PointerUp, 250, 600, two);
    EXPECT_EQ(clicks, (std::vector<std::string>{kSpeed, kSpeed}));

    // A finger let go elsewhere does not spoil the other's tap.
    clicks.clear();
    Pointer(Kind::PointerDown, 100, 500, one);
    Pointer(Kind::PointerDown, 320, 30, two);
    Pointer(Kind::PointerUp, 20, 20, two);
    Pointer(Kind::PointerUp, 100, 500, one);
    EXPECT_EQ(clicks, std::vector<std::string>{kSpeed});
}

TEST_F(InputRouterTest, LosingTheFocusLetsGoOfEverythingWithoutClicking) {
    Pointer(Kind::PointerDown, 320, 30);
    router.Handle(InputEvent::Action(Kind::ActionDown, engine::InputAction::Primary), viewport);
    EXPECT_TRUE(ButtonAt(kSpeed).pressed) << "held by the key";
    router.Handle(InputEvent::Of(Kind::FocusLost), viewport);
    EXPECT_FALSE(ButtonAt(kPause).pressed);
    EXPECT_FALSE(ButtonAt(kSpeed).pressed);
    Pointer(Kind::PointerUp, 320, 30);
    EXPECT_EQ(clicks, std::vector<std::string>{kSpeed}) << "only the key's tap";
}

TEST_F(InputRouterTest, PrimaryTapsTheSpeedButtonOnlyWhenNothingCoversIt) {
    Action(engine::InputAction::Primary);
    Action(engine::InputAction::Primary);
    EXPECT_EQ(clicks, (std::vector<std::string>{kSpeed, kSpeed}));
    clicks.clear();
    pause->SetActive(true);  // its backdrop covers the whole screen
    Action(engine::InputAction::Primary);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(ButtonAt(kSpeed).pressed);
}

TEST_F(InputRouterTest, BackBacksOutOfTheTopmostThing) {
    Action(engine::InputAction::Back);
    EXPECT_EQ(clicks, std::vector<std::string>{kPause}) << "on the main screen: pause";
    clicks.clear();
    pause->SetActive(true);
    Action(engine::InputAction::Back);
    EXPECT_EQ(clicks, std::vector<std::string>{kResume}) << "on the pause panel: resume";
    clicks.clear();
    android.CallActivity("ADShowChaPing", {});
    android.Advance(frontend::AndroidStandIn::kInterstitialLoadSeconds);
    Action(engine::InputAction::Back);
    EXPECT_TRUE(clicks.empty()) << "an advertisement closes first";
    EXPECT_EQ(android.Current(), nullptr);
    // Without an answer from the game, an action presses nothing.
    engine::InputActions::SetResolver({});
    Action(engine::InputAction::Back);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(InputRouterTest, AShownAdvertisementTakesThePointer) {
    android.CallActivity("ADShowReward", {"Reward"});
    Click(320, 30);
    Action(engine::InputAction::Primary);
    EXPECT_TRUE(clicks.empty());
    ASSERT_NE(android.Current(), nullptr);
    // Its close button, in output pixels.
    const engine::Rect close = *overlay.CloseButton();
    float x = 0, y = 0;
    viewport.ToOutput(close.x + close.w / 2, close.y + close.h / 2, x, y);
    Click(x, y);
    EXPECT_EQ(android.Current(), nullptr);
    const auto answers = engine::Android::Messages().TakeAll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].text.find("fail"), std::string::npos);
}

TEST_F(InputRouterTest, AGameErrorInAClickIsReportedAndTheGameGoesOn) {
    std::vector<std::string> problems;
    engine::Log::SetProblemSink(
        [&problems](std::string_view line) { problems.emplace_back(line); });
    ButtonAt(kPause).AddListener([] { throw std::runtime_error("error!"); });
    Click(320, 30);
    engine::Log::SetProblemSink({});
    EXPECT_EQ(clicks, std::vector<std::string>{kPause});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("error!"), std::string::npos);
    EXPECT_NE(problems[0].find(kPause), std::string::npos) << "it says which button";
}

// The keyboard's focus: Tab and Shift+Tab walk the buttons in reading order and wrap, the
// arrows go to the nearest one that way, Primary presses the focused one (the speed button
// with nothing focused), Speed always taps for speed, and a pointer's press takes the focus.
TEST_F(InputRouterTest, TheFocusWalksThePressableButtonsAndPrimaryPressesIt) {
    using engine::InputAction;
    const auto focused = [this]() -> std::string {
        const auto* target = router.Focus().Focused(screen.Collect());
        return target && target->button ? target->button->gameObject().Path() : "";
    };
    EXPECT_EQ(focused(), "") << "nothing until the player moves the focus";
    struct Step {
        InputAction action;
        std::string focus;
    };
    const Step walk[] = {
        {InputAction::Next, kPause},     {InputAction::Next, kSpeed},
        {InputAction::Next, kPause},     {InputAction::Previous, kSpeed},
        {InputAction::Up, kPause},       {InputAction::Left, kPause},
        {InputAction::Down, kSpeed},     {InputAction::Down, kSpeed},
        {InputAction::Previous, kPause},
    };
    for (const Step& step : walk) {
        Action(step.action);
        EXPECT_EQ(focused(), step.focus) << "after action " << static_cast<int>(step.action);
    }
    EXPECT_TRUE(clicks.empty()) << "moving the focus presses nothing";
    Action(InputAction::Speed);
    Action(InputAction::Primary);
    EXPECT_EQ(clicks, (std::vector<std::string>{kSpeed, kPause}));

    // The pause panel covers the main screen: the focus goes with its button, and only the
    // panel's own button can take it.
    clicks.clear();
    pause->SetActive(true);
    EXPECT_EQ(focused(), "");
    Action(InputAction::Primary);
    EXPECT_TRUE(clicks.empty()) << "nothing focused, and the speed button is covered";
    Action(InputAction::Previous);
    EXPECT_EQ(focused(), kResume);
    Action(InputAction::Down);
    EXPECT_EQ(focused(), kResume);
    Pointer(Kind::PointerDown, 10, 10);
    Pointer(Kind::PointerUp, 10, 10);
    EXPECT_EQ(focused(), "") << "a pointer takes the focus away";
}

TEST_F(InputRouterTest, AShownAdvertisementsCloseButtonTakesTheFocusFirst) {
    android.CallActivity("ADShowChaPing", {});
    android.Advance(frontend::AndroidStandIn::kInterstitialLoadSeconds);
    ASSERT_NE(android.Current(), nullptr);
    Action(engine::InputAction::Next);
    const auto* target = router.Focus().Focused(screen.Collect());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->control, &overlay);
    Action(engine::InputAction::Primary);
    EXPECT_EQ(android.Current(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

// Pause → a button of the pause panel lying just where the pause button was: the same tap,
// or a second one before the panel was ever drawn, must not press it.
TEST_F(InputRouterTest, AButtonThatAppearsUnderTheFingerNeedsAPressOfItsOwn) {
    const std::string kQuit = "UICanvas/Panel-Main/Panel-Pause/BG/Button-Quit";
    Button(*pause, "BG/Button-Quit", {600, 20, 100, 100});
    ButtonAt(kPause).AddListener([this] { pause->SetActive(true); });
    router.Shown(screen.Collect());  // the main screen is drawn

    Pointer(Kind::PointerDown, 320, 30);
    Pointer(Kind::PointerUp, 320, 30);
    Click(320, 30);  // in the same frame: the pause panel has not been drawn
    EXPECT_EQ(clicks, std::vector<std::string>{kPause});
    EXPECT_FALSE(ButtonAt(kQuit).pressed);

    router.Shown(screen.Collect());  // now the player sees it
    Click(320, 30);
    EXPECT_EQ(clicks, (std::vector<std::string>{kPause, kQuit}));
}

}  // namespace
