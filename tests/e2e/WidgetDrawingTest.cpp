// The window's drawing on a small scene of our own (every kind of widget and a world
// sprite, no game code), so a drawing fault shows here rather than somewhere in a game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GameRun.h"
#include "Screenshot.h"

namespace e2e {
namespace {

// The test's scene before the game's whole data, which the game checks for at start-up.
const std::string kWidgetAssets = "TAPDASH_ASSETS=" TAPDASH_E2E_DATA_DIR
                                  "/widgets:" TAPDASH_ASSET_DIR ":" TAPDASH_GENERATED_ASSET_DIR;
const Rgb kSceneBackground{0x20, 0x30, 0x40};

std::string WidgetScript(const GameRun& run) {
    return "wait 3\n"
           "rect Widgets/RedBox\n"
           "rect Widgets/GreenBox\n"
           "rect Widgets/Title\n"
           "rect Widgets/PlainGauge\n"
           "rect Widgets/Car\n"
           "rect Widgets/Button/Text\n"
           "screenshot " +
           run.File("widgets.png").string() + "\n";
}

PixelRect Part(const PixelRect& r, double left, double width) {
    return PixelRect{r.x + static_cast<int>(r.w * left), r.y, static_cast<int>(r.w * width), r.h};
}

void ExpectColour(const Rgb& seen, const Rgb& wanted, const char* what) {
    EXPECT_NEAR(seen.r, wanted.r, 4) << what;
    EXPECT_NEAR(seen.g, wanted.g, 4) << what;
    EXPECT_NEAR(seen.b, wanted.b, 4) << what;
}

TEST(WidgetDrawing, EachWidgetIsDrawnInItsRect) {
    GameRun run;
    const RunResult result = run.Play(WidgetScript(run), {kWidgetAssets});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Screenshot shot(run.File("widgets.png"));
    ASSERT_TRUE(shot.Loaded());
    ASSERT_EQ(result.rects.size(), 6u) << result.out;

    ExpectColour(shot.Average(result.rects.at("Widgets/RedBox")), Rgb{255, 0, 0}, "plain image");
    // The green box's blue child is inactive: not drawn.
    ExpectColour(shot.Average(result.rects.at("Widgets/GreenBox")), Rgb{0, 255, 0},
                 "inactive child");

    // A quarter-full gauge without pictures: yellow fill on the left, black beyond it.
    const PixelRect gauge = result.rects.at("Widgets/PlainGauge");
    ExpectColour(shot.Average(Part(gauge, 0.02, 0.2)), Rgb{255, 255, 0}, "gauge fill");
    ExpectColour(shot.Average(Part(gauge, 0.35, 0.6)), Rgb{0, 0, 0}, "gauge background");

    // White bold text with a black outline over the dark background.
    const PixelRect title = result.rects.at("Widgets/Title");
    EXPECT_GT(shot.ShareNear(title, Rgb{255, 255, 255}, 40), 0.04);
    EXPECT_GT(shot.ShareNear(title, Rgb{0, 0, 0}, 40), 0.01);
    EXPECT_GT(shot.ShareNear(result.rects.at("Widgets/Button/Text"), Rgb{255, 255, 255}, 40), 0.02);

    // The car keeps its proportions (2:1) inside a wider rect: nothing at the rect's ends.
    const PixelRect car = result.rects.at("Widgets/Car");
    ExpectColour(shot.Average(Part(car, 0.0, 0.15)), kSceneBackground, "left of the car");
    ExpectColour(shot.Average(Part(car, 0.85, 0.15)), kSceneBackground, "right of the car");
    EXPECT_LT(shot.ShareNear(Part(car, 0.3, 0.4), kSceneBackground, 6), 0.5);

    // The runner in the 2D world: 4.5 x 6.75 units at (0, -8), 16 units above and below the
    // screen's centre.
    const double pixelsPerUnit = shot.Height() / 32.0;
    const PixelRect runner{static_cast<int>(shot.Width() / 2 - 2.25 * pixelsPerUnit),
                           static_cast<int>(shot.Height() / 2 + (8 - 3.375) * pixelsPerUnit),
                           static_cast<int>(4.5 * pixelsPerUnit),
                           static_cast<int>(6.75 * pixelsPerUnit)};
    EXPECT_LT(shot.ShareNear(runner, kSceneBackground, 6), 0.8);
    const PixelRect besideRunner{runner.x + runner.w + 10, runner.y, runner.w / 2, runner.h};
    EXPECT_GT(shot.ShareNear(besideRunner, kSceneBackground, 6), 0.95);
}

TEST(WidgetDrawing, AWindowOfOtherProportionsLetterboxes) {
    GameRun run;
    const RunResult result = run.Play(WidgetScript(run), {kWidgetAssets}, {"--window", "1000x640"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Screenshot shot(run.File("widgets.png"));
    ASSERT_EQ(shot.Width(), 1000);
    // 720x1280 scaled into 640 pixels of height is 360 wide, centred: black bars beside it.
    ExpectColour(shot.Average(PixelRect{0, 0, 310, 640}), Rgb{0, 0, 0}, "left bar");
    ExpectColour(shot.Average(PixelRect{690, 0, 310, 640}), Rgb{0, 0, 0}, "right bar");
    const PixelRect red = result.rects.at("Widgets/RedBox");
    EXPECT_NEAR(red.x, 320, 1);
    EXPECT_NEAR(red.w, 180, 1);
    ExpectColour(shot.Average(red), Rgb{255, 0, 0}, "scaled image");
}

TEST(WidgetDrawing, WithoutAChineseFontTheGameRunsWithoutText) {
    GameRun run;
    const std::string noFonts = run.File("no-fonts.conf").string();
    FILE* config = std::fopen(noFonts.c_str(), "w");
    ASSERT_TRUE(config);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", config);
    std::fclose(config);
    const RunResult result =
        run.Play(WidgetScript(run), {kWidgetAssets, "FONTCONFIG_FILE=" + noFonts});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("fonts-wqy-microhei"), std::string::npos) << result.err;
    const Screenshot shot(run.File("widgets.png"));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(shot.ShareNear(result.rects.at("Widgets/Title"), Rgb{255, 255, 255}, 40), 0.0);
    ExpectColour(shot.Average(result.rects.at("Widgets/RedBox")), Rgb{255, 0, 0},
                 "pictures still drawn");
}

TEST(WidgetDrawing, WithoutADisplayItSaysWhatToUseInstead) {
    GameRun run;
    const RunResult result =
        run.Launch({"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", kWidgetAssets},
                   {"--data-dir", run.DataDir().string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("tapdash-sim"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace e2e
