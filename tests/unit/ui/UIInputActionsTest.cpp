// Which button the player's actions press, screen by screen, in the real game on the headless
// engine: Back closes the topmost thing (the ad host's dialog before any panel), Primary is the
// speed button of the main and run screens.
#include "ui/UIInputActions.h"

#include <gtest/gtest.h>

#include <string>

#include "TestPrinters.h"
#include "UiObjects.h"
#include "ads/AdEmpty.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "game/GameComposition.h"
#include "ui/UISystem.h"

namespace {

using engine::InputAction;
using Types = std::vector<UIPanelType>;
constexpr float kFrame = 1.0f / 60;

// Full paths including the root's name, because they are compared with what GameObject::Path()
// returns for the resolved button.
const std::string kMainSpeed = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";
const std::string kRunSpeed = "UICanvas/Panel-Run/BG/Button-ClickToSpeedUp";

// Runs the composed game. Compose comes in the constructor and Boot in SetUp, so the game is
// composed before the engine boots. The ASSERT on Boot also needs SetUp, as fatal assertions
// cannot be used in a constructor.
class UIInputActionsTest : public ::testing::Test {
protected:
    UIInputActionsTest() { GameComposition::Compose(); }

    void SetUp() override {
        ASSERT_TRUE(engine.Boot(0));
        engine.Step(kFrame);
    }

    engine::GameObject& At(const std::string& path) { return ui_test::ObjectAt(path); }
    void Click(const std::string& path) { ui_test::Click(path); }
    // The path of the button an action presses now, or "" for none.
    std::string Pressed(InputAction action) {
        // Resolving only names the button and does not press it, so a test can ask repeatedly and
        // then click the returned path itself.
        engine::Button* button = engine::InputActions::Resolve(action);
        return button ? button->gameObject().Path() : "";
    }
    // Gets past the start screen by stepping frames until the main panel is alone on the stack.
    // The limit of 400 frames, about 6.7 seconds of game time, turns a load that never finishes
    // into a failure instead of a hang.
    void ToMain() {
        Click("UICanvas/Panel-Start/BG/Button-StartGame");
        for (int frame = 0; frame < 400 && UISystem::StackTypes() != Types{UIPanelType::MAIN};
             ++frame) {
            engine.Step(kFrame);
        }
        ASSERT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN});
    }

    engine::Engine engine{{.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}}};
};

TEST_F(UIInputActionsTest, BackClosesTheTopmostPanelAndPausesTheMainScreen) {
    EXPECT_EQ(Pressed(InputAction::Back), "") << "the start screen has no way back";
    EXPECT_EQ(Pressed(InputAction::Primary), "");
    ToMain();
    // One situation reached from the main screen: the stack expected after the click and the
    // button Back must then name. A null open means the main screen itself.
    struct Case {
        const char* open;  // clicked from the main screen
        Types stack;
        const char* back;
    };
    const Case cases[] = {
        {nullptr, {UIPanelType::MAIN}, "UICanvas/Panel-Main/BG/Button-Pause"},
        {"UICanvas/Panel-Main/BG/Button-Pause",
         {UIPanelType::MAIN, UIPanelType::PAUSE},
         "UICanvas/Panel-Main/Panel-Pause/BG/Button-Cancel"},
        {"UICanvas/Panel-Main/BG/Button-Upgrade",
         {UIPanelType::MAIN, UIPanelType::UPGRADE},
         "UICanvas/Panel-Main/Panel-Upgrade/BG/Button-Close"},
        {"UICanvas/Panel-Main/BG/Button-Car",
         {UIPanelType::MAIN, UIPanelType::CAR},
         "UICanvas/Panel-Main/Panel-Car/BG/Button-Close"},
        {"UICanvas/Panel-Main/BG/Button-RemainCoin",
         {UIPanelType::MAIN, UIPanelType::MESSAGE},
         "UICanvas/Panel-Message/BG/Button-Cancel"},
    };
    // Every round has to end with MAIN alone on the stack, because the next one clicks a main
    // screen button again.
    for (const Case& c : cases) {
        if (c.open) Click(c.open);
        ASSERT_EQ(UISystem::StackTypes(), c.stack) << c.back;
        EXPECT_EQ(Pressed(InputAction::Back), c.back);
        // Whatever lies over it, Primary still names the speed button: covered, the front
        // end presses nothing.
        EXPECT_EQ(Pressed(InputAction::Primary), kMainSpeed);
        // Pressed, Back's button closes what is open (on the main screen: it pauses).
        Click(Pressed(InputAction::Back));
        // On the bare main screen Back opens the pause panel instead of closing something, so that
        // panel is cancelled here to restore the stack the common check below expects.
        if (!c.open) {
            ASSERT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::PAUSE}));
            Click("UICanvas/Panel-Main/Panel-Pause/BG/Button-Cancel");
        }
        ASSERT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN}) << c.back;
    }
}

TEST_F(UIInputActionsTest, TheAdHostsDialogsComeBeforeAnyPanel) {
    ToMain();
    // Opens the message panel first, so that Back has a panel button to fall back on once both
    // dialogs are gone.
    Click("UICanvas/Panel-Main/BG/Button-RemainCoin");
    AdEmpty::Instance->ShowRewardPanel("看广告", MyAction<>{});
    EXPECT_EQ(Pressed(InputAction::Back), "AdEmpty/CustomCanvas/Panel/RewardDialog/Button_No");
    // With both dialogs active the answer must not change, which fixes the order between them.
    // Clicking the reward dialog's button then uncovers the loop dialog's.
    At("AdEmpty/CustomCanvas/Panel/LoopDialog").SetActive(true);
    EXPECT_EQ(Pressed(InputAction::Back), "AdEmpty/CustomCanvas/Panel/RewardDialog/Button_No")
        << "the reward dialog first";
    Click(Pressed(InputAction::Back));
    EXPECT_EQ(Pressed(InputAction::Back), "AdEmpty/CustomCanvas/Panel/LoopDialog/Button_No");
    At("AdEmpty/CustomCanvas/Panel/LoopDialog").SetActive(false);
    EXPECT_EQ(Pressed(InputAction::Back), "UICanvas/Panel-Message/BG/Button-Cancel");
    EXPECT_EQ(Pressed(InputAction::Primary), kMainSpeed) << "dialogs are no matter to Primary";
}

// Accepting the message replaces the whole stack with RUN. Primary moves to that screen's own
// speed button, while Back resolves to nothing even though the screen has a Button-Abandon.
TEST_F(UIInputActionsTest, OnTheRunScreenPrimaryIsItsSpeedButtonAndBackPressesNothing) {
    ToMain();
    Click("UICanvas/Panel-Main/BG/Button-Run");
    Click("UICanvas/Panel-Message/BG/Button-Confirm");
    ASSERT_EQ(UISystem::StackTypes(), Types{UIPanelType::RUN});
    EXPECT_EQ(Pressed(InputAction::Primary), kRunSpeed);
    EXPECT_EQ(Pressed(InputAction::Back), "");
}

}  // namespace
