/*
 * Drives the composed game on the headless engine: tests press buttons by object path and read the
 * outcome from the panel stack, labels, sliders, character data and recorded Android calls. The
 * fixture composes the game in its constructor and boots it in SetUp, so a derived fixture can
 * write saved preferences before the boot. Tests that need the main screen call ToMain first,
 * which steps through the loading screen. Panels change inside the click or event itself, so most
 * checks follow without a frame between; the loading count, rewards, recovery and decay need
 * engine.Step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestPrinters.h"
#include "UiObjects.h"
#include "ads/AdEmpty.h"
#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Android.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SimpleAnimation.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/GameComposition.h"
#include "services/SceneMgr.h"
#include "ui/UISystem.h"

namespace {

using Types = std::vector<UIPanelType>;
// Seconds per step: 30 steps make half a second of game time.
constexpr float kFrame = 1.0f / 60;

// The real game on the headless engine: scene 0 boots, the first frame sets everything up
// and shows the start screen.
class PanelsTest : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, and nothing has booted yet; SetUp
    // does that afterwards.
    PanelsTest() { GameComposition::Compose(); }

    // A fatal failure here makes gtest skip the test body, so no test runs against a game that did
    // not reach the start screen.
    void SetUp() override {
        ASSERT_TRUE(engine.Boot(0));
        engine.Step(kFrame);
        ASSERT_EQ(UISystem::StackTypes(), Types{UIPanelType::START});
    }

    // Paths start beneath UICanvas. Hidden objects are found too, which lets tests read the labels
    // of panels that are not on screen.
    engine::GameObject& At(const std::string& path) {
        return ui_test::ObjectAt("UICanvas/" + path);
    }
    void Click(const std::string& path) { ui_test::Click("UICanvas/" + path); }
    // The object must carry a Text, as the component pointer is used at once; SliderAt asks the
    // same of a Slider.
    std::string TextAt(const std::string& path) {
        return At(path).GetComponent<engine::Text>()->text();
    }
    float SliderAt(const std::string& path) {
        return At(path).GetComponent<engine::Slider>()->value();
    }
    // Takes the parents into account: Panel-Main/Panel-Upgrade counts as shown only while
    // Panel-Main is active as well. Where only the object's own switch matters, tests use
    // ActiveSelf.
    bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }

    // Refers to the player's live data, so a value set through it reaches the panels by the game's
    // own events.
    CharacterData& Data() { return *CharacterManager::Instance()->CharacterPlayer->CharacterData; }
    bool CharacterOn() {
        return CharacterManager::Instance()->CharacterPlayer->CharacterTran->ActiveSelf();
    }
    SceneType Scene() { return SceneMgr::Instance()->SceneType; }

    // Start to the main screen, the way the player gets there.
    void ToMain() {
        // The limit of 400 frames ends the loop if the loading screen never closes, and the
        // assertion below then reports the stack it stopped at. That assertion returns from this
        // helper only, not from the calling test.
        Click("Panel-Start/BG/Button-StartGame");
        for (int frame = 0; frame < 400 && UISystem::StackTypes() != Types{UIPanelType::MAIN};
             ++frame) {
            engine.Step(kFrame);
        }
        ASSERT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN});
    }
    // Counts the calls of this method recorded so far, so a second press is expected to raise the
    // count from 1 to 2, not to give 1 again.
    int AndroidCalls(const std::string& method) {
        const auto& calls = engine::Android::Recorder()->Calls();
        return static_cast<int>(std::count_if(
            calls.begin(), calls.end(), [&](const auto& call) { return call.method == method; }));
    }
    // Plays the Android side: a message with the object, the method and the answer, followed by
    // one frame, after which the tests expect its effect. "Reward" pays, "Reward_fail" does not.
    void RewardArrives(const std::string& answer) {
        engine::Android::Messages().Post({"AdEmpty", "ReceiveRewardFromAndroid", answer});
        engine.Step(kFrame);
    }
    static void RaiseMessage(const std::string& text, MyAction<> confirm, MyAction<> cancel) {
        // The argument types are written out so that the event goes out with exactly this
        // signature, whatever form the arguments have here.
        EventManager::Instance()->CallEvent<std::string, MyAction<>, MyAction<>>(
            EventType::SHOWMESSAGE, text, std::move(confirm), std::move(cancel));
    }

    // The member shares its name with the namespace. Before :: the compiler considers only
    // namespaces and types, so engine::Text still means the namespace inside the fixtures, while
    // engine.Step means this object.
    engine::Engine engine{{.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}}};
};

// The loading screen comes inside the click; the main screen after the count has reached 100
// (at least 102 frames); the slider shows every value exactly as raised.
TEST_F(PanelsTest, TheStartSequenceGoesThroughTheLoadingScreen) {
    EXPECT_EQ(Scene(), SceneType::START);
    EXPECT_FALSE(Shown("Panel-Loading"));
    Click("Panel-Start/BG/Button-StartGame");
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::LOADING});
    EXPECT_EQ(Scene(), SceneType::LOAD);
    EXPECT_FALSE(Shown("Panel-Start"));
    EXPECT_TRUE(Shown("Panel-Loading"));
    EXPECT_EQ(SliderAt("Panel-Loading/BG/Slider-Progress"), 0.0f);

    int frames = 0;
    float highest = 0;
    while (UISystem::StackTypes() == Types{UIPanelType::LOADING} && frames < 400) {
        engine.Step(kFrame);
        ++frames;
        // Checked again after the step because in the frame that closes the loading screen the
        // slider goes back to 0 and no longer matches the progress; reading it then would fail the
        // comparison.
        if (UISystem::StackTypes() != Types{UIPanelType::LOADING}) break;
        const float shown = SliderAt("Panel-Loading/BG/Slider-Progress");
        EXPECT_EQ(shown, SceneMgr::Instance()->CurLoadingProgress()) << "frame " << frames;
        highest = std::max(highest, shown);
    }
    // The full bar has to be visible in at least one frame before the screen changes, not jump
    // from 99 to the main screen.
    EXPECT_EQ(highest, 100.0f);
    EXPECT_GE(frames, 102);
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN});
    EXPECT_EQ(Scene(), SceneType::MAIN);
    EXPECT_FALSE(Shown("Panel-Loading"));
    EXPECT_EQ(SliderAt("Panel-Loading/BG/Slider-Progress"), 0.0f) << "back to 0 when hidden";
    EXPECT_TRUE(CharacterOn());
    // The first switch-on re-announces everything: the labels get their first values.
    EXPECT_EQ(TextAt("Panel-Main/BG/Button-RemainCoin/Text-RemainCoin"), "0");
    // Stamina starts full: 20.2 of a maximum of 20.2 at level 1 gives 1.
    EXPECT_FLOAT_EQ(SliderAt("Panel-Main/BG/Empty-Slider/Slider-Stamina"), 1.0f);
    EXPECT_EQ(TextAt("Panel-Main/Panel-Upgrade/BG/Empty-Speed/Image-Box/Text-Level"), "Lv.1");
}

// The registry the UI manager builds from the panel rows: every panel at its path, on its
// layer, and doing to the game while shown what it declares.
TEST_F(PanelsTest, EveryPanelIsRegisteredAtItsPathOnItsLayerWithItsEffects) {
    using enum UIPanelType;
    using Layer = UIPaneLLayerType;
    // The expectations are written out here instead of being read from the panel table, so a
    // deliberate change to a panel's layer, path or effects has to be made here too.
    const struct {
        UIPanelType type;
        Layer layer;
        std::string path;
        bool hidesRunner;
        bool pausesGame;
    } rows[] = {
        {START, Layer::BOTTOM, "Panel-Start", false, false},
        {LOADING, Layer::BOTTOM, "Panel-Loading", false, false},
        {MAIN, Layer::BOTTOM, "Panel-Main", false, false},
        {RUN, Layer::BOTTOM, "Panel-Run", false, false},
        {UPGRADE, Layer::MIDDLE, "Panel-Main/Panel-Upgrade", true, true},
        {PAUSE, Layer::MIDDLE, "Panel-Main/Panel-Pause", true, true},
        {MESSAGE, Layer::TOP, "Panel-Message", true, false},
        {CAR, Layer::MIDDLE, "Panel-Main/Panel-Car", true, false},
    };
    for (const auto& row : rows) {
        const UIPanel* panel = UISystem::PanelOf(row.type);
        ASSERT_TRUE(panel) << UIPanelTypeName(row.type);
        EXPECT_EQ(panel->UIPanelType(), row.type);
        EXPECT_EQ(panel->UIPanelLayerType(), row.layer) << UIPanelTypeName(row.type);
        // Compares addresses: the panel must hold this very object, not another one with the same
        // name.
        EXPECT_EQ(panel->PanelTran.Get(), &At(row.path)) << UIPanelTypeName(row.type);
        EXPECT_EQ(panel->Effects().hidesRunner, row.hidesRunner) << UIPanelTypeName(row.type);
        EXPECT_EQ(panel->Effects().pausesGame, row.pausesGame) << UIPanelTypeName(row.type);
    }
}

TEST_F(PanelsTest, TheStartScreenLeavesTheCharacterOff) {
    EXPECT_FALSE(CharacterOn());
    // Showing the panel that is already open must neither put it on the stack twice nor switch the
    // character on.
    UISystem::ShowUIPanel(UIPanelType::START);
    EXPECT_FALSE(CharacterOn());
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::START});
}

TEST_F(PanelsTest, TheMainScreenHidesTheButtonsItDoesNotUse) {
    // The test stays on the start screen, where Panel-Main itself is hidden. Shown would therefore
    // be false for everything beneath it and prove nothing, so the buttons' own switches are read.
    EXPECT_FALSE(At("Panel-Main/BG/Button-Setting").ActiveSelf());
    EXPECT_FALSE(At("Panel-Main/BG/Button-Auto").ActiveSelf());
    EXPECT_EQ(At("Panel-Main/BG/Button-Setting").GetComponent<engine::Button>()->ListenerCount(),
              0u);
    EXPECT_EQ(At("Panel-Main/BG/Button-Auto").GetComponent<engine::Button>()->ListenerCount(), 0u);
    EXPECT_FALSE(At("Panel-Main/BG/Image-FireEffect").ActiveSelf());
    EXPECT_FALSE(At("Panel-Run/BG/Image-FireEffect").ActiveSelf());
}

// Both screens' gauges are fractions of the current maximum, worked out at every event.
TEST_F(PanelsTest, TheGaugesFollowStaminaAndSprintAtTheCurrentLevel) {
    ToMain();
    Data().SetStamina_Dynamic(10.1f);
    // 10.1f is exactly half of 20.2f, the maximum at level 1, so the plain comparison holds. At
    // level 2 the maximum is 20.4, and 10.2 gives a half again, this time compared with room for
    // rounding.
    EXPECT_EQ(SliderAt("Panel-Main/BG/Empty-Slider/Slider-Stamina"), 0.5f);
    // The run screen is not open, yet its gauge follows the events as well.
    EXPECT_EQ(SliderAt("Panel-Run/BG/Empty-Slider/Slider-Stamina"), 0.5f);
    Data().SetStaminaLevel_Dynamic(2);
    Data().SetStamina_Dynamic(10.2f);
    EXPECT_FLOAT_EQ(SliderAt("Panel-Main/BG/Empty-Slider/Slider-Stamina"), 10.2f / 20.4f);
    EXPECT_FLOAT_EQ(SliderAt("Panel-Run/BG/Empty-Slider/Slider-Stamina"), 10.2f / 20.4f);
    // Sprint is counted up to 100, so 25 gives a quarter on both screens.
    Data().SetSprintProgress_Dynamic(25);
    EXPECT_FLOAT_EQ(SliderAt("Panel-Main/BG/Empty-Slider/Slider-Sprint"), 0.25f);
    EXPECT_FLOAT_EQ(SliderAt("Panel-Run/BG/Empty-Slider/Slider-Sprint"), 0.25f);
}

TEST_F(PanelsTest, TheCoinLabelsShowPlainDecimals) {
    ToMain();
    // Both labels follow each change of coins, although the upgrade panel is closed. 12345 would
    // reveal a thousands separator.
    for (const auto& [coins, text] :
         std::vector<std::pair<int, std::string>>{{0, "0"}, {12345, "12345"}}) {
        Data().SetCoin_Dynamic(coins);
        EXPECT_EQ(TextAt("Panel-Main/BG/Button-RemainCoin/Text-RemainCoin"), text);
        EXPECT_EQ(TextAt("Panel-Main/Panel-Upgrade/BG/Empty-RemainCoin/Text-RemainCoin"), text);
    }
}

TEST_F(PanelsTest, TheSpeedButtonTaps) {
    ToMain();
    Click("Panel-Main/BG/Empty-Character/Button-ClickAddSpeed");
    // Only the direction is fixed: a tap gives some speed and takes some of the 20.2 stamina. No
    // frame passes after the click, so neither decay nor recovery can blur the result.
    EXPECT_GT(Data().Speed_Dynamic(), 0.0f);
    EXPECT_LT(Data().Stamina_Dynamic(), 20.2f);
}

// Accepting the challenge goes straight to the run screen, which starts the run of that row.
TEST_F(PanelsTest, TheChallengeOfferNamesTheRowOfTheRunLevel) {
    ToMain();
    // Run level 3 stands for 800 metres, 2500 coins and 40 seconds. The offer names the distance
    // and the coins, and the run screen starts from the distance and the time.
    Data().SetCurRunLevel(3);
    Click("Panel-Main/BG/Button-Run");
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // without them the comma between the two panels would split the macro's argument.
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::MESSAGE}));
    EXPECT_EQ(TextAt("Panel-Message/BG/Text-Message"), "是否接受800米挑战\n获取2500金币");
    EXPECT_FALSE(CharacterOn());
    EXPECT_TRUE(Shown("Panel-Main")) << "the main screen stays under the message";

    Click("Panel-Message/BG/Button-Confirm");
    // Confirming clears both the message and the main screen beneath it, so the run screen stands
    // alone on the stack.
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::RUN});
    EXPECT_EQ(Scene(), SceneType::RUN);
    EXPECT_TRUE(CharacterOn());
    EXPECT_TRUE(CharacterManager::Instance()->IsRunning());
    // No frame has passed since the click, so both labels still show the starting values.
    EXPECT_EQ(TextAt("Panel-Run/BG/Image-Timer/Text-Timer"), "40");
    EXPECT_EQ(TextAt("Panel-Run/BG/Text-Challenge/Text-Distance"), "800");
}

TEST_F(PanelsTest, DecliningTheChallengeReturnsToTheMainScreen) {
    ToMain();
    Click("Panel-Main/BG/Button-Run");
    EXPECT_EQ(TextAt("Panel-Message/BG/Text-Message"), "是否接受200米挑战\n获取1000金币");
    Click("Panel-Message/BG/Button-Cancel");
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN});
    EXPECT_TRUE(CharacterOn());
    // The offer alone must not create a run; only accepting it may.
    EXPECT_FALSE(CharacterManager::Instance()->CurRunObject);
}

TEST_F(PanelsTest, TheRunLabelsCountDownInWholeUnits) {
    ToMain();
    auto* events = EventManager::Instance();
    // The events are raised by hand, without a run, so the values can sit at the edges: 9.99 has
    // to show 9 and 799.6 has to show 799, where rounding would give 10 and 800.
    for (const auto& [value, text] : std::vector<std::pair<float, std::string>>{
             {9.99f, "9"}, {0.5f, "0"}, {0.0f, "0"}, {799.6f, "799"}}) {
        events->CallEvent<float>(EventType::RUN_TIMECOUNT, value);
        events->CallEvent<float>(EventType::RUN_DISTANCE, value);
        EXPECT_EQ(TextAt("Panel-Run/BG/Image-Timer/Text-Timer"), text) << value;
        EXPECT_EQ(TextAt("Panel-Run/BG/Text-Challenge/Text-Distance"), text) << value;
    }
}

// Giving up fails the run inside the click; either answer of the result returns to the main
// screen, which replaces the run screen.
TEST_F(PanelsTest, GivingUpShowsTheFailureAndLeadsBackToTheMainScreen) {
    ToMain();
    Click("Panel-Main/BG/Button-Run");
    Click("Panel-Message/BG/Button-Confirm");
    engine.Step(kFrame);
    int abandons = 0;
    // The test puts its own handler on the bus to show that one press raises the event exactly
    // once.
    EventManager::Instance()->AddEvent(EventType::RUN_ABANDON,
                                       MyAction<>::From([&] { ++abandons; }));
    Click("Panel-Run/BG/Button-Abandon");
    EXPECT_EQ(abandons, 1);
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::RUN, UIPanelType::MESSAGE}));
    EXPECT_EQ(TextAt("Panel-Message/BG/Text-Message"), "挑战失败!\n请继续努力!");
    // The run is already over although its screen still lies under the message; only the answer to
    // the message takes that screen away.
    EXPECT_FALSE(CharacterManager::Instance()->IsRunning());

    Click("Panel-Message/BG/Button-Cancel");
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN});
    EXPECT_FALSE(Shown("Panel-Run"));
    EXPECT_TRUE(Shown("Panel-Main"));
    EXPECT_EQ(Scene(), SceneType::MAIN);
    EXPECT_TRUE(CharacterOn());
}

// Holds three separate switches of the effect: the object's own active flag, the image's enabled
// flag and whether the animation plays. Comparing them as one value catches an effect that is only
// partly switched, such as a hidden flame whose animation still runs.
struct FireState {
    bool active, enabled, playing;
    bool operator==(const FireState&) const = default;
};

class FireTest : public PanelsTest {
protected:
    // Uses ActiveSelf, so an effect that was switched off can be told from one that is merely
    // inside a hidden panel.
    FireState Fire(const std::string& panel) {
        engine::GameObject& effect = At(panel + "/BG/Image-FireEffect");
        return {effect.ActiveSelf(), effect.GetComponent<engine::Image>()->enabled,
                effect.GetComponent<engine::SimpleAnimation>()->IsPlaying()};
    }
    // Changes the runner's speed step through the data, as the game does; it does not advance a
    // frame as engine.Step does.
    void Step(SpeedStep step) { Data().SetSpeedStep_Dynamic(step); }
    static constexpr FireState kOn{true, true, true};
    static constexpr FireState kOff{false, false, false};
};

// Each screen shows its own effect: the main screen in free play, the run screen during a run.
// The fire burns exactly while the runner is seen in its boost: flames left around an idle
// runner, or around an empty car behind a panel, would tell the player a boost that is over.
TEST_F(FireTest, EachScreenShowsItsFireOnlyInItsOwnPlay) {
    ToMain();
    Step(SpeedStep::FIRE);
    EXPECT_EQ(Fire("Panel-Main"), kOn);
    EXPECT_FALSE(Fire("Panel-Run").active);
    Step(SpeedStep::BIG);
    EXPECT_EQ(Fire("Panel-Main"), kOff) << "the boost is over";
    // Lit again on purpose: the fire has to be burning before the pause panel opens, or finding it
    // off afterwards would show nothing.
    Step(SpeedStep::FIRE);
    UISystem::ShowUIPanel(UIPanelType::PAUSE);
    EXPECT_EQ(Fire("Panel-Main"), kOff) << "the panel hides the runner, and its fire with it";
    UISystem::ShowUIPanel(UIPanelType::MAIN);
    // Closing the panel does not bring the fire back. It takes a new FIRE step, like the one sent
    // after the run screen opens.
    EXPECT_EQ(Fire("Panel-Main"), kOff) << "the runner comes back idle";

    // Opens the run screen directly, without the offer. That starts a run, which the Abandon press
    // below then ends.
    UISystem::ShowUIPanel(UIPanelType::RUN);
    EXPECT_EQ(Fire("Panel-Main"), kOff);
    Step(SpeedStep::FIRE);
    EXPECT_EQ(Fire("Panel-Run"), kOn);
    EXPECT_EQ(Fire("Panel-Main"), kOff);

    Click("Panel-Run/BG/Button-Abandon");
    EXPECT_EQ(Fire("Panel-Run"), kOff) << "the result message hides the runner";
    Click("Panel-Message/BG/Button-Confirm");
    EXPECT_EQ(Fire("Panel-Run"), kOff);
}

TEST_F(FireTest, NoRunFireWithoutARunningRun) {
    ToMain();
    UISystem::ShowUIPanel(UIPanelType::RUN);
    Click("Panel-Run/BG/Button-Abandon");
    // Makes sure of the situation under test: the run screen is still on the stack, under the
    // message, but its run is over. A FIRE step must then light neither screen.
    ASSERT_EQ(UISystem::StackTypes(), (Types{UIPanelType::RUN, UIPanelType::MESSAGE}));
    Step(SpeedStep::FIRE);
    EXPECT_FALSE(Fire("Panel-Run").active);
    EXPECT_FALSE(Fire("Panel-Main").active) << "the main screen is not shown either";
}

TEST_F(PanelsTest, ThePictureOfTheCarFollowsTheCurrentCar) {
    ToMain();
    // The reference stays good through the test because changing the car replaces the image's
    // sprite, not the image.
    engine::Image& car =
        *At("Panel-Main/BG/Empty-Character/Image-Car").GetComponent<engine::Image>();
    ASSERT_TRUE(car.sprite);
    EXPECT_EQ(car.sprite->Path(), "Car/Car0");
    EventManager::Instance()->CallEvent<int>(EventType::SELECTCAR, 2);
    EXPECT_EQ(car.sprite->Path(), "Car/Car2");
    // The cars are numbered 0 to 2. For 3 the exception has to pass through CallEvent to the
    // caller, and it has to come before the sprite is touched, so the picture stays at Car2.
    EXPECT_THROW(EventManager::Instance()->CallEvent<int>(EventType::SELECTCAR, 3),
                 std::out_of_range);
    EXPECT_EQ(car.sprite->Path(), "Car/Car2");
}

// The upgrade panel's labels are filled by the first re-announcement and then follow every
// level and coin event.
TEST_F(PanelsTest, TheUpgradePanelShowsLevelsValuesGainsAndPrices) {
    ToMain();
    const std::string bg = "Panel-Main/Panel-Upgrade/BG/";
    struct Row {
        const char* group;
        const char* level;
        const char* value;
        const char* gain;
    };
    // Level 1 already includes one gain: speed is 1 + 0.2 = 1.2 and stamina 20 + 0.2 = 20.2. The
    // labels are read with the upgrade panel still closed, so they must not depend on opening it.
    for (const Row& row : {Row{"Empty-Speed", "Lv.1", "1.2米/秒", "+0.2米/秒"},
                           Row{"Empty-Stamina", "Lv.1", "20.2", "+0.2"},
                           Row{"Empty-StaminaRecover", "Lv.1", "1.1/秒", "+0.1/秒"},
                           Row{"Empty-Sprint", "Lv.1", "11%", "+1%"}}) {
        SCOPED_TRACE(row.group);
        const std::string group = bg + row.group + "/";
        EXPECT_EQ(TextAt(group + "Image-Box/Text-Level"), row.level);
        EXPECT_EQ(TextAt(group + "Image-Box2/Text-Base"), row.value);
        EXPECT_EQ(TextAt(group + "Image-Box2/Text-Upgrade"), row.gain);
        EXPECT_EQ(TextAt(group + "Button-ConsumeCoin/Text-ConsumeCoin"), "3000");
    }
}

TEST_F(PanelsTest, BuyingALevelCostsItsPriceEveryTime) {
    ToMain();
    Click("Panel-Main/BG/Button-Upgrade");
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::UPGRADE}));
    EXPECT_TRUE(GameManager::Instance()->IsPause());
    EXPECT_FALSE(CharacterOn());

    const std::string speed = "Panel-Main/Panel-Upgrade/BG/Empty-Speed/";
    // Enough for exactly two levels at 3000 each: the first purchase leaves 3000 and the second 0,
    // while speed goes from 1.2 to 1.4 with level 2.
    Data().SetCoin_Dynamic(6000);
    Click(speed + "Button-ConsumeCoin");
    EXPECT_EQ(Data().SpeedLevel_Dynamic(), 2);
    EXPECT_EQ(TextAt(speed + "Image-Box/Text-Level"), "Lv.2");
    EXPECT_EQ(TextAt(speed + "Image-Box2/Text-Base"), "1.4米/秒");
    EXPECT_EQ(TextAt("Panel-Main/Panel-Upgrade/BG/Empty-RemainCoin/Text-RemainCoin"), "3000");
    Click(speed + "Button-ConsumeCoin");
    EXPECT_EQ(Data().SpeedLevel_Dynamic(), 3);
    EXPECT_EQ(Data().Coin_Dynamic(), 0) << "coins equal to the price are enough";
    EXPECT_EQ(TextAt("Panel-Main/BG/Button-RemainCoin/Text-RemainCoin"), "0");

    const std::string sprint = "Panel-Main/Panel-Upgrade/BG/Empty-Sprint/";
    // Sprint has a level of its own: speed stands at 3 by now, but this purchase takes sprint from
    // 1 to 2 and its value from 11% to 12%.
    Data().SetCoin_Dynamic(3000);
    Click(sprint + "Button-ConsumeCoin");
    EXPECT_EQ(TextAt(sprint + "Image-Box/Text-Level"), "Lv.2");
    EXPECT_EQ(TextAt(sprint + "Image-Box2/Text-Base"), "12%");

    Click("Panel-Main/Panel-Upgrade/BG/Button-Close");
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN});
    EXPECT_FALSE(GameManager::Instance()->IsPause());
    EXPECT_TRUE(CharacterOn());
}

// Short of coins: the offer of an advertisement over the still paused panel; confirming asks
// for it and leaves the message up; the coins come only with the reward.
TEST_F(PanelsTest, TooFewCoinsForALevelOfferAnAdvertisement) {
    ToMain();
    Click("Panel-Main/BG/Button-Upgrade");
    // One coin below the price of 3000, the closest amount that must be refused. Neither coins nor
    // level may change.
    Data().SetCoin_Dynamic(2999);
    Click("Panel-Main/Panel-Upgrade/BG/Empty-Stamina/Button-ConsumeCoin");
    EXPECT_EQ(UISystem::StackTypes(),
              (Types{UIPanelType::MAIN, UIPanelType::UPGRADE, UIPanelType::MESSAGE}));
    EXPECT_EQ(TextAt("Panel-Message/BG/Text-Message"), "金币不足支付\n是否观看广告获取1000金币");
    EXPECT_EQ(Data().Coin_Dynamic(), 2999);
    EXPECT_EQ(Data().StaminaLevel_Dynamic(), 1);
    EXPECT_TRUE(Shown("Panel-Main/Panel-Upgrade"));

    Click("Panel-Message/BG/Button-Confirm");
    EXPECT_EQ(AndroidCalls("ADShowReward"), 1);
    EXPECT_EQ(UISystem::StackTypes(),
              (Types{UIPanelType::MAIN, UIPanelType::UPGRADE, UIPanelType::MESSAGE}));
    // Asking for the advertisement pays nothing yet. The reward then adds 1000 to the 2999 coins,
    // and no level is bought along with it.
    EXPECT_EQ(Data().Coin_Dynamic(), 2999);
    RewardArrives("Reward");
    EXPECT_EQ(Data().Coin_Dynamic(), 3999);
    EXPECT_EQ(TextAt("Panel-Main/Panel-Upgrade/BG/Empty-RemainCoin/Text-RemainCoin"), "3999");

    Click("Panel-Message/BG/Button-Cancel");
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::UPGRADE}));
    // Taking the message away must not resume the game or bring the runner back, because the
    // upgrade panel beneath still asks for both effects.
    EXPECT_TRUE(GameManager::Instance()->IsPause());
    EXPECT_FALSE(CharacterOn());
}

TEST_F(PanelsTest, TheCoinOfferOfTheMainScreenPaysOnlyAWatchedAdvertisement) {
    ToMain();
    Click("Panel-Main/BG/Button-RemainCoin");
    EXPECT_EQ(TextAt("Panel-Message/BG/Text-Message"), "观看广告来\n获取1000金币");
    Click("Panel-Message/BG/Button-Confirm");
    // The message stays up after Confirm, which is why the same button can ask for another
    // advertisement once the first has failed.
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::MESSAGE}));
    RewardArrives("Reward_fail");
    EXPECT_EQ(Data().Coin_Dynamic(), 0);
    Click("Panel-Message/BG/Button-Confirm");
    RewardArrives("Reward");
    EXPECT_EQ(TextAt("Panel-Main/BG/Button-RemainCoin/Text-RemainCoin"), "1000");
    Click("Panel-Message/BG/Button-Cancel");
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN});
}

TEST_F(PanelsTest, TheCarSlotsShowTheTwoCarsForSale) {
    // The slots are read from the start screen, so they have to be filled when the game is set up
    // and not when the car panel opens.
    const std::string slot1 = "Panel-Main/Panel-Car/BG/Empty-Car1/";
    const std::string slot2 = "Panel-Main/Panel-Car/BG/Empty-Car2/";
    EXPECT_EQ(TextAt(slot1 + "Text-CarName"), "绿色妖机");
    EXPECT_EQ(TextAt(slot2 + "Text-CarName"), "蓝色妖机");
    // Each car gives one bonus to all four properties: 5 for the first car, 10 for the second.
    for (const char* name :
         {"Text-SpeedName", "Text-StaminaName", "Text-RecoverName", "Text-SprintName"}) {
        EXPECT_EQ(TextAt(slot1 + "Empty-Property/" + name + "/Text-Add"), "+5");
        EXPECT_EQ(TextAt(slot2 + "Empty-Property/" + name + "/Text-Add"), "+10");
    }
    EXPECT_EQ(TextAt(slot1 + "Button-Buy/Text-Count"), "+6000");
    EXPECT_EQ(TextAt(slot2 + "Button-Buy/Text-Count"), "+8000");
    // A single listener means that one press buys once.
    EXPECT_EQ(At(slot1 + "Button-Buy").GetComponent<engine::Button>()->ListenerCount(), 1u);
}

TEST_F(PanelsTest, BuyingACarWithJustEnoughCoins) {
    ToMain();
    Click("Panel-Main/BG/Button-Car");
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::CAR}));
    EXPECT_FALSE(GameManager::Instance()->IsPause()) << "the car panel does not pause";
    EXPECT_FALSE(CharacterOn());

    const std::string buy = "Panel-Main/Panel-Car/BG/Empty-Car1/Button-Buy";
    Data().SetCoin_Dynamic(6000);
    Click(buy);
    EXPECT_EQ(TextAt(buy + "/Text-Count"), "已购买");
    EXPECT_EQ(Data().Coin_Dynamic(), 0);
    // Buying also selects the car: its number becomes current and the picture on the main screen
    // changes without a further press.
    EXPECT_EQ(Data().CurCarNumber(), 1);
    EXPECT_EQ(
        At("Panel-Main/BG/Empty-Character/Image-Car").GetComponent<engine::Image>()->sprite->Path(),
        "Car/Car1");
    // The car's bonus of 5 comes on top of level 1, which makes 6.
    EXPECT_EQ(TextAt("Panel-Main/Panel-Upgrade/BG/Empty-Speed/Image-Box/Text-Level"), "Lv.6");

    Click("Panel-Main/Panel-Car/BG/Button-Close");
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN});
    EXPECT_TRUE(CharacterOn());
}

TEST_F(PanelsTest, OneCoinShortOfACarOffersAnAdvertisementAndComesBack) {
    ToMain();
    Click("Panel-Main/BG/Button-Car");
    // One coin below the second car's price of 8000.
    Data().SetCoin_Dynamic(7999);
    const std::string buy = "Panel-Main/Panel-Car/BG/Empty-Car2/Button-Buy";
    Click(buy);
    EXPECT_EQ(UISystem::StackTypes(),
              (Types{UIPanelType::MAIN, UIPanelType::CAR, UIPanelType::MESSAGE}));
    EXPECT_EQ(TextAt("Panel-Message/BG/Text-Message"), "金币不足支付\n是否观看广告获取2000金币");
    EXPECT_TRUE(Shown("Panel-Main/Panel-Car")) << "the car panel stays visible beneath";
    Click("Panel-Message/BG/Button-Confirm");
    // Here Confirm closes the message and leads back to the car panel, unlike the offer of the
    // upgrade panel, which stays open. The reward then arrives with no message showing: 7999 +
    // 2000 = 9999, enough for the car.
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::CAR}));
    EXPECT_EQ(AndroidCalls("ADShowReward"), 1);
    EXPECT_EQ(Data().Coin_Dynamic(), 7999);
    RewardArrives("Reward");
    EXPECT_EQ(Data().Coin_Dynamic(), 9999);
    Click(buy);
    EXPECT_EQ(TextAt(buy + "/Text-Count"), "已购买");
    EXPECT_EQ(Data().CurCarNumber(), 2);
}

// A car owned from an earlier game reads as bought from the start, like one bought in this
// game (a price would ask the player to pay again); its button selects it for free.
class OwnedCarTest : public PanelsTest {
protected:
    void SetUp() override {
        // Both values must be stored before the base SetUp boots the game, since the labels are
        // already filled from them by its first frame. The key has to keep this exact spelling to
        // be found.
        engine.Prefs().SetInt("HavaCarNumber1", 1);
        engine.Prefs().SetInt("Coin_Dynamic", 100);
        PanelsTest::SetUp();
    }
};

TEST_F(OwnedCarTest, PressingAnOwnedCarSelectsIt) {
    ToMain();
    const std::string buy = "Panel-Main/Panel-Car/BG/Empty-Car1/Button-Buy";
    EXPECT_EQ(TextAt(buy + "/Text-Count"), "已购买");
    EXPECT_EQ(TextAt("Panel-Main/Panel-Car/BG/Empty-Car2/Button-Buy/Text-Count"), "+8000");
    Click("Panel-Main/BG/Button-Car");
    Click(buy);
    EXPECT_EQ(Data().CurCarNumber(), 1);
    // 100 coins are far below the price of 6000, so an attempt to buy would have opened the
    // advertisement offer. Unchanged coins and a stack without a message show that the car was
    // only selected; its bonus still counts, 1 + 5 = 6.
    EXPECT_EQ(Data().Coin_Dynamic(), 100);
    EXPECT_EQ(Data().SpeedLevel_Dynamic(), 6);
    EXPECT_EQ(TextAt(buy + "/Text-Count"), "已购买");
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::CAR}));
}

// While paused no manager runs: the character neither recovers nor decays.
TEST_F(PanelsTest, ThePausePanelStopsTheGameUntilCancelled) {
    ToMain();
    // Well below the maximum of 20.2, so there is room for recovery and any that happened during
    // the pause would show.
    Data().SetStamina_Dynamic(5);
    Click("Panel-Main/BG/Button-Pause");
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::PAUSE}));
    EXPECT_TRUE(Shown("Panel-Main"));
    EXPECT_FALSE(CharacterOn());
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    // Exact equality is meant: in half a second of paused frames nothing may touch the value. The
    // same 30 frames after Cancel have to raise it.
    EXPECT_EQ(Data().Stamina_Dynamic(), 5.0f);

    Click("Panel-Main/Panel-Pause/BG/Button-Cancel");
    EXPECT_EQ(UISystem::StackTypes(), Types{UIPanelType::MAIN});
    EXPECT_FALSE(GameManager::Instance()->IsPause());
    EXPECT_TRUE(CharacterOn());
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_GT(Data().Stamina_Dynamic(), 5.0f);
}

// Exit saves and asks the Android side to quit; the panels' clearing takes the loading
// screen's progress handler off the bus, and the panels, let go, end all their subscriptions.
TEST_F(PanelsTest, ExitFromThePausePanelSavesAndClearsTheUI) {
    ToMain();
    Data().SetCoin_Dynamic(77);
    Click("Panel-Main/BG/Button-Pause");
    // The counts are taken before the exit as well, so that the zeros below show handlers that
    // were removed and not ones that had not been there at all.
    EXPECT_EQ(EventSystem<float>::HandlerCount(EventType::LOADINGPROGRESS), 1u);
    EXPECT_EQ(EventSystem<float>::HandlerCount(EventType::RUN_TIMECOUNT), 1u);
    EXPECT_EQ(EventSystem<int>::HandlerCount(EventType::SELECTCAR), 1u);
    Click("Panel-Main/Panel-Pause/BG/Button-Confirm");
    EXPECT_EQ(AndroidCalls("ADShowQuit"), 1);
    // The default of -1 differs from any amount used here, so a missing entry cannot pass for a
    // saved one.
    EXPECT_EQ(engine.Prefs().GetInt("Coin_Dynamic", -1), 77);
    EXPECT_FALSE(UISystem::IsInit());
    EXPECT_EQ(EventSystem<float>::HandlerCount(EventType::LOADINGPROGRESS), 0u);
    EXPECT_EQ(EventSystem<float>::HandlerCount(EventType::RUN_TIMECOUNT), 0u);
    EXPECT_EQ(EventSystem<int>::HandlerCount(EventType::SELECTCAR), 0u);
    // With no handler left the event must pass without effect, and the hidden slider keeps its 0.
    EventManager::Instance()->CallEvent<float>(EventType::LOADINGPROGRESS, 50);
    EXPECT_EQ(SliderAt("Panel-Loading/BG/Slider-Progress"), 0.0f);
    EXPECT_TRUE(Shown("Panel-Main/Panel-Pause")) << "the pause panel stays on screen";

    // The objects and their button listeners outlive the clearing of the UI system, so the button
    // still answers.
    Click("Panel-Main/Panel-Pause/BG/Button-Confirm");
    EXPECT_EQ(AndroidCalls("ADShowQuit"), 2) << "each press runs the exit again";
}

TEST_F(PanelsTest, ExitFromTheStartScreen) {
    // Exit has to work from here too, before the main screen has been opened even once.
    Click("Panel-Start/BG/Button-ExitGame");
    EXPECT_EQ(AndroidCalls("ADShowQuit"), 1);
    EXPECT_FALSE(UISystem::IsInit());
}

// Only the latest message answers, and the dialog lies over whatever is open.
TEST_F(PanelsTest, ANewMessageReplacesTheTextAndTheAnswers) {
    ToMain();
    Click("Panel-Main/BG/Button-Car");
    int first = 0, second = 0, cancelled = 0;
    // The second message arrives while the first is still open. The dialog must take over its text
    // and both callbacks, and the stack must hold MESSAGE only once.
    RaiseMessage("一", MyAction<>::From([&] { ++first; }), MyAction<>::From([&] { ++cancelled; }));
    RaiseMessage("二\n三", MyAction<>::From([&] { ++second; }),
                 MyAction<>::From([&] { ++cancelled; }));
    EXPECT_EQ(UISystem::StackTypes(),
              (Types{UIPanelType::MAIN, UIPanelType::CAR, UIPanelType::MESSAGE}));
    EXPECT_EQ(TextAt("Panel-Message/BG/Text-Message"), "二\n三");
    EXPECT_TRUE(Shown("Panel-Main/Panel-Car"));
    Click("Panel-Message/BG/Button-Confirm");
    Click("Panel-Message/BG/Button-Confirm");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2) << "a callback that shows no panel leaves the message answering";
    EXPECT_EQ(cancelled, 0);
    // One listener for each button after two messages: if every message added its own, the count
    // would be 2 and the first message's callback would run as well.
    EXPECT_EQ(At("Panel-Message/BG/Button-Confirm").GetComponent<engine::Button>()->ListenerCount(),
              1u);
    EXPECT_EQ(At("Panel-Message/BG/Button-Cancel").GetComponent<engine::Button>()->ListenerCount(),
              1u);
    EXPECT_FALSE(CharacterOn());
}

}  // namespace
