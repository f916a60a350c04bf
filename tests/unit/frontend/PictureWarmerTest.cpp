// The pictures of screens not shown yet are made before they are shown, a few a frame, and
// showing the screen then makes nothing.
#include "frontend/PictureWarmer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "frontend/Painter.h"
#include "frontend/SceneCollector.h"
#include "platform/null/NullVideo.h"

namespace {

using engine::GameObject;

// Each test builds a small scene under one canvas and steps the frames by hand. The null video
// lists the pictures asked of it, which tells a picture made again from one reused.
class PictureWarmerTest : public testing::Test {
protected:
    PictureWarmerTest() {
        ui = GameObject::Create("UI").Get();
        ui->AddComponent<engine::Canvas>();
    }

    // Without a picture name the object gets no Image, so a bare panel adds nothing to the counts.
    GameObject& Child(GameObject& parent, const std::string& name, engine::Rect rect,
                      const std::string& picture = "") {
        GameObject& child = *GameObject::Create(name);
        child.SetParent(&parent, false);
        child.AddComponent<engine::RectTransform>().rect = rect;
        if (!picture.empty()) {
            child.AddComponent<engine::Image>().sprite =
                std::make_shared<engine::Sprite>(picture, picture + ".svg");
        }
        return child;
    }

    // Counts requests of that name at whatever size or look, so a button made plain and held
    // counts as 2.
    std::size_t Requests(const std::string& picture) const {
        const auto& requests = video.PictureRequests();
        return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), picture));
    }

    // Drawing goes first, so what is on screen is asked for before the warmer adds pictures for
    // later frames. The viewport is read anew each time, so a test may change it between frames.
    void DrawFrame() {
        painter.Draw(frontend::SceneCollector::Collect(engine.GetWorld()), viewport);
        warmer.AfterFrame(engine.GetWorld(), viewport);
        pictures.EndFrame();
    }

    // The order of these members matters: the caches take the video, the painter takes the caches,
    // and the warmer takes the picture cache and the painter.
    engine::Engine engine{engine::EngineOptions{}};
    null::NullVideo video;
    frontend::PictureCache pictures{video};
    frontend::TextCache texts{video};
    frontend::Painter painter{video, pictures, texts};
    frontend::PictureWarmer warmer{pictures, painter};
    frontend::Viewport viewport = frontend::Viewport::Fit(720, 1280);
    GameObject* ui = nullptr;
};

TEST_F(PictureWarmerTest, AHiddenPanelsPicturesAreMadeAheadAFewAFrameAndShowingItMakesNone) {
    Child(*ui, "Shown", {0, 0, 720, 1280}, "UI/Shown");
    GameObject& panel = Child(*ui, "Panel", {0, 0, 720, 1280});
    panel.SetActive(false);
    Child(panel, "Background", {0, 0, 720, 1280}, "UI/PanelBackground");
    Child(panel, "Icon", {10, 10, 64, 64}, "UI/Icon");
    GameObject& button = Child(panel, "Button", {100, 100, 200, 80}, "UI/Button");
    button.AddComponent<engine::Button>();

    DrawFrame();
    // Two a frame: the first frame made two of the hidden panel's four (the button's picture
    // also as it looks held).
    EXPECT_EQ(pictures.TextureCount(), 3u);
    EXPECT_FALSE(warmer.Finished());
    // Two more are made here: 1 shown and 4 hidden give 5 textures.
    DrawFrame();
    EXPECT_EQ(pictures.TextureCount(), 5u);
    DrawFrame();
    EXPECT_TRUE(warmer.Finished());
    EXPECT_EQ(Requests("UI/Button"), 2u);

    // Requests are compared, not textures, since a picture dropped and made again would leave the
    // texture count unchanged.
    const std::size_t before = video.PictureRequests().size();
    panel.SetActive(true);
    for (int frame = 0; frame < 3; ++frame) DrawFrame();
    EXPECT_EQ(video.PictureRequests().size(), before) << "all made already";

    // At another size (the window resized), they are made again at that size.
    viewport = frontend::Viewport::Fit(360, 640);
    // Hidden again, so that the warmer has to make them. Four pictures at two a frame need two
    // frames, and five leave room.
    panel.SetActive(false);
    for (int frame = 0; frame < 5; ++frame) DrawFrame();
    EXPECT_EQ(Requests("UI/PanelBackground"), 2u);
    EXPECT_EQ(Requests("UI/Button"), 4u);
}

TEST_F(PictureWarmerTest, WarmedPicturesStayWhileTheyRemainInTheScene) {
    GameObject& panel = Child(*ui, "Panel", {0, 0, 720, 1280});
    panel.SetActive(false);
    Child(panel, "Background", {0, 0, 720, 1280}, "UI/PanelBackground");
    // The panel is never drawn, so only its place in the scene keeps the picture, for far longer
    // than the 700 frames allowed below for letting go.
    for (int frame = 0; frame < 2000; ++frame) DrawFrame();
    EXPECT_EQ(Requests("UI/PanelBackground"), 1u) << "kept, never made again";
    engine::World::Destroy(&panel);
    // DrawFrame does not step the engine, so the destruction is carried out here; panel must not
    // be used after it.
    engine.GetWorld().FlushDestroyed();
    for (int frame = 0; frame < 700; ++frame) DrawFrame();
    EXPECT_EQ(pictures.TextureCount(), 0u) << "let go once it is gone";
}

}  // namespace
