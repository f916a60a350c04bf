// What a frame draws, in which order, and which button a pointer reaches: the one list both
// drawing and input use, built from scene objects without a window.
#include "frontend/DrawList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "frontend/SceneCollector.h"

namespace {

using engine::GameObject;

// Builds small scenes and checks the draw list that SceneCollector::Collect makes from them. The
// helpers create objects with their transforms, canvases and buttons; the tests then read
// positions through RectOf, the drawing order through Items, or the button under a point through
// ButtonAt. Nothing is drawn, so positions are in the scene's own 720x1280 units. GoogleTest makes
// a new fixture, and so a new engine, for each test, which keeps one test's objects out of the
// next one's list.
class DrawListTest : public testing::Test {
protected:
    GameObject& Root(const std::string& name) { return *GameObject::Create(name); }

    // The rect is in the parent's coordinates, not the screen's: {100, 100, 200, 100} under a
    // dialog at y 640 starts at y 740.
    GameObject& Child(GameObject& parent, const std::string& name, engine::Rect rect) {
        GameObject& child = *GameObject::Create(name);
        child.SetParent(&parent, false);
        child.AddComponent<engine::RectTransform>().rect = rect;
        return child;
    }

    engine::Canvas& CanvasOn(GameObject& object, int order = 0) {
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.sortingOrder = order;
        return canvas;
    }

    // The picture gives the button an area that a pointer can hit. The Button component is
    // returned because ButtonAt answers with it; callers get the object back through gameObject().
    engine::Button& ButtonWithImage(GameObject& parent, const std::string& name,
                                    engine::Rect rect) {
        GameObject& object = Child(parent, name, rect);
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }

    // Collects the scene anew on each call, so a change such as SetActive shows in the next
    // answer. Null means either that nothing is there or that what is on top leads to no usable
    // button.
    engine::Button* At(float x, float y) {
        return frontend::SceneCollector::Collect(engine::Engine::Current().GetWorld())
            .ButtonAt(x, y);
    }

    engine::Engine engine{engine::EngineOptions{}};
};

TEST_F(DrawListTest, RectsAreRelativeToTheParentAndObjectsWithoutOneFillIt) {
    GameObject& ui = Root("UI");
    CanvasOn(ui);
    GameObject& panel = Child(ui, "Panel", {100, 200, 300, 300});
    GameObject& button = Child(panel, "Button", {10, 20, 50, 40});
    GameObject& label = *GameObject::Create("Label");
    label.SetParent(&button, false);
    // Offsets add up along the parents: 100 + 10 and 200 + 20 give 110, 220. The label has no rect
    // and takes its parent's whole area, and the root canvas takes the full screen.
    EXPECT_EQ(frontend::SceneCollector::RectOf(button), (engine::Rect{110, 220, 50, 40}));
    EXPECT_EQ(frontend::SceneCollector::RectOf(label), (engine::Rect{110, 220, 50, 40}));
    EXPECT_EQ(frontend::SceneCollector::RectOf(ui), (engine::Rect{0, 0, 720, 1280}));
}

TEST_F(DrawListTest, APointerReachesTheTopmostThingUnderIt) {
    GameObject& ui = Root("UI");
    CanvasOn(ui);
    engine::Button& play = ButtonWithImage(ui, "Play", {100, 100, 200, 100});
    // A picture and a label inside the button send the click to it.
    Child(play.gameObject(), "Icon", {0, 0, 50, 50}).AddComponent<engine::Image>();
    Child(play.gameObject(), "Caption", {50, 0, 150, 100}).AddComponent<engine::Text>();
    engine::Button& locked = ButtonWithImage(ui, "Locked", {100, 300, 200, 100});
    // The button stays in the list and still takes the pointer, but ButtonAt must answer null for
    // it.
    locked.interactable = false;
    // A panel's backdrop covers the lower half of the screen.
    GameObject& dialog = Child(ui, "Dialog", {0, 640, 720, 640});
    // Half transparent, yet it catches the pointer like a solid picture. It has no button on
    // itself or above it, so a hit there gives null.
    dialog.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 120};
    engine::Button& ok = ButtonWithImage(dialog, "Ok", {100, 100, 200, 100});
    // A label on its own catches nothing; neither does a switched-off picture.
    Child(ui, "FreeLabel", {400, 100, 200, 100}).AddComponent<engine::Text>();
    engine::Button& hidden = ButtonWithImage(ui, "Behind", {400, 300, 200, 100});
    // Same rect as the button before it and created later, so it would lie on top and take the
    // point (500, 350) if disabled pictures counted.
    Child(ui, "Ghost", {400, 300, 200, 100}).AddComponent<engine::Image>().enabled = false;

