// Drawing only what changed, on SDL's software renderer: the same frames drawn by one painter
// that keeps its last frame and redraws only the changed part, and by one that draws each
// frame whole, must leave the very same pixels, frame after frame.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "frontend/DrawList.h"
#include "frontend/Painter.h"
#include "frontend/PictureCache.h"
#include "frontend/TextCache.h"
#include "platform/sdl/SdlVideo.h"

namespace {

using frontend::DrawItem;
using frontend::PixelRect;

engine::Sprite Picture(const std::string& path) {
    return engine::Sprite(path, std::string(TAPDASH_ASSET_DIR) + "/Resources/" + path + ".svg");
}

// A software renderer on a surface of its own, with the front end's caches and painter.
struct Side {
    Side() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        video = std::make_unique<sdl::SdlVideo>(renderer, nullptr, std::nullopt);
        pictures = std::make_unique<frontend::PictureCache>(*video);
        texts = std::make_unique<frontend::TextCache>(*video);
        painter = std::make_unique<frontend::Painter>(*video, *pictures, *texts);
    }
    ~Side() {
        painter.reset();
        texts.reset();
        pictures.reset();
        video.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // Prepares and paints the frame; whole when asked.
    void Paint(const frontend::DrawList& list, const frontend::Viewport& viewport, bool whole) {
        painter->Prepare(list, viewport);
        if (whole) painter->PaintWhole();
        painter->Paint();
        video->Present();
        pictures->EndFrame();
        texts->EndFrame();
    }

    // Rows that differ from the other side's (the first of them), -1 when none does.
    int FirstRowDifferingFrom(const Side& other) const {
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            const auto* theirs =
                static_cast<const Uint8*>(other.surface->pixels) + y * other.surface->pitch;
            if (std::memcmp(row, theirs, static_cast<std::size_t>(kWidth) * 4) != 0) return y;
        }
        return -1;
    }

    static constexpr int kWidth = 360, kHeight = 700;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::SdlVideo> video;
    std::unique_ptr<frontend::PictureCache> pictures;
    std::unique_ptr<frontend::TextCache> texts;
    std::unique_ptr<frontend::Painter> painter;
};

class PartRedraw : public testing::Test {
protected:
    DrawItem PictureItem(const engine::Sprite& picture, engine::Rect rect) {
        DrawItem item;
        item.kind = DrawItem::Kind::Picture;
        item.picture = &picture;
        item.rect = rect;
        item.color = engine::Color{255, 255, 255, 255};
        return item;
    }

    // A backdrop, a runner walking across under a button, a wheel turning beside it, a
    // panel drawn smaller than its pictures (as while it opens) and a shade over them all.
    frontend::DrawList Frame(int step) {
        frontend::DrawList list;
        list.Add(PictureItem(backdrop, engine::Rect{0, 0, 720, 1280}));
        list.Add(PictureItem(runner, engine::Rect{20.0f + 50 * step, 300.0f + 7 * step, 160, 200}));
        DrawItem wheel = PictureItem(wheelPicture, engine::Rect{560, 700, 120, 120});
        wheel.degrees = 13.0 * step;
        list.Add(wheel);
        list.Add(PictureItem(button, engine::Rect{100, 420, 300, 120}));
        DrawItem opening = PictureItem(panel, engine::Rect{360, 760, 340, 160});
        opening.scale = 0.85f;
        opening.scaleCentreX = 530;
        opening.scaleCentreY = 840;
        opening.opacity = 0.9f;
        list.Add(opening);
        DrawItem shade;
        shade.kind = DrawItem::Kind::Fill;
        shade.rect = engine::Rect{0, 600, 720, 300};
        shade.color = engine::Color{10, 20, 60, 90};
        list.Add(shade);
        return list;
    }

    const engine::Sprite backdrop = Picture("UI/Box");
    const engine::Sprite runner = Picture("Runner/Idle0");
    const engine::Sprite wheelPicture = Picture("Car/Car0Wheel");
    const engine::Sprite button = Picture("UI/ButtonBlue");
    const engine::Sprite panel = Picture("UI/ButtonOrange");
    // Bars above and below the screen, as in a window taller than the game.
    const frontend::Viewport viewport = frontend::Viewport::Fit(Side::kWidth, Side::kHeight);
    Side part, whole;
};

TEST_F(PartRedraw, EachFrameDrawnInPartEqualsItDrawnWhole) {
    ASSERT_TRUE(part.renderer && whole.renderer);
    ASSERT_TRUE(part.video->KeepsFrame());
    const PixelRect screen = viewport.Area();
    for (int step = 0; step < 8; ++step) {
        const frontend::DrawList list = Frame(step);
        part.Paint(list, viewport, false);
        whole.Paint(list, viewport, true);
        EXPECT_EQ(part.FirstRowDifferingFrom(whole), -1) << "frame " << step;
        // Past the first frame only the runner's and the wheel's part is drawn again.
        const PixelRect painted = part.painter->Painted();
        if (step > 0) {
            EXPECT_LT(painted.w * painted.h, screen.w * screen.h / 2) << "frame " << step;
        }
    }
    // The same frame again changes nothing.
    EXPECT_FALSE(part.painter->Prepare(Frame(7), viewport));
}

TEST_F(PartRedraw, ALostFrameOrANewSizeIsDrawnWhole) {
    ASSERT_TRUE(part.renderer && whole.renderer);
    part.Paint(Frame(0), viewport, false);
    // The window was covered: what it kept is gone.
    SDL_FillRect(part.surface, nullptr, SDL_MapRGB(part.surface->format, 255, 0, 255));
    part.Paint(Frame(1), viewport, true);
    whole.Paint(Frame(1), viewport, true);
    EXPECT_EQ(part.painter->Painted(), viewport.Area());
    EXPECT_EQ(part.FirstRowDifferingFrom(whole), -1);

    // A window of another size shows the screen elsewhere: all of it is drawn there.
    const frontend::Viewport resized = frontend::Viewport::Fit(Side::kWidth - 40, Side::kHeight);
    part.Paint(Frame(2), resized, false);
    EXPECT_EQ(part.painter->Painted(), resized.Area());
}

}  // namespace
