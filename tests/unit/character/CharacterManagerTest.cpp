/*
 * Tests the character manager inside a running engine: Init hangs the runner under the tagged
 * camera, showing and hiding switch it, Update ticks it depending on the scene, and AddCoin asks
 * for an advertisement whose later report pays the coins. The fixture makes the engine, then the
 * camera, then composes the game, since Init throws when no 2D camera exists. Tests that need a
 * missing camera, other assets or a missing runner stand outside the fixture and build those parts
 * themselves, in the order they need. What the manager does is checked on the scene objects, the
 * player's data, the event log and the recorded Android calls.
 */
#include "character/CharacterManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "ads/AdEmpty.h"
#include "core/GameError.h"
#include "engine/Android.h"
#include "engine/Animator.h"
#include "engine/SpriteRenderer.h"
#include "game/Game.h"
#include "game/GameComposition.h"
#include "services/SceneMgr.h"

namespace {

using character_test::AndroidCallCount;
using character_test::BuildAdHost;
using character_test::EventLog;
using character_test::TestEngineOptions;

// Looks the instance up on each call, so no reference to a manager is carried from one test's game
// into the next.
CharacterManager& Manager() {
    return *CharacterManager::Instance();
}

// A scene with the 2D camera, as scene 0 has it.
engine::Camera& Build2DCamera() {
    auto camera = engine::GameObject::Create("2DCamera");
    camera->SetTag("2DCamera");
    return camera->AddComponent<engine::Camera>();
}

// The constructor stops short of Init, so a test can still store saved progress beforehand, as the
// first one does with its coins.
class CharacterManagerTest : public ::testing::Test {
protected:
    CharacterManagerTest() : camera(Build2DCamera()) { GameComposition::Compose(); }

    // Valid only after a successful Init; before that CharacterPlayer is empty and must not be
    // dereferenced.
    Character& Player() { return *Manager().CharacterPlayer; }
    CharacterData& Data() { return *Player().CharacterData; }

    // Must stay declared above the camera: members are initialised in declaration order, and
    // Build2DCamera creates a scene object, which needs the engine to exist.
    engine::Engine engine{TestEngineOptions()};
    engine::Camera& camera;
};

TEST_F(CharacterManagerTest, InitHangsTheSwitchedOffRunnerUnderThe2DCamera) {
    // Has to be stored before Init, which is when the player data reads its saved progress.
    engine::Prefs().SetInt("Coin_Dynamic", 321);
    Manager().Init();

    ASSERT_TRUE(Manager().CharacterPlayer);
    EXPECT_EQ(Manager().Camera2D.Get(), &camera);
    EXPECT_TRUE(camera.gameObject().KeepAlive());
    engine::GameObject* runner = Player().CharacterTran.Get();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->Name(), "Character");
    EXPECT_EQ(runner->Parent(), &camera.gameObject());
    EXPECT_EQ(runner->localPosition, (engine::Vec3{0, -8, 10}));
    EXPECT_FALSE(runner->ActiveSelf());
    EXPECT_FALSE(Player().IsAlive());
    // The progress was loaded, against the one configuration the manager keeps.
    EXPECT_EQ(Data().Coin_Dynamic(), 321);
    ASSERT_TRUE(Manager().ConfigData);
    EXPECT_EQ(Data().ConfigDataPtr(), Manager().ConfigData);
    // Exactly one handler means Init subscribed once; a second subscription would handle each run
    // result twice.
    EXPECT_EQ(EventSystem<RunResult>::HandlerCount(EventType::RUN_RESULT), 1u);

    // The first switch-on anywhere re-announces the values for the screens.
    EventLog log;
    Manager().ShowCharacterPlayer();
    EXPECT_TRUE(runner->ActiveSelf());
    EXPECT_TRUE(Player().IsAlive());
    EXPECT_EQ(log.Values(EventType::DYNAMIC_COIN), (std::vector<double>{321}));
    Manager().HideCharacterPlayer();
    EXPECT_FALSE(runner->ActiveSelf());
    EXPECT_FALSE(Player().IsAlive());
}

