/*
 * Tests the runner's tap and frame rules, its switching on and off, and the adapter that turns
 * speed steps into animator values. The fixture builds a runner by hand and switches it on; a test
 * then sets the state, starts an event log, taps or advances a frame, and compares the data and
 * the order of events. Expected numbers are recomputed from the configuration in the same float
 * arithmetic, so the comparisons are exact and depend on the order of operations. Setters raise
 * events too, so a log has to start after the setup. The switching and adapter tests do without
 * the fixture because they need a runner that was never switched on, or none.
 */
#include "character/Character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "core/EventManager.h"
#include "core/GameError.h"
#include "game/Game.h"

namespace {

using character_test::EventLog;
using character_test::HandBuiltCharacter;
using character_test::TestEngineOptions;

class CharacterTest : public ::testing::Test {
    // Owns the managers; made first, so the fixture's other members can use them.
    Game m_game;

protected:
    // Uses up the first switch-on, whose re-announcement of all values would otherwise land in the
    // logs of the tests.
    CharacterTest() { rig.character->SetActive(true); }

    // The runner's state before the tap or frame under test.
    void Prepare(SpeedStep step, float speed, float stamina, float gauge, bool fire) {
        // Sets each value independently, so combinations that play would not reach, such as a BIG
        // step at speed 12, can be tested. The setters raise events, so call this before creating
        // an EventLog.
        Data().SetSpeedStep_Dynamic(step);
        Data().SetSpeed_Dynamic(speed);
        Data().SetStamina_Dynamic(stamina);
        Data().SetSprintProgress_Dynamic(gauge);
        rig.character->IsFire = fire;
    }
    void Tap() { rig.character->ClickToAddSpeed(); }
    // Steps the engine first so that Update sees dt as the frame time; the runner is ticked by
    // this call and not by the engine.
    void Frame(float dt) {
        engine.Step(dt);
        rig.character->Update();
    }
    CharacterData& Data() { return rig.Data(); }
    Character& Runner() { return *rig.character; }

