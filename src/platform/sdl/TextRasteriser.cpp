/*
 * Turns a text and its style into one surface with SDL_ttf. Rasterise drops what the font cannot
 * draw, breaks the text into lines by measured width, has RenderLine draw each line with its
 * outline, and copies the lines onto one transparent sheet. Both drawing and measuring get their
 * font from FontAt, which keeps one opened font for fills and one for outlines and changes their
 * settings as needed. Open serves both from the same file bytes, so m_file has to outlive them.
 */
#include "platform/sdl/TextRasteriser.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace sdl {
namespace {

int WidthOf(TTF_Font* font, const std::string& text) {
    int width = 0, height = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return width;
}

// A sixteenth of the text size, but at least one pixel: 32 gives 2, 40 gives 2.5 and rounds to 3,
// 10 gives 0.6 and is raised to 1.
int OutlineFor(const frontend::TextStyle& style) {
    if (style.outline.a == 0) return 0;
    return std::max(1, static_cast<int>(std::lround(style.pixelSize / 16.0)));
}

// The text without the characters the font has no glyph for, which it would draw as empty
// boxes: with a font found in want of a Chinese one, "金币 120" shows as " 120".
std::string OnlyDrawable(TTF_Font* font, const std::string& text) {
    std::string drawable;
    for (std::size_t at = 0; at < text.size();) {
        const engine::Utf8::Step step = engine::Utf8::Next(text, at);
        // Bytes that form no code point are dropped. A newline is kept whether or not the font has
        // a glyph for it, because it is layout and not a picture.
        const bool keep = step.codePoint && (*step.codePoint == U'\n' ||
                                             TTF_GlyphIsProvided32(font, *step.codePoint));
        if (keep) drawable.append(text, at, step.length);
        at += step.length;
    }
    return drawable;
}

}  // namespace

TextRasteriser::TextRasteriser(std::optional<FontFile> font) : m_font(std::move(font)) {
    if (!m_font) return;
    if (TTF_Init() != 0) {
        engine::Log::Problem(std::string("text cannot be drawn: SDL_ttf failed to start (") +
                             TTF_GetError() + ")");
        // Without m_font, Rasterise returns null at once and so never calls into a library that
        // did not start.
        m_font.reset();
        return;
    }
    m_ttfReady = true;
}

TextRasteriser::~TextRasteriser() {
    // The fonts are closed before TTF_Quit, and m_file, whose bytes they read, goes only after
    // this body as a member.
    for (Face* face : {&m_fill, &m_outlined}) {
        if (face->ttf) TTF_CloseFont(face->ttf);
    }
    if (m_ttfReady) TTF_Quit();
}

// Needs m_font to be set. The first failure is final: m_reportedFontError makes later calls return
// null without another try or another log line.
TTF_Font* TextRasteriser::Open(int pixelSize) {
    if (m_reportedFontError) return nullptr;
    std::string why;
    if (!m_file) {
        m_file = MappedFile::Open(m_font->path, why);
        ++m_fileReads;
    }
    SDL_RWops* bytes =
        m_file ? SDL_RWFromConstMem(m_file->Data(), static_cast<int>(m_file->Size())) : nullptr;
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails; the bytes under
    // it stay with m_file.
    TTF_Font* opened = bytes ? TTF_OpenFontIndexRW(bytes, 1, pixelSize, m_font->index) : nullptr;
    if (!opened) {
        if (m_file) why = TTF_GetError();
        engine::Log::Problem("font " + m_font->path + " cannot be opened (" + why +
                             "); text is not drawn");
        m_reportedFontError = true;
        return nullptr;
    }
    ++m_fontsOpened;
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    return opened;
}

