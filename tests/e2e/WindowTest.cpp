// The desktop window as a player meets it: it fits the screen, full screen shows the whole
// picture and leaving it gives the window back, and the terminal stays quiet. The window's
// tests run the game under an X server of its own (xvfb-run), without a window manager and,
// where one is installed, under openbox.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Screenshot.h"

namespace e2e {
namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The game on an X screen of its own, with `windowManager` (a program, or empty) managing it.
RunResult PlayOnX(const GameRun& run, const std::string& script,
                  const std::vector<std::string>& arguments, const std::string& windowManager) {
    const std::string scriptFile = run.Write("x-script.txt", script).string();
    // The X server's graphics library is loaded and unloaded by SDL; its allocations are not
    // the game's to answer for.
    std::vector<std::string> game = {"env",
                                     "SDL_VIDEODRIVER=x11",
                                     "SDL_AUDIODRIVER=dummy",
                                     "ASAN_OPTIONS=detect_leaks=0",
                                     TAPDASH_GAME,
                                     "--data-dir",
                                     run.DataDir().string(),
                                     "--fixed-dt",
                                     "0.016667",
                                     "--script",
                                     scriptFile};
    game.insert(game.end(), arguments.begin(), arguments.end());
    std::string inside = ShellWords(game);
    if (!windowManager.empty()) {
        inside = windowManager + " >/dev/null 2>&1 & manager=$!; sleep 1; " + inside +
                 "; status=$?; kill $manager; exit $status";
    }
    return run.Shell("xvfb-run -a -s " + ShellQuoted("-screen 0 1024x768x24") + " sh -c " +
                     ShellQuoted(inside));
}

// Black bars beside the portrait picture, and the picture itself all drawn (not a strip of
// it with the rest of the screen left white).
void ExpectWholePictureLetterboxed(const Screenshot& shot, const std::string& where) {
    ASSERT_EQ(shot.Width(), kScreenWidth) << where;
    ASSERT_EQ(shot.Height(), kScreenHeight) << where;
    const int pictureWidth = kScreenHeight * 9 / 16;  // 432
    const int left = (kScreenWidth - pictureWidth) / 2;
    EXPECT_LT(shot.Average(PixelRect{0, 0, left - 4, kScreenHeight}).Brightness(), 5) << where;
    EXPECT_LT(
        shot.Average(PixelRect{left + pictureWidth + 4, 0, left - 4, kScreenHeight}).Brightness(),
        5)
        << where;
    // Its right-hand side, where a picture drawn for the old window size ends.
    const PixelRect right{left + pictureWidth / 2, 0, pictureWidth / 2 - 4, kScreenHeight};
    EXPECT_GT(shot.Average(right).Brightness(), 40) << where;
    EXPECT_LT(shot.ShareNear(right, Rgb{255, 255, 255}, 8), 0.2) << where;
}

void ExpectPortraitWindowOnScreen(const Screenshot& shot, const std::string& where) {
    ASSERT_TRUE(shot.Loaded()) << where;
    EXPECT_LE(shot.Height(), kScreenHeight - 40) << "room for the title bar: " << where;
    EXPECT_GE(shot.Height(), 600) << where;
    EXPECT_NEAR(static_cast<double>(shot.Width()) / shot.Height(), 9.0 / 16, 0.01) << where;
}

class Window : public testing::Test {
protected:
    void SetUp() override {
        if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian: xvfb)";
    }
};

TEST_F(Window, FullScreenShowsTheWholePictureAndLeavingItGivesTheWindowBack) {
    std::vector<std::string> managers = {""};
    if (Installed("openbox")) managers.push_back("openbox --sm-disable");
    for (const std::string& manager : managers) {
        const std::string where = manager.empty() ? "without a window manager" : manager;
        GameRun run;
        const std::string shot = "screenshot " + run.File("shot").string();
        const RunResult result = PlayOnX(run,
                                         "wait 20\n" + shot + "0.png\nkey f11\nwait 30\n" + shot +
                                             "1.png\nkey f11\nwait 30\n" + shot + "2.png\n",
                                         {}, manager);
        ASSERT_EQ(result.exitCode, 0) << where << "\n" << result.err;
        const Screenshot windowed(run.File("shot0.png")), full(run.File("shot1.png")),
            back(run.File("shot2.png"));
        ExpectPortraitWindowOnScreen(windowed, where);
        ExpectWholePictureLetterboxed(full, where);
        EXPECT_EQ(back.Width(), windowed.Width()) << where;
        EXPECT_EQ(back.Height(), windowed.Height()) << where;
        EXPECT_LT(back.Difference(windowed, windowed.Whole()), 2) << where;

        // Started in full screen, likewise.
        GameRun started;
        const RunResult startedFull =
            PlayOnX(started, "wait 30\nscreenshot " + started.File("full.png").string() + "\n",
                    {"--fullscreen"}, manager);
        ASSERT_EQ(startedFull.exitCode, 0) << where << "\n" << startedFull.err;
        ExpectWholePictureLetterboxed(Screenshot(started.File("full.png")), where);
    }
}

TEST_F(Window, AWindowLargerThanTheScreenIsMadeToFitInItsProportions) {
    GameRun run;
    const RunResult result =
        PlayOnX(run, "wait 10\nscreenshot " + run.File("big.png").string() + "\n",
                {"--window", "2000x3000"}, "");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("2000x3000 window does not fit"), std::string::npos) << result.err;
    const Screenshot shot(run.File("big.png"));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_LE(shot.Height(), kScreenHeight - 40);
    EXPECT_NEAR(static_cast<double>(shot.Width()) / shot.Height(), 2.0 / 3, 0.01);
}

// A player runs the game from a terminal on a machine without a sound card: the one line that
// the game plays silently, nothing else; --verbose shows the game's own log too.
TEST(Terminal, NormalPlayIsQuietWithoutASoundDevice) {
    GameRun run;
    const std::string script = run.Write("quiet.txt", "wait 3\nclose\n").string();
    const std::vector<std::string> noSound = {"SDL_VIDEODRIVER=" TAPDASH_E2E_VIDEO_DRIVER,
                                              "SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99"};
    const std::vector<std::string> options = {"--data-dir", run.DataDir().string(), "--script",
                                              script};
    const RunResult quiet = run.Launch(noSound, options);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(std::count(quiet.err.begin(), quiet.err.end(), '\n'), 1) << quiet.err;
    EXPECT_NE(quiet.err.find("plays silently"), std::string::npos) << quiet.err;

    std::vector<std::string> verbose = options;
    verbose.push_back("--verbose");
    const RunResult told = run.Launch(noSound, verbose);
    EXPECT_NE(told.err.find("awake()..."), std::string::npos) << told.err;
}

}  // namespace
}  // namespace e2e