TEST_F(CharacterManagerTest, TheRunnerTemplateDrawsTheRunnerAndAnimatesItByTheSpeedStep) {
    Manager().Init();
    engine::GameObject& runner = *Player().CharacterTran;
    const auto* renderer = runner.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->width, 4.5f);
    EXPECT_EQ(renderer->height, 6.75f);
    EXPECT_EQ(renderer->sortingOrder, 10);
    auto* animator = runner.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The animator parameter is the link to the speed step, so the template must declare it under
    // this exact name.
    ASSERT_TRUE(animator->HasParameter("Move"));

    struct Expected {
        SpeedStep step;
        int move;
        std::size_t frames;
        float fps;
    };
    // BIG and FIRE share Move 3 and the same animation. IDLE comes last so that its 0 has to be
    // set over a 3 and can't pass as an untouched default.
    for (const Expected& e :
         {Expected{SpeedStep::SMART, 1, 4, 8}, Expected{SpeedStep::MID, 2, 4, 14},
          Expected{SpeedStep::BIG, 3, 4, 18}, Expected{SpeedStep::FIRE, 3, 4, 18},
          Expected{SpeedStep::IDLE, 0, 2, 3}}) {
        SCOPED_TRACE(SpeedStepName(e.step));
        // The setter announces the step on the event bus and the animator follows at once: the
        // state is read below without an engine step in between.
        Data().SetSpeedStep_Dynamic(e.step);
        EXPECT_EQ(animator->GetInteger("Move"), e.move);
        const engine::Animator::State* state = animator->CurrentState();
        ASSERT_NE(state, nullptr);
        // Pictures still being drawn are skipped, not fatal; those that exist must be used.
        EXPECT_LE(state->sequence.frames.size(), e.frames);
        EXPECT_EQ(state->sequence.framesPerSecond, e.fps);
    }
}

TEST(CharacterManagerSetupTest, WithoutA2DCameraInitFails) {
    engine::Engine engine{TestEngineOptions()};
    const Game game;
    EXPECT_THROW(Manager().Init(), GameError);
    // A failed Init must leave no half-built player behind, because other code tests this pointer
    // to see whether a runner exists.
    EXPECT_FALSE(Manager().CharacterPlayer);
}

TEST(CharacterManagerSetupTest, ATemplateWithoutAnAnimatorStopsThePlayerCreation) {
    engine::EngineOptions options = TestEngineOptions();
    // Replaces the asset roots before the engine is constructed from the options, so Init finds
    // this folder's template.
    options.assetRoots = {TAPDASH_TEST_DATA_DIR "/data/no-animator"};
    engine::Engine engine{options};
    const Game game;
    Build2DCamera();
    try {
        Manager().Init();
        FAIL() << "a runner without an animator was built";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "CharacterAnimator() error!");
    }
    EXPECT_FALSE(Manager().CharacterPlayer);
}

// The template in this folder is loaded in place of the usual one, yet the runner must end up at
// the same local position, so Init sets it after instantiating.
TEST(CharacterManagerSetupTest, TheRunnerStandsAtItsPlaceWhateverTheTemplateSays) {
    engine::EngineOptions options = TestEngineOptions();
    options.assetRoots = {TAPDASH_TEST_DATA_DIR "/data/placed-elsewhere"};
    engine::Engine engine{options};
    const Game game;
    Build2DCamera();
    Manager().Init();
    EXPECT_EQ(Manager().CharacterPlayer->CharacterTran->localPosition, (engine::Vec3{0, -8, 10}));
}

