#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "frontend/Viewport.h"

namespace frontend {

// A texture the backend made; 0 is none.
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

// A backend may need time for a request (a browser decodes pictures and loads fonts
// asynchronously): it answers Pending, the front end draws nothing there this frame and asks
// again the next. Failed is final for that request: the front end remembers it.
enum class Readiness { Ready, Pending, Failed };

struct TextureAnswer {
    Readiness state = Readiness::Failed;
    TextureId texture = kNoTexture;
    int width = 0, height = 0;  // the texture's own pixels
    // No pixel of it lets anything through: what it is drawn over need not be drawn. A
    // backend that does not know says false.
    bool opaque = false;
};

struct SizeAnswer {
    Readiness state = Readiness::Failed;
    int width = 0, height = 0;
};

// How a label is rasterised, in output pixels. Wrapping is the backend's: it knows its
// font's measures (and a browser lays out text itself).
struct TextStyle {
    int pixelSize = 32;
    int wrapWidth = 0;  // 0: no wrapping
    engine::Color color;
    engine::Color outline{0, 0, 0, 0};  // alpha 0: none
    bool bold = false;
    engine::TextAlign align = engine::TextAlign::Center;
    bool operator==(const TextStyle&) const = default;
};

// The drawing half of a backend: textures made from pictures and texts, quads and plain
// rectangles drawn in output pixels, the finished frame presented. What to make, when to let
// a texture go and where things go on screen is the front end's; a backend only does it.
class VideoSystem {
public:
    virtual ~VideoSystem() = default;

    // The drawing surface, in output pixels.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    // Seconds between two pictures of the display (1/60 when unknown).
    virtual double FramePeriod() const = 0;
    // Nothing is seen (a minimised or hidden window).
    virtual bool Minimized() const = 0;

    // A picture's own size (an SVG's viewBox), to draw it in its own proportions.
    virtual SizeAnswer PictureSize(const engine::Sprite& picture) = 0;
    // The picture rasterised at exactly width x height pixels, stretched to them when its
    // proportions differ (the front end asks for a size in its proportions where they are to
    // be kept), so drawing it there scales nothing.
    virtual TextureAnswer MakePictureTexture(const engine::Sprite& picture, int width,
                                             int height) = 0;
    // The same for a picture that a screen not shown yet will draw: a backend may make it in
    // the background, answering Pending until it is done (asked again, it answers Ready), so
    // that showing the screen later costs its first frame nothing. By default: at once.
    virtual TextureAnswer MakePictureTextureAhead(const engine::Sprite& picture, int width,
                                                  int height) {
        return MakePictureTexture(picture, width, height);
    }
    // The text in the style, wrapped at its width; it replaces `replacing` (which the backend
    // may reuse) unless the answer is Pending, when `replacing` stays as it was.
    virtual TextureAnswer MakeTextTexture(const std::string& text, const TextStyle& style,
                                          TextureId replacing) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // Starts a frame: everything black (the bars around the screen), drawing clipped to
    // `screen` from then on.
    virtual void BeginFrame(const PixelRect& screen) = 0;
    // The same, for a frame whose drawing covers all of `screen` with opaque pictures: only
    // the bars around it need to be made black. By default, as BeginFrame.
    virtual void BeginCoveredFrame(const PixelRect& screen) { BeginFrame(screen); }
    // Whether what was presented stays on the drawing surface until drawn over, so a frame
    // may draw only the part that changed (BeginFramePart). By default: not known, no.
    virtual bool KeepsFrame() const { return false; }
    // Starts a frame that draws only `part` of `screen` over what is there: drawing clipped
    // to it, made black first unless the frame's opaque pictures cover it, and only that part
    // presented where the backend can. Asked only of a backend that keeps its frame (one that
    // does not starts a whole frame here).
    virtual void BeginFramePart(const PixelRect& screen, const PixelRect& /*part*/, bool covered) {
        if (covered) {
            BeginCoveredFrame(screen);
        } else {
            BeginFrame(screen);
        }
    }
    virtual void Fill(const PixelRect& rect, engine::Color color) = 0;
    // The texture (or its `source` part, null: all of it) over `target`, its colours
    // multiplied by `tint` (alpha included).
    virtual void DrawTexture(TextureId texture, const PixelRect* source, const PixelRect& target,
                             engine::Color tint) = 0;
    // The whole texture over `target`, turned clockwise by `degrees` about its centre (a
    // wheel). By default it is drawn unturned.
    virtual void DrawTextureTurned(TextureId texture, const PixelRect& target, engine::Color tint,
                                   double /*degrees*/) {
        DrawTexture(texture, nullptr, target, tint);
    }
    // What is drawn so far, as a PNG file (before Present).
    virtual bool SaveScreenshot(const std::filesystem::path& file, std::string& error) = 0;
    virtual void Present() = 0;
};

}  // namespace frontend
