#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "frontend/VideoSystem.h"

namespace frontend {

// Labels as textures. A label is rasterised once per change of its text (the engine's
// revision), size or wrapping width, and the texture is reused every frame after that;
// labels that are no longer drawn are let go, so memory follows what is on screen.
class TextCache {
public:
    explicit TextCache(VideoSystem& video) : m_video(video) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `owner` identifies the label (the engine's Text, or an overlay's caption); the text and
    // style are compared too, so a new label that happens to reuse an old one's address
    // never shows the old one's picture. An empty text is nothing to draw.
    TextureAnswer Get(const void* owner, std::uint64_t revision, const std::string& text,
                      const TextStyle& style);
    // Lets go of labels not drawn lately; call once per frame.
    void EndFrame();
    // A label asked for this frame is still being made (a browser's font on its way).
    bool Waiting() const { return m_waiting; }

    std::size_t LabelCount() const { return m_entries.size(); }
    // How many times text has been rasterised so far.
    std::size_t Rasterisations() const { return m_rasterisations; }

private:
    struct Entry {
        std::uint64_t revision = 0;
        std::string text;
        TextStyle style;
        TextureAnswer label;
        std::int64_t lastUsed = 0;
    };

    VideoSystem& m_video;
    std::unordered_map<const void*, Entry> m_entries;
    std::int64_t m_frame = 0;
    bool m_waiting = false;
    std::size_t m_rasterisations = 0;
};

}  // namespace frontend
