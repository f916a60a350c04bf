/*
 * Tests the timed run from its table rows up to the manager's handling of a finished run. The
 * first fixture steps a run directly with a hand-built runner, so the speed stays as the test sets
 * it; the second goes through the character manager, which ticks the runner, then the run, and
 * settles the result if the run screen is on top. Results travel over the event bus, so the tests
 * place their event log after the setup whose events they do not want to see. Living runs are
 * counted by their listeners for the give-up event.
 */
#include "character/RunObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "character/CharacterManager.h"
#include "character/RunConfigData.h"
#include "core/EventManager.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "game/GameComposition.h"
#include "services/SceneMgr.h"
#include "ui/UIManager.h"

namespace {

using character_test::AndroidCallCount;
using character_test::BuildAdHost;
using character_test::BuildStandInScreens;
using character_test::EventLog;
using character_test::HandBuiltCharacter;
using character_test::TestEngineOptions;

// Stands in for a count of living runs: a run listens from its construction until it is destroyed,
// whether or not it is still running.
std::size_t AbandonListeners() {
    return EventSystem<>::HandlerCount(EventType::RUN_ABANDON);
}
// Goes over the bus rather than to one run, so every run still alive hears it, finished ones
// included.
void GiveUp() {
    EventManager::Instance()->CallEvent<>(EventType::RUN_ABANDON);
}

// The stored level is an index into these rows, starting at 0. Level 3 therefore picks the fourth
// entries: 40 seconds, a distance of 800 and 2500 coins, the numbers the manager tests below
// expect.
TEST(RunConfigDataTest, TheTenRows) {
    const RunConfigData tables;
    using Row = std::array<int, RunConfigData::kRows>;
    EXPECT_EQ(tables.ChallegeLevels, (Row{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(tables.ChallegeDistances,
              (Row{200, 400, 600, 800, 1000, 1200, 1400, 1600, 2000, 3000}));
    EXPECT_EQ(tables.ChallegeTime, (Row{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(tables.ChallegeCoin,
              (Row{1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 6000}));
}

// ---------------------------------------------------------------------------------------
// The run on its own, moved by a hand-built runner.

class RunObjectTest : public ::testing::Test {
    // Owns the managers; made first, so the fixture's other members can use them.
    Game m_game;

protected:
    RunObjectTest() { rig.character->SetActive(true); }

    // The level is fixed at 3 while time and distance are free, so they need not match the table.
    // The run gets a plain pointer to the rig's character, so it must not be used after the rig is
    // gone.
    std::shared_ptr<RunObject> NewRun(float time, float distance) {
        return std::make_shared<RunObject>(rig.character.get(), 3, time, distance);
    }
    // The engine steps first because Update takes no argument and counts by the frame time that
    // the step has set. The runner is not ticked here, so its speed does not fall between frames.
    void Frame(RunObject& run, float dt) {
        engine.Step(dt);
        run.Update();
    }

    // Declared before the rig, whose constructor creates game objects, and so also destroyed after
    // it.
    engine::Engine engine{TestEngineOptions()};
    HandBuiltCharacter rig;
};

TEST_F(RunObjectTest, ANewRunAnnouncesItsTimeDistanceAndNoResultThenListensForAGiveUp) {
    // Created before the run, since the three announcements come from the run's constructor.
    EventLog log;
    auto run = NewRun(40, 800);
    EXPECT_EQ(log.Types(),
              (std::vector<EventType>{EventType::RUN_TIMECOUNT, EventType::RUN_DISTANCE,
                                      EventType::RUN_RESULT}));
    EXPECT_EQ(log.Values(EventType::RUN_TIMECOUNT), (std::vector<double>{40}));
    EXPECT_EQ(log.Values(EventType::RUN_DISTANCE), (std::vector<double>{800}));
    // The 0 is RunResult::NONE: a new run announces that it has no result yet.
    EXPECT_EQ(log.Values(EventType::RUN_RESULT), (std::vector<double>{0}));
    EXPECT_EQ(run->CurChallegeLevel, 3);
    EXPECT_FALSE(run->IsRunning);
    EXPECT_EQ(AbandonListeners(), 1u);
    // This was the only owner, so the run is destroyed here and its listener goes with it.
    run.reset();
    EXPECT_EQ(AbandonListeners(), 0u) << "a run that is gone no longer listens";
    log.Clear();
    GiveUp();
    EXPECT_TRUE(log.Values(EventType::RUN_RESULT).empty());
}

TEST_F(RunObjectTest, TimeAndDistanceAreHeldAtZeroAndAnnouncedOnEveryWrite) {
    auto run = NewRun(10, 100);
    EventLog log;
    // The same value is written twice on purpose. Both writes of -1 are logged as 0, which shows
    // that the value is clamped before it is announced and that an unchanged value is announced
    // all the same.
    run->SetCurChallegeTimer(-1);
    run->SetCurChallegeTimer(-1);
    run->SetCurChallegeDistance(-5);
    run->SetCurChallegeDistance(7.5f);
    run->SetCurRunResult(RunResult::NONE);
    run->SetCurRunResult(RunResult::NONE);
    EXPECT_EQ(log.Values(EventType::RUN_TIMECOUNT), (std::vector<double>{0, 0}));
    EXPECT_EQ(log.Values(EventType::RUN_DISTANCE), (std::vector<double>{0, 7.5}));
    EXPECT_EQ(log.Values(EventType::RUN_RESULT), (std::vector<double>{0, 0}));
    EXPECT_EQ(run->CurChallegeTimer(), 0.0f);
    EXPECT_EQ(run->CurChallegeDistance(), 7.5f);
}

// One frame of a started run: the state before it, then the result and the exact order of events
// it must produce.
struct RunFrameCase {
    const char* name;
    float timer, distance, speed, dt;
    RunResult result;
    std::vector<EventType> events;
};

void PrintTo(const RunFrameCase& c, std::ostream* os) {
    *os << c.name;
}

class RunFrameTest : public RunObjectTest, public ::testing::WithParamInterface<RunFrameCase> {};

TEST_P(RunFrameTest, CountsDownTimeThenDistanceByTheRunnersSpeed) {
    const RunFrameCase& c = GetParam();
    auto run = NewRun(c.timer, c.distance);
    run->StartRun();
    rig.Data().SetSpeed_Dynamic(c.speed);
    std::vector<bool> runningWhenTold;
    // Notes whether the run still counts as running at the moment its result is raised, which
    // cannot be seen once the frame is over.
    ScopedEvent<RunResult> watch(EventType::RUN_RESULT, MyAction<RunResult>::From([&](RunResult) {
                                     runningWhenTold.push_back(run->IsRunning);
                                 }));
    // Opened after the start, so it holds nothing but the events of the single frame that follows.
    EventLog log;
    Frame(*run, c.dt);

    // In the Counting case 10 - 0.25 leaves 9.75 seconds and 100 - 12 * 0.25 leaves a distance of
    // 97. The comparisons are exact, so the expected values are computed in float with the same
    // operations as the run's.
    const float timer = std::max(c.timer - c.dt, 0.0f);
    EXPECT_EQ(run->CurChallegeTimer(), timer);
    // Once time is up the run is lost before any ground is counted, so there is no new distance to
    // compare. This is also why the lost cases expect no RUN_DISTANCE event.
    if (timer > 0) {
        EXPECT_EQ(run->CurChallegeDistance(), std::max(c.distance - c.speed * c.dt, 0.0f));
    }
    EXPECT_EQ(run->CurRunResult(), c.result);
    EXPECT_EQ(run->IsRunning, c.result == RunResult::NONE);
    EXPECT_EQ(log.Types(), c.events);
    // The result is told while the run still counts as running: the manager relies on it.
    EXPECT_EQ(runningWhenTold, std::vector<bool>(c.result == RunResult::NONE ? 0 : 1, true));
}

// DistanceCovered goes past its goal, 5 - 20 * 0.5 = -5, and must be held at 0. StoppedClock has a
// frame time of 0 and still expects both announcements. GoogleTest builds the test names from the
// case names, so these may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Frames, RunFrameTest,
    ::testing::Values(RunFrameCase{"Counting",
                                   10,
                                   100,
                                   12,
                                   0.25f,
                                   RunResult::NONE,
                                   {EventType::RUN_TIMECOUNT, EventType::RUN_DISTANCE}},
                      RunFrameCase{"StandingStill",
                                   10,
                                   100,
                                   0,
                                   0.25f,
                                   RunResult::NONE,
                                   {EventType::RUN_TIMECOUNT, EventType::RUN_DISTANCE}},
                      RunFrameCase{"DistanceCovered",
                                   10,
                                   5,
                                   20,
                                   0.5f,
                                   RunResult::SUCCESS,
                                   {EventType::RUN_TIMECOUNT, EventType::RUN_DISTANCE,
                                    EventType::RUN_RESULT}},
                      RunFrameCase{"TimeUp",
                                   0.5f,
                                   100,
                                   20,
                                   0.75f,
                                   RunResult::FAILURE,
                                   {EventType::RUN_TIMECOUNT, EventType::RUN_RESULT}},
                      // Both would run out on this frame: time is judged first, so it is lost.
                      RunFrameCase{"BothOnTheSameFrame",
                                   0.5f,
                                   10,
                                   20,
                                   0.5f,
                                   RunResult::FAILURE,
                                   {EventType::RUN_TIMECOUNT, EventType::RUN_RESULT}},
                      RunFrameCase{"StoppedClock",
                                   10,
                                   100,
                                   20,
                                   0,
                                   RunResult::NONE,
                                   {EventType::RUN_TIMECOUNT, EventType::RUN_DISTANCE}}),
    [](const auto& info) { return std::string(info.param.name); });

// StartRun is never called here, so a full second at speed 20 must change nothing and raise
// nothing.
TEST_F(RunObjectTest, ARunThatIsNotRunningStandsStill) {
    auto run = NewRun(10, 100);
    rig.Data().SetSpeed_Dynamic(20);
    EventLog log;
    Frame(*run, 1);
    EXPECT_TRUE(log.All().empty());
    EXPECT_EQ(run->CurChallegeTimer(), 10.0f);
}

// The give-up is handled inside the call: the result is there without another frame, and neither
// time nor distance is announced again.
TEST_F(RunObjectTest, AGiveUpFailsTheRun) {
    auto run = NewRun(10, 100);
    run->StartRun();
    EventLog log;
    GiveUp();
    EXPECT_EQ(run->CurRunResult(), RunResult::FAILURE);
    EXPECT_FALSE(run->IsRunning);
    EXPECT_EQ(log.Types(), (std::vector<EventType>{EventType::RUN_RESULT}));
}

// Whoever settles a result may let go of the run inside the result event, from inside the
// run's own step; the run must see its step through. (The sanitizer build turns a slip here
// into a failure.)
TEST_F(RunObjectTest, ARunLetGoOfInsideItsOwnResultFinishesItsStepSafely) {
    // Three ways to a result on a run of 10 seconds and distance 100: 20 seconds use up the time,
    // speed 1000 for one second covers the distance with 9 seconds left, and the give-up reaches
    // the run over the bus, so it ignores its argument.
    const std::vector<std::pair<const char*, std::function<void(RunObject&)>>> ways = {
        {"TimeUp", [this](RunObject& run) { Frame(run, 20); }},
        {"DistanceCovered",
         [this](RunObject& run) {
             rig.Data().SetSpeed_Dynamic(1000);
             Frame(run, 1);
         }},
        {"GiveUp", [](RunObject&) { GiveUp(); }},
    };
    for (const auto& [name, finish] : ways) {
        SCOPED_TRACE(name);
        // The only owner, as the manager's current run is; its step is called through a
        // plain pointer, as the manager's frame calls it. Built apart from its count, so
        // the memory goes the moment the run does.
        std::shared_ptr<RunObject> run(new RunObject(rig.character.get(), 3, 10, 100));
        run->StartRun();
        // A second shared_ptr here would keep the run alive through the reset below and defeat the
        // test.
        RunObject* stepping = run.get();
        std::vector<RunResult> results;
        // Subscribed after the run is built, because the constructor announces a RUN_RESULT of its
        // own, and this handler would let go of the run on hearing it.
        ScopedEvent<RunResult> letGo(EventType::RUN_RESULT,
                                     MyAction<RunResult>::From([&](RunResult result) {
                                         results.push_back(result);
                                         // Drops the test's ownership while the run's own step is
                                         // still on the call stack.
                                         run.reset();
                                     }));
        finish(*stepping);
        // Exactly one result: a step that went on to judge the run again after the release would
        // add a second.
        EXPECT_EQ(results.size(), 1u);
        EXPECT_FALSE(run);
        EXPECT_EQ(AbandonListeners(), 0u) << "the run is gone";
    }
}

// ---------------------------------------------------------------------------------------
// Runs through the manager, over the stand-in screens.

class ManagerRunTest : public ::testing::Test {
protected:
    // The camera, ad host and screens are put in place before the manager's Init. The engine is a
    // member, so it already exists when this body creates the first objects.
    ManagerRunTest() {
        auto camera = engine::GameObject::Create("2DCamera");
        camera->SetTag("2DCamera");
        camera->AddComponent<engine::Camera>();
        GameComposition::Compose();
        BuildAdHost();
        BuildStandInScreens();
        Manager().Init();
        SceneMgr::Instance()->SceneType = SceneType::RUN;
        engine.Step(0);  // the ad host's first frame, which switches the game's log off
        // Has to follow the step above, or the ad host's first frame would switch the log off
        // again and the tests that look for log lines would find none.
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    // The sink writes to logLines, which is destroyed before the engine, so it is removed while
    // the vector still exists.
    ~ManagerRunTest() override { engine::Log::SetSink({}); }

    static CharacterManager& Manager() { return *CharacterManager::Instance(); }
    static CharacterData& Data() { return *Manager().CharacterPlayer->CharacterData; }
    static void ShowScreen(UIPanelType type) { UIManager::Instance()->ShowUIPanel(type); }
    // An empty panel stack is reported as NONE, so a test can compare the result without checking
    // for null.
    static UIPanelType TopScreen() {
        UIPanel* top = UIManager::Instance()->GetTopUIPanel();
        return top ? top->UIPanelType() : UIPanelType::NONE;
    }
    // The run screen shown and the run started, as the run screen does it.
    void StartRunAt(int level) {
        // The level comes first because StartRun picks the run's time and distance by it. The run
        // screen must be on top by the time a result arrives, or the manager leaves the run
        // unsettled. StartRun also puts the runner back to rest, so a test sets its speed after
        // this call.
        Data().SetCurRunLevel(level);
        ShowScreen(UIPanelType::RUN);
        Manager().StartRun();
    }
    void Frame(float dt) {
        engine.Step(dt);
        Manager().Update();
    }
    // Lets the run cover its distance on the next frame.
    void FinishInOneFrame() {
        // Half a second at this speed is about 500000, far beyond the longest row's 3000, while
        // the shortest time limit is 10 seconds. The run is therefore won on any row.
        Data().SetSpeed_Dynamic(1.0e6f);
        Frame(0.5f);
    }

    engine::Engine engine{TestEngineOptions()};
    std::vector<std::string> logLines;
};

TEST_F(ManagerRunTest, StartingAtLevelThreeAnnouncesFortySecondsAndEightHundredBeforeAnyFrame) {
    Data().SetCurRunLevel(3);
    // Any speed above zero will do: it lets the check below show that StartRun resets it.
    Data().SetSpeed_Dynamic(15);
    EventLog log;
    Manager().StartRun();
    EXPECT_EQ(log.Values(EventType::RUN_TIMECOUNT), (std::vector<double>{40}));
    EXPECT_EQ(log.Values(EventType::RUN_DISTANCE), (std::vector<double>{800}));
    ASSERT_TRUE(Manager().CurRunObject);
    EXPECT_TRUE(Manager().IsRunning());
    EXPECT_EQ(Manager().CurRunObject->CurChallegeLevel, 3);
    // The runner starts from rest.
    EXPECT_TRUE(Manager().CharacterPlayer->IsAlive());
    EXPECT_EQ(Data().Speed_Dynamic(), 0.0f);
    EXPECT_EQ(Data().SpeedStep_Dynamic(), SpeedStep::IDLE);
}

// The order shows in the distance. With dt 0.25 the runner loses 4 * 0.25 = 1 of speed per frame,
// so from a speed s the first frame covers (s - 1) * 0.25; a run moved before the runner would
// cover s * 0.25.
TEST_F(ManagerRunTest, EachFrameTheRunnerIsTickedFirstAndTheRunCoversGroundAtTheNewSpeed) {
    StartRunAt(0);
    Manager().CharacterPlayer->ClickToAddSpeed();
    Manager().CharacterPlayer->ClickToAddSpeed();
    const float dt = 0.25f;
    // Read back instead of written as a number, so the test does not depend on how much speed a
    // click adds.
    float speed = Data().Speed_Dynamic();
    float distance = 200;
    float timer = 10;
    for (int frame = 0; frame < 4; ++frame) {
        Frame(dt);
        speed = std::max(speed - 4.0f * dt, 0.0f);
        timer = timer - dt;
        distance = distance - speed * dt;
        ASSERT_EQ(Data().Speed_Dynamic(), speed);
        ASSERT_EQ(Manager().CurRunObject->CurChallegeTimer(), timer);
        ASSERT_EQ(Manager().CurRunObject->CurChallegeDistance(), distance);
    }
}

// The hidden runner is not ticked and keeps its speed of 20, yet the run goes on reading it: 200 -
// 20 * 0.5 leaves 190.
TEST_F(ManagerRunTest, ASwitchedOffRunnerIsFrozenButTheRunGoesOn) {
    StartRunAt(0);
    Data().SetSpeed_Dynamic(20);
    Manager().HideCharacterPlayer();
    Frame(0.5f);
    EXPECT_EQ(Data().Speed_Dynamic(), 20.0f);
    EXPECT_EQ(Manager().CurRunObject->CurChallegeDistance(), 200.0f - 20.0f * 0.5f);
}

struct FailureCase {
    const char* name;
    bool timeUp;  // otherwise the player gives up
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ManagerRunFailureTest : public ManagerRunTest,
                              public ::testing::WithParamInterface<FailureCase> {
protected:
    void Lose() {
        if (GetParam().timeUp) {
            // Longer than the 50 seconds that level 4 allows. The runner stands still, but that
            // does not matter, since time is judged before distance.
            Frame(100);
        } else {
            GiveUp();
        }
    }
};

// A time-out and a give-up are settled alike: an interstitial, the run let go, the message.
TEST_P(ManagerRunFailureTest, ALostRunIsSettledWithTheFailureMessage) {
    StartRunAt(4);
    Data().SetCoin_Dynamic(10);
    // Opened after the coins are set, so that write is not part of the log.
    EventLog log;
    Lose();
    EXPECT_FALSE(Manager().CurRunObject);
    EXPECT_FALSE(Manager().IsRunning());
    EXPECT_EQ(AndroidCallCount("ADShowChaPing"), 1u);
    EXPECT_EQ(log.Texts(EventType::SHOWMESSAGE),
              (std::vector<std::string>{"挑战失败!\n请继续努力!"}));
    // Built from the same method and object as the expected button callbacks, so that == can match
    // them.
    const auto backToMain = MyAction<>::Bind<&CharacterManager::BackToMain>(&Manager());
    for (const auto& raised : log.All()) {
        if (raised.type != EventType::SHOWMESSAGE) continue;
        EXPECT_TRUE(raised.confirm == backToMain);
        EXPECT_TRUE(raised.cancel == backToMain);
        raised.confirm();
    }
    EXPECT_EQ(TopScreen(), UIPanelType::MAIN) << "either button leads back to the main screen";
    // A lost run costs nothing: the coins and the level stay as they were.
    EXPECT_EQ(Data().Coin_Dynamic(), 10);
    EXPECT_EQ(Data().CurRunLevel(), 4);
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "挑战失败"), logLines.end());
    EXPECT_EQ(AbandonListeners(), 0u) << "the settled run is gone";
}

INSTANTIATE_TEST_SUITE_P(Ways, ManagerRunFailureTest,
                         ::testing::Values(FailureCase{"TimeUp", true},
                                           FailureCase{"GiveUp", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 3 pays row 3, so 100 coins become 2600 and the level rises to 4. Level 9 is the last row:
// it pays 6000 and the level stays 9, which keeps it a valid index for the next run.
TEST_F(ManagerRunTest, AWonRunPaysItsRowAndRaisesTheLevelUpToTheLastRow) {
    struct Case {
        int level;
        int reward;
        int next;
    };
    for (const Case& c : {Case{0, 1000, 1}, Case{3, 2500, 4}, Case{8, 5000, 9}, Case{9, 6000, 9}}) {
        SCOPED_TRACE(c.level);
        StartRunAt(c.level);
        Data().SetCoin_Dynamic(100);
        // The recorder lives through the whole loop and its count only grows, so each round
        // compares with the count before it.
        const std::size_t adsBefore = AndroidCallCount("ADShowChaPing");
        // Opened after the coins are set to 100, so the first DYNAMIC_COIN in it is the reward and
        // not the setup.
        EventLog log;
        FinishInOneFrame();
        EXPECT_FALSE(Manager().CurRunObject);
        EXPECT_EQ(AndroidCallCount("ADShowChaPing"), adsBefore + 1);
        EXPECT_EQ(log.Texts(EventType::SHOWMESSAGE),
                  (std::vector<std::string>{"挑战成功!成功获取奖励" + std::to_string(c.reward) +
                                            "金币!"}));
        EXPECT_EQ(Data().CurRunLevel(), c.next);
        EXPECT_EQ(Data().Coin_Dynamic(), 100 + c.reward);
        // The message goes out before the coins move.
        const auto types = log.Types();
        // Both searches run over one copy of the types, which makes the two iterators comparable;
        // the smaller one is the earlier event.
        const auto message = std::find(types.begin(), types.end(), EventType::SHOWMESSAGE);
        const auto coins = std::find(types.begin(), types.end(), EventType::DYNAMIC_COIN);
        EXPECT_LT(message, coins);
        EXPECT_NE(std::find(logLines.begin(), logLines.end(), "挑战成功"), logLines.end());
        ShowScreen(UIPanelType::MAIN);
    }
}

// The last row's 6000 is 5000 more than the room left below INT_MAX, so the sum must stop at the
// limit instead of wrapping to a negative number.
TEST_F(ManagerRunTest, ARewardNearTheLargestIntSaturates) {
    StartRunAt(9);
    Data().SetCoin_Dynamic(INT_MAX - 1000);
    FinishInOneFrame();
    EXPECT_EQ(Data().Coin_Dynamic(), INT_MAX);
}

// A stored level can be the highest the int holds; winning there must not overflow it.
TEST_F(ManagerRunTest, AWinAtTheHighestStoredLevelStaysOnTheLastRow) {
    // The level is far past the table. The reward of 6000 shows that the last row is used, and the
    // level comes back as 9 rather than one more than INT_MAX.
    StartRunAt(INT_MAX);
    Data().SetCoin_Dynamic(0);
    FinishInOneFrame();
    EXPECT_EQ(Data().CurRunLevel(), 9);
    EXPECT_EQ(Data().Coin_Dynamic(), 6000);
}

TEST_F(ManagerRunTest, AResultWhileAnotherScreenIsOnTopStrandsTheRun) {
    StartRunAt(2);
    ShowScreen(UIPanelType::MESSAGE);  // e.g. a question over the run screen
    EventLog log;
    FinishInOneFrame();
    // Not settled: no message, no advertisement, no reward; the run stays, stopped.
    EXPECT_TRUE(log.Texts(EventType::SHOWMESSAGE).empty());
    EXPECT_EQ(AndroidCallCount("ADShowChaPing"), 0u);
    EXPECT_EQ(Data().CurRunLevel(), 2);
    ASSERT_TRUE(Manager().CurRunObject);
    // The run ended itself before the manager could act, so it is still held but no longer
    // running. That is the state in which the manager ignores its later results.
    EXPECT_FALSE(Manager().IsRunning());
    EXPECT_EQ(Manager().CurRunObject->CurRunResult(), RunResult::SUCCESS);

    // The stranded run still answers a give-up; its failure is ignored.
    ShowScreen(UIPanelType::RUN);
    // Removes the success raised above, so the next check sees the give-up's result alone.
    log.Clear();
    GiveUp();
    EXPECT_EQ(log.Values(EventType::RUN_RESULT),
              (std::vector<double>{static_cast<int>(RunResult::FAILURE)}));
    EXPECT_TRUE(log.Texts(EventType::SHOWMESSAGE).empty());
    EXPECT_EQ(AndroidCallCount("ADShowChaPing"), 0u);

    // The next run replaces it, and only the new run listens for a give-up.
    std::weak_ptr<RunObject> stranded = Manager().CurRunObject;
    // The weak pointer above does not keep the old run alive, so its expiry shows that the manager
    // held the last reference.
    Manager().StartRun();
    EXPECT_TRUE(stranded.expired());
    EXPECT_EQ(AbandonListeners(), 1u);
    EXPECT_TRUE(Manager().IsRunning());
}

// Takes the manager's conditions one at a time by calling the handler directly: no run, no result
// yet, and the wrong screen on top. The run itself never finishes here, so it must still be
// running after each call. NONE matters because each new run announces it.
TEST_F(ManagerRunTest, ResultsWithoutARunningRunOrWithoutTheRunScreenAreIgnored) {
    EventLog log;
    Manager().HandleRunResult(RunResult::FAILURE);  // no run at all
    StartRunAt(1);
    Manager().HandleRunResult(RunResult::NONE);
    EXPECT_TRUE(Manager().IsRunning());
    ShowScreen(UIPanelType::MAIN);
    Manager().HandleRunResult(RunResult::SUCCESS);  // the run screen is not shown
    EXPECT_TRUE(Manager().IsRunning());
    EXPECT_TRUE(log.Texts(EventType::SHOWMESSAGE).empty());
    EXPECT_EQ(Data().CurRunLevel(), 1);
}

// A finished run that something still holds answers a give-up meant for the current run:
// its failure settles the current run exactly as the current run's own give-up would, and
// the current run, let go of during that same give-up, is not called afterwards.
TEST_F(ManagerRunTest, AnOldRunAnsweringAGiveUpSettlesTheCurrentRunOnce) {
    StartRunAt(5);
    ShowScreen(UIPanelType::MESSAGE);
    FinishInOneFrame();  // stranded
    // A second owner, so the stranded run survives being replaced and goes on listening.
    std::shared_ptr<RunObject> old = Manager().CurRunObject;
    ShowScreen(UIPanelType::RUN);
    Manager().StartRun();
    ASSERT_EQ(AbandonListeners(), 2u);

    EventLog log;
    GiveUp();
    EXPECT_FALSE(Manager().CurRunObject);
    EXPECT_EQ(AbandonListeners(), 1u) << "the current run is gone; the old one is still held";
    EXPECT_EQ(log.Texts(EventType::SHOWMESSAGE),
              (std::vector<std::string>{"挑战失败!\n请继续努力!"}));
    EXPECT_EQ(AndroidCallCount("ADShowChaPing"), 1u);
    // A single value: had the current run also answered, there would be two failures here.
    EXPECT_EQ(log.Values(EventType::RUN_RESULT),
              (std::vector<double>{static_cast<int>(RunResult::FAILURE)}));
    // The old run's success was never settled, so it has not raised the level either.
    EXPECT_EQ(Data().CurRunLevel(), 5);
    old.reset();
    EXPECT_EQ(AbandonListeners(), 0u);
}

// Whatever a damaged store holds, the game plays on: runner, cars, runs and saving.
TEST_F(ManagerRunTest, ADamagedStoreStillPlays) {
    // The two ends of int and a small negative number try the limits from both sides. Each value
    // goes into all ten progress keys, so coins, levels and cars are damaged together.
    for (int value : {INT_MAX, INT_MIN, -1}) {
        SCOPED_TRACE(value);
        for (const char* key : character_test::kProgressKeys) {
            engine::Prefs().SetInt(key, value);
        }
        Data().Load();
        Manager().ShowCharacterPlayer();
        for (int tap = 0; tap < 20; ++tap) Manager().CharacterPlayer->ClickToAddSpeed();
        Frame(0.5f);
        Manager().SelectCurCar(0);
        // The damaged value also serves as a car number, so selecting and buying must cope with
        // one that matches no car.
        Manager().SelectCurCar(value);
        Manager().BuyCar(1);
        Manager().BuyCar(value);
        ShowScreen(UIPanelType::RUN);
        Manager().StartRun();
        ASSERT_TRUE(Manager().CurRunObject);
        FinishInOneFrame();
        // With the run already settled, these long frames check that the manager also copes with
        // having no current run.
        for (int frame = 0; frame < 3; ++frame) Frame(50);
        Data().Save();
        // However far off the stored level was, it must end as an index into the ten rows, and the
        // coins must not be negative.
        EXPECT_GE(Data().CurRunLevel(), 0);
        EXPECT_LE(Data().CurRunLevel(), 9);
        EXPECT_GE(Data().Coin_Dynamic(), 0);
        ShowScreen(UIPanelType::MAIN);
    }
}

}  // namespace
