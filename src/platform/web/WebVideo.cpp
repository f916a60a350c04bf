#include "platform/web/WebVideo.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <string>

#include "text/GameUnits.h"

namespace web {
namespace {

// What the page answers about a picture or a texture (see site/tapdash-canvas.js).
constexpr int kPending = 0;
constexpr int kFailed = -1;

// Colours cross as one number: 0xRRGGBBAA.
unsigned Packed(engine::Color color) {
    return static_cast<unsigned>(color.r) << 24 | static_cast<unsigned>(color.g) << 16 |
           static_cast<unsigned>(color.b) << 8 | static_cast<unsigned>(color.a);
}

int AlignCode(engine::TextAlign align) {
    switch (align) {
        case engine::TextAlign::Left: return 0;
        case engine::TextAlign::Center: return 1;
        case engine::TextAlign::Right: return 2;
    }
    return 1;
}

// clang-format off
EM_JS(int, tapdash_canvas_width, (), { return Module.tapdashVideo.outputWidth(); });
EM_JS(int, tapdash_canvas_height, (), { return Module.tapdashVideo.outputHeight(); });
EM_JS(int, tapdash_page_is_hidden, (), { return document.hidden ? 1 : 0; });

EM_JS(int, tapdash_add_picture, (const unsigned char* bytes, int length, const char* file), {
    return Module.tapdashVideo.addPicture(HEAPU8.slice(bytes, bytes + length), UTF8ToString(file));
});
// The answers' sizes go to `size` (two ints).
EM_JS(int, tapdash_picture_size, (int picture, int* size), {
    const answer = Module.tapdashVideo.pictureSize(picture);
    HEAP32[size >> 2] = answer.width;
    HEAP32[(size >> 2) + 1] = answer.height;
    return answer.state;
});
EM_JS(int, tapdash_picture_texture, (int picture, int width, int height, int now, int* size), {
    const answer = now ? Module.tapdashVideo.makePicture(picture, width, height)
                       : Module.tapdashVideo.makePictureAhead(picture, width, height);
    HEAP32[size >> 2] = answer.width;
    HEAP32[(size >> 2) + 1] = answer.height;
    return answer.texture;
});
EM_JS(int, tapdash_text_texture, (const char* text, int pixelSize, int wrapWidth, unsigned color,
                                  unsigned outline, int bold, int align, int replacing, int* size), {
    const answer = Module.tapdashVideo.makeText(UTF8ToString(text), {
        pixelSize: pixelSize, wrapWidth: wrapWidth, color: color >>> 0, outline: outline >>> 0,
        bold: bold !== 0, align: align,
    }, replacing);
    HEAP32[size >> 2] = answer.width;
    HEAP32[(size >> 2) + 1] = answer.height;
    return answer.texture;
});
EM_JS(void, tapdash_destroy_texture, (int texture), { Module.tapdashVideo.destroy(texture); });
// A frame's drawing in one call: `count` numbers from `commands` (see WebVideo::Command).
EM_JS(void, tapdash_draw_commands, (const int* commands, int count), {
    Module.tapdashVideo.run(HEAP32, commands >> 2, count);
});
// The units a number holds on to when a label's lines are broken, one a line.
EM_JS(void, tapdash_set_units, (const char* units), {
    Module.tapdashVideo.text.setUnitsAfterNumbers(UTF8ToString(units).split("\n"));
});
EM_JS(void, tapdash_first_complete_frame, (), {
    if (Module.onFirstCompleteFrame) Module.onFirstCompleteFrame();
});
// clang-format on

frontend::TextureAnswer TextureOf(int texture, const int size[2]) {
    if (texture == kPending) return frontend::TextureAnswer{frontend::Readiness::Pending};
    if (texture == kFailed) return frontend::TextureAnswer{};
    return frontend::TextureAnswer{frontend::Readiness::Ready,
                                   static_cast<frontend::TextureId>(texture), size[0], size[1]};
}

}  // namespace

WebVideo::WebVideo() : m_pictures(tapdash_add_picture, "picture") {
    // The browser breaks the lines, but a number keeps its unit as on the desktop.
    std::string units;
    for (const std::string& unit : text::GameUnits()) units += unit + "\n";
    tapdash_set_units(units.c_str());
}

int WebVideo::OutputWidth() const {
    return tapdash_canvas_width();
}

int WebVideo::OutputHeight() const {
    return tapdash_canvas_height();
}

bool WebVideo::Minimized() const {
    return tapdash_page_is_hidden() != 0;
}

void WebVideo::Preload(const std::vector<std::string>& pictures) {
    for (const std::string& picture : pictures) m_pictures.HandleOf(picture);
}

frontend::SizeAnswer WebVideo::PictureSize(const engine::Sprite& picture) {
    const int handle = m_pictures.HandleOf(picture.File());
    if (handle == HandedFiles::kUnreadable) return frontend::SizeAnswer{};
    int size[2] = {0, 0};
    const int state = tapdash_picture_size(handle, size);
    if (state == kPending) return Counted(frontend::SizeAnswer{frontend::Readiness::Pending});
    if (state == kFailed) return frontend::SizeAnswer{};
    return frontend::SizeAnswer{frontend::Readiness::Ready, size[0], size[1]};
}

frontend::TextureAnswer WebVideo::MakePictureTexture(const engine::Sprite& picture, int width,
                                                     int height) {
    return Counted(MakePicture(picture, width, height, true));
}

frontend::TextureAnswer WebVideo::MakePictureTextureAhead(const engine::Sprite& picture, int width,
                                                          int height) {
    return MakePicture(picture, width, height, false);
}

frontend::TextureAnswer WebVideo::MakePicture(const engine::Sprite& picture, int width, int height,
                                              bool now) {
    const int handle = m_pictures.HandleOf(picture.File());
    if (handle == HandedFiles::kUnreadable) return frontend::TextureAnswer{};
    int size[2] = {0, 0};
    return TextureOf(tapdash_picture_texture(handle, width, height, now ? 1 : 0, size), size);
}

frontend::TextureAnswer WebVideo::MakeTextTexture(const std::string& text,
                                                  const frontend::TextStyle& style,
                                                  frontend::TextureId replacing) {
    int size[2] = {0, 0};
    const int texture = tapdash_text_texture(
        text.c_str(), style.pixelSize, style.wrapWidth, Packed(style.color), Packed(style.outline),
        style.bold ? 1 : 0, AlignCode(style.align), static_cast<int>(replacing), size);
    return Counted(TextureOf(texture, size));
}

void WebVideo::DestroyTexture(frontend::TextureId texture) {
    if (texture == frontend::kNoTexture) return;
    // A draw still waiting in this frame's commands needs the texture.
    DrawWaitingCommands();
    tapdash_destroy_texture(static_cast<int>(texture));
}

void WebVideo::BeginFrame(const frontend::PixelRect& screen) {
    m_commands.clear();
    m_commands.insert(m_commands.end(), {static_cast<int>(Command::BeginFrame), screen.x, screen.y,
                                         screen.w, screen.h});
}

void WebVideo::BeginFramePart(const frontend::PixelRect&, const frontend::PixelRect& part,
                              bool covered) {
    m_commands.clear();
    m_commands.insert(m_commands.end(), {static_cast<int>(Command::BeginFramePart), part.x, part.y,
                                         part.w, part.h, covered ? 1 : 0});
}

void WebVideo::Fill(const frontend::PixelRect& rect, engine::Color color) {
    m_commands.insert(m_commands.end(), {static_cast<int>(Command::Fill), rect.x, rect.y, rect.w,
                                         rect.h, static_cast<int>(Packed(color))});
}

void WebVideo::DrawTexture(frontend::TextureId texture, const frontend::PixelRect* source,
                           const frontend::PixelRect& target, engine::Color tint) {
    const frontend::PixelRect whole{0, 0, -1, -1};
    const frontend::PixelRect& from = source ? *source : whole;
    m_commands.insert(m_commands.end(), {static_cast<int>(Command::Draw), static_cast<int>(texture),
                                         from.x, from.y, from.w, from.h, target.x, target.y,
                                         target.w, target.h, static_cast<int>(Packed(tint))});
}

void WebVideo::DrawWaitingCommands() {
    if (m_commands.empty()) return;
    tapdash_draw_commands(m_commands.data(), static_cast<int>(m_commands.size()));
    m_commands.clear();
}

bool WebVideo::SaveScreenshot(const std::filesystem::path&, std::string& error) {
    error =
        "a page saves no screenshots (the browser takes them: puppeteer, or the browser's "
        "own tools)";
    return false;
}

bool WebVideo::TakeFrameDropped() {
    const bool dropped = m_frameDropped;
    m_frameDropped = false;
    return dropped;
}

void WebVideo::AfterFirstCompleteFrame(std::function<void()> work) {
    m_afterFirstCompleteFrame.push_back(std::move(work));
}

void WebVideo::Present() {
    // What was asked for since the last Present: the painter makes a frame's textures before
    // it begins drawing it.
    const bool complete = m_pendingThisFrame == 0;
    m_pendingThisFrame = 0;
    // Until a frame is whole the loading screen covers the canvas: drawing one with pictures
    // missing would only take the page's time from decoding them.
    if (!m_completeFrameShown && !complete) {
        m_commands.clear();
        m_frameDropped = true;
        return;
    }
    // The browser shows the canvas when the animation frame ends; there is nothing to swap.
    DrawWaitingCommands();
    if (m_completeFrameShown) return;
    m_completeFrameShown = true;
    tapdash_first_complete_frame();
    // In a task of its own, after the browser has shown the frame: run here, inside the
    // animation frame, it would hold that frame back from the screen (every later picture and
    // sound read and handed over first).
    if (!m_afterFirstCompleteFrame.empty()) {
        emscripten_set_timeout(&WebVideo::RunAfterFirstCompleteFrame, 0, this);
    }
}

void WebVideo::RunAfterFirstCompleteFrame(void* video) {
    auto& self = *static_cast<WebVideo*>(video);
    for (const std::function<void()>& work : self.m_afterFirstCompleteFrame) work();
    self.m_afterFirstCompleteFrame.clear();
}

}  // namespace web
