// How long a frame lasts and how long the loop waits after it.
#include "frontend/FramePacer.h"

#include <gtest/gtest.h>

namespace {

// Checks the arithmetic of frame timing with clock values passed in as plain numbers, so no test
// really waits. Start sets the time of the last frame, FrameSeconds measures from it and moves it
// on, and StepsSlept, called before FrameSeconds, takes out whole periods that were slept through.
// RestOfFrame works only from its arguments and the kind of pacer.
TEST(FramePacer, AFixedFrameTimeIsExactAndNeverWaits) {
    frontend::FramePacer pacer(0.016667);
    pacer.Start(5);
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(100), 0.016667);
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(100.5), 0.016667);
    EXPECT_EQ(pacer.RestOfFrame(100, 100, 1.0 / 60, false), 0);
    EXPECT_EQ(pacer.RestOfFrame(100, 100, 1.0 / 60, true), 0);
}

TEST(FramePacer, ARealFrameIsTheTimeSinceTheLastOneButAtMostATenthOfASecond) {
    frontend::FramePacer pacer;
    pacer.Start(10);
    EXPECT_NEAR(pacer.FrameSeconds(10.02), 0.02, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(12.5), frontend::FramePacer::kLongestFrame)
        << "a stall counts as a tenth of a second";
    // The capped frame before this one still moved the clock to 12.5, so the rest of the stall is
    // dropped and not paid out over later frames.
    EXPECT_NEAR(pacer.FrameSeconds(12.51), 0.01, 1e-9) << "and the clock goes on from there";
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(12.4), 0) << "a clock that went back is no time";
}

TEST(FramePacer, AfterASleepTheGameTakesTheStepsItSleptThroughAndTheFrameTheLast) {
    struct Case {
        double slept;  // seconds since the last frame's step
        long most;
        long steps;
        double frame;
        const char* why;
    };
    // One period is left for the frame itself: 1.0 s is 50 periods, so 49 steps and 0.02 s. 1.011
    // s is 50.55 periods, rounded to 51, so 50 steps and 0.011 s. With at most 5 steps, 0.9 s
    // remains and is cut to the longest frame.
    const Case cases[] = {
        {0.02, 100, 0, 0.02, "a frame's worth: nothing to take"},
        {1.0, 100, 49, 0.02, "a second of 20 ms periods"},
        {1.009, 100, 49, 0.029, "the frame itself takes about a period"},
        {1.011, 100, 50, 0.011, "whichever is nearer"},
        {1.0, 5, 5, frontend::FramePacer::kLongestFrame, "a script's wait ends sooner"},
    };
    for (const Case& c : cases) {
        frontend::FramePacer pacer;
        pacer.Start(10);
        // Must come before FrameSeconds with the same time: the steps counted here are taken off
        // what the frame then measures.
        EXPECT_EQ(pacer.StepsSlept(10 + c.slept, 0.02, c.most), c.steps) << c.why;
        EXPECT_NEAR(pacer.FrameSeconds(10 + c.slept), c.frame, 1e-9) << c.why;
    }
    frontend::FramePacer fixed(0.016667);
    fixed.Start(10);
    EXPECT_EQ(fixed.StepsSlept(11, 0.02, 100), 0) << "a fixed frame time never sleeps";
}

TEST(FramePacer, TheLoopSleepsTheRestOfTheDisplaysPeriod) {
    const frontend::FramePacer pacer;
    struct Case {
        double spent, period;
        bool minimised;
        double sleep;
        const char* why;
    };
    // The wait is the period less the time spent, never below zero. Minimised, a period of 0.05 s
    // replaces the display's: 0.05 - 0.004 = 0.046.
    const Case cases[] = {
        {0.004, 0.016, false, 0.012, "drawing was quick: wait for the display"},
        {0.016, 0.016, false, 0, "presenting already waited a whole period"},
        {0.030, 0.016, false, 0, "a slow frame never waits"},
        {0.004, 0.016, true, 0.046, "minimised: twenty frames a second"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(pacer.RestOfFrame(1, 1 + c.spent, c.period, c.minimised), c.sleep, 1e-9)
            << c.why;
    }
}

}  // namespace
