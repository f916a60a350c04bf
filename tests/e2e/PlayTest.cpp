// The real game played through its window: buttons are pressed by mouse events where they
// are drawn, and the checks look at the screenshots a player would have seen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "Screenshot.h"

namespace e2e {
namespace {

// This path goes into the scripts and is also the key for looking up the answer in result.rects or
// result.texts, so a script has to ask for the rect or text before its test reads it.
const std::string kCoinLabel = "UICanvas/Panel-Main/BG/Button-RemainCoin/Text-RemainCoin";
const std::string kSpeedButton = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";
const std::string kPauseButton = "UICanvas/Panel-Main/BG/Button-Pause";

// A label that shows something else changes a few percent of its pixels clearly; one that
// shows the same is drawn the same.
constexpr double kChanged = 0.008;
// The gap up to kChanged keeps a doubtful result from passing either check. In a region of 200 by
// 50 pixels, fewer than 20 changed pixels count as the same and more than 80 as changed; 50 would
// fail both.
constexpr double kUnchanged = 0.002;
// Whole panels coming and going change the picture a lot (mean difference per channel).
constexpr double kOtherScreen = 20;

// Builds one script line, ended by a newline so that more commands can follow. The path comes from
// run.File(name), and the tests call that again with the same name to read the picture back.
std::string Shot(const GameRun& run, const std::string& name) {
    return "screenshot " + run.File(name).string() + "\n";
}

// Reads the coin balance from the progress file on disk, not from the screen. A missing or
// malformed file is discarded by the non-throwing parse and gives -1, as does a file without the
// value, so a saved balance of 0 can be told from nothing saved.
int SavedCoins(const GameRun& run) {
    std::ifstream in(run.DataDir() / "progress.json");
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    if (saved.is_discarded() || !saved.contains("values")) return -1;
    return saved["values"].value("Coin_Dynamic", -1);
}

// One script walks through all three screens; the comparisons start only after Play has returned.
// The two loading pictures are taken 40 apart so that the gauge has time to move between them.
TEST(Play, StartScreenThenLoadingThenMainScreen) {
    GameRun run;
    const std::string script =
        "waitfor UICanvas/Panel-Start/BG/Button-StartGame\n"
        "wait 5\n"
        "rect UICanvas/Panel-Start/BG/Button-StartGame\n" +
        Shot(run, "start.png") +
        "click UICanvas/Panel-Start/BG/Button-StartGame\n"
        "waitfor UICanvas/Panel-Loading/BG/Slider-Progress\n"
        "wait 20\n"
        "rect UICanvas/Panel-Loading/BG/Slider-Progress\n" +
        Shot(run, "loading1.png") + "wait 40\n" + Shot(run, "loading2.png") +
        "waitfor UICanvas/Panel-Main/BG 900\n"
        "wait 10\n" +
        Shot(run, "main.png");
    const RunResult result = run.Play(script);
    // A failed run ends the test here, with the program's error output as the message, before its
    // screenshots and rects are used.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Screenshot start(run.File("start.png")), loading1(run.File("loading1.png")),
        loading2(run.File("loading2.png")), main(run.File("main.png"));
    // This has to come before the comparisons: a picture that failed to load has no size, and
    // Difference answers 255 for pictures of unequal size, which would pass the "greater than"
    // checks below.
    ASSERT_TRUE(start.Loaded() && loading1.Loaded() && loading2.Loaded() && main.Loaded());

    // Three different screens.
    EXPECT_GT(start.Difference(loading1, start.Whole()), kOtherScreen);
    // The later loading picture is used, the last one taken before the main screen came up.
    EXPECT_GT(loading2.Difference(main, main.Whole()), kOtherScreen);
    // The start button is there on the start screen and gone afterwards.
    const PixelRect startButton = result.rects.at("UICanvas/Panel-Start/BG/Button-StartGame");
    // The rect was asked for on the start screen, and the same area is then compared in the main
    // screen's picture, where the button no longer is.
    EXPECT_GT(start.Difference(main, startButton), kOtherScreen);
    // The loading gauge fills while the player waits.
    const PixelRect gauge = result.rects.at("UICanvas/Panel-Loading/BG/Slider-Progress");
    // A share of pixels suits a gauge better than a mean. If 2% of the area changes by 60 on each
    // channel, the mean difference is only 1.2, but the changed share is 0.02, well over kChanged.
    EXPECT_GT(loading1.ChangedShare(loading2, gauge), kChanged);
}

// Clicks and key presses come in two separate batches with a screenshot after each, so each way of
// earning has to change the coin label by itself.
TEST(Play, TapsAndTheSpaceKeyEarnCoinsOnTheMainScreen) {
    GameRun run;
    const std::string tap = "click " + kSpeedButton + "\nwait 4\n";
    const std::string road = "UICanvas/Panel-Main/BG/Image-Road";
    const std::string script = ToMainScreen() + "rect " + kCoinLabel + "\nrect " + kPauseButton +
                               "\nrect " + road + "\n" + Shot(run, "before.png") + Repeat(tap, 3) +
                               "wait 10\n" + Shot(run, "tapped.png") +
                               Repeat("key space\nwait 4\n", 3) + "wait 10\n" +
                               Shot(run, "spaced.png") + "text " + kCoinLabel + "\n";
    const RunResult result = run.Play(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Screenshot before(run.File("before.png")), tapped(run.File("tapped.png")),
        spaced(run.File("spaced.png"));
    const PixelRect coins = result.rects.at(kCoinLabel);
    EXPECT_GT(before.ChangedShare(tapped, coins), kChanged);
    EXPECT_GT(tapped.ChangedShare(spaced, coins), kChanged);
    // The counter-check: an area that should stay as it was does so, which shows that the label's
    // change is not just the whole picture shifting or being drawn differently.
    EXPECT_LT(before.ChangedShare(tapped, result.rects.at(kPauseButton)), kUnchanged);
    // The runner has run: the road has gone by under the car (the view's own; the game's state
    // knows nothing of it).
    EXPECT_GT(before.ChangedShare(tapped, result.rects.at(road)), kChanged);
    // Only asks for something other than zero, so the test does not depend on how much a tap
    // earns.
    EXPECT_NE(result.texts.at(kCoinLabel), "0");
}

TEST(Play, AChallengeRunsOnTheRunScreenAndEndsWithAnInterstitial) {
    GameRun run;
    const std::string timer = "UICanvas/Panel-Run/BG/Image-Timer/Text-Timer";
    // The order of the pictures matters: the offer, the run before and after the 15 taps, the
    // result by itself, the result under the advertisement, and the screen once that is closed.
    // The timer's rect is asked for while the run screen is up.
    const std::string script =
        ToMainScreen() + Shot(run, "main.png") +
        "click UICanvas/Panel-Main/BG/Button-Run\nwait 5\n" + "rect UICanvas/Panel-Message/BG\n" +
        Shot(run, "offer.png") +
        "click UICanvas/Panel-Message/BG/Button-Confirm\n"
        "waitfor UICanvas/Panel-Run/BG\n"
        "wait 5\n"
        "rect " +
        timer + "\n" + Shot(run, "run1.png") +
        Repeat("click UICanvas/Panel-Run/BG/Button-ClickToSpeedUp\nwait 6\n", 15) +
        Shot(run, "run2.png") +
        // Too few taps for the distance: the time runs out, the result is shown and, once it
        // has loaded (a second), the interstitial advertisement comes up over it.
        "waitfor UICanvas/Panel-Message/BG 900\n"
        "wait 5\n" +
        Shot(run, "read.png") +
        "wait 60\n"
        "rect ad:close\n" +
        Shot(run, "result.png") + "click ad:close\nwait 5\n" + Shot(run, "closed.png");
    const RunResult result = run.Play(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The picture result.png is held as "shown", since "result" already names the outcome of the
    // run.
    const Screenshot main(run.File("main.png")), offer(run.File("offer.png")),
        run1(run.File("run1.png")), run2(run.File("run2.png")), read(run.File("read.png")),
        shown(run.File("result.png")), closed(run.File("closed.png"));
    // Measured over the message panel's own area, so the unchanged screen around it does not thin
    // out the mean.
    EXPECT_GT(main.Difference(offer, result.rects.at("UICanvas/Panel-Message/BG")), kOtherScreen);
    EXPECT_GT(offer.Difference(run1, run1.Whole()), kOtherScreen);
    // The clock counts down on screen.
    EXPECT_GT(run1.ChangedShare(run2, result.rects.at(timer)), kChanged);
    // The interstitial covers the screen, dimmed, until the player closes it; first the
    // player reads the result.
    EXPECT_LT(shown.Average(shown.Whole()).Brightness(),
              closed.Average(closed.Whole()).Brightness() - 30);
    // The picture of the result alone must be brighter too, which proves that the advertisement
    // was not yet up when the result appeared. With an average of 140 there, the later picture
    // must be below 110.
    EXPECT_LT(shown.Average(shown.Whole()).Brightness(),
              read.Average(read.Whole()).Brightness() - 30);
    EXPECT_NE(result.err.find("android: ADShowChaPing"), std::string::npos) << result.err;
}

// Takes the offer behind the coin button and lets the advertisement run for the long wait instead
// of closing it. The message panel is cancelled before the last picture.
TEST(Play, WatchingTheRewardedAdvertisementPaysCoins) {
    GameRun run;
    const std::string script = ToMainScreen() + "rect " + kCoinLabel + "\n" +
                               Shot(run, "before.png") +
                               "click UICanvas/Panel-Main/BG/Button-RemainCoin\nwait 5\n"
                               "click UICanvas/Panel-Message/BG/Button-Confirm\nwait 30\n" +
                               Shot(run, "advert.png") +
                               // The advertisement covers the game: this click does not
                               // reach the message panel under it, which is still there after.
                               "click UICanvas/Panel-Message/BG/Button-Cancel\n"
                               "wait 200\n"
                               "text UICanvas/Panel-Message/BG/Text-Message\n" +
                               "click UICanvas/Panel-Message/BG/Button-Cancel\nwait 10\n" +
                               Shot(run, "after.png") + "text " + kCoinLabel + "\n";
    const RunResult result = run.Play(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Screenshot before(run.File("before.png")), advert(run.File("advert.png")),
        after(run.File("after.png"));
    // Shows that the advertisement really was on screen: the picture as a whole has to be over 30
    // levels darker on average than the main screen.
    EXPECT_LT(advert.Average(advert.Whole()).Brightness(),
              before.Average(before.Whole()).Brightness() - 30);
    EXPECT_GT(before.ChangedShare(after, result.rects.at(kCoinLabel)), kChanged);
    // The exact sum can be checked because nothing else in this script earns coins; the run below
    // that closes the advertisement early ends at "0".
    EXPECT_EQ(result.texts.at(kCoinLabel), "1000");
    EXPECT_NE(result.err.find("ReceiveRewardFromAndroid \"Reward\""), std::string::npos)
        << result.err;
}

// Follows the same path to the advertisement as the rewarded run, but closes it by its own button,
// so that the missing payment comes down to that one difference.
TEST(Play, ClosingTheAdvertisementEarlyPaysNothing) {
    GameRun run;
    const std::string script = ToMainScreen() + "rect " + kCoinLabel + "\n" +
                               Shot(run, "before.png") +
                               "click UICanvas/Panel-Main/BG/Button-RemainCoin\nwait 5\n"
                               "click UICanvas/Panel-Message/BG/Button-Confirm\nwait 30\n"
                               "click ad:close\nwait 200\n"
                               "click UICanvas/Panel-Message/BG/Button-Cancel\nwait 10\n" +
                               Shot(run, "after.png") + "text " + kCoinLabel + "\n";
    const RunResult result = run.Play(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Screenshot before(run.File("before.png")), after(run.File("after.png"));
    EXPECT_LT(before.ChangedShare(after, result.rects.at(kCoinLabel)), kUnchanged);
    EXPECT_EQ(result.texts.at(kCoinLabel), "0");
    // The logged reason shows that the advertisement did open and was cut short. Without this
    // check, an advertisement that never came up would also leave the coins at zero.
    EXPECT_NE(result.err.find("\"fail: closed early\""), std::string::npos) << result.err;
}

// Three starts: two through the same GameRun, so the second finds what the first saved, and one
// through a new GameRun to show what a player without progress sees.
TEST(Play, ClosingTheWindowKeepsTheProgressForTheNextStart) {
    GameRun run;
    const std::string tap = "click " + kSpeedButton + "\nwait 4\n";
    // The label's rect and picture have to be taken before "close", which ends the session.
    const RunResult first = run.Play(ToMainScreen() + Repeat(tap, 6) + "wait 10\nrect " +
                                     kCoinLabel + "\n" + Shot(run, "before-close.png") + "close\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_GT(SavedCoins(run), 0);

    const RunResult second = run.Play(ToMainScreen() + Shot(run, "after-restart.png"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    GameRun fresh;
    const RunResult third = fresh.Play(ToMainScreen() + Shot(fresh, "fresh.png"));
    ASSERT_EQ(third.exitCode, 0) << third.err;

    const PixelRect coins = first.rects.at(kCoinLabel);
    const Screenshot beforeClose(run.File("before-close.png")),
        restarted(run.File("after-restart.png")), newPlayer(fresh.File("fresh.png"));
    // The rect measured in the first session serves for all three pictures, since each shows the
    // main screen. Pictures of unequal size would count as wholly changed and fail here.
    EXPECT_LT(beforeClose.ChangedShare(restarted, coins), kUnchanged);
    // Keeps the check above honest: if the label's area looked the same whatever the balance, the
    // restarted game could not be told from a new one, and this would fail.
    EXPECT_GT(newPlayer.ChangedShare(restarted, coins), kChanged);
}

// The pause panel's rect is asked for between the two key presses, while the panel is up.
TEST(Play, EscapePausesTheMainScreenAndResumesIt) {
    GameRun run;
    const std::string script = ToMainScreen() + Shot(run, "main.png") + "key escape\nwait 5\n" +
                               "rect UICanvas/Panel-Main/Panel-Pause/BG\n" +
                               Shot(run, "paused.png") + "key escape\nwait 5\n" +
                               Shot(run, "resumed.png");
    const RunResult result = run.Play(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Screenshot main(run.File("main.png")), paused(run.File("paused.png")),
        resumed(run.File("resumed.png"));
    const PixelRect panel = result.rects.at("UICanvas/Panel-Main/Panel-Pause/BG");
    EXPECT_GT(main.Difference(paused, panel), kOtherScreen);
    // The same area must be back to what it was before the pause, with fewer than 0.2% of its
    // pixels clearly different.
    EXPECT_LT(main.ChangedShare(resumed, panel), kUnchanged);
}

// The script goes on after the exit button on purpose: the later wait and screenshot are there to
// be cut off by the program ending.
TEST(Play, TheExitButtonEndsTheProgramAfterSaving) {
    GameRun run;
    const RunResult result = run.Play(
        "waitfor UICanvas/Panel-Start/BG/Button-ExitGame\n"
        "click UICanvas/Panel-Start/BG/Button-ExitGame\n"
        "wait 120\n" +
        Shot(run, "never.png"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Had the program still been running after the wait, it would have written this picture.
    EXPECT_FALSE(std::filesystem::exists(run.File("never.png")));
    EXPECT_NE(result.err.find("android: ADShowQuit"), std::string::npos) << result.err;
    // Zero, not -1: a progress file with a coin value must have been written even though nothing
    // was earned.
    EXPECT_EQ(SavedCoins(run), 0);
}

}  // namespace
}  // namespace e2e
