/*
 * Exercises the path from JSON files on disk to live objects: a test writes files through
 * TestAssets, loads a template by its resource path, instantiates it and inspects the resulting
 * objects and the logged problem lines. Load takes no engine as an argument, so the fixture's
 * engine must exist before a template is asked for, and one test makes a second engine to see
 * where copies are then built. The lookup test uses two Resources objects directly, without the
 * fixture. The last two tests cover how animator states are chosen and how button listeners are
 * called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestAssets.h"
#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ObjectFactory.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Slider.h"
#include "engine/Text.h"

namespace {

class DataLoadingTest : public ::testing::Test {
protected:
    // The sink goes in after the engine member is built, so problems holds only what is logged
    // from here on. Each line is copied into a string, because a string_view need not outlive the
    // call.
    void SetUp() override {
        engine::Log::SetProblemSink([this](std::string_view line) { problems.emplace_back(line); });
    }
    // The sink captures this, so it must be cleared before the fixture is destroyed; a later log
    // line would otherwise write into a vector that is gone.
    void TearDown() override { engine::Log::SetProblemSink(nullptr); }

    // The path is relative to Resources and has no extension: "Prefabs/Panel" is answered by
    // Resources/Prefabs/Panel.json. A template that is missing or refused comes back as null.
    std::shared_ptr<engine::ObjectTemplate> Load(const std::string& path) {
        return engine::Resources::Load<engine::ObjectTemplate>(path);
    }

    // The order of these members matters: engine is constructed from assets.Options(), so assets
    // must be declared first, and it is then also destroyed after the engine.
    TestAssets assets;
    engine::Engine engine{assets.Options()};
    std::vector<std::string> problems;
};

TEST_F(DataLoadingTest, ATemplateBuildsItsWholeHierarchy) {
    assets.Write("Resources/Prefabs/Panel.json", R"({
      "name": "Panel", "rect": [10, 20, 300, 400],
      "components": [{"type": "Image", "color": "#ff0000"}],
      "children": [
        {"name": "Title", "rect": [5, 5, 100, 40],
         "components": [{"type": "Text", "text": "开始游戏", "fontSize": 40, "align": "left"}]},
        {"name": "Go", "active": false, "components": [{"type": "Button"}],
         "children": [{"name": "Bar", "components": [{"type": "Slider", "min": 0, "max": 100, "value": 50}]}]}
      ]})");
    auto objectTemplate = Load("Prefabs/Panel");
    ASSERT_TRUE(objectTemplate);
    auto panel = engine::Instantiate(*objectTemplate);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->FindChild("Title")->GetComponent<engine::Text>()->text(), "开始游戏");
    // A child's rect is an offset from its parent's: 10 + 5 = 15 and 20 + 5 = 25, while the size
    // stays 100 by 40.
    EXPECT_EQ(panel->FindChild("Title")->GetComponent<engine::RectTransform>()->CanvasRect(),
              (engine::Rect{15, 25, 100, 40}));
    EXPECT_FALSE(panel->FindChild("Go")->ActiveSelf());
    // The slash walks down one level per name, and the walk passes through "Go" although it is
    // inactive.
    EXPECT_EQ(panel->FindChild("Go/Bar")->GetComponent<engine::Slider>()->value(), 50.0f);
    EXPECT_TRUE(problems.empty());
}

// Broken data is one clear message naming the file and the key, and nothing is loaded.
TEST_F(DataLoadingTest, BrokenTemplatesAreReportedWithFileAndKey) {
    // expectedKey is a fragment looked for in the logged line, not the whole line, so the wording
    // around it may change.
    struct Case {
        std::string text;
        std::string expectedKey;
    };
    // Keys are written as a path from the root of the template. In the fps case children[1] is C,
    // children[0] is D, components[1] is the Animator after the Image, and states[0] is "still".
    // The last case names "Prefabs/Broken", which no case writes, since every file here has a
    // number after that name.
    const std::vector<Case> cases = {
        {R"({"name": "A", "components": [{"type": "Wobble"}]})",
         "components[0].type: unknown component type \"Wobble\""},
        {R"({"components": []})", "name: missing"},
        {R"({"name": "A", "children": [{"name": "B", "rect": [1, 2]}]})",
         "children[0].rect: expected a list of 4 numbers"},
        {R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "children": [{"name": "D",
            "components": [{"type": "Image"}, {"type": "Animator",
              "states": [{"name": "still", "frames": [], "fps": 0}]}]}]}]})",
         "children[1].children[0].components[1].states[0].fps: must be above 0"},
        {R"({"name": "A", "children": [{"name": "B"}, 3]})", "children[1]: expected an object"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Animator",
            "parameters": {"speed": 1.5}, "states": []}]}]})",
         "children[0].components[0].parameters.speed: expected a whole number"},
        {R"({"name": "A", "components": [{"type": "Text", "fontSize": "big"}]})",
         "components[0].fontSize: expected a whole number"},
        {R"({"name": "A", "components": [{"type": "Image", "color": "red"}]})",
         "components[0].color: expected a colour"},
        {R"({"name": "A",)", "not valid JSON"},
        {R"({"name": "A", "template": "Prefabs/Broken"})", "template"},
    };
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        // A path of its own for each case keeps one case from being answered by anything
        // remembered about an earlier one.
        const std::string path = "Prefabs/Broken" + std::to_string(index++);
        assets.Write("Resources/" + path + ".json", test.text);
        problems.clear();
        EXPECT_FALSE(Load(path));
        // This must be an ASSERT, as back() on an empty vector is undefined.
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.back().find(path + ".json"), std::string::npos) << problems.back();
        EXPECT_NE(problems.back().find(test.expectedKey), std::string::npos) << problems.back();
    }
}

TEST_F(DataLoadingTest, ATemplateThatContainsItselfIsRefused) {
    assets.Write("Resources/Prefabs/Loop.json",
                 R"({"name": "A", "children": [{"template": "Prefabs/Loop"}]})");
    // The file names itself as its own child, so following the reference blindly would never end;
    // loading has to stop, say so and return null.
    EXPECT_FALSE(Load("Prefabs/Loop"));
    EXPECT_FALSE(problems.empty());
}

TEST_F(DataLoadingTest, AMissingPictureIsReportedAndTheTemplateStillLoads) {
    assets.Write("Resources/Prefabs/Pic.json",
                 R"({"name": "Pic", "components": [{"type": "Image", "sprite": "UI/Nothing"}]})");
    auto objectTemplate = Load("Prefabs/Pic");
    // Unlike a bad key, a sprite that cannot be found does not cost the whole template; it only
    // leaves a line naming the sprite.
    ASSERT_TRUE(objectTemplate);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("UI/Nothing"), std::string::npos);
}

// Checking a template builds it; that copy becomes the first instance. Each copy is still its
// own, wakes only once it is placed, and a copy made in another engine is built there, from
// that engine's own files.
struct Waker : engine::Behaviour {
    // One counter is shared by all Wakers and outlives a test, so the test sets it to zero before
    // counting.
    static inline int awake = 0;
    void Awake() override { ++awake; }
};

TEST_F(DataLoadingTest, EveryCopyOfATemplateIsItsOwnAndWakesWhenPlacedInItsEngine) {
    Waker::awake = 0;
    // Registration has to come before Load, because a component type the factory does not know
    // makes the whole template fail.
    engine::ObjectFactory::Register("Waker",
                                    [](engine::GameObject& object, const engine::JsonReader&) {
                                        object.AddComponent<Waker>();
                                    });
    const std::string panel = R"({"name": "Panel", "components": [{"type": "Waker"}],
      "children": [{"name": "Dot", "components": [{"type": "Image", "sprite": "UI/Dot"}]}]})";
    assets.Write("Resources/Prefabs/Panel.json", panel);
    assets.Write("Resources/UI/Dot.svg", "<svg/>");
    auto objectTemplate = Load("Prefabs/Panel");
    ASSERT_TRUE(objectTemplate);
    EXPECT_EQ(Waker::awake, 0) << "checking wakes nothing";

    auto first = engine::Instantiate(*objectTemplate);
    // Renaming the first copy's child would show up in the second if they shared objects:
    // FindChild("Dot") would then find nothing there.
    first->FindChild("Dot")->SetName("Moved");
    auto second = engine::Instantiate(*objectTemplate);
    EXPECT_EQ(Waker::awake, 2);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_TRUE(second->FindChild("Dot")) << "the second copy is not the first one changed";

    TestAssets otherAssets;
    otherAssets.Write("Resources/UI/Dot.svg", "<svg/>");
    // The template is loaded before the second engine exists, since otherAssets holds only the
    // picture and no Panel.json.
    auto kept = Load("Prefabs/Panel");
    engine::Engine other(otherAssets.Options());
    auto elsewhere = engine::Instantiate(*kept);
    EXPECT_EQ(Waker::awake, 3);
    // The new engine's world has just the one panel as a root; Dot hangs below it and the two
    // earlier copies belong to the first engine.
    EXPECT_EQ(other.GetWorld().Roots().size(), 1u);
    // Both asset trees have a UI/Dot.svg, so only the full path shows which one the copy took.
    EXPECT_EQ(elsewhere->FindChild("Dot")->GetComponent<engine::Image>()->sprite->File(),
              otherAssets.Root() / "Resources/UI/Dot.svg");
}

// Where a file was found is remembered, but not that one was missing: it may be written yet.
TEST_F(DataLoadingTest, AFileMissingAtFirstIsFoundOnceWrittenAndAFoundOneStaysFound) {
    EXPECT_FALSE(Load("Prefabs/Late"));
    assets.Write("Resources/Prefabs/Late.json", R"({"name": "Late"})");
    ASSERT_TRUE(Load("Prefabs/Late"));
    EXPECT_EQ(Load("Prefabs/Late")->File(), assets.Root() / "Resources/Prefabs/Late.json");
}

// A data package that never changes is listed once; what is found in it is what looking for
// each file finds: the first root first, an SVG before a PNG, in folders, or nothing.
TEST(FixedAssetsTest, AListingOfTheRootsFindsWhatLookingForEachFileFinds) {
    TestAssets first, second;
    first.Write("Resources/Prefabs/Panel.json", "{}");
    first.Write("Resources/UI/Both.svg", "<svg/>");
    second.Write("Resources/UI/Both.png", "png");
    second.Write("Resources/UI/Second.png", "png");
    second.Write("Resources/Car/Parts/Wheel.svg", "<svg/>");
    first.Write("Resources/AudioClip/Click.mp3", "mp3");
    const std::vector<std::filesystem::path> roots{first.Root(), second.Root()};
    // Both get the same roots; only the second is switched to the listing, so any difference in
    // the answers comes from that.
    engine::Resources looking(roots), listed(roots);
    listed.SetFixed(true);
    using engine::AssetKind;
    // The later entries are there for disagreement: a sprite asked for where only a JSON file
    // exists, a folder's name, and paths with "./", a doubled slash or a trailing slash. The loop
    // asks only that both ways answer alike, not what the answer is.
    const std::pair<AssetKind, const char*> lookups[] = {
        {AssetKind::Template, "Prefabs/Panel"},    {AssetKind::Sprite, "UI/Both"},
        {AssetKind::Sprite, "UI/Second"},          {AssetKind::Sprite, "Car/Parts/Wheel"},
        {AssetKind::AudioClip, "AudioClip/Click"}, {AssetKind::Sprite, "UI/Missing"},
        {AssetKind::Sprite, "Prefabs/Panel"},      {AssetKind::Template, "UI"},
        {AssetKind::Sprite, "UI/./Both"},          {AssetKind::Sprite, "UI//Second"},
        {AssetKind::Sprite, "Car/Parts/./Wheel"},  {AssetKind::Sprite, "UI/Second/"},
    };
    for (const auto& [kind, path] : lookups) {
        SCOPED_TRACE(path);
        EXPECT_EQ(listed.FindFile(kind, path), looking.FindFile(kind, path));
    }
    // Agreement alone would also hold if both were wrong alike, so one hit and one miss are
    // checked against fixed answers.
    EXPECT_EQ(listed.FindFile(AssetKind::Sprite, "UI/Both"),
              first.Root() / "Resources/UI/Both.svg");
    EXPECT_EQ(listed.FindFile(AssetKind::Sprite, "UI/Missing"), std::nullopt);

    // The listing also hands out every file of a kind, in order, each named once.
    const std::vector<std::string> names = listed.ListedFiles(AssetKind::Sprite);
    // Order is checked on paths, which compare folder by folder, and not on strings: "a-b/x" comes
    // before "a/x" as a string but after it as a path.
    const std::vector<std::filesystem::path> pictures(names.begin(), names.end());
    EXPECT_TRUE(std::is_sorted(pictures.begin(), pictures.end()));
    EXPECT_EQ(std::set<std::filesystem::path>(pictures.begin(), pictures.end()),
              (std::set<std::filesystem::path>{first.Root() / "Resources/UI/Both.svg",
                                               second.Root() / "Resources/UI/Both.png",
                                               second.Root() / "Resources/UI/Second.png",
                                               second.Root() / "Resources/Car/Parts/Wheel.svg"}));
    // The set above would hide a file listed twice; the count does not. Both.svg and Both.png are
    // each listed, though a lookup of UI/Both yields only the SVG.
    EXPECT_EQ(pictures.size(), 4u);
    EXPECT_EQ(listed.ListedFiles(AssetKind::AudioClip),
              std::vector<std::string>{(first.Root() / "Resources/AudioClip/Click.mp3").string()});
}

TEST_F(DataLoadingTest, ResourcePathsCannotLeaveTheAssetRoots) {
    // This file really exists beside Resources, just where "../Secret" would lead, so the load
    // fails because of the path and not for want of a file.
    assets.Write("Secret.json", R"({"name": "secret"})");
    EXPECT_FALSE(Load("../Secret"));
    EXPECT_FALSE(Load("/etc/passwd"));
}

TEST_F(DataLoadingTest, AnimatorStatesFollowTheirIntegerParameter) {
    assets.Write("Resources/Pics/A.svg", "<svg/>");
    assets.Write("Resources/Pics/B.svg", "<svg/>");
    assets.Write("Resources/Prefabs/Runner.json", R"({
      "name": "Runner", "components": [
        {"type": "SpriteRenderer", "sprite": "Pics/A"},
        {"type": "Animator", "parameters": {"Move": 0}, "states": [
          {"name": "Idle", "when": {"Move": 0}, "frames": ["Pics/A"], "fps": 2},
          {"name": "Run", "when": {"Move": 1}, "frames": ["Pics/A", "Pics/B"], "fps": 10}]}]})");
    auto runner = engine::Instantiate(*Load("Prefabs/Runner"));
    auto* animator = runner->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetInteger("Move", 1);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    // No state asks for Move 7, so the animator has no current state and an empty name; it does
    // not stay in "Run". Each change is visible straight after SetInteger, with no frame run in
    // between.
    animator->SetInteger("Move", 7);
    EXPECT_EQ(animator->CurrentStateName(), "");
}

TEST_F(DataLoadingTest, ButtonListenersRunInOrderOverASnapshot) {
    auto object = engine::GameObject::Create("button");
    auto& button = object->AddComponent<engine::Button>();
    std::vector<int> calls;
    button.AddListener([&] {
        calls.push_back(1);
        // The first click goes through the listeners as they stood when it began, so 2 still runs
        // after being removed here and 3 waits. The second click finds only 3, which gives 1, 2,
        // 3.
        button.RemoveAllListeners();
        button.AddListener([&] { calls.push_back(3); });
    });
    button.AddListener([&] { calls.push_back(2); });
    button.Click();
    button.Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

}  // namespace
