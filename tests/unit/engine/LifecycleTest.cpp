#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestAssets.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

std::vector<std::string> g_calls;

class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::string name) : m_name(std::move(name)) {}
    void Awake() override { g_calls.push_back(m_name + ".Awake"); }
    void Start() override { g_calls.push_back(m_name + ".Start"); }
    void Update() override { g_calls.push_back(m_name + ".Update"); }

private:
    std::string m_name;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    TestAssets assets;
    engine::Engine engine{assets.Options()};
};

TEST_F(LifecycleTest, AwakeOnCreationThenStartBeforeTheFirstUpdate) {
    auto object = engine::GameObject::Create("a");
    object->AddComponent<Recorder>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake"}));
    engine.Step(0.016f);
    engine.Step(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
    auto parent = engine::GameObject::Create("parent");
    parent->SetActive(false);
    auto child = engine::GameObject::Create("child");
    child->SetParent(parent.Get());
    child->AddComponent<Recorder>("child");
    engine.Step(0.016f);
    EXPECT_TRUE(g_calls.empty());

    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.Awake"}));
    engine.Step(0.016f);
    parent->SetActive(false);
    engine.Step(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.Awake", "child.Start", "child.Update"}));
}

TEST_F(LifecycleTest, ABehaviourAddedDuringAFrameStartsOnTheNextFrame) {
    class Spawner : public engine::Behaviour {
    public:
        void Update() override {
            if (spawned) return;
            spawned = true;
            engine::GameObject::Create("late")->AddComponent<Recorder>("late");
        }
        bool spawned = false;
    };
    engine::GameObject::Create("spawner")->AddComponent<Spawner>();
    engine.Step(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake"}));
    engine.Step(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, ADestroyedObjectIsAbsentAtOnceAndFreedAtTheEndOfTheFrame) {
    auto parent = engine::GameObject::Create("parent");
    auto child = engine::GameObject::Create("child");
    child->SetParent(parent.Get());
    std::weak_ptr<engine::GameObject> memory = child->weak_from_this();

    engine::World::Destroy(parent.Get());
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_EQ(engine::World::Current().Find("child"), nullptr);
    EXPECT_EQ(engine::World::Current().ObjectCount(), 0u);
    EXPECT_FALSE(memory.expired()) << "code still running this frame may hold it";
    engine.Step(0.016f);
    EXPECT_TRUE(memory.expired());
}

TEST_F(LifecycleTest, AThrowingBehaviourIsReportedAndTheFrameGoesOn) {
    class Broken : public engine::Behaviour {
        void Update() override { throw std::runtime_error("broken"); }
    };
    std::vector<std::string> problems;
    engine::Log::SetProblemSink([&](std::string_view line) { problems.emplace_back(line); });
    engine::GameObject::Create("broken")->AddComponent<Broken>();
    engine::GameObject::Create("fine")->AddComponent<Recorder>("fine");
    engine.Step(0.016f);
    engine::Log::SetProblemSink(nullptr);
    EXPECT_EQ(problems, (std::vector<std::string>{"broken: Update: broken"}));
    EXPECT_EQ(g_calls.back(), "fine.Update");
}

TEST_F(LifecycleTest, TimeScaleScalesGameTimeButNotTheLoop) {
    engine::Time::SetTimeScale(0.5f);
    engine.Step(0.016f);
    EXPECT_EQ(engine::Time::DeltaTime(), 0.016f * 0.5f);
    EXPECT_EQ(engine::Time::UnscaledDeltaTime(), 0.016f);
    engine::Time::SetTimeScale(0);
    engine.Step(0.016f);
    EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
    EXPECT_EQ(engine::Time::FrameCount(), 2);
}

// A routine takes one step per frame from the frame after it was handed over, pauses with
// an inactive owner, and is dropped with a destroyed one.
TEST_F(LifecycleTest, RoutinesResumeOncePerFrameOnTheirOwner) {
    class Host : public engine::Behaviour {};
    auto object = engine::GameObject::Create("host");
    Host& host = object->AddComponent<Host>();
    std::vector<std::int64_t> steps;
    auto routine = [](std::vector<std::int64_t>& out) -> engine::Routine {
        for (int i = 0; i < 3; ++i) {
            out.push_back(engine::Time::FrameCount());
            co_yield engine::NextFrame{};
        }
    };
    host.StartCoroutine(routine(steps));
    EXPECT_TRUE(steps.empty());
    engine.Step(0.016f);
    object->SetActive(false);
    engine.Step(0.016f);
    object->SetActive(true);
    engine.Step(0.016f);
    EXPECT_EQ(steps, (std::vector<std::int64_t>{1, 3}));
    engine::World::Destroy(object.Get());
    engine.Step(0.016f);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(LifecycleTest, ARoutineThatThrowsEndsAndIsReported) {
    class Host : public engine::Behaviour {};
    Host& host = engine::GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> problems;
    engine::Log::SetProblemSink([&](std::string_view line) { problems.emplace_back(line); });
    host.StartCoroutine([]() -> engine::Routine {
        co_yield engine::NextFrame{};
        throw std::runtime_error("error!");
    }());
    engine.Step(0.016f);
    engine.Step(0.016f);
    engine.Step(0.016f);
    engine::Log::SetProblemSink(nullptr);
    EXPECT_EQ(problems, (std::vector<std::string>{"host: routine: error!"}));
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(LifecycleTest, ChildLookupBySlashPath) {
    auto root = engine::GameObject::Create("root");
    auto a = engine::GameObject::Create("a");
    a->SetParent(root.Get());
    auto b = engine::GameObject::Create("b");
    b->SetParent(a.Get());
    EXPECT_EQ(root->FindChild("a/b"), b.Get());
    EXPECT_EQ(root->FindChild("a"), a.Get());
    EXPECT_EQ(root->FindChild("a/c"), nullptr);
    EXPECT_EQ(root->FindChild("a//b"), nullptr);
    EXPECT_EQ(b->Path(), "root/a/b");
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPositionUnlessAskedNotTo) {
    auto camera = engine::GameObject::Create("camera");
    camera->localPosition = {0, 0, -10};
    auto child = engine::GameObject::Create("child");
    child->localPosition = {1, 2, 3};
    child->SetParent(camera.Get());
    EXPECT_EQ(child->Position(), (engine::Vec3{1, 2, 3}));
    child->SetParent(nullptr);
    child->SetParent(camera.Get(), false);
    EXPECT_EQ(child->Position(), (engine::Vec3{1, 2, -7}));
}

}  // namespace
