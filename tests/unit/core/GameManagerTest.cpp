/*
 * Runs the game's manager object on a headless engine and checks its life from creation to exit.
 * Each test gets an engine of its own from the fixture; those that need the real scene boot scene
 * 0 and step one frame, because the manager pointers stay null until that frame has run. From
 * there the tests change character data, pause, exit or send system notifications, then read the
 * outcome from the saved preferences, the recorded Android calls or the live character.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Android.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "game/GameComposition.h"
#include "services/AudioManager.h"
#include "services/EffectManager.h"
#include "services/PoolManager.h"
#include "services/SceneMgr.h"
#include "ui/UIManager.h"

namespace {

// The real first scene on the headless engine.
class GameManagerTest : public ::testing::Test {
protected:
    // The engine member is built before this body runs, although it is declared below it, so
    // composition happens with an engine already in place.
    GameManagerTest() { GameComposition::Compose(); }
    engine::Engine engine{{.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}}};

    int QuitCalls() const {
        const auto& calls = engine::Android::Recorder()->Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& call) {
            return call.method == "ADShowQuit";
        }));
    }
};

TEST_F(GameManagerTest, TheInstanceIsOneObjectUntilItsSceneObjectIsDestroyed) {
    GameManager* first = GameManager::Instance();
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(first->gameObject().Name(), "GameManager");
    EXPECT_TRUE(first->gameObject().KeepAlive());
    engine::World::Destroy(&first->gameObject());
    engine.Step(0.016f);
    GameManager* second = GameManager::Instance();
    // Not compared with the first pointer: a new object may get the old address, so equality would
    // prove nothing either way. The lookup by name below ties the instance to the current world
    // instead.
    EXPECT_TRUE(second);
    EXPECT_EQ(engine::World::Current().Find("GameManager"), &second->gameObject());
}

TEST_F(GameManagerTest, AGameManagerPlacedByHandRemovesItselfOnItsFirstFrame) {
    auto placed = engine::GameObject::Create("Placed");
    placed->AddComponent<GameManager>();
    engine.Step(0.016f);
    EXPECT_FALSE(placed);
}

TEST_F(GameManagerTest, TheManagersAreMadeOnTheFirstFrameInOrder) {
    ASSERT_TRUE(engine.Boot(0));
    GameManager* game = GameManager::Instance();
    EXPECT_EQ(game->m_eventMgr, nullptr) << "nothing before the first frame";
    EXPECT_EQ(game->m_uiMgr, nullptr);
    engine.Step(0.016f);
    EXPECT_EQ(game->m_eventMgr, EventManager::Instance());
    EXPECT_EQ(game->m_audioMgr, AudioManager::Instance());
    EXPECT_EQ(game->m_effectMgr, EffectManager::Instance());
    EXPECT_EQ(game->m_characterMgr, CharacterManager::Instance());
    EXPECT_EQ(game->m_uiMgr, UIManager::Instance());
    EXPECT_EQ(game->m_sceneMgr, SceneMgr::Instance());
    EXPECT_EQ(game->m_poolMgr, PoolManager::Instance());
    // Asserted rather than expected, since the next line dereferences the panel.
    ASSERT_TRUE(game->m_uiMgr->GetTopUIPanel());
    EXPECT_EQ(game->m_uiMgr->GetTopUIPanel()->UIPanelType(), UIPanelType::START);
}

// Saving comes before clearing; a second exit (the phone did not end the app) saves again and
// asks to quit again instead of failing on managers that are already cleared.
TEST_F(GameManagerTest, ExitSavesClearsAndAsksToQuitEvenTwice) {
    ASSERT_TRUE(engine.Boot(0));
    engine.Step(0.016f);
    GameManager* game = GameManager::Instance();
    game->m_characterMgr->CharacterPlayer->CharacterData->SetCoin_Dynamic(42);
    game->ExitGame();
    EXPECT_TRUE(game->IsPause());
    // The default of -1 tells a missing key apart from a stored coin count.
    EXPECT_EQ(engine::Prefs().GetInt("Coin_Dynamic", -1), 42);
    EXPECT_EQ(QuitCalls(), 1);
    // A value other than 42, so that the check below passes only if the second exit writes again.
    game->m_characterMgr->CharacterPlayer->CharacterData->SetCoin_Dynamic(43);
    EXPECT_NO_THROW(game->ExitGame());
    EXPECT_EQ(engine::Prefs().GetInt("Coin_Dynamic", -1), 43);
    EXPECT_EQ(QuitCalls(), 2);
}

TEST_F(GameManagerTest, ProgressIsSavedWhenTheSystemEndsOrBackgroundsTheApp) {
    ASSERT_TRUE(engine.Boot(0));
    engine.Step(0.016f);
    CharacterData& data = *CharacterManager::Instance()->CharacterPlayer->CharacterData;
    data.SetCoin_Dynamic(7);
    engine.NotifyApplicationPause(true);
    EXPECT_EQ(engine::Prefs().GetInt("Coin_Dynamic", -1), 7);
    // Changed from 7 to 8 so that the quit notification must save by itself; the value left by the
    // pause would fail.
    data.SetCoin_Dynamic(8);
    engine.NotifyApplicationQuit();
    EXPECT_EQ(engine::Prefs().GetInt("Coin_Dynamic", -1), 8);
}

TEST_F(GameManagerTest, WhilePausedNoManagerUpdates) {
    ASSERT_TRUE(engine.Boot(0));
    engine.Step(0.016f);
    GameManager* game = GameManager::Instance();
    game->m_sceneMgr->SceneType = SceneType::MAIN;
    Character& character = *game->m_characterMgr->CharacterPlayer;
    character.SetActive(true);
    character.CharacterData->SetStamina_Dynamic(5);
    game->PauseGame();
    engine.Step(0.5f);
    EXPECT_EQ(character.CharacterData->Stamina_Dynamic(), 5.0f);
    game->ResumeGame();
    // The same half second as while paused: stamina rising above 5 now shows that the pause held
    // it, not a lack of recovery.
    engine.Step(0.5f);
    EXPECT_GT(character.CharacterData->Stamina_Dynamic(), 5.0f) << "recovers at the idle step";
}

}  // namespace
