// The desktop game told to end by the system: a closed terminal (SIGHUP), a shutdown
// (SIGTERM) or Ctrl+C (SIGINT) saves the progress and ends the game normally.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "engine/Log.h"
#include "platform/desktop/FilePreferenceStore.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Three taps, their coins shown, then the game runs on until it is told to end.
constexpr const char* kScript =
    "waitfor UICanvas/Panel-Start/BG/Button-StartGame\n"
    "click UICanvas/Panel-Start/BG/Button-StartGame\n"
    "waitfor UICanvas/Panel-Main/BG\n"
    "key space\nwait 2\nkey space\nwait 2\nkey space\nwait 2\n"
    "text UICanvas/Panel-Main/BG/Button-RemainCoin/Text-RemainCoin\n"
    "wait 1000000\n";

class SignalTest : public ::testing::TestWithParam<int> {
protected:
    SignalTest() {
        folder = fs::temp_directory_path() / ("tapdash-signal-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(GetParam()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "script.txt") << kScript;
    }
    ~SignalTest() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_P(SignalTest, SavesAndEndsTheGame) {
    ChildProcess game({TAPDASH_GAME, "--data-dir", (folder / "data").string(), "--script",
                       (folder / "script.txt").string(), "--window", "360x640", "--mute"},
                      {"SDL_VIDEODRIVER=" TAPDASH_VIDEO_DRIVER, "SDL_AUDIODRIVER=dummy"});
    std::optional<std::string> line;
    while ((line = game.ReadLine(120s)) && line->rfind("text ", 0) != 0) {
    }
    ASSERT_TRUE(line) << "the game never showed its coins";
    ASSERT_EQ(line->substr(line->rfind(' ') + 1), "3");

    // Taps are saved ten seconds after them at the latest; this comes well before that.
    game.Signal(GetParam());
    const std::optional<int> status = game.Wait(60s);
    ASSERT_TRUE(status) << "the game did not end";
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by the signal itself, not by the game";
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    std::vector<std::string> problems;
    engine::Log::SetProblemSink([&](std::string_view problem) { problems.emplace_back(problem); });
    EXPECT_EQ(FilePreferenceStore(folder / "data" / "progress.json").GetInt("Coin_Dynamic", -1), 3);
    engine::Log::SetProblemSink(nullptr);
    EXPECT_TRUE(problems.empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGHUP, SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGHUP    ? "SIGHUP"
                                                : info.param == SIGTERM ? "SIGTERM"
                                                                        : "SIGINT");
                         });

}  // namespace
