/*
 * Checks how ResourceSystem loads templates and assets, both at once and through routines, and
 * when it touches storage. Templates may enter a cache keyed by path, while assets are read on
 * every load. The tests tell a cache hit from a load by comparing Reads() before and after, and by
 * comparing shared pointers for identity. Routines are resumed by hand: Resume returns true while
 * the routine is waiting and false once it has ended, so each test can state in which resumption
 * the callback or the error must come.
 */
#include "services/ResourceSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ErrorOf.h"
#include "TempAssets.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using engine::ObjectTemplate;
using TemplatePtr = std::shared_ptr<ObjectTemplate>;

// m_assets must stay declared before m_engine, whose constructor argument reads its root. The
// problem sink is set through a static call, so the destructor puts an empty one back for whatever
// runs next.
class ResourceSystemTest : public ::testing::Test {
protected:
    ResourceSystemTest() : m_engine({.assetRoots = {m_assets.Root()}}) {
        engine::Log::SetProblemSink([](std::string_view) {});
    }
    ~ResourceSystemTest() override { engine::Log::SetProblemSink({}); }

    // A running count, so tests use the difference between two values and not the number itself.
    std::size_t Reads() const { return engine::Resources::Current().ReadCount(); }

    TempAssets m_assets;
    engine::Engine m_engine;
};

TEST_F(ResourceSystemTest, CachedTemplateIsReadFromStorageOnceWhateverIsCacheSays) {
    m_assets.WriteTemplate("Prefabs/Coin", "Coin");
    const TemplatePtr first = ResourceSystem::LoadPrefab("Prefabs/Coin", true);
    const std::size_t readsAfterFirst = Reads();

    EXPECT_EQ(ResourceSystem::LoadPrefab("Prefabs/Coin", true), first);
    // The flag decides only whether a fresh load is stored. A path already in the cache is
    // answered from there even with false.
    EXPECT_EQ(ResourceSystem::LoadPrefab("Prefabs/Coin", false), first);
    for (int i = 0; i < 50; ++i) ResourceSystem::LoadPrefab("Prefabs/Coin", true);

    EXPECT_EQ(Reads(), readsAfterFirst);
    EXPECT_TRUE(ResourceSystem::IsCached("Prefabs/Coin"));
}

TEST_F(ResourceSystemTest, UncachedLoadsReadEveryTimeAndNeverEnterTheCache) {
    m_assets.WriteTemplate("Prefabs/Once", "Once");
    const std::size_t before = Reads();
    const TemplatePtr a = ResourceSystem::LoadPrefab("Prefabs/Once", false);
    const TemplatePtr b = ResourceSystem::LoadPrefab("Prefabs/Once", false);

    EXPECT_EQ(Reads(), before + 2);
    // Two separate reads give two separate templates, so a caller of uncached loads shares nothing
    // with the next one.
    EXPECT_NE(a, b);
    EXPECT_FALSE(ResourceSystem::IsCached("Prefabs/Once"));
}

TEST_F(ResourceSystemTest, MissingTemplateFailsAndIsLoadedOnceItExists) {
    EXPECT_EQ(ErrorOf([] { ResourceSystem::LoadPrefab("Prefabs/Later", true); }), "error!");
    // The failure itself is not remembered, which is why the same path can succeed below as soon
    // as its template has been written.
    EXPECT_FALSE(ResourceSystem::IsCached("Prefabs/Later"));

    m_assets.WriteTemplate("Prefabs/Later", "Later");
    const TemplatePtr loaded = ResourceSystem::LoadPrefab("Prefabs/Later", true);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Root()["name"], "Later");
    EXPECT_TRUE(ResourceSystem::IsCached("Prefabs/Later"));
}

TEST_F(ResourceSystemTest, AssetsLoadEveryTimeAndMissingOnesFail) {
    m_assets.WriteSprite("UI/Dot");
    const std::size_t before = Reads();
    EXPECT_NE(ResourceSystem::LoadAsset<engine::Sprite>("UI/Dot"), nullptr);
    EXPECT_NE(ResourceSystem::LoadAsset<engine::Sprite>("UI/Dot"), nullptr);
    // The second load of the same sprite cost a read of its own; unlike templates, assets have no
    // cache to fall back on.
    EXPECT_EQ(Reads(), before + 2);

    EXPECT_EQ(ErrorOf([] { ResourceSystem::LoadAsset<engine::Sprite>("UI/None"); }), "error!");
    // A picture is not a template, nor the other way round.
    EXPECT_EQ(ErrorOf([] { ResourceSystem::LoadAsset<ObjectTemplate>("UI/Dot"); }), "error!");
}

