// The words scripts/play prints for the headless demo: each state told against the one
// before, with the presses and the time between them.
#include "app/SimStory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using nlohmann::json;

// Builds a state in the shape the driver prints. Everything but the coins, the coin text and the
// speed is fixed, so two calls differ just in what their arguments change.
json MainScreen(int coins, double speed) {
    return {{"frame", 1},
            {"panels", {"MAIN"}},
            {"character",
             {{"coins", coins},
              {"speed", speed},
              {"stamina", 20.2},
              {"sprint", 0},
              {"levels", {{"speed", 1}, {"stamina", 1}, {"recover", 1}, {"sprint", 1}}},
              {"car", 0}}},
            {"run", nullptr},
            {"android", json::array()},
            {"texts",
             {{"UICanvas/Panel-Main/BG/Button-Run/Text", "挑战"},
              {"UICanvas/Panel-Main/BG/Button-RemainCoin/Text-RemainCoin", std::to_string(coins)},
              {"UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed/Text-Hint",
               "点击屏幕加速!"},
              {"UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed/Text-Speed", "加速"}}}};
}

// The first `Printed` gives the story its baseline, and clearing `out` drops the opening line that
// it prints. The commands then wait until the second `Printed` tells them together with the
// difference, so what is returned is one step of the story.
std::string Told(const std::vector<std::string>& commands, const json& before, const json& after) {
    std::ostringstream out;
    app::SimStory story(out);
    story.Printed(before.dump());
    out.str("");
    for (const std::string& command : commands) story.Command(command);
    story.Printed(after.dump());
    return out.str();
}

TEST(SimStory, TellsThePressesByCaptionTheTimeAndWhatChanged) {
    const std::string speedButton = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";
    // The time is 6 × 0.1 + 0.4 = 1 s. The two presses are counted together although frames lie
    // between them, the comment and `state` add no words, and 1.6800028 is rounded to 1.7.
    const std::string told = Told({"click " + speedButton, "frames 6 0.1", "click " + speedButton,
                                   "frame 0.4", "# a comment", "state"},
                                  MainScreen(0, 0), MainScreen(3, 1.6800028));
    EXPECT_EQ(told, "加速 ×2 in 1 s: coins 0 → 3, speed 0 → 1.7 m/s.\n");
}

TEST(SimStory, NamesTheScreenAMessageAndTheAndroidCalls) {
    json message = MainScreen(0, 0);
    message["panels"] = {"MAIN", "MESSAGE"};
    message["texts"]["UICanvas/Panel-Message/BG/Text-Message"] = "是否接受200米挑战\n获取1000金币";
    // The list was empty before, so this call is new and gets told. The line break in the message
    // text comes out as a space, and with no frame run no time is mentioned.
    message["android"] = {{{"method", "ADShowChaPing"}, {"args", json::array()}}};
    EXPECT_EQ(Told({"click UICanvas/Panel-Main/BG/Button-Run"}, MainScreen(0, 0), message),
              "挑战: a message, “是否接受200米挑战 获取1000金币”, the Android side is asked for "
              "ADShowChaPing.\n");
}

TEST(SimStory, TellsARunStartingAFailedCommandAndTheEnd) {
    json run = MainScreen(0, 0);
    run["panels"] = {"RUN"};
    run["run"] = {{"distance", 200}, {"timer", 10}, {"result", "NONE"}};
    // `Told` would throw the opening line away, so this case keeps its own stream. The error in
    // between is told at once and does not replace the baseline: the run is still told as 2 × 0.5
    // = 1 s after the main screen.
    std::ostringstream out;
    app::SimStory story(out);
    story.Printed(MainScreen(0, 0).dump());
    story.Printed(R"({"error": "line 3: click: no object at UICanvas/Nothing"})");
    story.Command("frames 2 0.5");
    story.Printed(run.dump());
    story.Printed(R"({"ended": "line 9: the application has ended"})");
    EXPECT_EQ(out.str(),
              "At the start: the main screen; coins 0.\n"
              "could not: line 3: click: no object at UICanvas/Nothing\n"
              "1 s later: the run screen, a run: 200 m to go, 10 s left.\n"
              "ended: line 9: the application has ended\n");
}

}  // namespace
