#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <optional>
#include <string>

#include "frontend/VideoSystem.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/MappedFile.h"
#include "text/LineBreaker.h"

namespace sdl {

// Labels through SDL_ttf in a font with Chinese glyphs: a text becomes one surface, its
// lines broken at the wrapping width where the Unicode line breaking rules allow it (never
// inside a number or before closing punctuation; text/LineBreaker) and aligned, with an
// outline when the style asks for one. The font file is read once, the first time text is
// drawn, into memory, and opened once from there: each label sets the size and style it needs.
class TextRasteriser {
public:
    explicit TextRasteriser(std::optional<FontFile> font);
    ~TextRasteriser();
    TextRasteriser(const TextRasteriser&) = delete;
    TextRasteriser& operator=(const TextRasteriser&) = delete;

    // Null without a font or for an empty text; the caller frees the surface.
    SDL_Surface* Rasterise(const std::string& text, const frontend::TextStyle& style);

    // How many times the font's file was read, and how many times the font was opened.
    int FontFileReads() const { return m_fileReads; }
    int FontsOpened() const { return m_fontsOpened; }

private:
    // The font at that size and style, opened the first time.
    TTF_Font* FontAt(int pixelSize, bool bold, int outline);
    SDL_Surface* RenderLine(const std::string& line, const frontend::TextStyle& style, int outline);

    std::optional<FontFile> m_font;
    bool m_ttfReady = false;
    std::unique_ptr<MappedFile> m_file;
    TTF_Font* m_ttf = nullptr;
    int m_size = 0;  // what the font is set to now
    bool m_bold = false;
    int m_outline = 0;
    text::LineBreaker m_breaker;
    bool m_reportedFontError = false;
    int m_fileReads = 0;
    int m_fontsOpened = 0;
};

}  // namespace sdl
