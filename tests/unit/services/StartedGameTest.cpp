// The services inside the game as it starts from scene 0: the game manager's first frame
// initialises every manager, and the frames after it drive them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads/AdEmpty.h"
#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/GameComposition.h"
#include "services/AudioManager.h"
#include "services/PoolSystem.h"
#include "services/SceneMgr.h"
#include "services/ServiceComponents.h"

namespace {

// Boots the whole game from scene 0 for each test. The constructor composes the game and registers
// the service components before SetUp boots the scene. Problem lines are collected here instead of
// dropped, so a test can demand that none were logged.
class StartedGameTest : public ::testing::Test {
protected:
    explicit StartedGameTest(int sceneLoadFrames = 0)
        : m_engine({.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR},
                    .sceneLoadFrames = sceneLoadFrames}) {
        engine::Log::SetProblemSink(
            [this](std::string_view line) { m_problems.emplace_back(line); });
        GameComposition::Compose();
        RegisterServiceComponents();
    }
    // The sink writes into m_problems through `this`. The destructor body runs before the members
    // are destroyed, so the sink is gone before the list is.
    ~StartedGameTest() override { engine::Log::SetProblemSink({}); }

    // The ASSERT macros return from the enclosing function and cannot be used in a constructor, so
    // the boot is checked here. If one fails, GoogleTest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(m_engine.Boot(0));
        m_engine.Step(0.016f);
        ASSERT_NE(GameManager::Existing(), nullptr);
        // The pool manager pointer serves as the sign that the game manager's first frame, run by
        // the Step above, did its work.
        ASSERT_NE(GameManager::Existing()->m_poolMgr, nullptr) << "the game did not start";
    }

    engine::Engine m_engine;
    std::vector<std::string> m_problems;
};

// The number of load frames is fixed when the engine is built, so a slower load needs a fixture of
// its own.
class StartedGameLoadTest : public StartedGameTest {
protected:
    StartedGameLoadTest() : StartedGameTest(4) {}
};

TEST_F(StartedGameLoadTest, AsynchronousLoadRunsOnTheGameManagerAndRaisesEveryProgress) {
    std::vector<float> raised;
    // The manager's load call takes no progress action; progress arrives through this event
    // instead.
    EventManager::Instance()->AddEvent(
        EventType::LOADINGPROGRESS, MyAction<float>::From([&](float p) { raised.push_back(p); }));
    bool finished = false;
    SceneMgr::Instance()->LoadSceneAsync(1, engine::LoadSceneMode::Single,
                                         MyAction<>::From([&] { finished = true; }), false);
    for (int i = 0; i < 300 && !finished; ++i) m_engine.Step(0.016f);

    ASSERT_TRUE(finished);
    // The engine's own fractions while it loads (0, 0.225, 0.45, 0.675), then the count to 100.
    ASSERT_EQ(raised.size(), 4u + 100u + 1u) << ::testing::PrintToString(raised);
    EXPECT_EQ(raised[0], 0.0f);
    EXPECT_FLOAT_EQ(raised[3], 0.675f);
    EXPECT_FLOAT_EQ(raised[4], 1.675f);
    // The count starts from 0.675 and not from 0, so its hundredth step passes 100 before the
    // closing report sets exactly 100.
    EXPECT_NEAR(raised[103], 100.675f, 1e-3f);
    EXPECT_EQ(raised.back(), 100.0f);
    EXPECT_EQ(SceneMgr::Instance()->CurLoadingProgress(), 100.0f);

    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
    EXPECT_NE(m_engine.GetWorld().FindRoot("World"), nullptr);
    EXPECT_EQ(m_engine.GetWorld().FindRoot("GameStart"), nullptr) << "scene 0 is gone";
    // Scene 0 is gone by now, yet the managers it brought and the background music carry on in
    // scene 1.
    EXPECT_NE(GameManager::Existing(), nullptr);
    EXPECT_TRUE(AdEmpty::Instance);
    EXPECT_TRUE(AudioManager::Instance()->AudioSourceBackground->IsPlaying());
}

TEST_F(StartedGameTest, AutomaticLoadReportsNoProgress) {
    std::vector<float> raised;
    EventManager::Instance()->AddEvent(
        EventType::LOADINGPROGRESS, MyAction<float>::From([&](float p) { raised.push_back(p); }));
    SceneMgr::Instance()->LoadSceneAsync(2, engine::LoadSceneMode::Single, {}, true);
    // No load frames are configured in this fixture, so five steps are ample for the switch.
    for (int i = 0; i < 5; ++i) m_engine.Step(0.016f);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 2);
}

// Taps every frame for a long while: the coins are handed back and reused, so the number of
// live objects levels off instead of growing with every tap.
TEST_F(StartedGameTest, CoinEffectsOfALongSessionAreReused) {
    CharacterManager& characters = *CharacterManager::Instance();
    if (!characters.CharacterPlayer || !characters.CharacterPlayer->CharacterTran) {
        // The character manager could not build the runner here; stand one in its place.
        engine::GameObject* camera = m_engine.GetWorld().FindWithTag("2DCamera");
        ASSERT_NE(camera, nullptr);
        auto runner = engine::GameObject::Create("Character");
        runner->SetParent(camera, false);
        runner->localPosition = characters.CharacterInitPos;
        characters.CharacterPlayer = std::make_unique<Character>(runner, nullptr, nullptr, nullptr);
        characters.CharacterPlayer->CharacterTran = runner;
    }
    engine::GameObject* runner = characters.CharacterPlayer->CharacterTran.Get();
    runner->SetActive(true);
    SceneMgr::Instance()->SceneType = SceneType::MAIN;
    const std::uint64_t shotsBefore = AudioManager::Instance()->AudioSourceShot->ShotCount();
    // Drops what was logged while the game started, so the check at the end covers the tapping
    // alone.
    m_problems.clear();

    std::size_t settled = 0;
    // 3000 frames of 0.016 s make 48 seconds of play with one tap in every frame.
    for (int frame = 0; frame < 3000; ++frame) {
        EventManager::Instance()->CallEvent<>(EventType::MAIN_CLICK_SPEED);
        m_engine.Step(0.016f);
        // By then 201 taps have been made over about 3.2 s, enough for the first coins to end and
        // be reused. The remaining 2799 taps may add no more than two objects to this number.
        if (frame == 200) settled = m_engine.GetWorld().ObjectCount();
    }
    EXPECT_LE(m_engine.GetWorld().ObjectCount(), settled + 2);
    // At one tap a frame, 70 coins cover 1.12 s of tapping; without reuse the total would keep
    // rising towards 3000.
    EXPECT_LE(PoolSystem::ActiveCount() + PoolSystem::InactiveCount(), 70u);
    // Coins are shared between taps but sounds are not: there is exactly one shot for each tap.
    EXPECT_EQ(AudioManager::Instance()->AudioSourceShot->ShotCount(), shotsBefore + 3000);

    std::size_t coins = 0;
    // Each comparison adds 0 or 1. The equality below holds only if coins are all the pool
    // contains and recycled ones stay attached to the runner.
    for (const auto& child : runner->Children()) coins += child->Name() == "CoinEffect";
    EXPECT_EQ(coins, PoolSystem::ActiveCount() + PoolSystem::InactiveCount());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_problems.empty()) << m_problems.front();
}

}  // namespace
