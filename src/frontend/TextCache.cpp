#include "frontend/TextCache.h"

#include <algorithm>

namespace frontend {
namespace {

// Frames a label survives without being drawn, so a panel flicked off and on again does not
// rasterise its captions anew.
constexpr std::int64_t kKeepFrames = 120;
constexpr int kMaxPixelSize = 512;

}  // namespace

TextCache::~TextCache() {
    for (auto& [owner, entry] : m_entries) {
        if (entry.label.texture != kNoTexture) m_video.DestroyTexture(entry.label.texture);
    }
}

TextureAnswer TextCache::Get(const void* owner, std::uint64_t revision, const std::string& text,
                             const TextStyle& requested) {
    if (text.empty()) return TextureAnswer{};
    TextStyle style = requested;
    style.pixelSize = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    auto found = m_entries.find(owner);
    if (found != m_entries.end()) {
        Entry& entry = found->second;
        if (entry.revision == revision && entry.style == style && entry.text == text) {
            entry.lastUsed = m_frame;
            return entry.label;
        }
    }
    const TextureId replacing = found != m_entries.end() ? found->second.label.texture : kNoTexture;
    const TextureAnswer made = m_video.MakeTextTexture(text, style, replacing);
    // Not ready: the old label stays until the new one can take its place.
    if (made.state == Readiness::Pending) {
        m_waiting = true;
        return made;
    }
    ++m_rasterisations;
    Entry& entry = m_entries[owner];
    entry.revision = revision;
    entry.text = text;
    entry.style = style;
    entry.label = made;
    entry.lastUsed = m_frame;
    return made;
}

void TextCache::EndFrame() {
    ++m_frame;
    m_waiting = false;
    std::erase_if(m_entries, [this](auto& item) {
        if (m_frame - item.second.lastUsed <= kKeepFrames) return false;
        if (item.second.label.texture != kNoTexture)
            m_video.DestroyTexture(item.second.label.texture);
        return true;
    });
}

}  // namespace frontend
