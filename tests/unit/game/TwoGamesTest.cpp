// One process, many games: a game booted after another one ended starts from nothing the
// first one left behind, and never reaches the first one's objects. Under the sanitizer build
// any such reach is a failure of its own.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../ui/UiObjects.h"
#include "character/CharacterManager.h"
#include "core/EventSystem.h"
#include "engine/Android.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/GameComposition.h"
#include "ui/UISystem.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// One whole game on its own engine, played the way a player does.
class Game {
public:
    Game() : m_engine({.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}}) {
        GameComposition::Compose();
        if (!m_engine.Boot(0)) throw std::runtime_error("scene 0 did not open");
        m_engine.Step(kFrame);
    }

    void Click(const std::string& path) {
        const std::string full = "UICanvas/" + path;
        if (!ui_test::ObjectAt(full).ActiveInHierarchy())
            throw std::runtime_error("hidden: " + full);
        ui_test::Click(full);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_engine.Step(kFrame);
    }
    // Start screen to main screen, some taps, a challenge given up, a rewarded advertisement,
    // the upgrade panel, and out through the pause panel.
    void Play() {
        Click("Panel-Start/BG/Button-StartGame");
        Frames(120);
        ASSERT_EQ(UISystem::StackTypes(), std::vector<UIPanelType>{UIPanelType::MAIN});
        for (int tap = 0; tap < 20; ++tap) {
            Click("Panel-Main/BG/Empty-Character/Button-ClickAddSpeed");
            Frames(2);
        }
        Click("Panel-Main/BG/Button-Run");
        Click("Panel-Message/BG/Button-Confirm");
        Frames(10);
        Click("Panel-Run/BG/Button-ClickToSpeedUp");
        Click("Panel-Run/BG/Button-Abandon");
        Click("Panel-Message/BG/Button-Confirm");
        Click("Panel-Main/BG/Button-RemainCoin");
        Click("Panel-Message/BG/Button-Confirm");
        engine::Android::Messages().Post({"AdEmpty", "ReceiveRewardFromAndroid", "Reward"});
        Frames(2);
        Click("Panel-Message/BG/Button-Cancel");
        Click("Panel-Main/BG/Button-Upgrade");
        Click("Panel-Main/Panel-Upgrade/BG/Button-Close");
        Click("Panel-Main/BG/Button-Pause");
        Click("Panel-Main/Panel-Pause/BG/Button-Confirm");
        Frames(2);
    }

    int Coins() const {
        return CharacterManager::Instance()->CharacterPlayer->CharacterData->Coin_Dynamic();
    }

private:
    engine::Engine m_engine;
};

TEST(TwoGamesTest, ASecondGameAfterTheFirstEndedStartsAfreshAndPlaysThrough) {
    std::vector<std::string> problems;
    engine::Log::SetProblemSink([&](std::string_view line) { problems.emplace_back(line); });
    int firstCoins = 0;
    std::size_t firstListeners = 0;
    {
        Game first;
        firstListeners = EventSystem<SpeedStep>::HandlerCount(EventType::DYNAMIC_SPEEDSTEP);
        first.Play();
        firstCoins = first.Coins();
        EXPECT_GT(firstCoins, 1000) << "taps and the reward paid";
    }
    {
        Game second;
        EXPECT_EQ(UISystem::StackTypes(), std::vector<UIPanelType>{UIPanelType::START});
        EXPECT_EQ(EventSystem<SpeedStep>::HandlerCount(EventType::DYNAMIC_SPEEDSTEP),
                  firstListeners)
            << "the bus holds this game's listeners only";
        EXPECT_EQ(second.Coins(), 0) << "a fresh store: nothing of the first game's progress";
        EXPECT_THROW(GameComposition::Compose(), std::logic_error) << "not while a game runs";
        second.Play();
        EXPECT_EQ(second.Coins(), firstCoins) << "the same game, played the same way";
    }
    engine::Log::SetProblemSink({});
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
