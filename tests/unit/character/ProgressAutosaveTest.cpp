#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../ui/UiObjects.h"
#include "CharacterTestSupport.h"
#include "character/AutosavePolicy.h"
#include "character/CharacterManager.h"
#include "engine/Android.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameComposition.h"
#include "ui/UISystem.h"

namespace {

using character_test::kProgressKeys;

// Frames of play in a row, each with what the game tells the policy.
struct Frame {
    double seconds;  // on the player's clock
    bool unsaved;
    bool important;
    bool written;  // what the policy answers
};

TEST(AutosavePolicy, ImportantChangesAtOnceTapsWithinTenSecondsOnTheClock) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"nothing to write", {{1, false, false, false}, {20, false, false, false}}},
        {"a purchase is written in its frame", {{0.016f, true, true, true}}},
        {"taps wait ten seconds of play",
         {{0.016f, true, false, false}, {9.9f, true, false, false}, {0.1f, true, false, true}}},
        {"the ten seconds count from the first tap not yet written",
         {{4, true, false, false},
          {4, true, false, false},
          {2, true, false, true},
          {9, true, false, false},
          {1, true, false, true}}},
        {"an important change takes the taps with it and starts the count afresh",
         {{6, true, false, false},
          {0.016f, true, true, true},
          {6, true, false, false},
          {3.9f, true, false, false},
          {0.1f, true, false, true}}},
        {"taps written by someone else (the exit) stop the count",
         {{9, true, false, false},
          {0.5f, false, false, false},
          {9, true, false, false},
          {1, true, false, true}}},
        {"a long frame writes at once", {{30, true, false, true}}},
        {"a paused game's frames of no game time still count as play",
         {{5, true, false, false}, {5, true, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutosavePolicy policy;
        double now = 100;
        policy.Frame(now, false, false);  // the game as it started
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            now += f.seconds;
            EXPECT_EQ(policy.Frame(now, f.unsaved, f.important), f.written) << "frame " << i;
        }
    }
}

// Counts the saves that reach the store.
class CountingStore final : public engine::MemoryPreferenceStore {
public:
    void StartFlush() override { ++saves; }
    void Flush() override { ++saves; }
    int saves = 0;
};

constexpr float kFrame = 1.0f / 60;

// The real game, headless, on the main screen, with a store that starts with `coins`.
class ProgressAutosaveTest : public ::testing::Test {
public:
    ProgressAutosaveTest() { GameComposition::Compose(); }

    void Boot(int coins) {
        store->SetInt("Coin_Dynamic", coins);
        ASSERT_TRUE(engine.Boot(0));
        engine.Step(kFrame);
        Click("Panel-Start/BG/Button-StartGame");
        Frames(120);
        ASSERT_EQ(UISystem::StackTypes(), std::vector<UIPanelType>{UIPanelType::MAIN});
        savesWhileBooting = store->saves;
        store->saves = 0;
    }
    void Click(const std::string& path) { ui_test::Click("UICanvas/" + path); }
    void Tap() { Click("Panel-Main/BG/Empty-Character/Button-ClickAddSpeed"); }
    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) engine.Step(seconds);
    }
    CharacterData& Data() { return *CharacterManager::Instance()->CharacterPlayer->CharacterData; }
    int Stored(const char* key) { return store->GetInt(key, -1); }
    // Every one of the ten values is in the store as the game holds it.
    void ExpectAllStored() {
        CharacterData& data = Data();
        const int held[] = {data.Coin_Dynamic(),         data.SpeedLevel_Dynamic(),
                            data.StaminaLevel_Dynamic(), data.RecoverLevel_Dyanmic(),
                            data.SprintLevel_Dynamic(),  data.CurRunLevel(),
                            data.CurCarNumber(),         data.HaveCarList()[0],
                            data.HaveCarList()[1],       data.HaveCarList()[2]};
        for (std::size_t i = 0; i < std::size(kProgressKeys); ++i) {
            EXPECT_EQ(Stored(kProgressKeys[i]), held[i]) << kProgressKeys[i];
        }
    }

    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
    int savesWhileBooting = 0;
    // The player's clock, when a test sets it; the frames' own time otherwise.
    std::optional<double> wall;
    engine::Engine engine{
        {.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR},
         .preferences = store,
         .wallClock = [this] { return wall.value_or(engine::Time::RealTime()); }}};
};

// Nothing is written while nothing changes, a first start included: its store stays as it
// was (here: only the coins a test put there) until there is something to keep.
TEST_F(ProgressAutosaveTest, AnIdleGameWritesNothing) {
    Boot(0);
    Frames(60 * 60);
    EXPECT_EQ(savesWhileBooting + store->saves, 0);
    EXPECT_EQ(store->All().size(), 1u);
    Tap();
    Frames(60 * 11);
    ExpectAllStored();
}

