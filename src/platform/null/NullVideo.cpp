/*
 * Answers picture requests from the sets and sizes registered by resource path, and stores each
 * texture it makes in a map under a fresh id. Drawing calls append to one list that lasts until
 * the next frame begins, so a test can read it after presenting and turn its ids back into
 * pictures or texts through TextureOf. A picture setting changed later affects new requests only,
 * not textures already made.
 */
#include "platform/null/NullVideo.h"

#include <algorithm>

namespace null {
namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts
// once.
std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

void NullVideo::SetPicturePending(const std::string& picture, bool pending) {
    if (pending) {
        m_pending.insert(picture);
    } else {
        m_pending.erase(picture);
    }
}

void NullVideo::SetPictureSize(const std::string& picture, int width, int height) {
    m_sizes[picture] = {width, height};
}

// The pointer survives other textures being added or erased, as map nodes stay put, but dies with
// its own.
const NullVideo::Texture* NullVideo::TextureOf(frontend::TextureId texture) const {
    auto found = m_textures.find(texture);
    return found == m_textures.end() ? nullptr : &found->second;
}

frontend::TextureAnswer NullVideo::Made(Texture texture) {
    const frontend::TextureId id = m_nextTexture++;
    frontend::TextureAnswer answer{frontend::Readiness::Ready, id, texture.width, texture.height};
    m_textures[id] = std::move(texture);
    return answer;
}

frontend::SizeAnswer NullVideo::PictureSize(const engine::Sprite& picture) {
    // Pending is checked before broken, so a picture marked both answers Failed only once it is no
    // longer pending.
    if (m_pending.count(picture.Path())) return frontend::SizeAnswer{frontend::Readiness::Pending};
    if (m_broken.count(picture.Path())) return frontend::SizeAnswer{frontend::Readiness::Failed};
    auto found = m_sizes.find(picture.Path());
    const auto [width, height] = found == m_sizes.end() ? std::pair{100, 100} : found->second;
    return frontend::SizeAnswer{frontend::Readiness::Ready, width, height};
}

frontend::TextureAnswer NullVideo::MakePictureTexture(const engine::Sprite& picture, int width,
                                                      int height) {
    // Recorded before any answer, so each retry of a pending picture is counted too.
    m_pictureRequests.push_back(picture.Path());
    if (m_pending.count(picture.Path()))
        return frontend::TextureAnswer{frontend::Readiness::Pending};
    if (m_broken.count(picture.Path())) return frontend::TextureAnswer{frontend::Readiness::Failed};
    Texture texture;
    texture.picture = picture.Path();
    texture.width = width;
    texture.height = height;
    frontend::TextureAnswer made = Made(std::move(texture));
    made.opaque = m_opaque.count(picture.Path()) != 0;
    return made;
}

// A text is one square of the font's size a character, wrapped at the style's width.
frontend::TextureAnswer NullVideo::MakeTextTexture(const std::string& text,
                                                   const frontend::TextStyle& style,
                                                   frontend::TextureId replacing) {
    if (replacing != frontend::kNoTexture) m_textures.erase(replacing);
    const int size = std::max(1, style.pixelSize);
    const int length = static_cast<int>(Characters(text)) * size;
    // Rounds the wrap width down to whole characters, but to no less than one: size 20 and wrap
    // width 110 give 100. Twelve characters, 240 long, then make a texture 100 wide and three
    // lines, 60, high.
    const int wrap = style.wrapWidth > 0 ? std::max(size, style.wrapWidth / size * size) : length;
    Texture texture;
    texture.text = text;
    texture.style = style;
    texture.width = std::min(length, wrap);
    texture.height = size * std::max(1, (length + wrap - 1) / wrap);
    return Made(std::move(texture));
}

void NullVideo::BeginFrame(const frontend::PixelRect&) {
    m_frame.clear();
    m_frameCovered = false;
}

void NullVideo::BeginCoveredFrame(const frontend::PixelRect&) {
    m_frame.clear();
    m_frameCovered = true;
}

void NullVideo::Fill(const frontend::PixelRect& rect, engine::Color color) {
    m_frame.push_back(Draw{frontend::kNoTexture, std::nullopt, rect, color});
}

void NullVideo::DrawTexture(frontend::TextureId texture, const frontend::PixelRect* source,
                            const frontend::PixelRect& target, engine::Color tint) {
    std::optional<frontend::PixelRect> part;
    // Copied, since the caller's rectangle may be gone when the frame is read; null leaves it
    // empty.
    if (source) part = *source;
    m_frame.push_back(Draw{texture, part, target, tint});
}

bool NullVideo::SaveScreenshot(const std::filesystem::path& file, std::string&) {
    m_screenshots.push_back(file);
    return true;
}

}  // namespace null
