#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/VideoSystem.h"
#include "platform/sdl/FontFinder.h"

namespace sdl {

// Labels through SDL_ttf in a font with Chinese glyphs: a text becomes one surface, its
// lines broken at the wrapping width (Chinese between any two characters, Latin at spaces)
// and aligned, with an outline when the style asks for one.
class TextRasteriser {
public:
    explicit TextRasteriser(std::optional<FontFile> font);
    ~TextRasteriser();
    TextRasteriser(const TextRasteriser&) = delete;
    TextRasteriser& operator=(const TextRasteriser&) = delete;

    bool HasFont() const { return m_font.has_value(); }
    // Null without a font or for an empty text; the caller frees the surface.
    SDL_Surface* Rasterise(const std::string& text, const frontend::TextStyle& style);

private:
    TTF_Font* FontOf(int pixelSize, bool bold, int outline);
    std::vector<std::string> BreakLines(TTF_Font* font, const std::string& text, int wrapWidth);
    SDL_Surface* RenderLine(const std::string& line, const frontend::TextStyle& style, int outline);

    std::optional<FontFile> m_font;
    bool m_ttfReady = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> m_fonts;
    bool m_reportedFontError = false;
};

}  // namespace sdl
