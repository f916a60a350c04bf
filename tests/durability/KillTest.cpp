// The progress against a kill -9: the real headless driver with the real progress file,
// played in real time and killed the way a phone's system or a power cut ends a game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "Scratch.h"
#include "engine/Log.h"
#include "platform/desktop/FilePreferenceStore.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kToMain =
    "frame 0.016\n"
    "click UICanvas/Panel-Start/BG/Button-StartGame\n"
    "frames 103 0.016\n";
constexpr const char* kTap = "click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n";

class KillTest : public ::testing::Test {
protected:
    KillTest() {
        folder = FreshFolder("kill");
        engine::Log::SetProblemSink([this](std::string_view line) { problems.emplace_back(line); });
    }
    ~KillTest() override {
        engine::Log::SetProblemSink(nullptr);
        fs::remove_all(folder);
    }

    std::unique_ptr<ChildProcess> StartSim() {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{TAPDASH_SIM, "--prefs", Progress().string()});
    }
    // What the driver's `state` says now; it also tells that every line before it was run.
    static nlohmann::json State(ChildProcess& sim) {
        sim.Write("state\n");
        const std::optional<std::string> line = sim.ReadLine(60s);
        if (!line) return nullptr;
        return nlohmann::json::parse(*line, nullptr, false);
    }
    static void Kill(ChildProcess& sim) {
        sim.Signal(SIGKILL);
        const std::optional<int> status = sim.Wait(10s);
        ASSERT_TRUE(status);
        ASSERT_TRUE(WIFSIGNALED(*status));
    }
    // The progress file as the next start reads it.
    int StoredCoins() { return FilePreferenceStore(Progress()).GetInt("Coin_Dynamic", -1); }
    fs::path Progress() const { return folder / "progress.json"; }

    fs::path folder;
    std::vector<std::string> problems;
};

// Taps, then eleven and a half seconds of play at the speed a player plays: the autosave wrote
// the taps ten seconds after them, so the kill costs nothing of them.
TEST_F(KillTest, AKillElevenSecondsAfterTheTapsKeepsThem) {
    auto sim = StartSim();
    std::string taps;
    for (int i = 0; i < 5; ++i) taps += kTap;
    sim->Write(std::string(kToMain) + taps);
    const nlohmann::json before = State(*sim);
    ASSERT_TRUE(before.is_object());
    ASSERT_EQ(before["character"]["coins"], 5);

    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= 230; ++frame) {
        sim->Write("frame 0.05\n");
        std::this_thread::sleep_until(start + frame * 50ms);
    }
    ASSERT_TRUE(State(*sim).is_object()) << "every frame was played before the kill";
    Kill(*sim);

    EXPECT_EQ(StoredCoins(), 5);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Killed again and again in the middle of saving (a reward is paid, and saved, every frame):
// each next start finds the old progress or the new, never a torn file, never less.
TEST_F(KillTest, KillsInTheMiddleOfSavingNeverTearTheFile) {
    constexpr int kRewards = 20000;
    // The coin offer stays up after each confirmation: one reward after another.
    std::string rewards = "click UICanvas/Panel-Main/BG/Button-RemainCoin\n";
    for (int i = 0; i < kRewards; ++i) {
        rewards +=
            "click UICanvas/Panel-Message/BG/Button-Confirm\n"
            "message AdEmpty ReceiveRewardFromAndroid Reward\n"
            "frame 0.016\n";
    }
    std::mt19937 random(20240611);
    int coins = 0;
    int cutShort = 0;
    int midWrite = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto sim = StartSim();
        sim->Write(std::string(kToMain));
        ASSERT_TRUE(State(*sim).is_object());
        // Fed from a thread of its own: the pipe fills faster than the game plays.
        std::thread feed([&sim, &rewards] { sim->Write(rewards); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 300));
        Kill(*sim);
        feed.join();
        for (const auto& entry : fs::directory_iterator(folder)) {
            midWrite += entry.path().filename().string().rfind("progress.json.tmp", 0) == 0;
        }
        const int stored = StoredCoins();
        ASSERT_TRUE(problems.empty()) << problems.front();
        EXPECT_GE(stored, coins);
        EXPECT_EQ(stored % 1000, 0);
        cutShort += stored < coins + kRewards * 1000;
        coins = stored;
    }
    EXPECT_GT(coins, 0) << "the rewards were saved along the way";
    EXPECT_GE(cutShort, 10) << "most kills came while the game was still saving";
    RecordProperty("killedWhileATemporaryFileWasOpen", midWrite);
}

}  // namespace
