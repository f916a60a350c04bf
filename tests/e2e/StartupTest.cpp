// What a player meets when the desktop game starts: a window never too small to read the game
// in, a data folder that lacks part of the game said in one line (not a window that stays
// empty), and without a Chinese font the numbers still drawn in whatever font there is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Screenshot.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kCoinLabel = "UICanvas/Panel-Main/BG/Button-RemainCoin/Text-RemainCoin";
const std::string kSpeedButton = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";

std::string Shot(const GameRun& run, const std::string& name) {
    return "screenshot " + run.File(name).string() + "\n";
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST(Startup, AWindowTooSmallToReadOpensAtTheMinimum) {
    GameRun run;
    const RunResult result =
        run.Play("wait 3\n" + Shot(run, "small.png"), {}, {"--window", "150x700"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Screenshot shot(run.File("small.png"));
    EXPECT_EQ(shot.Width(), 360);
    EXPECT_EQ(shot.Height(), 700);
    EXPECT_NE(result.err.find("a 150x700 window is too small to read the game in; it opens at "
                              "360x700"),
              std::string::npos)
        << result.err;
}

// A data folder with the scenes and templates but none of the pictures and sounds.
TEST(Startup, DataMissingPartOfTheGameIsOneLineAndExitCodeTwo) {
    GameRun run;
    const fs::path data = run.File("partial");
    fs::create_directories(data / "Resources");
    fs::copy(fs::path(TAPDASH_ASSET_DIR) / "Scenes", data / "Scenes", fs::copy_options::recursive);
    fs::copy(fs::path(TAPDASH_ASSET_DIR) / "Resources" / "Prefabs", data / "Resources" / "Prefabs",
             fs::copy_options::recursive);
    const RunResult result =
        run.Play("wait 3\n" + Shot(run, "never.png"), {"TAPDASH_ASSETS=" + data.string()});
    EXPECT_EQ(result.exitCode, 2);
    const std::vector<std::string> lines = LinesOf(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_NE(lines[0].find("is incomplete: picture UI/"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" more are missing"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(run.File("never.png"))) << "no frame of an empty game is shown";
}

// Only a Latin font: the coin counter still shows its digits, and one line says why the
// Chinese captions are not there.
TEST(Startup, WithoutAChineseFontTheDigitsAreStillDrawn) {
    GameRun run;
    const std::string latinOnly =
        run.Write("latin.conf",
                  "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                  "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                  "  <cachedir>" +
                      run.File("font-cache").string() + "</cachedir>\n</fontconfig>\n")
            .string();
    if (!fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "DejaVu Sans is not installed (Debian: fonts-dejavu-core)";
    const std::string taps = std::string("click ") + kSpeedButton + "\nwait 4\n";
    const RunResult result =
        run.Play(ToMainScreen() + "rect " + kCoinLabel + "\n" + Shot(run, "zero.png") + taps +
                     taps + taps + "wait 5\n" + Shot(run, "three.png"),
                 {"FONTCONFIG_FILE=" + latinOnly});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The run is verbose (the game's own log is on stderr too): the line is said once.
    const std::string said = "tapdash: no font with Chinese characters found; only digits and "
                             "Latin letters are shown (in /usr/share/fonts/truetype/dejavu/";
    const std::size_t at = result.err.find(said);
    EXPECT_NE(at, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(said, at + 1), std::string::npos) << result.err;
    const Screenshot zero(run.File("zero.png")), three(run.File("three.png"));
    EXPECT_GT(zero.ChangedShare(three, result.rects.at(kCoinLabel)), 0.008)
        << "the counter is drawn, and drawn anew";
}

}  // namespace
}  // namespace e2e
