/*
 * Checks the object pool from handing out to reuse, through PoolSystem's static calls and
 * PoolManager's Init, Update and Clear. The tests run on templates written to temporary assets and
 * on a real engine world, so pool counts can be compared with what the scene holds. An object is
 * requested by path and lifetime, is switched off once enough frame time has been counted, and
 * stays out until it is recycled. A later request for the same path then takes it from that path's
 * stack. Failures are compared as GameError text through ErrorOf.
 */
#include "services/PoolSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "ErrorOf.h"
#include "TempAssets.h"
#include "core/GameError.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "services/PoolManager.h"
#include "services/ResourceSystem.h"

namespace {

// m_assets has to stay declared before m_engine, because the engine's constructor argument reads
// its root and members are built in declaration order. The pool is initialised last, when the
// engine and both templates exist.
class PoolSystemTest : public ::testing::Test {
    // Owns the managers; made first, so the fixture's other members can use them.
    Game m_game;

protected:
    PoolSystemTest() : m_engine({.assetRoots = {m_assets.Root()}}) {
        engine::Log::SetProblemSink([](std::string_view) {});
        m_assets.WriteTemplate("Prefabs/Blob", "Blob");
        m_assets.WriteTemplate("Prefabs/Spark", "Spark");
        PoolManager::Instance()->Init();
    }
    // The sink is set through a static call and would outlast the fixture, so an empty one is put
    // back here.
    ~PoolSystemTest() override { engine::Log::SetProblemSink({}); }

    // One frame of the pool's per-frame pass, with the frame time the pool counts.
    void Frame(float seconds) {
        // Sets the frame time directly and runs the pool's pass without Engine::Step, so a test
        // decides exactly how much time is counted.
        m_engine.deltaTime = seconds;
        PoolManager::Instance()->Update();
    }
    // Flushes pending destroys first; otherwise an object already marked for destruction would
    // still be counted.
    std::size_t Objects() {
        m_engine.GetWorld().FlushDestroyed();
        return m_engine.GetWorld().ObjectCount();
    }

    TempAssets m_assets;
    engine::Engine m_engine;
};

// Getting, recycling and recycling expired objects all fail with the same text on a cleared pool,
// while Update does nothing harmful, so the per-frame pass may run before Init or after Clear.
TEST_F(PoolSystemTest, EveryOperationNeedsTheInitialisedPool) {
    PoolObject* handedOut = PoolSystem::GetObejct("Prefabs/Blob", 1);
    PoolManager::Instance()->Clear();

    EXPECT_EQ(ErrorOf([] { PoolSystem::GetObejct("Prefabs/Blob", 1); }), "GetObejct() error!");
    EXPECT_EQ(ErrorOf([&] { PoolSystem::RecycleObjecy(handedOut); }), "GetObejct() error!");
    EXPECT_EQ(ErrorOf([] { PoolSystem::RecycleExpired("Prefabs/Blob"); }), "GetObejct() error!");
    EXPECT_NO_THROW(PoolSystem::Update());

    PoolManager::Instance()->Init();
    // A pointer from before the Clear is nobody's any more.
    EXPECT_FALSE(PoolSystem::RecycleObjecy(handedOut));
    // The refused pointer does not disturb the new pool, which hands out objects as usual.
    EXPECT_NE(PoolSystem::GetObejct("Prefabs/Blob", 1), nullptr);
}

TEST_F(PoolSystemTest, PoolObjectRefusesALifetimeOfZeroAndAnEmptyPath) {
    auto object = engine::GameObject::Create("x");
    EXPECT_EQ(ErrorOf([&] { PoolObject("Prefabs/Blob", object, 0.0f); }),
              "PoolOject.Init() error!");
    EXPECT_EQ(ErrorOf([&] { PoolObject("", object, 1.0f); }), "PoolOject.Init() error!");
    // The lifetime check refuses zero but lets a negative value through, so it is not a test for
    // "greater than zero".
    EXPECT_EQ(ErrorOf([&] { PoolObject("Prefabs/Blob", object, -1.0f); }), "(no error)");
}

TEST_F(PoolSystemTest, NewObjectIsAnActiveInstanceOfTheCachedTemplate) {
    // Counted before the request, so the difference of one is the new instance alone: loading and
    // caching the template adds no object to the world.
    const std::size_t before = Objects();
    PoolObject* object = PoolManager::Instance()->GetObejct("Prefabs/Blob", 2.5f);

    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->go);
    EXPECT_EQ(object->go->Name(), "Blob");
    EXPECT_TRUE(object->go->ActiveSelf());
    EXPECT_TRUE(object->init);
    EXPECT_EQ(object->timer, 0.0f);
    EXPECT_EQ(object->recycleTimer, 2.5f);
    EXPECT_EQ(object->prefabPath, "Prefabs/Blob");
    EXPECT_EQ(Objects(), before + 1);
    EXPECT_EQ(PoolSystem::ActiveCount(), 1u);
    EXPECT_TRUE(ResourceSystem::IsCached("Prefabs/Blob"));
}