TEST_F(ResourceSystemTest, LoadAllGivesEveryAssetOfTheKindAndAnEmptyListWhenThereIsNone) {
    m_assets.WriteSprite("Car/Car0");
    m_assets.WriteSprite("Car/Car1");
    // Lies in the same folder as the pictures, so a result of two shows that the list is filtered
    // by kind and not merely by path.
    m_assets.WriteTemplate("Car/NotAPicture", "x");

    const auto pictures = ResourceSystem::LoadAllAssets<engine::Sprite>("Car");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->Path(), "Car/Car0");
    EXPECT_EQ(pictures[1]->Path(), "Car/Car1");

    // A folder without that kind and a folder that does not exist both give an empty list, where a
    // single load of a missing asset would throw.
    EXPECT_TRUE(ResourceSystem::LoadAllAssets<engine::AudioClip>("Car").empty());
    EXPECT_TRUE(ResourceSystem::LoadAllAssets<engine::Sprite>("Nowhere").empty());
}

// Collects what a routine's callback was given.
struct Answers {
    std::vector<TemplatePtr> templates;
    // The callback keeps a pointer to this object, so an Answers has to stay in place and outlive
    // the routine that holds the callback.
    std::function<void(TemplatePtr)> Callback() {
        return [this](TemplatePtr prefab) { templates.push_back(std::move(prefab)); };
    }
};

TEST_F(ResourceSystemTest, AsyncPrefabOfACachedPathAnswersInItsFirstResumptionWithoutLoading) {
    m_assets.WriteTemplate("Prefabs/Coin", "Coin");
    const TemplatePtr cached = ResourceSystem::LoadPrefab("Prefabs/Coin", true);
    // With requests taking five frames, a real load could not finish in one resumption. Ending in
    // the first one therefore shows that no request was made.
    engine::Resources::Current().SetRequestFrames(5);
    const std::size_t before = Reads();

    Answers answers;
    engine::Routine routine =
        ResourceSystem::LoadPrefabAsync("Prefabs/Coin", answers.Callback(), false);
    EXPECT_TRUE(answers.templates.empty()) << "making the routine must not run it";
    EXPECT_FALSE(routine.Resume());

    ASSERT_EQ(answers.templates.size(), 1u);
    EXPECT_EQ(answers.templates[0], cached);
    EXPECT_EQ(Reads(), before);
}

TEST_F(ResourceSystemTest, AsyncPrefabDoneAtOnceCompletesInTheFirstResumptionAndCaches) {
    m_assets.WriteTemplate("Prefabs/Fast", "Fast");
    Answers answers;
    engine::Routine routine =
        ResourceSystem::LoadPrefabAsync("Prefabs/Fast", answers.Callback(), true);

    EXPECT_FALSE(routine.Resume());
    ASSERT_EQ(answers.templates.size(), 1u);
    // Loading with false returns the routine's template only if it was cached; a fresh read would
    // give a different pointer.
    EXPECT_EQ(ResourceSystem::LoadPrefab("Prefabs/Fast", false), answers.templates[0]);
}

TEST_F(ResourceSystemTest, AsyncPrefabStillLoadingWaitsOneFrameAndThenFinishesTheLoad) {
    m_assets.WriteTemplate("Prefabs/Slow", "Slow");
    engine::Resources::Current().SetRequestFrames(10);
    Answers answers;
    engine::Routine routine =
        ResourceSystem::LoadPrefabAsync("Prefabs/Slow", answers.Callback(), true);

    EXPECT_TRUE(routine.Resume()) << "not done yet: one yield";
    EXPECT_TRUE(answers.templates.empty());
    m_engine.Step(0.016f);  // far from the ten frames the request wants
    // The routine yields once and not until the request is done. Its second resumption completes
    // the load on the spot, after one of the ten frames, so waiting costs a caller at most one
    // frame here.
    EXPECT_FALSE(routine.Resume());

    ASSERT_EQ(answers.templates.size(), 1u);
    ASSERT_NE(answers.templates[0], nullptr);
    EXPECT_EQ(answers.templates[0]->Root()["name"], "Slow");
    EXPECT_TRUE(ResourceSystem::IsCached("Prefabs/Slow"));
}

