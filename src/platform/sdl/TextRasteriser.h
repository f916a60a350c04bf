#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "frontend/VideoSystem.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/MappedFile.h"
#include "text/LineBreaker.h"

namespace sdl {

// Labels through SDL_ttf in a font with Chinese glyphs: a text becomes one surface, its
// lines broken at the wrapping width where the Unicode line breaking rules allow it (never
// inside a number or before closing punctuation; text/LineBreaker) and aligned, with an
// outline when the style asks for one. The font file is read once, the first time text is
// drawn, and every size and style opens the font from that one copy in memory.
class TextRasteriser {
public:
    explicit TextRasteriser(std::optional<FontFile> font);
    ~TextRasteriser();
    TextRasteriser(const TextRasteriser&) = delete;
    TextRasteriser& operator=(const TextRasteriser&) = delete;

    bool HasFont() const { return m_font.has_value(); }
    // Null without a font or for an empty text; the caller frees the surface.
    SDL_Surface* Rasterise(const std::string& text, const frontend::TextStyle& style);

    // How many times the font's file was read, and how many sizes and styles were opened.
    int FontFileReads() const { return m_fileReads; }
    int FontsOpened() const { return m_fontsOpened; }

private:
    TTF_Font* FontOf(int pixelSize, bool bold, int outline);
    SDL_Surface* RenderLine(const std::string& line, const frontend::TextStyle& style, int outline);

    std::optional<FontFile> m_font;
    bool m_ttfReady = false;
    std::unique_ptr<MappedFile> m_file;
    std::map<std::tuple<int, bool, int>, TTF_Font*> m_fonts;
    text::LineBreaker m_breaker;
    bool m_reportedFontError = false;
    int m_fileReads = 0;
    int m_fontsOpened = 0;
};

}  // namespace sdl