    struct Case {
        float x, y;
        engine::Button* expected;
        const char* why;
    };
    const Case cases[] = {
        {150, 150, &play, "on the button's picture"},
        {120, 120, &play, "on its icon"},
        {250, 150, &play, "on its caption"},
        {150, 350, nullptr, "a button that cannot be pressed takes the click and does nothing"},
        {150, 790, &ok, "the dialog's button"},
        {500, 900, nullptr, "the dialog's backdrop keeps the click from what is under it"},
        {500, 150, nullptr, "a label alone"},
        {500, 350, &hidden, "through a switched-off picture"},
        {10, 10, nullptr, "nothing there"},
    };
    for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y), c.expected) << c.why;

    // Point (500, 900) was null before as well, because of the backdrop. Point (150, 790) is the
    // one that changes, from the Ok button to null: switching off the parent takes its children
    // out too.
    dialog.SetActive(false);
    EXPECT_EQ(At(500, 900), nullptr);
    EXPECT_EQ(At(150, 790), nullptr) << "an inactive dialog is neither drawn nor clicked";
}

TEST_F(DrawListTest, CanvasesStackBySortingOrderAndCamerasByDepth) {
    GameObject& uiCamera = Root("UICamera");
    uiCamera.SetTag("UICamera");
    auto& lens = uiCamera.AddComponent<engine::Camera>();
    lens.clearBackground = true;
    lens.depth = 0;
    GameObject& worldCamera = Root("2DCamera");
    worldCamera.AddComponent<engine::Camera>().depth = 1;

    GameObject& top = Root("Top");
    // Created before the other canvas but expected last in the list, so creation order cannot be
    // what decides.
    CanvasOn(top, 100);
    engine::Button& topButton = ButtonWithImage(top, "Button", {0, 0, 100, 100});
    GameObject& ui = Root("UI");
    // Ties this canvas to the camera of depth 0, which puts it below everything the camera of
    // depth 1 shows.
    CanvasOn(ui, 0).camera = engine::MakeRef(lens);
    engine::Button& uiButton = ButtonWithImage(ui, "Button", {0, 0, 200, 200});

    GameObject& far = Root("Far");
    // The sorting orders run against the order of creation: this sprite comes first in the scene,
    // but 5 places it after the one with -1.
    far.AddComponent<engine::SpriteRenderer>().sortingOrder = 5;
    GameObject& near = Root("Near");
    near.AddComponent<engine::SpriteRenderer>().sortingOrder = -1;

    // Pictures for the sprites: a sprite renderer without one draws nothing.
    auto runner = std::make_shared<engine::Sprite>("Runner", "Runner.svg");
    far.GetComponent<engine::SpriteRenderer>()->sprite = runner;
    near.GetComponent<engine::SpriteRenderer>()->sprite = runner;

    const frontend::DrawList list = frontend::SceneCollector::Collect(engine.GetWorld());
    using Kind = frontend::DrawItem::Kind;
    const auto& items = list.Items();
    // One fill, the UI button, two sprites and the top button. The assertion ends the test on
    // another count, so the indexing below stays in range.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].kind, Kind::Fill) << "the UI camera clears first";
    EXPECT_EQ(items[0].source, &uiCamera);
    EXPECT_EQ(items[1].source, &uiButton.gameObject()) << "its canvas";
    ASSERT_EQ(items[2].kind, Kind::WorldSprite) << "then the 2D camera's world";
    EXPECT_EQ(items[2].source, &near);
    EXPECT_EQ(items[3].source, &far);
    EXPECT_EQ(items[4].source, &topButton.gameObject())
        << "a canvas without a camera goes over all";

    // Both buttons cover (50, 50), and the one drawn last gets it. Only the 200x200 button reaches
    // (150, 150).
    EXPECT_EQ(At(50, 50), &topButton);
    EXPECT_EQ(At(150, 150), &uiButton);
}

}  // namespace