// One frame length, and the number of the frame, counted from 1, on which an object with a
// lifetime of one second must be off.
struct LifetimeCase {
    float frame;
    int framesUntilOff;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// output.
void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << c.frame << " s frames";
}

class PoolLifetimeTest : public PoolSystemTest,
                         public ::testing::WithParamInterface<LifetimeCase> {};

// Off on the first frame whose counted time reaches the lifetime, and not a frame earlier.
TEST_P(PoolLifetimeTest, ObjectSwitchesOffWhenItsCountedTimeReachesTheLifetime) {
    PoolObject* object = PoolSystem::GetObejct("Prefabs/Blob", 1.0f);
    // Runs one frame fewer than framesUntilOff with the object still on; the Frame call after the
    // loop is the deciding one.
    for (int i = 1; i < GetParam().framesUntilOff; ++i) {
        Frame(GetParam().frame);
        ASSERT_TRUE(object->go->ActiveSelf()) << "frame " << i;
    }
    Frame(GetParam().frame);
    EXPECT_FALSE(object->go->ActiveSelf());
    EXPECT_FALSE(object->init);
    // Switched off, not handed back: it stays out until someone recycles it.
    EXPECT_EQ(PoolSystem::ActiveCount(), 1u);
    EXPECT_EQ(PoolSystem::InactiveCount(), 0u);
}

// Frames of 0.25 s reach 1.0 exactly on the fourth, so equality counts as reached. Frames of 0.3 s
// stand at 0.9 after three and pass the lifetime at 1.2 on the fourth. A single frame of 2.0 s
// overshoots and still switches off at once.
INSTANTIATE_TEST_SUITE_P(Frames, PoolLifetimeTest,
                         ::testing::Values(LifetimeCase{0.25f, 4}, LifetimeCase{0.3f, 4},
                                           LifetimeCase{0.5f, 2}, LifetimeCase{1.0f, 1},
                                           LifetimeCase{2.0f, 1}));

TEST_F(PoolSystemTest, NoTimePassesWhileTheGameTimeStands) {
    PoolObject* object = PoolSystem::GetObejct("Prefabs/Blob", 1.0f);
    for (int i = 0; i < 100; ++i) Frame(0.0f);
    EXPECT_TRUE(object->go->ActiveSelf());
}

TEST_F(PoolSystemTest, RecycleHandsBackOnceAndAnythingNotHandedOutIsRefused) {
    PoolObject* object = PoolSystem::GetObejct("Prefabs/Blob", 1.0f);

    EXPECT_TRUE(PoolSystem::RecycleObjecy(object));
    EXPECT_FALSE(object->go->ActiveSelf());
    EXPECT_FALSE(object->init);
    EXPECT_EQ(PoolSystem::ActiveCount(), 0u);
    EXPECT_EQ(PoolSystem::InactiveCount(), 1u);

    EXPECT_FALSE(PoolSystem::RecycleObjecy(object));
    EXPECT_FALSE(PoolSystem::RecycleObjecy(nullptr));
    // Shares the path and the scene object with the real entry, yet is refused: the pool goes by
    // the PoolObject it handed out, not by what that object holds.
    PoolObject stranger("Prefabs/Blob", object->go, 1.0f);
    EXPECT_FALSE(PoolSystem::RecycleObjecy(&stranger));
    // None of the refusals moved anything; a second recycle that was accepted would have put the
    // same object on the stack twice.
    EXPECT_EQ(PoolSystem::ActiveCount(), 0u);
    EXPECT_EQ(PoolSystem::InactiveCount(), 1u);
}

TEST_F(PoolSystemTest, HandedBackObjectIsReusedWithItsOwnLifetime) {
    PoolObject* object = PoolSystem::GetObejct("Prefabs/Blob", 1.0f);
    engine::GameObject* instance = object->go.Get();
    // Lets the timer run to the end of the lifetime, so the zero expected after reuse proves a
    // reset.
    Frame(1.0f);
    ASSERT_TRUE(PoolSystem::RecycleObjecy(object));
    const std::size_t objects = Objects();

    PoolObject* again = PoolSystem::GetObejct("Prefabs/Blob", 7.0f);
    EXPECT_EQ(again, object);
    EXPECT_EQ(again->go.Get(), instance);
    EXPECT_TRUE(instance->ActiveSelf());
    EXPECT_TRUE(again->init);
    EXPECT_EQ(again->timer, 0.0f);
    // The 7.0 asked for is ignored on reuse. The object keeps the 1.0 it was made with, so the
    // lifetime argument matters only when a new instance is made.
    EXPECT_EQ(again->recycleTimer, 1.0f);
    EXPECT_EQ(Objects(), objects);
}

