/*
 * Follows a tap on the main screen to a pooled coin hung on the runner, with its sound, its expiry
 * and its reuse. The fixture sets up the managers and a runner under a camera by hand. Tap raises
 * the click event, while Frame sets deltaTime and updates just the pool, so coins expire there
 * without rising or fading. The motion itself is driven directly in the reuse test and by real
 * engine steps in the last one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectFactory.h"
#include "engine/SpriteRenderer.h"
#include "game/GameComposition.h"
#include "services/AudioManager.h"
#include "services/CoinEffectMotion.h"
#include "services/EffectManager.h"
#include "services/PoolManager.h"
#include "services/PoolSystem.h"
#include "services/ResourceSystem.h"
#include "services/SceneMgr.h"
#include "services/ServiceComponents.h"

namespace {

constexpr float kFrame = 0.016f;

// The managers the coin effect needs, initialised by hand as the game manager would, around
// a runner standing where the real one does (world (0, -8)) under a 2D camera. No frame is
// stepped: the game manager would initialise everything else on its first one.
class CoinEffectTest : public ::testing::Test {
protected:
    CoinEffectTest() : m_engine({.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}}) {
        engine::Log::SetProblemSink([](std::string_view) {});
        GameComposition::Compose();
        RegisterServiceComponents();
        m_camera = engine::GameObject::Create("2DCamera");
        m_camera->localPosition = {0, 0, -10};
        m_runner = engine::GameObject::Create("Character");
        m_runner->SetParent(m_camera.Get(), false);
        // The z of 10 cancels the camera's -10, which puts the runner at world (0, -8, 0).
        m_runner->localPosition = {0, -8, 10};

        AudioManager::Instance()->SetSourceHost(GameManager::Instance()->gameObject());
        AudioManager::Instance()->Init();
        EffectManager::Instance()->Init();
        PoolManager::Instance()->Init();
        SceneMgr::Instance()->SceneType = SceneType::MAIN;
        auto& characters = *CharacterManager::Instance();
        characters.CharacterPlayer =
            std::make_unique<Character>(m_runner, nullptr, nullptr, nullptr);
        characters.CharacterPlayer->CharacterTran = m_runner;
    }
    ~CoinEffectTest() override { engine::Log::SetProblemSink({}); }

    void Tap() { EventManager::Instance()->CallEvent<>(EventType::MAIN_CLICK_SPEED); }
    void Frame(float seconds = kFrame) {
        // Normally a matter for the engine's step; set by hand because none runs here, and the
        // pool's timing depends on it.
        m_engine.deltaTime = seconds;
        PoolManager::Instance()->Update();
    }
    std::uint64_t Shots() const { return AudioManager::Instance()->AudioSourceShot->ShotCount(); }
    // Counts switched-off coins too, since a coin handed back stays a child of the runner. A
    // reused coin therefore leaves the number unchanged.
    std::size_t Coins() const { return m_runner->Children().size(); }
    // The newest child, or null when there is none. The pointer stays usable after the coin
    // expires, because the pool keeps the object.
    engine::GameObject* LastCoin() const {
        return m_runner->Children().empty() ? nullptr : m_runner->Children().back().get();
    }

    engine::Engine m_engine;
    engine::Ref<engine::GameObject> m_camera;
    engine::Ref<engine::GameObject> m_runner;
};

TEST_F(CoinEffectTest, TapOnTheMainScreenHangsACoinOverTheRunnerWithTheCoinSound) {
    Tap();

    ASSERT_EQ(Coins(), 1u);
    engine::GameObject* coin = LastCoin();
    EXPECT_EQ(coin->Name(), "CoinEffect");
    EXPECT_TRUE(coin->ActiveInHierarchy());
    // It keeps the place it was made at, just over the runner's head.
    EXPECT_EQ(coin->Position(), (engine::Vec3{0, -3.5f, 0}));
    auto* renderer = coin->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->Path(), "Effect/Coin");
    EXPECT_EQ(Shots(), 1u);
    EXPECT_EQ(AudioManager::Instance()->CurShotClipType, AudioClipType::GETCOIN);
    EXPECT_EQ(EffectManager::Instance()->CharacterTran, m_runner);
}

TEST_F(CoinEffectTest, OnlyTheMainScreenOutsideARunMakesCoins) {
    for (SceneType type : {SceneType::START, SceneType::LOAD, SceneType::RUN}) {
        SceneMgr::Instance()->SceneType = type;
        Tap();
        EXPECT_EQ(Coins(), 0u) << SceneTypeName(type);
    }
    SceneMgr::Instance()->SceneType = SceneType::MAIN;
    auto& characters = *CharacterManager::Instance();
    characters.CurRunObject =
        std::make_shared<RunObject>(characters.CharacterPlayer.get(), 0, 10.0f, 200.0f);
    // The scene is back on MAIN, so this flag alone has to hold the coin back.
    characters.CurRunObject->IsRunning = true;
    Tap();
    EXPECT_EQ(Coins(), 0u) << "a run still marked running";

    // Checked once at the end, so it covers all four taps.
    EXPECT_EQ(Shots(), 0u);
    EXPECT_EQ(PoolSystem::ActiveCount(), 0u);
}

TEST_F(CoinEffectTest, NoRunnerMeansNoCoinAndNoSound) {
    // The event still fires with no character to hang a coin on; the handler must give up before
    // taking one from the pool or playing the sound.
    CharacterManager::Instance()->CharacterPlayer.reset();
    EXPECT_NO_THROW(Tap());
    EXPECT_EQ(PoolSystem::ActiveCount(), 0u);
    EXPECT_EQ(Shots(), 0u);
}

TEST_F(CoinEffectTest, CoinSwitchesOffAfterOneSecond) {
    Tap();
    engine::GameObject* coin = LastCoin();
    for (int i = 0; i < 62; ++i) Frame();  // 0.992 s
    EXPECT_TRUE(coin->ActiveSelf());
    // The 63rd frame brings the total to 1.008 s, past the limit.
    Frame();
    EXPECT_FALSE(coin->ActiveSelf());
}

// A player tapping every frame for minutes must keep reusing the same few dozen coins.
TEST_F(CoinEffectTest, LiveObjectsStayBoundedHoweverLongThePlayerTaps) {
    // Taken before the first tap, so the difference below counts only what tapping adds.
    const std::size_t base = m_engine.GetWorld().ObjectCount();
    std::size_t most = 0;
    for (int frame = 0; frame < 6000; ++frame) {
        Tap();
        // Frames 0, 3, 6 and so on tap twice: 6000 taps plus 2000 extra make the 8000 shots
        // expected below.
        if (frame % 3 == 0) Tap();  // now and then two taps in one frame
        Frame();
        // No engine step runs here, so destroyed objects are cleared by hand before counting.
        m_engine.GetWorld().FlushDestroyed();
        // Keeps the peak, as a count taken only at the end could miss a temporary pile-up.
        most = std::max(most, m_engine.GetWorld().ObjectCount());
    }
    // At most about 1 s worth of taps (84 here) are alive at once, plus the ones handed back.
    EXPECT_LE(most - base, 90u);
    EXPECT_LE(PoolSystem::ActiveCount() + PoolSystem::InactiveCount(), 90u);
    // Every coin under the runner is known to the pool, so none has been lost track of.
    EXPECT_EQ(Coins(), PoolSystem::ActiveCount() + PoolSystem::InactiveCount());
    EXPECT_EQ(Shots(), 8000u);
}

TEST_F(CoinEffectTest, ReusedCoinStartsItsRiseAndFadeAfresh) {
    Tap();
    engine::GameObject* coin = LastCoin();
    auto* motion = coin->GetComponent<CoinEffectMotion>();
    ASSERT_NE(motion, nullptr);
    // Past the half second at which fading begins, so both height and alpha have changed before
    // the coin is reused.
    m_engine.deltaTime = 0.8f;
    motion->Update();  // the engine's own frames are not stepped here
    ASSERT_GT(coin->Position().y, -3.5f);
    ASSERT_LT(coin->GetComponent<engine::SpriteRenderer>()->color.a, 255);
    // Expires the coin through the pool alone; its motion still stands at 0.8 s, leaving old state
    // for the reuse to clear.
    Frame(1.0f);
    ASSERT_FALSE(coin->ActiveSelf());

    Tap();
    ASSERT_EQ(Coins(), 1u) << "the expired coin is the one reused";
    EXPECT_TRUE(coin->ActiveSelf());
    // No motion update has run since the tap, so taking the coin from the pool must itself reset
    // the motion.
    EXPECT_EQ(motion->Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(coin->Position().y, -3.5f);
    EXPECT_EQ(coin->GetComponent<engine::SpriteRenderer>()->color.a, 255);
}

// The coin's motion, frame by frame in a running engine (no game manager here).
TEST(CoinEffectMotionTest, RisesAndFadesOverItsSecond) {
    engine::Engine engine({.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}});
    RegisterServiceComponents();
    engine::GameObject* coin =
        engine::Instantiate(*ResourceSystem::LoadPrefab("Prefabs/CoinEffect", true)).Get();
    auto* renderer = coin->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(renderer->sortingOrder, 20);
    EXPECT_FLOAT_EQ(renderer->width, 1.6f);

    float lastY = coin->Position().y;
    // Four steps of 0.125 s reach exactly 0.5 s. The step is exact in binary, so the sums carry no
    // rounding error at the halfway and end points.
    for (int i = 0; i < 4; ++i) {
        engine.Step(0.125f);
        EXPECT_GT(coin->Position().y, lastY);
        EXPECT_EQ(renderer->color.a, 255) << "opaque for the first half";
        lastY = coin->Position().y;
    }
    // Four more steps end at exactly 1 s, where the coin is fully transparent and has risen by the
    // whole of kRise.
    for (int i = 0; i < 4; ++i) engine.Step(0.125f);
    EXPECT_EQ(renderer->color.a, 0);
    EXPECT_FLOAT_EQ(coin->Position().y, -3.5f + CoinEffectMotion::kRise);

    // Takes effect at once: height and alpha are back without another step.
    coin->GetComponent<CoinEffectMotion>()->Restart();
    EXPECT_FLOAT_EQ(coin->Position().y, -3.5f);
    EXPECT_EQ(renderer->color.a, 255);
}

}  // namespace
