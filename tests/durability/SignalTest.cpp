// The desktop game told to end by the system: a closed terminal (SIGHUP), a shutdown
// (SIGTERM) or Ctrl+C (SIGINT) saves the progress and ends the game normally.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "Scratch.h"
#include "engine/Log.h"
#include "platform/desktop/FilePreferenceStore.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The desktop game on a folder of its own, with three taps played and their coins shown.
class ThreeTapsGame {
public:
    explicit ThreeTapsGame(const std::string& name) : folder(FreshFolder(name)) {
        std::ofstream(folder / "script.txt") << kThreeTapsShown;
    }
    ~ThreeTapsGame() { fs::remove_all(folder); }

    ::testing::AssertionResult Start() {
        game = std::make_unique<ChildProcess>(
            std::vector<std::string>{TAPDASH_GAME, "--data-dir", (folder / "data").string(),
                                     "--script", (folder / "script.txt").string(), "--window",
                                     "360x640", "--mute"},
            std::vector<std::string>{"SDL_VIDEODRIVER=" TAPDASH_VIDEO_DRIVER,
                                     "SDL_AUDIODRIVER=dummy"});
        std::optional<std::string> line;
        while ((line = game->ReadLine(120s)) && line->rfind("text ", 0) != 0) {
        }
        if (!line) return ::testing::AssertionFailure() << "the game never showed its coins";
        if (line->substr(line->rfind(' ') + 1) != "3") {
            return ::testing::AssertionFailure() << "the game showed " << *line;
        }
        return ::testing::AssertionSuccess();
    }
    // What the next start reads, with no problem line about it.
    int StoredCoins() const {
        std::vector<std::string> problems;
        engine::Log::SetProblemSink(
            [&](std::string_view problem) { problems.emplace_back(problem); });
        const int coins =
            FilePreferenceStore(folder / "data" / "progress.json").GetInt("Coin_Dynamic", -1);
        engine::Log::SetProblemSink(nullptr);
        EXPECT_TRUE(problems.empty()) << problems.front();
        return coins;
    }

    const fs::path folder;
    std::unique_ptr<ChildProcess> game;
};

class SignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalTest, SavesAndEndsTheGame) {
    ThreeTapsGame play("signal-" + std::to_string(GetParam()));
    ASSERT_TRUE(play.Start());
    // Taps are saved ten seconds after them at the latest; this comes well before that.
    play.game->Signal(GetParam());
    const std::optional<int> status = play.game->Wait(60s);
    ASSERT_TRUE(status) << "the game did not end";
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by the signal itself, not by the game";
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(play.StoredCoins(), 3);
}

// A machine so busy that the game is stopped 160 ms in every 200 ms: each frame then counts at
// most a tenth of a second of game time for a fifth of a second gone. A kill eleven seconds
// after the taps still finds them saved: the autosave keeps to the player's clock.
TEST(ThrottledKillTest, AKillElevenSecondsAfterTheTapsOfAThrottledGameKeepsThem) {
    ThreeTapsGame play("throttled");
    ASSERT_TRUE(play.Start());
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 11s) {
        play.game->Signal(SIGSTOP);
        std::this_thread::sleep_for(160ms);
        play.game->Signal(SIGCONT);
        std::this_thread::sleep_for(40ms);
    }
    play.game->Signal(SIGKILL);
    ASSERT_TRUE(play.game->Wait(10s));
    EXPECT_EQ(play.StoredCoins(), 3);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGHUP, SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGHUP    ? "SIGHUP"
                                                : info.param == SIGTERM ? "SIGTERM"
                                                                        : "SIGINT");
                         });

}  // namespace
