#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestAssets.h"
#include "engine/Android.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace {

class SceneAndMessageTest : public ::testing::Test {
protected:
    SceneAndMessageTest() {
        assets.Write("Scenes/Scene0.json",
                     R"({"objects": [{"name": "Keeper"}, {"name": "First"}]})");
        assets.Write("Scenes/Scene1.json", R"({"objects": [{"name": "Second"}]})");
    }
    TestAssets assets;
};

TEST_F(SceneAndMessageTest, ASwitchKeepsOnlyWhatIsKeptAlive) {
    engine::Engine engine(assets.Options());
    ASSERT_TRUE(engine.Boot(0));
    engine::World::Current().FindRoot("Keeper")->SetKeepAlive(true);
    engine::SceneManager::LoadScene(1);
    EXPECT_NE(engine::World::Current().FindRoot("First"), nullptr) << "switches wait for the frame";
    engine.Step(0.016f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
    EXPECT_NE(engine::World::Current().FindRoot("Keeper"), nullptr);
    EXPECT_EQ(engine::World::Current().FindRoot("First"), nullptr);
    EXPECT_NE(engine::World::Current().FindRoot("Second"), nullptr);
}

TEST_F(SceneAndMessageTest, AnAsynchronousLoadHoldsAtNineTenthsUntilAllowed) {
    engine::EngineOptions options = assets.Options();
    options.sceneLoadFrames = 3;
    options.sceneActivationFrames = 1;
    engine::Engine engine(std::move(options));
    ASSERT_TRUE(engine.Boot(0));
    auto operation = engine::SceneManager::LoadSceneAsync(1);
    operation->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        engine.Step(0.016f);
        progress.push_back(operation->Progress());
    }
    EXPECT_THAT(progress,
                ::testing::Pointwise(::testing::FloatEq(), {0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(progress.back(), 0.9f) << "held exactly at 0.9";
    operation->allowSceneActivation = true;
    engine.Step(0.016f);
    EXPECT_FALSE(operation->IsDone());
    engine.Step(0.016f);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(SceneAndMessageTest, AMissingOrBrokenSceneIsOneMessageAndNoChange) {
    assets.Write("Scenes/Scene2.json", R"({"objects": [{"name": "Fine"}, {"components": []}]})");
    engine::Engine engine(assets.Options());
    std::vector<std::string> problems;
    engine::Log::SetProblemSink([&](std::string_view line) { problems.emplace_back(line); });
    ASSERT_TRUE(engine.Boot(0));
    EXPECT_FALSE(engine.GetScenes().LoadNow(2, engine::LoadSceneMode::Single));
    EXPECT_FALSE(engine.GetScenes().LoadNow(7, engine::LoadSceneMode::Single));
    engine::Log::SetProblemSink(nullptr);
    EXPECT_EQ(problems.size(), 2u);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("Scene2.json: objects[1].name: missing"), std::string::npos)
        << problems[0];
    EXPECT_NE(engine::World::Current().FindRoot("First"), nullptr);
}

class Host : public engine::Behaviour {
public:
    Host() {
        RegisterMessage("Answer", [this](const std::string& text) { received.push_back(text); });
    }
    std::vector<std::string> received;
};

// Messages from the Android side arrive on the next frame, only at registered operations.
TEST_F(SceneAndMessageTest, MessagesReachOnlyRegisteredOperations) {
    engine::Engine engine(assets.Options());
    Host& host = engine::GameObject::Create("AdEmpty")->AddComponent<Host>();
    std::vector<std::string> problems;
    engine::Log::SetProblemSink([&](std::string_view line) { problems.emplace_back(line); });
    engine::Android::Messages().Post({"AdEmpty", "Answer", "Reward"});
    engine::Android::Messages().Post({"AdEmpty", "Awake", ""});
    engine::Android::Messages().Post({"Nobody", "Answer", "x"});
    EXPECT_TRUE(host.received.empty());
    engine.Step(0.016f);
    engine::Log::SetProblemSink(nullptr);
    EXPECT_EQ(host.received, (std::vector<std::string>{"Reward"}));
    EXPECT_EQ(problems.size(), 2u);
}

// An answer that arrives after its game ended is not delivered to the next game.
TEST_F(SceneAndMessageTest, AMessageForAnEndedGameNeverReachesTheNext) {
    {
        engine::Engine first(assets.Options());
        engine::GameObject::Create("AdEmpty")->AddComponent<Host>();
        engine::Android::Messages().Post({"AdEmpty", "Answer", "Reward"});
    }
    engine::Engine second(assets.Options());
    Host& host = engine::GameObject::Create("AdEmpty")->AddComponent<Host>();
    second.Step(0.016f);
    EXPECT_TRUE(host.received.empty());
}

TEST_F(SceneAndMessageTest, ANonLoopingSoundEndsWhenItsClipDoes) {
    engine::Engine engine(assets.Options());
    auto& source = engine::GameObject::Create("audio")->AddComponent<engine::AudioSource>();
    source.clip = std::make_shared<engine::AudioClip>("Clip", "", 0.05f);
    source.Play();
    engine.Step(0.03f);
    EXPECT_TRUE(source.IsPlaying());
    engine.Step(0.03f);
    EXPECT_FALSE(source.IsPlaying());
    source.loop = true;
    source.Play();
    for (int i = 0; i < 10; ++i) engine.Step(0.03f);
    EXPECT_TRUE(source.IsPlaying());
}

// A looping clip wraps its position once per frame however long the frame: an ordinary frame
// gives exactly the subtraction it always gave, and an absurd one (a debugger stop, a script's
// `frame 1e9`) ends at once inside the clip instead of spinning.
TEST_F(SceneAndMessageTest, ALoopingSoundWrapsWithinItsClipForAnyFrameLength) {
    engine::Engine engine(assets.Options());
    auto& source = engine::GameObject::Create("audio")->AddComponent<engine::AudioSource>();
    const float length = 0.7f;
    source.clip = std::make_shared<engine::AudioClip>("Loop", "", length);
    source.loop = true;
    source.Play();
    float expected = 0;
    for (int i = 0; i < 200; ++i) {
        engine.Step(0.016f);
        expected += 0.016f;
        if (expected >= length) expected -= length;
        ASSERT_EQ(source.Position(), expected) << "frame " << i;
    }
    for (float huge : {1e9f, 3e38f, 16777216.0f}) {
        SCOPED_TRACE(huge);
        engine.Step(huge);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_GE(source.Position(), 0.0f);
        EXPECT_LT(source.Position(), length);
    }
}

TEST_F(SceneAndMessageTest, OneShotsOverlapAndOnlyTheRecentAreKept) {
    engine::Engine engine(assets.Options());
    auto& source = engine::GameObject::Create("audio")->AddComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>("Coin", "", 0.2f);
    for (int i = 0; i < 100; ++i) source.PlayOneShot(clip);
    int played = 0;
    source.ForEachShotSince(90, [&](const engine::AudioSource::Shot&) { ++played; });
    EXPECT_EQ(played, 10);
    played = 0;
    source.ForEachShotSince(0, [&](const engine::AudioSource::Shot&) { ++played; });
    EXPECT_EQ(played, 16);
    EXPECT_EQ(source.ShotCount(), 100u);
}

}  // namespace