// The pointer returned is shared, not a copy: after a call for size 32 and one for 48, both
// without outline, both callers hold the same font, now at 48. Finish with one setting before
// asking for the next.
TTF_Font* TextRasteriser::FontAt(int pixelSize, bool bold, int outline) {
    Face& face = outline > 0 ? m_outlined : m_fill;
    const bool opened = !face.ttf;
    if (opened) {
        face.ttf = Open(pixelSize);
        if (!face.ttf) return nullptr;
        // Only the size is noted here, since a new Face already says normal weight and no outline,
        // as a newly opened font has.
        face.size = pixelSize;
    }
    // Opening the font again for each size costs milliseconds; changing its size, its weight
    // or its outline only lets go of the glyphs it has drawn so far.
    if (face.size == pixelSize && face.bold == bold && face.outline == outline) return face.ttf;
    // A font opened just now has no glyphs yet to let go of.
    if (!opened) ++m_glyphsDropped;
    if (face.size != pixelSize) TTF_SetFontSize(face.ttf, pixelSize);
    if (face.bold != bold) TTF_SetFontStyle(face.ttf, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    if (face.outline != outline) TTF_SetFontOutline(face.ttf, outline);
    face.size = pixelSize;
    face.bold = bold;
    face.outline = outline;
    return face.ttf;
}

// The caller frees the surface. If the outline cannot be drawn, the plain fill is returned
// instead.
SDL_Surface* TextRasteriser::RenderLine(const std::string& line, const frontend::TextStyle& style,
                                        int outline) {
    TTF_Font* font = FontAt(style.pixelSize, style.bold, 0);
    if (!font || line.empty()) return nullptr;
    const SDL_Color fill{style.color.r, style.color.g, style.color.b, 255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), fill);
    if (!glyphs || outline == 0) return glyphs;
    TTF_Font* outlined = FontAt(style.pixelSize, style.bold, outline);
    const SDL_Color edge{style.outline.r, style.outline.g, style.outline.b, style.outline.a};
    SDL_Surface* around = outlined ? TTF_RenderUTF8_Blended(outlined, line.c_str(), edge) : nullptr;
    if (!around) return glyphs;
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    // The outlined picture is wider by the outline on both sides, so with an outline of 2 the fill
    // goes to (2, 2) to sit in its middle.
    SDL_Rect at{outline, outline, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, around, &at);
    SDL_FreeSurface(glyphs);
    return around;
}

SDL_Surface* TextRasteriser::Rasterise(const std::string& given, const frontend::TextStyle& style) {
    if (!m_font || given.empty()) return nullptr;
    TTF_Font* font = FontAt(style.pixelSize, style.bold, 0);
    if (!font) return nullptr;
    const std::string text = m_font->chinese ? given : OnlyDrawable(font, given);
    if (text.empty()) return nullptr;
    const int outline = OutlineFor(style);
    // The outline takes room on both sides: a width of 200 with an outline of 2 leaves 196. At
    // least 1 is kept, as 0 is what an unwrapped text passes.
    const int wrapWidth = style.wrapWidth > 0 ? std::max(1, style.wrapWidth - 2 * outline) : 0;
    std::string measured;
    const std::vector<std::string> lines =
        m_breaker.Break(text, wrapWidth, [font, &measured](std::string_view run) {
            // A run is not null-terminated, which SDL_ttf needs, so it is copied into one buffer
            // reused for all runs.
            measured.assign(run);
            return WidthOf(font, measured);
        });
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const std::string& line : lines) {
        SDL_Surface* surface = RenderLine(line, style, outline);
        if (surface) width = std::max(width, surface->w);
        // Nulls are stored too, so that an index stays the line's number and an empty line keeps
        // its height.
        rendered.push_back(surface);
    }
    // Outlined lines are taller than the font's line spacing; spacing them by their own
    // height keeps one line's outline from being cut by the next.
    int lineHeight = TTF_FontLineSkip(FontAt(style.pixelSize, style.bold, 0));
    for (SDL_Surface* line : rendered) {
        if (line) lineHeight = std::max(lineHeight, line->h);
    }
    const int height = lineHeight * static_cast<int>(lines.size());
    SDL_Surface* composite = nullptr;
    if (width > 0 && height > 0) {
        composite = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    // Runs even when there is no composite, because the line surfaces still have to be freed.
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* line = rendered[i];
        if (!line) continue;
        if (composite) {
            int x = 0;
            // In a sheet 100 wide, a line of 60 starts at 20 when centred, at 40 when
            // right-aligned and otherwise at 0.
            if (style.align == engine::TextAlign::Center) x = (width - line->w) / 2;
            if (style.align == engine::TextAlign::Right) x = width - line->w;
            // Copy, not blend: blending onto the transparent sheet would darken the glyphs'
            // soft edges.
            SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, static_cast<int>(i) * lineHeight, line->w, line->h};
            SDL_BlitSurface(line, nullptr, composite, &at);
        }
        SDL_FreeSurface(line);
    }
    return composite;
}

}  // namespace sdl