// Once a path has a stack, an empty one must not stop the pool from handing out more.
TEST_F(PoolSystemTest, EmptyStackMakesANewInstanceInsteadOfFailing) {
    PoolObject* first = PoolSystem::GetObejct("Prefabs/Blob", 1.0f);
    ASSERT_TRUE(PoolSystem::RecycleObjecy(first));
    // Takes the only recycled object back out, which leaves the path with a stack that exists but
    // is empty.
    ASSERT_EQ(PoolSystem::GetObejct("Prefabs/Blob", 1.0f), first);

    PoolObject* second = nullptr;
    EXPECT_NO_THROW(second = PoolSystem::GetObejct("Prefabs/Blob", 1.0f));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(second->go.Get(), first->go.Get());
    EXPECT_EQ(PoolSystem::ActiveCount(), 2u);
}

TEST_F(PoolSystemTest, StacksAreKeptPerTemplatePath) {
    PoolObject* blob = PoolSystem::GetObejct("Prefabs/Blob", 1.0f);
    ASSERT_TRUE(PoolSystem::RecycleObjecy(blob));

    PoolObject* spark = PoolSystem::GetObejct("Prefabs/Spark", 1.0f);
    EXPECT_NE(spark, blob);
    EXPECT_EQ(spark->go->Name(), "Spark");
    // The recycled Blob is still waiting, so the Spark request did not draw on the other path's
    // stack.
    EXPECT_EQ(PoolSystem::InactiveCount(), 1u);
}

TEST_F(PoolSystemTest, MissingTemplateOrZeroLifetimeFailsAndLeavesNothingBehind) {
    const std::size_t before = Objects();
    EXPECT_EQ(ErrorOf([] { PoolSystem::GetObejct("Prefabs/Nothing", 1.0f); }), "error!");
    EXPECT_EQ(ErrorOf([] { PoolSystem::GetObejct("Prefabs/Blob", 0.0f); }),
              "PoolOject.Init() error!");
    // Objects() flushes first, so an instance made for a refused request passes only if it was
    // also destroyed.
    EXPECT_EQ(Objects(), before);
    EXPECT_EQ(PoolSystem::ActiveCount(), 0u);
}

TEST_F(PoolSystemTest, RecycleExpiredHandsBackOnlyEndedObjectsOfThePath) {
    PoolObject* shortBlob = PoolSystem::GetObejct("Prefabs/Blob", 0.5f);
    PoolObject* longBlob = PoolSystem::GetObejct("Prefabs/Blob", 5.0f);
    PoolObject* shortSpark = PoolSystem::GetObejct("Prefabs/Spark", 0.5f);
    // One second ends both 0.5 s objects and leaves the 5 s one running. Only the short Blob
    // matches both the path and the ended state, hence a result of 1.
    Frame(1.0f);

    EXPECT_EQ(PoolSystem::RecycleExpired("Prefabs/Blob"), 1u);
    EXPECT_EQ(PoolSystem::InactiveCount(), 1u);
    EXPECT_FALSE(PoolSystem::RecycleObjecy(shortBlob)) << "already handed back";
    EXPECT_TRUE(longBlob->go->ActiveSelf());
    EXPECT_TRUE(PoolSystem::RecycleObjecy(longBlob));
    // The Spark had ended too, but was still out because its path was not the one asked for.
    EXPECT_TRUE(PoolSystem::RecycleObjecy(shortSpark));
}

// A recycled object whose scene object went with its parent is not handed out again.
TEST_F(PoolSystemTest, RecycledObjectWhoseInstanceWasDestroyedIsReplaced) {
    PoolObject* object = PoolSystem::GetObejct("Prefabs/Blob", 1.0f);
    ASSERT_TRUE(PoolSystem::RecycleObjecy(object));
    engine::World::Destroy(object->go.Get());
    // Called for its flush, not its result: the instance must really be gone before the next
    // request meets the dead entry.
    Objects();

    PoolObject* replacement = PoolSystem::GetObejct("Prefabs/Blob", 1.0f);
    ASSERT_TRUE(replacement->go);
    EXPECT_TRUE(replacement->go->ActiveSelf());
    // The dead entry has left the stack as well, rather than staying there to be met again.
    EXPECT_EQ(PoolSystem::InactiveCount(), 0u);
}

}  // namespace
