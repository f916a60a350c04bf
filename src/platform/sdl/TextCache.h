#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Text.h"
#include "platform/sdl/FontFinder.h"

namespace sdl {

// How a label is rasterised, in output pixels.
struct TextStyle {
    int pixelSize = 32;
    int wrapWidth = 0;  // 0: no wrapping
    engine::Color color;
    engine::Color outline{0, 0, 0, 0};  // alpha 0: none
    bool bold = false;
    engine::TextAlign align = engine::TextAlign::Center;
    bool operator==(const TextStyle&) const = default;
};

// Labels as textures. A label is rasterised once per change of its text (the engine's
// revision), size or wrapping width, and the texture is reused every frame after that;
// labels that are no longer drawn are let go, so memory follows what is on screen.
class TextCache {
public:
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    TextCache(SDL_Renderer* renderer, std::optional<FontFile> font);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool HasFont() const { return m_font.has_value(); }

    // `owner` identifies the label (the engine's Text, or an overlay's caption); the text and
    // style are compared too, so a new label that happens to reuse an old one's address
    // never shows the old one's picture. Null for an empty text or without a font.
    const Label* Get(const void* owner, std::uint64_t revision, const std::string& text,
                     const TextStyle& style);
    // Lets go of labels not drawn lately; call once per frame.
    void EndFrame();

    std::size_t LabelCount() const { return m_entries.size(); }
    // How many times text has been rasterised so far.
    std::size_t Rasterisations() const { return m_rasterisations; }

private:
    struct Entry {
        std::uint64_t revision = 0;
        std::string text;
        TextStyle style;
        Label label;
        std::int64_t lastUsed = 0;
    };

    TTF_Font* FontOf(int pixelSize, bool bold, int outline);
    SDL_Surface* Rasterise(const std::string& text, const TextStyle& style);
    std::vector<std::string> BreakLines(TTF_Font* font, const std::string& text, int wrapWidth);
    SDL_Surface* RenderLine(const std::string& line, const TextStyle& style, int outline);

    SDL_Renderer* m_renderer;
    std::optional<FontFile> m_font;
    bool m_ttfReady = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> m_fonts;
    std::unordered_map<const void*, Entry> m_entries;
    std::int64_t m_frame = 0;
    std::size_t m_rasterisations = 0;
    bool m_reportedFontError = false;
};

}  // namespace sdl
