/*
 * Checks scene switching through SceneSystem and SceneMgr: the held-back load with its progress
 * reports, automatic activation, and the immediate switch. RunLoad starts the loading routine on a
 * host object that survives scene changes, then steps the engine, which resumes the routine. The
 * two actions passed in write what they were given, with frame numbers, into the fixture's fields,
 * and the tests compare those afterwards. The remaining tests cover SceneMgr's own state:
 * readiness, stored progress and scene type.
 */
#include "services/SceneSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/EventManager.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/GameComposition.h"
#include "services/SceneMgr.h"

namespace {

// Resumes the loading routine once per frame and survives the switch, as the game manager's
// object does in the game.
class RoutineHost : public engine::Behaviour {};

// One progress value and the frame it arrived in, so tests can check the pacing as well as the
// numbers.
struct Report {
    float value;
    std::int64_t frame;
};

// Scenes 1 and 2 only: scene 0 brings the game manager, whose first frame starts the game.
class SceneSystemTest : public ::testing::Test {
protected:
    SceneSystemTest() : m_engine({.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}}) {
        engine::Log::SetProblemSink([](std::string_view) {});
        GameComposition::Compose();
        auto object = engine::GameObject::Create("Host");
        // The routine runs on this object, and a Single load removes the old scene; without the
        // flag the routine would lose its host in the switch it is waiting for.
        object->SetKeepAlive(true);
        m_host = &object->AddComponent<RoutineHost>();
    }
    ~SceneSystemTest() override { engine::Log::SetProblemSink({}); }

    // Starts the held-back load of scene 1 and steps until it has called `finished`.
    void RunLoad(bool isAllow = false) {
        m_host->StartCoroutine(SceneSystem::LoadSceneAsync(
            1, engine::LoadSceneMode::Single, MyAction<float>::From([this](float p) {
                m_reports.push_back({p, engine::Time::FrameCount()});
            }),
            MyAction<>::From([this] {
                m_finishedFrame = engine::Time::FrameCount();
                // Records the active scene at the moment of the call, which shows whether the
                // switch came before or after the callback.
                m_sceneWhenFinished = engine::SceneManager::ActiveSceneIndex();
            }),
            isAllow));
        m_startFrame = engine::Time::FrameCount();
        // Ends when `finished` has run or no routine is left. The second condition matters for
        // automatic activation, where `finished` is not called; 400 frames is only a limit against
        // a load that hangs.
        for (int i = 0; i < 400 && m_finishedFrame < 0 && m_engine.RoutineCount() > 0; ++i) {
            m_engine.Step(0.016f);
        }
    }

    engine::Engine m_engine;
    RoutineHost* m_host = nullptr;
    std::vector<Report> m_reports;
    std::int64_t m_startFrame = 0;
    std::int64_t m_finishedFrame = -1;
    int m_sceneWhenFinished = -2;
};

