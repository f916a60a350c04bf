#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppSetup.h"
#include "app/SimDriver.h"
#include "engine/Log.h"

namespace {

// The game booted headless with a driver whose every answer is kept, one JSON value a line.
class SimDriverTest : public ::testing::Test {
protected:
    SimDriverTest() {
        engine::Log::SetSink([](std::string_view) {});
        engine::Log::SetProblemSink([this](std::string_view line) { problems.emplace_back(line); });
    }
    ~SimDriverTest() override {
        engine::Log::SetSink(nullptr);
        engine::Log::SetProblemSink(nullptr);
    }

    // Runs the lines; the answers they printed, each parsed (a line that is no JSON fails).
    std::vector<nlohmann::json> Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream before;
        before << out.str();
        driver.Run(in);
        std::vector<nlohmann::json> answers;
        std::istringstream printed(out.str().substr(before.str().size()));
        std::string line;
        while (std::getline(printed, line)) {
            const nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(answer.is_discarded()) << "not JSON: " << line;
            answers.push_back(answer);
        }
        return answers;
    }
    static std::string ErrorOf(const nlohmann::json& answer) {
        return answer.contains("error") ? answer["error"].get<std::string>() : std::string();
    }

    std::unique_ptr<engine::Engine> engine = app::StartGame({});
    std::ostringstream out;
    app::SimDriver driver{*engine, out};
    std::vector<std::string> problems;
};

constexpr const char* kToMain =
    "frame 0.016\n"
    "click UICanvas/Panel-Start/BG/Button-StartGame\n"
    "frames 103 0.016\n";

// A line the driver cannot carry out gets one error line of valid JSON, and the script goes
// on with the next line.
TEST_F(SimDriverTest, ABadLineGetsOneErrorLineAndTheScriptGoesOn) {
    struct Case {
        std::string line;
        std::string error;  // part of the error it gets
    };
    const Case cases[] = {
        {"frame \xff\xfe", "not UTF-8, not run: frame \\xFF\\xFE"},
        {"click UICanvas/\xc3(", "not UTF-8"},
        {"message AdEmpty ReceiveRewardFromAndroid Rew\xe4rd", "not UTF-8"},
        {"frame -1", "frame: bad number \"-1\""},
        {"frame inf", "bad number"},
        {"frame nan", "bad number"},
        {"frame 1e39", "bad number"},
        {"frames 10 -0.5", "expected a count and a frame time"},
        {"frames -3 0.1", "expected a count and a frame time"},
        {"click UICanvas/Nothing\x1b[2J\x07", "no object at \"UICanvas/Nothing\\x1B[2J\\x07\""},
        {"click UICanvas/\xc2\x9b"
         "31m",
         "\\u009B31m"},
        {"jump", "unknown command \"jump\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<nlohmann::json> answers = Run(c.line + "\nexpect frame 0\n");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_NE(ErrorOf(answers[0]).find(c.error), std::string::npos) << answers[0].dump();
        EXPECT_EQ(ErrorOf(answers[0]).find('\x1b'), std::string::npos);
    }
    EXPECT_EQ(driver.FailedExpectations(), 0) << "every script went on to its next line";
}

// However long a frame, it returns: the game stands it (the sound, the runner, a run) and the
// next frame is an ordinary one.
TEST_F(SimDriverTest, AnyFiniteFrameReturns) {
    Run(kToMain);
    const std::vector<nlohmann::json> answers =
        Run("click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n"
            "frame 1e9\nframe 3.4e38\nframe 0\nframe 0.016\n"
            "expect character.coins 1\nexpect panels [\"MAIN\"]\n");
    EXPECT_TRUE(answers.empty()) << answers.front().dump();
}

// After 退出游戏 the application has ended: said once; game commands are refused, while the
// state, the store and expectations can still be looked at.
TEST_F(SimDriverTest, AfterTheGameQuitsOnlyLookingIsLeft) {
    Run(kToMain);
    std::vector<nlohmann::json> answers =
        Run("click UICanvas/Panel-Main/BG/Button-Pause\n"
            "click UICanvas/Panel-Main/Panel-Pause/BG/Button-Confirm\n");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].value("ended", "").find("the application has ended"), std::string::npos);
    answers =
        Run("click UICanvas/Panel-Start/BG/Button-StartGame\nframe 0.016\nmessage AdEmpty Init x\n"
            "background\nclose\nexpect android.-1.method \"ADShowQuit\"\nprefs\nstate\n");
    ASSERT_EQ(answers.size(), 7u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(ErrorOf(answers[i]).find("the application has ended"), std::string::npos)
            << answers[i].dump();
    }
    EXPECT_EQ(answers[5]["Coin_Dynamic"], 0);
    EXPECT_TRUE(answers[6].contains("frame"));
    EXPECT_EQ(driver.FailedExpectations(), 0);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Whoever watches the commands (the story told by --story) hears every round of a repeat,
