#include "frontend/PictureCache.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace frontend {
namespace {

// A texture this big is already more than any screen shows of one picture.
constexpr int kMaxSide = 4096;
// Frames a texture survives without being drawn: long enough that a panel shown now and then
// is not rasterised again, short enough that a resized window lets go of the old sizes.
constexpr std::int64_t kKeepFrames = 600;
// Texture memory kept for pictures not on screen any more.
constexpr std::size_t kBudgetBytes = std::size_t{128} << 20;

std::size_t BytesOf(const TextureAnswer& texture) {
    return static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
}

}  // namespace

PictureCache::~PictureCache() {
    for (auto& [key, entry] : m_textures) {
        if (entry.texture.texture != kNoTexture) m_video.DestroyTexture(entry.texture.texture);
    }
}

std::size_t PictureCache::KeyHash::operator()(const KeyView& key) const {
    const std::size_t size =
        static_cast<std::size_t>(key.width) * 8191u + static_cast<std::size_t>(key.height);
    return std::hash<std::string_view>{}(key.file) ^ (size * 0x9e3779b97f4a7c15u);
}

SizeAnswer PictureCache::NaturalSize(const engine::Sprite& picture) {
    const std::string_view file = picture.File();
    if (auto found = m_sizes.find(file); found != m_sizes.end()) return found->second;
    const SizeAnswer size = m_video.PictureSize(picture);
    if (size.state == Readiness::Pending) {
        m_waiting = true;
    } else {
        m_sizes.emplace(std::string(file), size);
    }
    return size;
}

bool PictureCache::KeyOf(const engine::Sprite& picture, int& width, int& height,
                         KeyView& key) const {
    if (width <= 0 || height <= 0) return false;
    // Keep within the texture limit, in the target's proportions.
    const int longest = std::max(width, height);
    if (longest > kMaxSide) {
        width = std::max(1, width * kMaxSide / longest);
        height = std::max(1, height * kMaxSide / longest);
    }
    // A bitmap is one texture whatever the size; drawing scales it.
    key = picture.IsSvg() ? KeyView{picture.File(), width, height}
                          : KeyView{picture.File(), 0, 0};
    return true;
}

TextureAnswer PictureCache::Keep(const KeyView& key, const TextureAnswer& made) {
    auto found = m_textures.find(key);
    if (found == m_textures.end())
        found =
            m_textures.emplace(Key{std::string(key.file), key.width, key.height}, Entry{}).first;
    Entry& entry = found->second;
    entry.texture = made;
    entry.lastUsed = m_frame;
    if (made.state == Readiness::Ready) {
        m_bytes += BytesOf(made);
        ++m_made;
    }
    return made;
}

std::optional<TextureAnswer> PictureCache::Find(const engine::Sprite& picture, int width,
                                                int height) {
    KeyView key;
    if (!KeyOf(picture, width, height, key)) return TextureAnswer{};
    auto found = m_textures.find(key);
    if (found == m_textures.end()) return std::nullopt;
    found->second.lastUsed = m_frame;
    return found->second.texture;
}

TextureAnswer PictureCache::Get(const engine::Sprite& picture, int width, int height) {
    KeyView key;
    if (!KeyOf(picture, width, height, key)) return TextureAnswer{};
    auto found = m_textures.find(key);
    if (found != m_textures.end()) {
        found->second.lastUsed = m_frame;
        return found->second.texture;
    }
    const TextureAnswer made = m_video.MakePictureTexture(picture, width, height);
    if (made.state == Readiness::Pending) {
        m_waiting = true;
        return made;
    }
    return Keep(key, made);
}

Readiness PictureCache::Warm(const engine::Sprite& picture, int width, int height) {
    KeyView key;
    if (!KeyOf(picture, width, height, key)) return Readiness::Failed;
    auto found = m_textures.find(key);
    if (found != m_textures.end()) {
        found->second.lastUsed = m_frame;
        return found->second.texture.state;
    }
    // A screen larger than the budget is made as it is shown, not ahead of it.
    if (m_bytes + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 >
        kBudgetBytes) {
        return Readiness::Failed;
    }
    const TextureAnswer made = m_video.MakePictureTextureAhead(picture, width, height);
    if (made.state == Readiness::Pending) return Readiness::Pending;
    return Keep(key, made).state;
}

void PictureCache::Forget(Textures::iterator entry) {
    m_bytes -= BytesOf(entry->second.texture);
    m_video.DestroyTexture(entry->second.texture.texture);
    m_textures.erase(entry);
}

void PictureCache::EndFrame() {
    ++m_frame;
    m_waiting = false;
    // Failures stay, so a picture that cannot be drawn is reported only once.
    for (auto entry = m_textures.begin(); entry != m_textures.end();) {
        auto next = std::next(entry);
        if (entry->second.texture.state == Readiness::Ready &&
            m_frame - entry->second.lastUsed > kKeepFrames) {
            Forget(entry);
        }
        entry = next;
    }
    if (m_bytes <= kBudgetBytes) return;
    // Over budget (a window being resized makes every picture at every size on the way):
    // the pictures not on screen in the frame just drawn go first, the longest unused first.
    std::vector<std::pair<std::int64_t, Textures::iterator>> idle;
    for (auto entry = m_textures.begin(); entry != m_textures.end(); ++entry) {
        if (entry->second.texture.state == Readiness::Ready && entry->second.lastUsed < m_frame - 1)
            idle.emplace_back(entry->second.lastUsed, entry);
    }
    std::sort(idle.begin(), idle.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [lastUsed, entry] : idle) {
        if (m_bytes <= kBudgetBytes) break;
        Forget(entry);
    }
}

}  // namespace frontend