TEST_F(SceneSystemTest, LoadAlreadyAtNineTenthsCountsOneToHundredThenHundredAgain) {
    m_engine.GetScenes().SetLoadFrames(0);
    RunLoad();

    // The count gives 1 to 100 in a hundred frames, then one more frame reports 100 again, and
    // `finished` follows a frame later.
    ASSERT_EQ(m_reports.size(), 101u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(m_reports[i].value, static_cast<float>(i + 1)) << "report " << i;
        // One report a frame, the first in the routine's first resumption (the next frame).
        EXPECT_EQ(m_reports[i].frame, m_startFrame + 1 + i);
    }
    EXPECT_EQ(m_reports[100].value, 100.0f);
    EXPECT_EQ(m_finishedFrame, m_reports[100].frame + 1);
    // Activation is only allowed when `finished` runs; the scene arrives after it.
    EXPECT_NE(m_sceneWhenFinished, 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
    EXPECT_NE(m_engine.GetWorld().FindRoot("World"), nullptr);
}

TEST_F(SceneSystemTest, EngineFractionIsReportedFirstAndTheCountGoesOnFromItsLastValue) {
    m_engine.GetScenes().SetLoadFrames(4);
    RunLoad();

    ASSERT_GT(m_reports.size(), 101u);
    // The last 101 reports are the hundred steps of the count and the closing 100; whatever comes
    // before them is the engine's own fraction.
    const std::size_t enginePhase = m_reports.size() - 101;
    EXPECT_EQ(enginePhase, 4u) << "0 and the engine's three fractions below 0.9";
    EXPECT_EQ(m_reports[0].value, 0.0f);
    for (std::size_t i = 0; i < enginePhase; ++i) {
        EXPECT_LT(m_reports[i].value, 0.9f);
        if (i > 0) {
            EXPECT_GT(m_reports[i].value, m_reports[i - 1].value);
        }
    }
    const float last = m_reports[enginePhase - 1].value;
    // The count adds whole steps to the last fraction without rescaling it. From 0.675 it goes to
    // 1.675, 2.675 and so on up to 100.675, and the closing report then brings the value back to
    // exactly 100. Listeners must therefore expect values slightly above 100. The tolerance allows
    // for float rounding.
    for (std::size_t step = 1; step <= 100; ++step) {
        EXPECT_NEAR(m_reports[enginePhase - 1 + step].value, last + static_cast<float>(step),
                    1e-3f);
    }
    EXPECT_GE(m_reports[enginePhase + 99].value, 100.0f);
    EXPECT_EQ(m_reports.back().value, 100.0f);
    // Each report is one frame after the one before, so the change from fraction to count leaves
    // no gap and never reports twice in a frame.
    for (std::size_t i = 1; i < m_reports.size(); ++i) {
        EXPECT_EQ(m_reports[i].frame, m_reports[i - 1].frame + 1);
    }
    EXPECT_EQ(m_finishedFrame, m_reports.back().frame + 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(SceneSystemTest, SceneIsHeldBackUntilTheCountIsDoneHoweverFastTheEngineIs) {
    m_engine.GetScenes().SetLoadFrames(0);
    m_host->StartCoroutine(
        SceneSystem::LoadSceneAsync(1, engine::LoadSceneMode::Single, {}, {}, false));
    // These 101 frames are the hundred steps and the closing report. The scene arrives in the
    // 102nd, the one in which the routine ends, even with both actions empty.
    for (int i = 0; i < 101; ++i) {
        m_engine.Step(0.016f);
        ASSERT_NE(engine::SceneManager::ActiveSceneIndex(), 1) << "frame " << i;
    }
    m_engine.Step(0.016f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(SceneSystemTest, AutomaticActivationReportsNothingAndEndsAtOnce) {
    m_engine.GetScenes().SetLoadFrames(2);
    RunLoad(true);
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(m_finishedFrame, -1);
    EXPECT_EQ(m_engine.RoutineCount(), 0u);
    // The routine ended long before the load did, so the scene still needs a few frames of its own
    // to arrive.
    for (int i = 0; i < 3; ++i) m_engine.Step(0.016f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(SceneSystemTest, ImmediateSwitchCallsBackWithinTheCallBeforeTheSwitch) {
    int calls = 0;
    int sceneDuringCallback = -2;
    // Puts the loader back to not ready, so that the call below has to initialise it.
    SceneSystem::Clear();
    SceneMgr::Instance()->LoadScene(2, engine::LoadSceneMode::Single, MyAction<>::From([&] {
                                        ++calls;
                                        sceneDuringCallback =
                                            engine::SceneManager::ActiveSceneIndex();
                                    }));
    // Checked before any Step: the callback has already run, but the switch itself waits for the
    // next frame. Code in the callback still sees the old scene.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(sceneDuringCallback, 2);
    EXPECT_TRUE(SceneSystem::IsInit()) << "the loader readies itself on first use";

    m_engine.Step(0.016f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 2);
    EXPECT_EQ(m_engine.GetWorld().FindRoot("World"), nullptr);
    // The switch to scene 1 brings its world; the next switch takes it away again.
    SceneSystem::LoadScene(1, engine::LoadSceneMode::Single, {});
    m_engine.Step(0.016f);
    EXPECT_NE(m_engine.GetWorld().FindRoot("World"), nullptr);
    SceneSystem::LoadScene(2, engine::LoadSceneMode::Single, {});
    m_engine.Step(0.016f);
    EXPECT_EQ(m_engine.GetWorld().FindRoot("World"), nullptr);
    // The host is still there after three Single switches, thanks to its keep-alive flag.
    EXPECT_NE(m_engine.GetWorld().FindRoot("Host"), nullptr);
}

TEST_F(SceneSystemTest, InitTwiceLeavesTheLoaderReady) {
    SceneMgr::Instance()->Init();
    SceneMgr::Instance()->Init();
    EXPECT_TRUE(SceneSystem::IsInit());
    // One Clear undoes both Inits, so readiness is a plain state and calls need not be paired.
    SceneMgr::Instance()->Clear();
    EXPECT_FALSE(SceneSystem::IsInit());
}

TEST_F(SceneSystemTest, EveryProgressWriteIsStoredAndRaisedOnceInOrder) {
    std::vector<float> raised;
    EventManager::Instance()->AddEvent(
        EventType::LOADINGPROGRESS, MyAction<float>::From([&](float p) { raised.push_back(p); }));
    SceneMgr& scenes = *SceneMgr::Instance();
    EXPECT_EQ(scenes.CurLoadingProgress(), 0.0f);
    // The repeated 1.25 must be raised twice, and 1.25 and 100 must pass unchanged: a write is
    // neither compared with the old value nor clamped to a 0 to 1 range.
    for (float value : {0.25f, 1.25f, 1.25f, 100.0f}) scenes.ChangeProgress(value);

    EXPECT_EQ(raised, (std::vector<float>{0.25f, 1.25f, 1.25f, 100.0f}));
    EXPECT_EQ(scenes.CurLoadingProgress(), 100.0f);
}

TEST_F(SceneSystemTest, SceneTypeIsNotTouchedByLoading) {
    SceneMgr& scenes = *SceneMgr::Instance();
    EXPECT_EQ(scenes.SceneType, SceneType::START);
    // Set by hand to something other than the initial value, so a load that reset the type would
    // show. Keeping it in step with the scene is left to the caller.
    scenes.SceneType = SceneType::RUN;
    scenes.LoadScene(2, engine::LoadSceneMode::Single, {});
    m_engine.Step(0.016f);
    EXPECT_EQ(scenes.SceneType, SceneType::RUN);
}

}  // namespace
