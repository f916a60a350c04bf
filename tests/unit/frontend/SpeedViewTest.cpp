// The sense of speed, drawn on the null backend: the pictures a template marks go by as far as
// the runner has run, in bands where it says so, the car's wheels turn, and a picture that has
// gone by is drawn in two parts meeting across its edge.
#include "frontend/SpeedView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../engine/TestAssets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectFactory.h"
#include "engine/Resources.h"
#include "frontend/Painter.h"
#include "frontend/SceneCollector.h"
#include "platform/null/NullVideo.h"

namespace {

using frontend::DrawItem;
using frontend::PixelRect;

// One empty drawing serves for all four sprites; the sizes that the tests reckon with are given to
// the null video instead.
constexpr const char* kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10"/>)";

// Tests set the speed, let time pass with Advance, then look at the draw list with the motion
// applied. The expected numbers rest on 12 logical pixels to a metre: 5 m make 60 pixels.
class SpeedViewTest : public testing::Test {
protected:
    SpeedViewTest() {
        for (const char* name : {"Ground", "Road", "Car", "CarWheel"}) {
            assets.Write(std::string("Resources/Pictures/") + name + ".svg", kPicture);
        }
        video.SetPictureSize("Pictures/Ground", 720, 1280);
        video.SetPictureSize("Pictures/Road", 1440, 200);
        video.SetPictureSize("Pictures/Car", 400, 200);
        video.SetPictureSize("Pictures/CarWheel", 50, 50);
        engine::Log::SetProblemSink([this](std::string_view line) { problems.emplace_back(line); });
    }
    // The sink holds this fixture's address, so it is taken away before the members go; a later
    // log line would otherwise write to a list that no longer exists.
    ~SpeedViewTest() override { engine::Log::SetProblemSink(nullptr); }

    // The motion is pasted into the JSON as it stands, so a test can also pass one that cannot be
    // read. Ground lies at 0, 0, so its children's rects are also their places on the canvas.
    void Build(const std::string& groundMotion) {
        assets.Write("Resources/Prefabs/Track.json", R"({"name": "Track",
          "components": [{"type": "Canvas"}],
          "children": [
            {"name": "Ground", "rect": [0, 0, 720, 1280], "components": [
              {"type": "Image", "sprite": "Pictures/Ground", "motion": )" +
                                                         groundMotion + R"(}],
             "children": [
              {"name": "Road", "rect": [0, 1000, 720, 100], "components": [
                {"type": "Image", "sprite": "Pictures/Road", "motion": {"scroll": 1}}]},
              {"name": "Car", "rect": [100, 800, 400, 200], "components": [
                {"type": "Image", "sprite": "Pictures/Car",
                 "motion": {"wheels": {"at": [[100, 150], [300, 150]], "radius": 40}}}]},
              {"name": "Still", "rect": [0, 0, 100, 100], "components": [
                {"type": "Image", "sprite": "Pictures/Car"}]}
            ]}
          ]})");
        track =
            engine::Instantiate(*engine::Resources::Load<engine::ObjectTemplate>("Prefabs/Track"));
    }

    // Collects a new list on each call, so motion is applied once to each list and never on top of
    // an earlier shift. Time does not pass here; only Advance does that.
    frontend::DrawList Drawn() {
        frontend::DrawList list = frontend::SceneCollector::Collect(engine.GetWorld());
        view.ApplyTo(list, engine.GetWorld());
        return list;
    }
    // The result points into the list, so the list must be kept in a variable while it is used.
    // The name must be in the list, as the search result is not checked.
    static const DrawItem& Of(const frontend::DrawList& list, const std::string& name) {
        const auto& items = list.Items();
        return *std::find_if(items.begin(), items.end(), [&name](const DrawItem& item) {
            return item.source && item.source->Name() == name;
        });
    }