TEST_F(ProgressAutosaveTest, TapsAreWrittenWithinTenSecondsOfPlayAndNotMoreOften) {
    Boot(0);
    for (int i = 0; i < 3; ++i) Tap();
    Frames(599);  // 9.98 seconds
    EXPECT_EQ(store->saves, 0);
    EXPECT_EQ(Stored("Coin_Dynamic"), 0);
    Frames(2);
    EXPECT_EQ(store->saves, 1);
    EXPECT_EQ(Stored("Coin_Dynamic"), 3);
    // Tapping on for half a minute, a tap a second: three more saves, each within ten seconds.
    for (int second = 0; second < 30; ++second) {
        Tap();
        Frames(60);
    }
    EXPECT_EQ(store->saves, 4);
    EXPECT_EQ(Stored("Coin_Dynamic"), Data().Coin_Dynamic());
}

// A machine that stalls (here stopped 160 ms in every 200 ms, so each frame counts its
// longest, a tenth of a second, for a fifth of a second gone): the taps are written ten
// seconds after them on the player's clock, not after ten seconds of the slower game time.
TEST_F(ProgressAutosaveTest, TapsAreWrittenWithinTenSecondsOnThePlayersClockHoweverSlowTheFrames) {
    Boot(0);
    wall = engine.realTime;  // the clock goes on from where the frames' time had come
    for (int i = 0; i < 3; ++i) Tap();
    const auto throttled = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            *wall += 0.2;
            engine.Step(0.1f);
        }
    };
    throttled(49);  // 9.8 seconds gone, 4.9 of them in the game
    EXPECT_EQ(store->saves, 0);
    throttled(2);
    EXPECT_EQ(store->saves, 1);
    EXPECT_EQ(Stored("Coin_Dynamic"), 3);
}

// What matters is written in the frame it happens, the taps waiting with it included. One
// game per test process: each case is a test of its own.
struct ImportantChange {
    const char* name;
    std::function<void(ProgressAutosaveTest&)> act;
    const char* key;
    int stored;
    CoinChange coinsChanged;  // why the coins changed last
};

void PrintTo(const ImportantChange& change, std::ostream* out) {
    *out << change.name;
}

class ImportantChangeTest : public ProgressAutosaveTest,
                            public ::testing::WithParamInterface<ImportantChange> {};

TEST_P(ImportantChangeTest, IsWrittenInItsFrame) {
    Boot(14000);
    Tap();
    Tap();
    GetParam().act(*this);
    Frames(1);
    EXPECT_EQ(Stored(GetParam().key), GetParam().stored);
    EXPECT_EQ(Data().LastCoinChange(), GetParam().coinsChanged);
    ExpectAllStored();
    EXPECT_GE(store->saves, 1);
    const int saves = store->saves;
    Frames(60 * 20);
    EXPECT_EQ(store->saves, saves) << "nothing left to write";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ImportantChangeTest,
    ::testing::Values(
        ImportantChange{"upgrade",
                        [](ProgressAutosaveTest& t) {
                            // On the upgrade panel, which pauses the game.
                            t.Click("Panel-Main/BG/Button-Upgrade");
                            t.Click("Panel-Main/Panel-Upgrade/BG/Empty-Speed/Button-ConsumeCoin");
                        },
                        "SpeedLevel_Dynamic", 2, CoinChange::PURCHASE},
        ImportantChange{"car",
                        [](ProgressAutosaveTest& t) {
                            t.Click("Panel-Main/BG/Button-Car");
                            t.Click("Panel-Main/Panel-Car/BG/Empty-Car2/Button-Buy");
                        },
                        "CurCarNumber", 2, CoinChange::PURCHASE},
        ImportantChange{
            "reward",
            [](ProgressAutosaveTest&) {
                CharacterManager::Instance()->AddCoin(1000);
                engine::Android::Messages().Post({"AdEmpty", "ReceiveRewardFromAndroid", "Reward"});
            },
            "Coin_Dynamic", 15002, CoinChange::REWARD},
        ImportantChange{"challenge",
                        [](ProgressAutosaveTest& t) {
                            t.Click("Panel-Main/BG/Button-Run");
                            t.Click("Panel-Message/BG/Button-Confirm");
                            t.Frames(1);
                            t.Data().SetSpeed_Dynamic(50000);  // home in one frame
                        },
                        "CurRunLevel", 1, CoinChange::PRIZE}),
    [](const ::testing::TestParamInfo<ImportantChange>& info) { return info.param.name; });

}  // namespace
