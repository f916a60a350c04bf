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
// outline when the style asks for one, fill and outline made into that one surface together.
// The font file is read once, the first time text is drawn, into memory, and opened from
// there once for fills and once for outlines: each label sets the size and style it needs.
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
    // How many times an opened font let go of the glyphs it had drawn, its size, weight or
    // outline set anew.
    int GlyphsDropped() const { return m_glyphsDropped; }

private:
    // One opening of the font and what it is set to now. SDL_ttf keeps the glyphs it has drawn
    // until the size, the weight or the outline changes: fills and outlines each have one of
    // their own, so a label drawn with both does not throw away the other's glyphs, and a
    // number that changes on every tap draws only its new digits.
    struct Face {
        TTF_Font* ttf = nullptr;
        int size = 0;
        bool bold = false;
        int outline = 0;
    };

    // The font at that size and style (an outline of that width, or none), opened the first
    // time.
    TTF_Font* FontAt(int pixelSize, bool bold, int outline);
    TTF_Font* Open(int pixelSize);
    SDL_Surface* RenderLine(const std::string& line, const frontend::TextStyle& style, int outline);

    std::optional<FontFile> m_font;
    bool m_ttfReady = false;
    std::unique_ptr<MappedFile> m_file;
    Face m_fill, m_outlined;
    text::LineBreaker m_breaker;
    bool m_reportedFontError = false;
    int m_fileReads = 0;
    int m_fontsOpened = 0;
    int m_glyphsDropped = 0;
};

}  // namespace sdl