// each command as it runs, and never the repeat line itself or a comment.
TEST_F(SimDriverTest, AnObserverHearsEveryRoundOfARepeat) {
    std::vector<std::string> heard;
    driver.ObserveCommands([&](const std::string& command) { heard.push_back(command); });
    Run("repeat 2\n"
        "    # two frames a round\n"
        "    repeat 2 frame 0.1\n"
        "    state\n"
        "end\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"frame 0.1", "frame 0.1", "    state", "frame 0.1",
                                               "frame 0.1", "    state"}));
}

// What the story is told comes from the same loop as the driver's own run: each line's
// answers, then the complaint about a block left open at the end of the script.
TEST_F(SimDriverTest, AfterEachLineTheAnswersSoFarAreThere) {
    std::istringstream script("state\nrepeat 2\nframe 0.1\n");
    std::vector<std::size_t> printedSoFar;
    driver.Run(script, [&] { printedSoFar.push_back(out.str().size()); });
    ASSERT_EQ(printedSoFar.size(), 4u) << "three lines, then the open block";
    EXPECT_GT(printedSoFar[0], 0u);
    EXPECT_GT(printedSoFar[3], printedSoFar[2]);
    EXPECT_NE(out.str().find("the block has no"), std::string::npos);
}

// What a script can ask is bounded: each bound is reached (and kept to) in one row. A line or
// a nesting past its bound gets one error line, nothing of it runs, and the script goes on
// with the line after it under that line's own number.
TEST_F(SimDriverTest, EachBoundOfAScriptGetsAnErrorLineAndTheScriptGoesOn) {
    const auto nestedBlocks = [](int depth) {
        std::string script;
        for (int i = 0; i < depth; ++i) script += "repeat 1\n";
        script += "frame 0.5\n";
        for (int i = 0; i < depth; ++i) script += "end\n";
        return script;
    };
    const auto nestedOnALine = [](int depth) {
        std::string line;
        for (int i = 0; i < depth; ++i) line += "repeat 1 ";
        return line + "frame 0.5\n";
    };
    const std::size_t longest = app::SimDriver::kLongestLine;
    const int deepest = app::SimDriver::kDeepestRepeat;
    struct Case {
        const char* name;
        std::string script;
        std::string error;  // "" when it is within the bound and runs
        int frames;         // the script's frames that ran
    };
    const Case cases[] = {
        {"the longest line", "#" + std::string(longest - 1, 'x') + "\nframe 0.5\n", "", 1},
        {"a line too long", "frame 0.5 " + std::string(longest, ' ') + "\nframe 0.5\n",
         "longer than 65536 bytes; not run", 1},
        {"an endless line without its end", "frame 0.5\n" + std::string(8 * longest, 'x'),
         "longer than", 1},
        {"blocks nested as deep as they may", nestedBlocks(deepest) + "frame 0.5\n", "", 2},
        {"blocks nested too deep", nestedBlocks(deepest + 1) + "frame 0.5\n" + "frame 0.5\n",
         "repeat: blocks nest more than 64 deep; the block did not run", 2},
        {"blocks nested a hundred thousand deep", nestedBlocks(100000) + "frame 0.5\n",
         "blocks nest more than 64 deep", 1},
        {"repeats on a line as deep as they may", nestedOnALine(deepest) + "frame 0.5\n", "", 2},
        {"repeats on a line too deep", nestedOnALine(deepest + 1) + "frame 0.5\n",
         "repeat: nested more than 64 deep; not run", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json before = Run("state\n").back();
        const std::vector<nlohmann::json> answers = Run(c.script + "\nstate\n");
        ASSERT_FALSE(answers.empty());
        std::size_t errors = 0;
        for (const nlohmann::json& answer : answers) errors += !ErrorOf(answer).empty();
        const nlohmann::json after = answers.back();
        if (c.error.empty()) {
            EXPECT_EQ(errors, 0u) << answers.front().dump();
        } else {
            EXPECT_NE(ErrorOf(answers.front()).find(c.error), std::string::npos)
                << answers.front().dump();
            EXPECT_EQ(errors, 1u);
        }
        EXPECT_EQ(after["frame"].get<int>() - before["frame"].get<int>(), c.frames)
            << "what was within the bounds ran, and the script went on";
    }
}

}  // namespace