TEST_F(ResourceSystemTest, RoutinesWithoutACallbackStillLoadAndCache) {
    m_assets.WriteTemplate("Prefabs/Quiet", "Quiet");
    m_assets.WriteSprite("UI/Quiet");
    engine::Routine prefab = ResourceSystem::LoadPrefabAsync("Prefabs/Quiet", {}, true);
    engine::Routine sprite = ResourceSystem::LoadAssetAsync<engine::Sprite>("UI/Quiet", {});
    // Taken after both routines were made, so the two reads counted below happen in Resume and not
    // when a routine is created.
    const std::size_t before = Reads();

    EXPECT_FALSE(prefab.Resume());
    EXPECT_FALSE(sprite.Resume());
    EXPECT_TRUE(ResourceSystem::IsCached("Prefabs/Quiet"));
    EXPECT_EQ(Reads(), before + 2);
}

TEST_F(ResourceSystemTest, FailedAsyncLoadsThrowWithoutCallingBackOrCaching) {
    engine::Resources::Current().SetRequestFrames(3);
    Answers answers;
    engine::Routine prefab =
        ResourceSystem::LoadPrefabAsync("Prefabs/Gone", answers.Callback(), true);
    EXPECT_TRUE(prefab.Resume());
    // The missing template does not show in the first resumption, which only waits. The error
    // leaves from the second, so whoever resumes the routine has to be ready for it there.
    EXPECT_EQ(ErrorOf([&] { prefab.Resume(); }), "error!");
    EXPECT_TRUE(answers.templates.empty());
    EXPECT_FALSE(ResourceSystem::IsCached("Prefabs/Gone"));

    bool called = false;
    engine::Routine sprite = ResourceSystem::LoadAssetAsync<engine::Sprite>(
        "UI/Gone", [&](std::shared_ptr<engine::Sprite>) { called = true; });
    // The asset routine follows the same pattern as the template one: one wait, then the error,
    // with the callback left alone.
    EXPECT_TRUE(sprite.Resume());
    EXPECT_EQ(ErrorOf([&] { sprite.Resume(); }), "error!");
    EXPECT_FALSE(called);
}

TEST_F(ResourceSystemTest, AsyncAssetHandsTheLoadedAssetToItsCallback) {
    m_assets.WriteSprite("UI/Dot");
    std::shared_ptr<engine::Sprite> got;
    engine::Routine routine = ResourceSystem::LoadAssetAsync<engine::Sprite>(
        "UI/Dot", [&](std::shared_ptr<engine::Sprite> sprite) { got = std::move(sprite); });
    EXPECT_FALSE(routine.Resume());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Path(), "UI/Dot");
}

// Two loads of one uncached path, both started before either finishes: the second must not
// lose its answer to the first one's cache entry, and everybody shares the first template.
TEST_F(ResourceSystemTest, SecondOfTwoOverlappingAsyncLoadsKeepsTheFirstTemplateAndCallsBack) {
    m_assets.WriteTemplate("Prefabs/Twice", "Twice");
    // Two frames per request and only one step below, so both routines yield and both are under
    // way before either has stored a template.
    engine::Resources::Current().SetRequestFrames(2);
    Answers first, second;
    engine::Routine a = ResourceSystem::LoadPrefabAsync("Prefabs/Twice", first.Callback(), true);
    engine::Routine b = ResourceSystem::LoadPrefabAsync("Prefabs/Twice", second.Callback(), true);
    EXPECT_TRUE(a.Resume());
    EXPECT_TRUE(b.Resume());
    m_engine.Step(0.016f);

    EXPECT_FALSE(a.Resume());
    // The outer check catches an error from storing a path that is already present; the inner one
    // requires that the routine has also ended.
    EXPECT_NO_THROW(EXPECT_FALSE(b.Resume()));

    ASSERT_EQ(first.templates.size(), 1u);
    ASSERT_EQ(second.templates.size(), 1u);
    // The same pointer, not just equal content: the later load gives way to the entry the earlier
    // one stored, and so the cache and both callers agree on one template.
    EXPECT_EQ(second.templates[0], first.templates[0]);
    EXPECT_EQ(ResourceSystem::LoadPrefab("Prefabs/Twice", true), first.templates[0]);
}

}  // namespace