TEST_F(CharacterManagerTest, TheRunnerIsTickedOnlyWhenAliveOnTheMainAndRunScreens) {
    Manager().Init();
    struct Case {
        SceneType scene;
        bool alive;
        bool ticked;
    };
    for (const Case& c :
         {Case{SceneType::START, true, false}, Case{SceneType::LOAD, true, false},
          Case{SceneType::MAIN, true, true}, Case{SceneType::RUN, true, true},
          Case{SceneType::MAIN, false, false}, Case{SceneType::RUN, false, false}}) {
        SCOPED_TRACE(std::string(SceneTypeName(c.scene)) + (c.alive ? " alive" : " off"));
        // Switching on resets the speed, so it has to come before the speed is set; hiding comes
        // after, as it leaves the speed alone.
        Manager().ShowCharacterPlayer();
        Data().SetSpeed_Dynamic(8);
        if (!c.alive) Manager().HideCharacterPlayer();
        SceneMgr::Instance()->SceneType = c.scene;
        engine.Step(0.5f);
        Manager().Update();
        // A ticked runner is idle and loses 4 per second: 8 - 4 x 0.5 = 6. An unticked one keeps
        // 8.
        EXPECT_EQ(Data().Speed_Dynamic(), c.ticked ? 8.0f - 4.0f * 0.5f : 8.0f);
    }
}

class CharacterManagerCoinTest : public CharacterManagerTest {
protected:
    // Runs after the base constructor, so the camera and the managers that Init needs are already
    // there.
    CharacterManagerCoinTest() {
        BuildAdHost();
        Manager().Init();
    }
};

// AddCoin only records the amount and asks for the advertisement; the report pays 50 + 1000 = 1050
// and clears the request, so a second report finds nothing to pay.
TEST_F(CharacterManagerCoinTest, ARewardedAdvertisementPaysOnceWhenItsRewardIsReported) {
    Data().SetCoin_Dynamic(50);
    Manager().AddCoin(1000);
    EXPECT_EQ(AndroidCallCount("ADShowReward"), 1u);
    EXPECT_EQ(engine::Android::Recorder()->Calls().back(),
              (engine::JavaCall{"ADShowReward", {"Reward"}}));
    EXPECT_EQ(Data().Coin_Dynamic(), 50) << "nothing is paid before the report";

    EventLog log;
    AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
    EXPECT_EQ(Data().Coin_Dynamic(), 1050);
    EXPECT_EQ(log.Values(EventType::DYNAMIC_COIN), (std::vector<double>{1050}));
    AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
    EXPECT_EQ(Data().Coin_Dynamic(), 1050) << "one report pays once";
}

// The second request replaces the first instead of adding to it: one report pays 2000, not 3000.
TEST_F(CharacterManagerCoinTest, OnlyTheLastOfTwoRequestsStaysPending) {
    Data().SetCoin_Dynamic(0);
    Manager().AddCoin(1000);
    Manager().AddCoin(2000);
    AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
    EXPECT_EQ(Data().Coin_Dynamic(), 2000);
}

TEST_F(CharacterManagerCoinTest, AFailedAdvertisementPaysNothing) {
    Data().SetCoin_Dynamic(0);
    Manager().AddCoin(1000);
    // The failure report arrives through the same entry point as the reward and differs only in
    // its text.
    AdEmpty::Instance->ReceiveRewardFromAndroid("Reward fail");
    EXPECT_EQ(Data().Coin_Dynamic(), 0);
}

// Adding 2000 to INT_MAX - 10 would overflow a signed int, which is undefined behaviour, so the
// sum is held at the limit.
TEST_F(CharacterManagerCoinTest, RewardedCoinsSaturateAtTheLargestInt) {
    Data().SetCoin_Dynamic(INT_MAX - 10);
    Manager().AddCoin(2000);
    AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
    EXPECT_EQ(Data().Coin_Dynamic(), INT_MAX);
}

TEST(CharacterManagerCoinSetupTest, WithoutARunnerOrAnAdHostNothingIsAskedFor) {
    engine::Engine engine{TestEngineOptions()};
    const Game game;
    BuildAdHost();
    Manager().AddCoin(1000);  // no runner yet
    EXPECT_EQ(AndroidCallCount("ADShowReward"), 0u);
    // With no runner to pay, not even the reward callback may be left behind, or a later report
    // would call it.
    EXPECT_FALSE(AdEmpty::Instance->onReward);

    Build2DCamera();
    Manager().Init();
    engine::World::Destroy(&AdEmpty::Instance->gameObject());  // the host is gone
    EXPECT_NO_THROW(Manager().AddCoin(1000));
    EXPECT_EQ(AndroidCallCount("ADShowReward"), 0u);
}

}  // namespace
