// Two games on one progress: the second, whenever it comes (before the first has earned
// anything, after taps, a purchase, while the first is hidden, after it closed), is refused
// at once, says so in one line, ends with exit 3 and writes nothing; everything the first
// played is in the progress when it ends, and the next game to start plays with it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "Scratch.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kInUse = 3;

constexpr const char* kToMain =
    "frame 0.016\n"
    "click UICanvas/Panel-Start/BG/Button-StartGame\n"
    "frames 103 0.016\n";

enum class Step { kEarn, kBuy, kHide, kClose, kSecond };

// What the first driver is sent for a step. A hidden game comes back before it plays on.
std::string Commands(Step step) {
    switch (step) {
        case Step::kEarn:
            // Five taps.
            return "foreground\n"
                   "click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n"
                   "click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n"
                   "click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n"
                   "click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n"
                   "click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n"
                   "frame 0.016\n";
        case Step::kBuy:
            return "foreground\n"
                   "click UICanvas/Panel-Main/BG/Button-Upgrade\n"
                   "click UICanvas/Panel-Main/Panel-Upgrade/BG/Empty-Speed/Button-ConsumeCoin\n"
                   "click UICanvas/Panel-Main/Panel-Upgrade/BG/Button-Close\n"
                   "frame 0.016\n";
        case Step::kHide: return "background\n";
        case Step::kClose: return "close\n";
        case Step::kSecond: break;
    }
    return "";
}

class TwoGamesTest : public ::testing::Test {
protected:
    TwoGamesTest() {
        folder = FreshFolder("two");
        std::ofstream(Progress()) << R"({"values": {"Coin_Dynamic": 6500}})";
    }
    ~TwoGamesTest() override { fs::remove_all(folder); }

    fs::path Progress() const { return folder / "progress.json"; }
    std::vector<std::string> Sim() const { return {TAPDASH_SIM, "--prefs", Progress().string()}; }

    static nlohmann::json State(ChildProcess& sim) {
        sim.Write("state\n");
        const std::optional<std::string> line = sim.ReadLine(60s);
        return line ? nlohmann::json::parse(*line, nullptr, false) : nlohmann::json();
    }
    // The progress once the first game's writes have landed (it is idle, waiting for input).
    std::string SettledProgress() const {
        std::string before = ReadText(Progress());
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(20ms);
            std::string now = ReadText(Progress());
            if (now == before && i >= 5) break;
            before = std::move(now);
        }
        return before;
    }
    // A second game on the progress: refused at once in one line, exit 3, nothing written.
    void SecondIsRefused(const std::vector<std::string>& program,
                         const std::vector<std::string>& environment = {}) {
        const std::string before = SettledProgress();
        ChildProcess second(program, environment, true);
        second.CloseInput();
        std::vector<std::string> lines;
        while (std::optional<std::string> line = second.ReadLine(60s)) lines.push_back(*line);
        const std::optional<int> status = second.Wait(30s);
        ASSERT_TRUE(status) << "the second game did not end";
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), kInUse);
        ASSERT_EQ(lines.size(), 1u) << "one line";
        EXPECT_NE(lines[0].find("is in use by another tapdash"), std::string::npos) << lines[0];
        EXPECT_EQ(ReadText(Progress()), before) << "the second game wrote nothing";
    }

    fs::path folder;
};

TEST_F(TwoGamesTest, ASecondDriverIsRefusedWheneverItComesAndNothingIsLost) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"before anything", {Step::kSecond, Step::kEarn, Step::kBuy, Step::kClose}},
        {"after taps", {Step::kEarn, Step::kSecond, Step::kBuy, Step::kHide, Step::kEarn}},
        {"after a purchase", {Step::kBuy, Step::kSecond, Step::kEarn}},
        {"while hidden", {Step::kEarn, Step::kHide, Step::kSecond, Step::kEarn, Step::kBuy}},
        {"after the first closed", {Step::kEarn, Step::kBuy, Step::kClose, Step::kSecond}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Progress()) << R"({"values": {"Coin_Dynamic": 6500}})";
        nlohmann::json played;
        {
            ChildProcess first(Sim());
            first.Write(kToMain);
            for (Step step : c.steps) {
                if (step == Step::kSecond) {
                    SecondIsRefused(Sim());
                } else {
                    first.Write(Commands(step));
                }
                played = State(first);
                ASSERT_TRUE(played.is_object());
            }
            // The script ends without `close`: the end of it saves as close does.
            first.CloseInput();
            const std::optional<int> status = first.Wait(60s);
            ASSERT_TRUE(status && WIFEXITED(*status));
            EXPECT_EQ(WEXITSTATUS(*status), 0);
        }
        ChildProcess next(Sim());
        next.Write(kToMain);
        const nlohmann::json resumed = State(next);
        ASSERT_TRUE(resumed.is_object()) << "the lock went with the first game";
        EXPECT_EQ(resumed["character"]["coins"], played["character"]["coins"]);
        EXPECT_EQ(resumed["character"]["levels"], played["character"]["levels"]);
    }
}

#ifdef TAPDASH_GAME
// The desktop game and the driver share the lock: a window on the progress keeps a second
// window and a driver out, and a driver keeps a window out.
TEST_F(TwoGamesTest, TheDesktopGameAndTheDriverKeepEachOtherOut) {
    const std::vector<std::string> screen = {"SDL_VIDEODRIVER=" TAPDASH_VIDEO_DRIVER,
                                             "SDL_AUDIODRIVER=dummy", "DISPLAY="};
    std::ofstream(folder / "script.txt") << kThreeTapsShown;
    const auto window = [&](bool scripted) {
        std::vector<std::string> arguments = {TAPDASH_GAME, "--data-dir", folder.string(),
                                              "--window",   "360x640",    "--mute"};
        if (scripted) {
            arguments.insert(arguments.end(), {"--script", (folder / "script.txt").string()});
        }
        return arguments;
    };
    {
        ChildProcess game(window(true), screen);
        std::optional<std::string> line;
        while ((line = game.ReadLine(120s)) && line->rfind("text ", 0) != 0) {
        }
        ASSERT_TRUE(line) << "the game never showed its coins";
        ASSERT_EQ(line->substr(line->rfind(' ') + 1), "6503");
        SecondIsRefused(window(false), screen);
        SecondIsRefused(Sim());
        game.Signal(SIGTERM);
        const std::optional<int> status = game.Wait(60s);
        ASSERT_TRUE(status && WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
    ChildProcess sim(Sim());
    sim.Write(kToMain);
    const nlohmann::json state = State(sim);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["character"]["coins"], 6503) << "what the window played was kept";
    SecondIsRefused(window(false), screen);
}
#endif

}  // namespace
