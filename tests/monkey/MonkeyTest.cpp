// A monkey plays: seeded random presses of the buttons that are shown, random frame times,
// random answers from the Android side, trips to the background and back. PlayedGame checks
// the game after every step; each seed is a long session of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "character/CharacterManager.h"

namespace {

constexpr std::int64_t kFrames = 4000;
// Tapping is most of what a player does, and on the run screen nearly all of it (a challenge
// is won by tapping hard).
struct Tap {
    const char* button;
    int percent;
};
constexpr Tap kTaps[] = {{"UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed", 60},
                         {"UICanvas/Panel-Run/BG/Button-ClickToSpeedUp", 97}};

// What the Android side may answer: the one answer that pays, failures, near misses, noise.
const std::vector<std::string> kAnswers = {
    "Reward",  "Reward", "Reward", "fail",   "fail: closed early", "Reward_fail", "reward",
    "Reward ", "",       "奖励",   "\x1b[2J"};

class MonkeyTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(MonkeyTest, PlaysWithoutBreakingTheGame) {
    std::mt19937 random(GetParam());
    const auto chance = [&random](int percent) {
        return static_cast<int>(random() % 100) < percent;
    };
    PlayedGame game;
    std::int64_t answers = 0;
    std::int64_t presses = 0;
    while (game.FramesPlayed() < kFrames && game.Failures().empty()) {
        const std::vector<std::string> pressable = game.Pressable();
        if (!pressable.empty() && chance(55)) {
            std::string pick = pressable[random() % pressable.size()];
            for (const Tap& tap : kTaps) {
                if (std::find(pressable.begin(), pressable.end(), tap.button) != pressable.end() &&
                    chance(tap.percent)) {
                    pick = tap.button;
                }
            }
            game.Press(pick);
            ++presses;
        } else if (chance(20)) {
            game.Answer(kAnswers[random() % kAnswers.size()]);
            ++answers;
        } else if (chance(3)) {
            game.Background(true);
            game.Background(false);
        } else if (chance(2)) {
            game.Send("ChangePlatform", std::to_string(random() % 4));
        } else {
            // Mostly a display's frame; now and then a stall, rarely a long one.
            const float seconds = chance(90)   ? 1.0f / 60
                                  : chance(80) ? static_cast<float>(random() % 200) / 1000.0f
                                               : static_cast<float>(random() % 10);
            game.Frame(seconds);
        }
    }
    game.Exit();
    for (const std::string& failure : game.Failures()) ADD_FAILURE() << failure;
    RecordProperty("frames", static_cast<int>(game.FramesPlayed()));
    RecordProperty("presses", static_cast<int>(presses));
    RecordProperty("answers", static_cast<int>(answers));
    RecordProperty("mostObjects", static_cast<int>(game.MostObjects()));
    // Where the session got to: whether it reached the cars, upgrades and challenges.
    const CharacterData& data = *CharacterManager::Instance()->CharacterPlayer->CharacterData;
    RecordProperty("coins", data.Coin_Dynamic());
    RecordProperty("speedLevel", data.SpeedLevel_Dynamic());
    RecordProperty("car", data.CurCarNumber());
    RecordProperty("runLevel", data.CurRunLevel());
    EXPECT_GE(game.FramesPlayed(), kFrames);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