    TestAssets assets;
    // Built from the assets' options, so assets must be declared before it.
    engine::Engine engine{assets.Options()};
    null::NullVideo video;
    frontend::PictureCache pictures{video};
    float speed = 0;
    // The speed is read through the function, so a test can change it between two calls of
    // Advance.
    frontend::SpeedView view{pictures, [this] { return speed; }};
    engine::Ref<engine::GameObject> track;
    std::vector<std::string> problems;
};

TEST_F(SpeedViewTest, NothingMovesUntilTheRunnerRunsThenTheMarkedPicturesGoByInStepWithIt) {
    Build(R"({"bands": [{"from": 100, "to": 200, "scroll": 0.5}]})");
    view.Advance(1);
    frontend::DrawList still = Drawn();
    EXPECT_EQ(Of(still, "Road").bandCount, 0);
    // The four are Ground, Road, Car and Still.
    EXPECT_EQ(still.Items().size(), 4u) << "no wheels before the runner has run";

    // 10 m/s for half a second: the road has gone by 60 logical pixels, a twelfth of its width.
    speed = 10;
    view.Advance(0.5f);
    EXPECT_DOUBLE_EQ(view.Distance(), 5);
    const frontend::DrawList moved = Drawn();
    const DrawItem& road = Of(moved, "Road");
    // A plain scroll becomes one band over the full height, 0 to 1, with the shift given as a part
    // of the width.
    ASSERT_EQ(road.bandCount, 1);
    EXPECT_FLOAT_EQ(road.bands[0].top, 0);
    EXPECT_FLOAT_EQ(road.bands[0].bottom, 1);
    EXPECT_NEAR(road.bands[0].shift, 60.0 / 720, 1e-6);
    const DrawItem& ground = Of(moved, "Ground");
    ASSERT_EQ(ground.bandCount, 1);
    EXPECT_FLOAT_EQ(ground.bands[0].top, 100.0f / 1280);
    EXPECT_FLOAT_EQ(ground.bands[0].bottom, 200.0f / 1280);
    EXPECT_NEAR(ground.bands[0].shift, 0.5 * 60 / 720, 1e-6) << "at half the road's pace";
    EXPECT_EQ(Of(moved, "Still").bandCount, 0) << "not marked: stays";

    // The wheels follow the car's picture, on its wheels' centres, turned as far as a tyre of
    // radius 40 rolls in 60 pixels.
    const auto& items = moved.Items();
    // Still shows the same picture as the car, so the object's name is compared too.
    const auto car = std::find_if(items.begin(), items.end(), [](const DrawItem& item) {
        return item.picture && item.picture->Path() == "Pictures/Car" &&
               item.source->Name() == "Car";
    });
    // The wheels are looked for in the two places right after the car, so both must exist before
    // they are read.
    ASSERT_LT(car + 2, items.end());
    // The left edge is the car's x plus the wheel's centre less half the wheel: 100 + 100 - 25 =
    // 175 and 100 + 300 - 25 = 375. The top is 800 + 150 - 25 = 925.
    for (const auto& [wheel, x] : {std::pair{car + 1, 175.0f}, std::pair{car + 2, 375.0f}}) {
        EXPECT_EQ(wheel->picture->Path(), "Pictures/CarWheel");
        EXPECT_EQ(wheel->rect, (engine::Rect{x, 925, 50, 50}));
        // Rolling 60 pixels on a radius of 40 turns the wheel 1.5 radians, about 85.9 degrees.
        EXPECT_NEAR(wheel->degrees, 60.0 / 40 * 180 / std::acos(-1.0), 1e-6);
    }

    // While the game's clock stands still, or the runner is switched off, nothing goes by.
    view.Advance(0);
    // The step before had speed but no time; this one has time but no speed. Either way the
    // distance stays at 5.
    speed = 0;
    view.Advance(1);
    EXPECT_DOUBLE_EQ(view.Distance(), 5);
    EXPECT_TRUE(problems.empty());
}

TEST_F(SpeedViewTest, APictureThatHasGoneByIsDrawnInTwoPartsMeetingAcrossItsEdge) {
    Build(R"({"bands": [{"from": 640, "to": 1280, "scroll": 1}]})");
    speed = 10;
    view.Advance(0.5f);
    frontend::TextCache texts{video};
    frontend::Painter painter{video, pictures, texts};
    // At 720 by 1280 a logical pixel is one screen pixel, so the expected rects can be read
    // straight from the template.
    painter.Draw(Drawn(), frontend::Viewport::Fit(720, 1280));
    std::vector<null::NullVideo::Draw> road, ground;
    for (const auto& draw : video.Frame()) {
        const auto* texture = video.TextureOf(draw.texture);
        if (texture && texture->picture == "Pictures/Road") road.push_back(draw);
        if (texture && texture->picture == "Pictures/Ground") ground.push_back(draw);
    }
    // With a shift of 60, the picture from 60 onwards fills the first 660 pixels, and its first 60
    // fill the rest: 660 + 60 = 720, with no gap or overlap.
    ASSERT_EQ(road.size(), 2u);
    EXPECT_EQ(*road[0].source, (PixelRect{60, 0, 660, 100}));
    EXPECT_EQ(road[0].target, (PixelRect{0, 1000, 660, 100}));
    EXPECT_EQ(*road[1].source, (PixelRect{0, 0, 60, 100}));
    EXPECT_EQ(road[1].target, (PixelRect{660, 1000, 60, 100}));
    // The ground: its top half in place, its bottom half gone by.
    ASSERT_EQ(ground.size(), 3u);
    // Three draws: the part above the band is one whole piece, and the band from 640 down is split
    // in two like the road.
    EXPECT_EQ(ground[0].target, (PixelRect{0, 0, 720, 640}));
    EXPECT_EQ(*ground[1].source, (PixelRect{60, 640, 660, 640}));
    EXPECT_EQ(ground[2].target, (PixelRect{660, 640, 60, 640}));
}

TEST_F(SpeedViewTest, AMotionThatCannotBeReadIsSaidOnceAndStaysInPlace) {
    // A word stands where a number is needed, which makes this motion unreadable while the rest of
    // the template stays good.
    Build(R"({"bands": [{"from": "top", "to": 200, "scroll": 1}]})");
    speed = 10;
    view.Advance(1);
    // This list is thrown away: drawing twice meets the bad motion twice, and the single problem
    // below shows that it is not repeated.
    Drawn();
    const frontend::DrawList list = Drawn();
    EXPECT_EQ(Of(list, "Ground").bandCount, 0);
    EXPECT_EQ(Of(list, "Road").bandCount, 1) << "the others still go by";
    ASSERT_EQ(problems.size(), 1u);
    // The message must give the object's path, so that the faulty template entry can be found.
    EXPECT_NE(problems[0].find("Track/Ground"), std::string::npos) << problems[0];
}

}  // namespace