    engine::Engine engine{TestEngineOptions()};
    HandBuiltCharacter rig;
    // Refers into the rig, so it must stay declared after it.
    const CharacterConfigData& config = *rig.config;
};

// ---------------------------------------------------------------------------------------
// Taps

struct TapCase {
    const char* name;
    SpeedStep step;
    float speed;
    float gauge;
    bool fire;
    // Raises the speed gained per tap: the gain is the base plus the addition per level times
    // this.
    int speedLevel;
    // What the tap must do.
    SpeedStep expectedStep;
    // Follows the step after the tap, whereas gainIndex follows the band of the new speed, and the
    // two differ on a boundary. From 8 with a gain of 2 the speed is 10: the step stays IDLE and
    // pays coin index 0, but the gauge already gains by index 1.
    int coinIndex;  // into the coins per tap
    int gainIndex;  // into the gauge gains; -1: the gauge is not touched
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterTapTest : public CharacterTest, public ::testing::WithParamInterface<TapCase> {};

// Recomputes the tap from the case's inputs; the expected step and the two indices are written in
// the table, so the band selection is checked against fixed answers and not against a copy of
// itself.
TEST_P(CharacterTapTest, MovesStaminaSpeedGaugeStepAndCoinsAsComputed) {
    const TapCase& c = GetParam();
    Data().SetSpeedLevel_Dynamic(c.speedLevel);
    Prepare(c.step, c.speed, 20.2f, c.gauge, c.fire);
    Data().SetCoin_Dynamic(100);
    // Read back after Prepare, so the expectation starts from the value the data really holds.
    const float stamina = Data().Stamina_Dynamic();

    EventLog log;
    Tap();

    const auto& thr = config.Speed_Init_Threshold();
    // A running boost needs both the FIRE step and the flag. A flag left over on an idle runner,
    // or a FIRE step without the flag, takes the ordinary path.
    const bool fireRunning = c.step == SpeedStep::FIRE && c.fire;
    const bool fireStarts = !fireRunning && c.expectedStep == SpeedStep::FIRE;
    float speed = c.speed;
    float gauge = c.gauge;
    float expectedStamina = stamina;
    // A tap during a running boost leaves stamina, speed and gauge alone and only pays coins.
    if (!fireRunning) {
        expectedStamina = stamina - config.Stamina_Init_ClickReduce();
        speed = speed + (config.Speed_Init() +
                         config.Speed_Init_LevelAdd() * static_cast<float>(c.speedLevel));
        if (c.gainIndex >= 0) {
            // The gain is cut at the top of the range: 99.5 plus the idle gain is held at 100, and
            // reaching 100 is what starts the boost.
            gauge = std::min(gauge + config.SprintProgress_Init_ClickAdd()[c.gainIndex],
                             config.SprintProgress_Init_Range()[1]);
        }
    }
    // Starting the boost overwrites the speed just gained with the fifth threshold entry, the
    // fixed speed of the boost.
    const float expectedSpeed = fireStarts ? thr[4] : speed;

    EXPECT_EQ(Data().Stamina_Dynamic(), expectedStamina);
    EXPECT_EQ(Data().Speed_Dynamic(), expectedSpeed);
    EXPECT_EQ(Data().SprintProgress_Dynamic(), gauge);
    EXPECT_EQ(Data().SpeedStep_Dynamic(), c.expectedStep);
    // Starting sets the flag, and no tap clears it, not even an ordinary one that finds it left
    // over.
    EXPECT_EQ(Runner().IsFire, c.fire || fireStarts);
    // Coins go by the step after the tap, so the tap that starts the boost already pays the boost
    // rate. The first tap from rest pays index 0, which is 1 coin: 100 becomes 101.
    EXPECT_EQ(Data().Coin_Dynamic(), 100 + config.Coin_Init_Click_Array()[c.coinIndex]);

    std::vector<EventType> events;
    if (!fireRunning) {
        // The order is part of the contract: a listener to the step event can already read the new
        // stamina, speed and gauge.
        events = {EventType::DYNAMIC_STAMINA, EventType::DYNAMIC_SPEED};
        if (c.gainIndex >= 0) events.push_back(EventType::DYNAMIC_SPRINT_PROGRESS);
        events.push_back(EventType::DYNAMIC_SPEEDSTEP);
    }
    events.push_back(EventType::DYNAMIC_COIN);
    // The boost speed is set after the coins are paid, so a starting tap announces speed twice:
    // first the ordinary gain, then the boost value.
    if (fireStarts) events.push_back(EventType::DYNAMIC_SPEED);
    events.push_back(EventType::MAIN_CLICK_SPEED);
    EXPECT_EQ(log.Types(), events);
}

// The boundary cases use level 5 because its gain of exactly 2 lands on 10, 25 and 35 without
// rounding; a step is entered only above its boundary.
INSTANTIATE_TEST_SUITE_P(
    Taps, CharacterTapTest,
    ::testing::Values(
        TapCase{"FirstTapFromRest", SpeedStep::IDLE, 0, 0, false, 1, SpeedStep::IDLE, 0, 0},
        // Level 5 gains exactly 2 per tap, so 8 lands exactly on a boundary.
        TapCase{"ExactlyOnTheSmartBoundaryStaysIdle", SpeedStep::IDLE, 8, 10, false, 5,
                SpeedStep::IDLE, 0, 1},
        TapCase{"PastTheSmartBoundary", SpeedStep::IDLE, 9.5f, 10, false, 1, SpeedStep::SMART, 1,
                1},
        TapCase{"ExactlyOnTheMidBoundaryStaysSmart", SpeedStep::SMART, 23, 10, false, 5,
                SpeedStep::SMART, 1, 2},
        TapCase{"PastTheMidBoundary", SpeedStep::SMART, 24, 10, false, 1, SpeedStep::MID, 2, 2},
        TapCase{"ExactlyOnTheBigBoundaryStaysMid", SpeedStep::MID, 33, 10, false, 5, SpeedStep::MID,
                2, 3},
        TapCase{"PastTheBigBoundary", SpeedStep::MID, 34, 10, false, 1, SpeedStep::BIG, 3, 3},
        // A step left above the speed's band by the frame tick is set from the speed.
        TapCase{"StaleStepIsSetFromTheSpeed", SpeedStep::BIG, 12, 10, false, 1, SpeedStep::SMART, 1,
                1},
        TapCase{"FullGaugeStartsFireFromIdle", SpeedStep::IDLE, 0, 99.5f, false, 1, SpeedStep::FIRE,
                4, 0},
        TapCase{"FullGaugeStartsFireFromBig", SpeedStep::BIG, 40, 98, false, 1, SpeedStep::FIRE, 4,
                3},
        TapCase{"DuringFireATapOnlyPays", SpeedStep::FIRE, 50, 60, true, 1, SpeedStep::FIRE, 4, -1},
        // A boost cut short by switching off: the runner is idle, the next full gauge fires.
        TapCase{"BoostFlagLeftOverFiresNormally", SpeedStep::IDLE, 0, 99.5f, true, 1,
                SpeedStep::FIRE, 4, 0},
        TapCase{"FireStepWithoutBoostIsAnOrdinaryTap", SpeedStep::FIRE, 0, 10, false, 1,
                SpeedStep::IDLE, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, StaminaExactlyAtTheTapCostAllowsTheTap) {
    // Stamina equal to the cost is enough: the tap spends it down to zero and pays the idle coin.
    // Refusal begins with the next smaller float.
    Prepare(SpeedStep::IDLE, 0, config.Stamina_Init_ClickReduce(), 0, false);
    Tap();
    EXPECT_EQ(Data().Stamina_Dynamic(),
              config.Stamina_Init_ClickReduce() - config.Stamina_Init_ClickReduce());
    EXPECT_EQ(Data().Coin_Dynamic(), 1);
}

TEST_F(CharacterTest, RefusedTapsChangeNothingAndRaiseNothing) {
    // The largest float below the tap cost, so the refusal is tested as close to the limit as the
    // type allows.
    const float justBelow = std::nextafter(config.Stamina_Init_ClickReduce(), 0.0f);
    struct Case {
        const char* name;
        SpeedStep step;
        bool fire;
        float stamina;
        bool alive;
    };
    // The second case shows that a boosted tap, though it costs no stamina, is still refused when
    // there is less than the tap cost.
    for (const Case& c : {Case{"TooTired", SpeedStep::SMART, false, justBelow, true},
                          Case{"TooTiredDuringFire", SpeedStep::FIRE, true, justBelow, true},
                          Case{"Exhausted", SpeedStep::IDLE, false, 0, true},
                          Case{"SwitchedOff", SpeedStep::IDLE, false, 20, false}}) {
        SCOPED_TRACE(c.name);
        // The last case leaves the runner off and switching on resets speed and step, so this must
        // precede Prepare or the prepared values would be lost.
        Runner().SetActive(true);
        Prepare(c.step, 15, c.stamina, 30, c.fire);
        Data().SetCoin_Dynamic(7);
        if (!c.alive) Runner().SetActive(false);
        const float speed = Data().Speed_Dynamic();
        const float stamina = Data().Stamina_Dynamic();
        const SpeedStep step = Data().SpeedStep_Dynamic();
        // Starts after the state is set and the runner possibly switched off, so whatever it
        // records comes from the tap alone.
        EventLog log;
        Tap();
        EXPECT_TRUE(log.All().empty());
        EXPECT_EQ(Data().Speed_Dynamic(), speed);
        EXPECT_EQ(Data().Stamina_Dynamic(), stamina);
        EXPECT_EQ(Data().SprintProgress_Dynamic(), 30.0f);
        EXPECT_EQ(Data().SpeedStep_Dynamic(), step);
        EXPECT_EQ(Data().Coin_Dynamic(), 7);
    }
}

TEST_F(CharacterTest, TapCoinsSaturateAtTheLargestInt) {
    Data().SetCoin_Dynamic(INT_MAX - 2);
    // A running boost keeps the tap to its coin payment, so only the saturation is exercised. The
    // first tap has to cross the limit from two below; the second starts on it and must not wrap
    // round.
    Prepare(SpeedStep::FIRE, 50, 20, 50, true);
    Tap();
    EXPECT_EQ(Data().Coin_Dynamic(), INT_MAX);
    Tap();
    EXPECT_EQ(Data().Coin_Dynamic(), INT_MAX);
}

TEST_F(CharacterTest, TappingFromRestClimbsThroughTheStepsAsComputed) {
    // A run of taps against the same arithmetic done here in 32-bit floats.
    float speed = 0, stamina = Data().Stamina_Dynamic(), gauge = 0;
    int coins = 0;
    const auto& thr = config.Speed_Init_Threshold();
    // The runner is at speed level 1, hence the factor; the product is formed in float as the tap
    // does it.
    const float gain = config.Speed_Init() + config.Speed_Init_LevelAdd() * 1.0f;
    std::vector<SpeedStep> seen;
    // The local sums have no clamps, so the run must end before the gauge is full or the stamina
    // is used up; raising the count could start the boost and break the comparison.
    for (int tap = 0; tap < 40; ++tap) {
        Tap();
        stamina = stamina - config.Stamina_Init_ClickReduce();
        speed = speed + gain;
        // The gauge gain takes the higher band from the boundary on (>=), while the step below
        // needs the speed to be past it (>). At exactly 25 the gauge gains by index 2 but the step
        // is still SMART.
        const int band = speed >= thr[3] ? 3 : speed >= thr[2] ? 2 : speed >= thr[1] ? 1 : 0;
        gauge = gauge + config.SprintProgress_Init_ClickAdd()[band];
        const int step = speed > thr[3] ? 3 : speed > thr[2] ? 2 : speed > thr[1] ? 1 : 0;
        coins += config.Coin_Init_Click_Array()[step];
        ASSERT_EQ(Data().Speed_Dynamic(), speed) << "tap " << tap;
        ASSERT_EQ(Data().Stamina_Dynamic(), stamina) << "tap " << tap;
        ASSERT_EQ(Data().SprintProgress_Dynamic(), gauge) << "tap " << tap;
        ASSERT_EQ(Data().SpeedStep_Dynamic(), static_cast<SpeedStep>(step)) << "tap " << tap;
        ASSERT_EQ(Data().Coin_Dynamic(), coins) << "tap " << tap;
        // Keeps a step only when it differs from the last one, so forty taps shrink to the climb
        // itself and a fall back or a skipped step would show.
        if (seen.empty() || seen.back() != Data().SpeedStep_Dynamic())
            seen.push_back(Data().SpeedStep_Dynamic());
    }
    EXPECT_EQ(seen, (std::vector<SpeedStep>{SpeedStep::IDLE, SpeedStep::SMART, SpeedStep::MID,
                                            SpeedStep::BIG}));
}

// ---------------------------------------------------------------------------------------
// Frames

struct FrameCase {
    const char* name;
    SpeedStep step;
    bool fire;
    float speed;
    float stamina;
    float gauge;
    float dt;
    // Fixed by hand in each case, since the rule for falling is not a plain lookup of the speed's
    // band.
    SpeedStep expectedStep;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterFrameTest : public CharacterTest, public ::testing::WithParamInterface<FrameCase> {};

// Recomputes one frame: each case loses speed and gauge, but a running step also drains stamina,
// while the others recover it.
TEST_P(CharacterFrameTest, DecaysDrainsOrRecoversAsComputed) {
    const FrameCase& c = GetParam();
    Prepare(c.step, c.speed, c.stamina, c.gauge, c.fire);
    EventLog log;
    Frame(c.dt);

    const bool running =
        c.step == SpeedStep::SMART || c.step == SpeedStep::MID || c.step == SpeedStep::BIG;
    // The step's numeric value indexes the rates per second. A FIRE step without the flag uses
    // index 0, so it decays and recovers like IDLE although its step is kept.
    const auto k = running ? static_cast<std::size_t>(c.step) : 0;
    // With the SMART rate of 6, 10.5 - 6 x 0.25 = 9 falls under 10 and drops to IDLE; 2 - 6 x 1
    // would be -4 and is held at 0.
    const float speed = std::max(c.speed - config.Speed_Init_Attenuation()[k] * c.dt, 0.0f);
    const float gauge =
        std::max(c.gauge - config.SprintProgress_Init_Attenuation()[k] * c.dt, 0.0f);
    float stamina = 0;
    std::vector<EventType> events;
    if (running) {
        stamina = std::max(c.stamina - config.Stamina_Init_Attenuation()[k] * c.dt, 0.0f);
        // Stamina is announced first when running but last when idle, so the two branches need
        // separate lists.
        events = {EventType::DYNAMIC_STAMINA, EventType::DYNAMIC_SPEED,
                  EventType::DYNAMIC_SPRINT_PROGRESS};
        // The step event is raised only for a real drop, unlike the other values, which are
        // announced even when a frame leaves them unchanged.
        if (c.expectedStep != c.step) events.push_back(EventType::DYNAMIC_SPEEDSTEP);
    } else {
        // Recovery uses the level 1 rate and stops at the current maximum, so 20.2 plus a full
        // second stays at that maximum.
        stamina = std::min(
            c.stamina + c.dt * (config.Recover_Init() + config.Recover_Init_LevelAdd() * 1.0f),
            Data().Stamina_Value());
        events = {EventType::DYNAMIC_SPEED, EventType::DYNAMIC_SPRINT_PROGRESS,
                  EventType::DYNAMIC_STAMINA};
    }
    EXPECT_EQ(Data().Speed_Dynamic(), speed);
    EXPECT_EQ(Data().SprintProgress_Dynamic(), gauge);
    EXPECT_EQ(Data().Stamina_Dynamic(), stamina);
    EXPECT_EQ(Data().SpeedStep_Dynamic(), c.expectedStep);
    EXPECT_EQ(Runner().IsFire, c.fire);
    EXPECT_EQ(log.Types(), events);
}

// A frame lowers the step by one at most, and only if the new speed lies in the band directly
// below. BIG starting from 20 ends under 25, past the MID band, so neither that drop nor a direct
// one to SMART happens.
INSTANTIATE_TEST_SUITE_P(
    Frames, CharacterFrameTest,
    ::testing::Values(
        FrameCase{"IdleDecaysAndRecovers", SpeedStep::IDLE, false, 5, 10, 20, 0.25f,
                  SpeedStep::IDLE},
        FrameCase{"IdleStaminaHeldAtItsMaximum", SpeedStep::IDLE, false, 0, 20.2f, 0, 1,
                  SpeedStep::IDLE},
        FrameCase{"IdleSpeedHeldAtZero", SpeedStep::IDLE, false, 1, 10, 0.2f, 1, SpeedStep::IDLE},
        FrameCase{"SmartDecaysAndDrains", SpeedStep::SMART, false, 20, 15, 50, 0.1f,
                  SpeedStep::SMART},
        // 13 - 6 x 0.5 is exactly the SMART boundary, which still belongs to SMART.
        FrameCase{"SmartExactlyOnItsBoundaryStays", SpeedStep::SMART, false, 13, 15, 50, 0.5f,
                  SpeedStep::SMART},
        FrameCase{"SmartDropsToIdle", SpeedStep::SMART, false, 10.5f, 15, 50, 0.25f,
                  SpeedStep::IDLE},
        FrameCase{"SmartHeldAtZeroDropsToIdle", SpeedStep::SMART, false, 2, 15, 50, 1,
                  SpeedStep::IDLE},
        FrameCase{"MidDropsToSmart", SpeedStep::MID, false, 26, 15, 50, 0.5f, SpeedStep::SMART},
        FrameCase{"BigExactlyOnItsBoundaryStays", SpeedStep::BIG, false, 36, 15, 50, 0.1f,
                  SpeedStep::BIG},
        FrameCase{"BigDropsToMid", SpeedStep::BIG, false, 36, 15, 50, 0.5f, SpeedStep::MID},
        // Only ever the band below: a speed that fell two bands keeps the step.
        FrameCase{"BigFallingTwoBandsStaysBig", SpeedStep::BIG, false, 20, 15, 50, 0.5f,
                  SpeedStep::BIG},
        FrameCase{"MidFallingTwoBandsStaysMid", SpeedStep::MID, false, 12, 15, 50, 0.5f,
                  SpeedStep::MID},
        FrameCase{"FireStepWithoutBoostIsIdle", SpeedStep::FIRE, false, 50, 10, 40, 0.25f,
                  SpeedStep::FIRE},
        // A stopped clock (time scale 0) changes nothing but still tells everyone.
        FrameCase{"StoppedClock", SpeedStep::MID, false, 30, 15, 50, 0, SpeedStep::MID}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, AFullGaugeBurnsForFiveSecondsOfFramesThenTheRunnerIsIdle) {
    // Half a point short of full, so a single tap fills the gauge and starts the boost by the
    // normal route instead of setting the flag by hand.
    Prepare(SpeedStep::IDLE, 0, 20, 99.5f, false);
    Tap();
    ASSERT_EQ(Data().SpeedStep_Dynamic(), SpeedStep::FIRE);
    ASSERT_TRUE(Runner().IsFire);
    ASSERT_EQ(Data().SprintProgress_Dynamic(), 100.0f);
    const float stamina = Data().Stamina_Dynamic();
    const auto& range = config.SprintProgress_Init_Range();
    const auto& thr = config.Speed_Init_Threshold();

    const float dt = 0.1f;
    float gauge = Data().SprintProgress_Dynamic();
    int frames = 0;
    while (true) {
        // A new log for each frame, so the lists below hold one frame's events.
        EventLog log;
        Frame(dt);
        ++frames;
        // Drains the full range over the boost time: 100 x 0.1 / 5 = 2 per frame. Multiplying
        // before dividing matters, because another order could round differently and fail the
        // exact comparison.
        gauge = std::max(gauge - range[1] * dt / config.SprintFireTime(), range[0]);
        ASSERT_EQ(Data().SprintProgress_Dynamic(), gauge) << "frame " << frames;
        ASSERT_EQ(Data().Stamina_Dynamic(), stamina) << "the boost costs no stamina";
        // While anything is left in the gauge, step and speed stay pinned and only the gauge is
        // announced.
        if (gauge > range[0]) {
            ASSERT_EQ(Data().SpeedStep_Dynamic(), SpeedStep::FIRE) << "frame " << frames;
            ASSERT_EQ(Data().Speed_Dynamic(), thr[4]) << "frame " << frames;
            ASSERT_EQ(log.Types(), std::vector<EventType>{EventType::DYNAMIC_SPRINT_PROGRESS});
            // Ends the loop if the gauge never runs out.
            ASSERT_LT(frames, 1000);
            continue;
        }
        // The frame that empties the gauge also ends the boost: gauge first, then step, then
        // speed, each already visible to listeners of the next.
        EXPECT_EQ(log.Types(),
                  (std::vector<EventType>{EventType::DYNAMIC_SPRINT_PROGRESS,
                                          EventType::DYNAMIC_SPEEDSTEP, EventType::DYNAMIC_SPEED}));
        break;
    }
    EXPECT_EQ(frames, 50);  // 5 seconds of 0.1 s frames
    EXPECT_EQ(Data().SpeedStep_Dynamic(), SpeedStep::IDLE);
    EXPECT_EQ(Data().Speed_Dynamic(), thr[0]);
    EXPECT_EQ(Data().SprintProgress_Dynamic(), range[0]);
    EXPECT_FALSE(Runner().IsFire);
}

TEST_F(CharacterTest, SwitchingOffDuringFireLeavesTheBoostFlagButAnIdleRunner) {
    Prepare(SpeedStep::IDLE, 0, 20, 99.5f, false);
    Tap();
    ASSERT_EQ(Data().SpeedStep_Dynamic(), SpeedStep::FIRE);
    // Switching back on resets speed and step but neither gauge nor flag, which leaves an idle
    // runner with a full gauge and IsFire still true.
    Runner().SetActive(false);
    Runner().SetActive(true);
    EXPECT_TRUE(Runner().IsFire);
    EXPECT_EQ(Data().SpeedStep_Dynamic(), SpeedStep::IDLE);
    EXPECT_EQ(Data().Speed_Dynamic(), 0.0f);
    // A full gauge alone does not restart the boost; that takes another tap.
    EXPECT_EQ(Data().SprintProgress_Dynamic(), 100.0f);

    Frame(0.5f);  // idles: the gauge decays at the idle rate
    // Decay at the idle rate, not the boost's drain, proves that the leftover flag is ignored
    // while the step is IDLE.
    EXPECT_EQ(Data().SprintProgress_Dynamic(),
              100.0f - config.SprintProgress_Init_Attenuation()[0] * 0.5f);
    EXPECT_EQ(Data().SpeedStep_Dynamic(), SpeedStep::IDLE);
    Tap();  // back to full: fire starts as always
    EXPECT_EQ(Data().SpeedStep_Dynamic(), SpeedStep::FIRE);
    EXPECT_EQ(Data().Speed_Dynamic(), config.Speed_Init_Threshold()[4]);
}

TEST_F(CharacterTest, ASwitchedOffRunnerIsNotTicked) {
    Prepare(SpeedStep::SMART, 20, 15, 50, false);
    Runner().SetActive(false);
    // Created after the switch-off, so an empty log means that Update did nothing at all, not even
    // announce unchanged values.
    EventLog log;
    Frame(1);
    EXPECT_TRUE(log.All().empty());
    EXPECT_EQ(Data().SprintProgress_Dynamic(), 50.0f);
}

// ---------------------------------------------------------------------------------------
// Switching on and off

TEST(CharacterSwitchTest, FirstSwitchOnResetsThenReannouncesEverythingLaterOnesOnlyReset) {
    // Built without the fixture, which would already have used up the first switch-on.
    engine::Engine engine{TestEngineOptions()};
    const Game game;
    HandBuiltCharacter rig;
    Character& runner = *rig.character;
    {
        EventLog log;
        runner.SetActive(false);  // what creation does: off, no reset, no re-announcement
        EXPECT_TRUE(log.All().empty());
        EXPECT_FALSE(runner.IsAlive());
        EXPECT_FALSE(rig.object->ActiveSelf());
    }
    {
        EventLog log;
        runner.SetActive(true);
        EXPECT_TRUE(runner.IsAlive());
        EXPECT_TRUE(rig.object->ActiveSelf());
        // The reset raises the first two events. The other eight re-announce coins, speed,
        // stamina, gauge and the four upgrade levels, so speed appears twice.
        EXPECT_EQ(log.Types(),
                  (std::vector<EventType>{
                      EventType::DYNAMIC_SPEED, EventType::DYNAMIC_SPEEDSTEP,
                      EventType::DYNAMIC_COIN, EventType::DYNAMIC_SPEED, EventType::DYNAMIC_STAMINA,
                      EventType::DYNAMIC_SPRINT_PROGRESS, EventType::UPGRADE_SPEEDLEVEL,
                      EventType::UPGRADE_STAMINALEVEL, EventType::UPGRADE_RECOVERLEVEL,
                      EventType::UPGRADE_SPRINTLEVEL}));
    }
    runner.SetActive(false);
    {
        EventLog log;
        runner.SetActive(true);
        EXPECT_EQ(log.Types(),
                  (std::vector<EventType>{EventType::DYNAMIC_SPEED, EventType::DYNAMIC_SPEEDSTEP}));
    }
}

// SetIsAlive does the reset but not the scene part of SetActive: the runner counts as alive while
// its object stays switched off.
TEST(CharacterSwitchTest, IsAliveResetsWhenTrueButLeavesTheSceneObjectAlone) {
    engine::Engine engine{TestEngineOptions()};
    const Game game;
    HandBuiltCharacter rig;
    Character& runner = *rig.character;
    runner.SetActive(false);
    rig.Data().SetSpeed_Dynamic(12);
    EventLog log;
    runner.SetIsAlive(true);
    EXPECT_TRUE(runner.IsAlive());
    EXPECT_FALSE(rig.object->ActiveSelf());
    EXPECT_EQ(rig.Data().Speed_Dynamic(), 0.0f);
    EXPECT_EQ(log.Types(),
              (std::vector<EventType>{EventType::DYNAMIC_SPEED, EventType::DYNAMIC_SPEEDSTEP}));
    log.Clear();
    // Going to false raises nothing and resets nothing; the reset belongs to the change to true.
    runner.SetIsAlive(false);
    EXPECT_FALSE(runner.IsAlive());
    EXPECT_TRUE(log.All().empty());
}

// ---------------------------------------------------------------------------------------
// The animator adapter

TEST(CharacterAnimatorTest, TheSpeedStepPicksTheMoveValue) {
    engine::Engine engine{TestEngineOptions()};
    const Game game;
    HandBuiltCharacter rig;
    struct Case {
        SpeedStep step;
        int move;
    };
    // The order carries meaning: IDLE puts Move back to 0 so that FIRE has to set 3 itself, and
    // the invalid step then finds that 3 and must leave it.
    for (const Case& c :
         {Case{SpeedStep::SMART, 1}, Case{SpeedStep::MID, 2}, Case{SpeedStep::BIG, 3},
          Case{SpeedStep::IDLE, 0}, Case{SpeedStep::FIRE, 3},
          // not a step: nothing is set
          Case{static_cast<SpeedStep>(9), 3}}) {
        rig.Data().SetSpeedStep_Dynamic(c.step);  // reaches the adapter over the bus
        EXPECT_EQ(rig.animator->GetInteger("Move"), c.move) << static_cast<int>(c.step);
    }
}

TEST(CharacterAnimatorTest, NoAnimatorIsAnError) {
    engine::Engine engine{TestEngineOptions()};
    const Game game;
    try {
        CharacterAnimator adapter{engine::Ref<engine::Animator>()};
        FAIL() << "built without an animator";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "CharacterAnimator() error!");
    }
    // A destroyed object's animator counts as missing too.
    auto object = engine::GameObject::Create("Gone");
    auto& animator = object->AddComponent<engine::Animator>();
    // Taken while the animator still exists; after the object is destroyed the reference no longer
    // leads to one, and the adapter must check for that, not just for an empty reference.
    const auto ref = engine::MakeRef(animator);
    engine::World::Destroy(object.Get());
    EXPECT_THROW({ CharacterAnimator adapter(ref); }, GameError);
}

TEST(CharacterAnimatorTest, AGoneAdapterIsNoLongerCalled) {
    engine::Engine engine{TestEngineOptions()};
    const Game game;
    auto object = engine::GameObject::Create("Character");
    auto& animator = object->AddComponent<engine::Animator>();
    { CharacterAnimator adapter(engine::MakeRef(animator)); }
    // The adapter's scope has ended, so its destructor must have unsubscribed it. A handler still
    // on the bus would run on a dead object or set Move to 2.
    EventManager::Instance()->CallEvent<SpeedStep>(EventType::DYNAMIC_SPEEDSTEP, SpeedStep::MID);
    EXPECT_EQ(animator.GetInteger("Move"), 0);
}

}  // namespace
