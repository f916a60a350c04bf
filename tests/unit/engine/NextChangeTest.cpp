// How long the engine's game stays as it is by itself: what a device's loop sleeps through on
// a still screen. Too long an answer would show as a stall, so every kind of change is asked.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "engine/Android.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SimpleAnimation.h"

namespace {

// A behaviour that says it changes nothing by itself (as one without an Update does).
class Quiet final : public engine::Behaviour {
public:
    double NextChangeIn(float) const override { return engine::kNever; }
};

engine::FrameSequence Sequence(std::size_t frames, float framesPerSecond, bool loop) {
    engine::FrameSequence sequence;
    for (std::size_t i = 0; i < frames; ++i) {
        sequence.frames.push_back(
            std::make_shared<engine::Sprite>("P" + std::to_string(i), "P.svg"));
    }
    sequence.framesPerSecond = framesPerSecond;
    sequence.loop = loop;
    return sequence;
}

class NextChangeTest : public ::testing::Test {
protected:
    NextChangeTest() { engine::Android::Messages().TakeAll(); }
    ~NextChangeTest() override { engine::Android::Messages().TakeAll(); }

    engine::GameObject& Object() {
        engine::GameObject& object = *engine::GameObject::Create("Object");
        object.AddComponent<engine::Image>();
        object.AddComponent<Quiet>();
        return object;
    }

    TestAssets assets;
    engine::Engine engine{assets.Options()};
};

TEST_F(NextChangeTest, AnimationsChangeAtTheirNextPictureInRealTime) {
    struct Case {
        std::size_t frames;
        float framesPerSecond;
        bool loop;
        float timeScale;
        float played;  // seconds stepped before asking
        double expected;
        const char* why;
    };
    const Case cases[] = {
        {2, 4, true, 1, 0, 0.25, "the second picture comes after a quarter second"},
        {2, 4, true, 1, 0.1f, 0.15, "counted from where it is"},
        {2, 4, true, 1, 0.3f, 0.2, "a loop goes on"},
        {2, 4, true, 0.5f, 0.1f, 0.3, "half speed: twice the real time"},
        {2, 4, true, 0, 0, engine::kNever, "a stopped clock stops it"},
        {1, 4, true, 1, 0, engine::kNever, "a single picture never changes"},
        {3, 4, false, 1, 0.6f, engine::kNever, "one that does not loop rests on its last"},
    };
    for (const Case& c : cases) {
        engine::GameObject& object = Object();
        auto& animator = object.AddComponent<engine::Animator>();
        animator.AddState({"Idle", {}, Sequence(c.frames, c.framesPerSecond, c.loop)});
        engine.Step(0);
        engine.timeScale = 1;
        if (c.played > 0) engine.Step(c.played);
        engine.timeScale = c.timeScale;
        if (std::isinf(c.expected)) {
            EXPECT_EQ(engine.NextChangeIn(), c.expected) << c.why;
        } else {
            EXPECT_NEAR(engine.NextChangeIn(), c.expected, 1e-6) << c.why;
        }
        engine.timeScale = 1;
        engine::World::Destroy(&object);
        engine.Step(0);
    }
}

TEST_F(NextChangeTest, APlayedAnimationOrSoundEndsAndWhatIsOffNeverChanges) {
    engine::GameObject& object = Object();
    auto& fire = object.AddComponent<engine::SimpleAnimation>();
    fire.sequence = Sequence(3, 2, false);
    auto& sound = object.AddComponent<engine::AudioSource>();
    sound.clip = std::make_shared<engine::AudioClip>("Tap", "Tap.ogg", 0.8f);
    engine.Step(0);
    EXPECT_EQ(engine.NextChangeIn(), engine::kNever) << "nothing plays";

    sound.Play();
    engine.Step(0.3f);
    EXPECT_NEAR(engine.NextChangeIn(), 0.5, 1e-6) << "the sound ends";
    sound.loop = true;
    EXPECT_EQ(engine.NextChangeIn(), engine::kNever) << "a loop plays on";

    fire.Play();
    EXPECT_NEAR(engine.NextChangeIn(), 0.5, 1e-6) << "the next picture of the fire";
    engine.Step(1.2f);
    EXPECT_NEAR(engine.NextChangeIn(), 0.3, 1e-6) << "on its last picture it stops at its end";

    object.SetActive(false);
    EXPECT_EQ(engine.NextChangeIn(), engine::kNever) << "an inactive object does nothing";
}

TEST_F(NextChangeTest, WhatTheNextStepDoesMeansNoSleep) {
    engine::GameObject& object = Object();
    engine.Step(0);
    ASSERT_EQ(engine.NextChangeIn(), engine::kNever);

    engine::Android::Messages().Post({"Object", "Reward", ""});
    EXPECT_EQ(engine.NextChangeIn(), 0) << "a message from the Android side to deliver";
    engine::Android::Messages().TakeAll();

    object.GetComponent<Quiet>()->StartCoroutine([]() -> engine::Routine { co_return; }());
    EXPECT_EQ(engine.NextChangeIn(), 0) << "a routine to resume";
    engine.Step(0);
    engine.Step(0);
    ASSERT_EQ(engine.NextChangeIn(), engine::kNever);

    object.AddComponent<engine::Behaviour>();
    EXPECT_EQ(engine.NextChangeIn(), 0) << "a behaviour to start";
    engine.Step(0);
    EXPECT_EQ(engine.NextChangeIn(), 0) << "an Update may change anything, unless it says";
}

}  // namespace
