#include "platform/sdl/TextRasteriser.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace sdl {
namespace {

// Fonts opened at more sizes than this are closed and reopened on demand.
constexpr std::size_t kMaxFonts = 48;

int WidthOf(TTF_Font* font, const std::string& text) {
    int width = 0, height = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return width;
}

int OutlineFor(const frontend::TextStyle& style) {
    if (style.outline.a == 0) return 0;
    return std::max(1, static_cast<int>(std::lround(style.pixelSize / 16.0)));
}

}  // namespace

TextRasteriser::TextRasteriser(std::optional<FontFile> font) : m_font(std::move(font)) {
    if (!m_font) return;
    if (TTF_Init() != 0) {
        engine::Log::Problem(std::string("text cannot be drawn: SDL_ttf failed to start (") +
                             TTF_GetError() + ")");
        m_font.reset();
        return;
    }
    m_ttfReady = true;
}

TextRasteriser::~TextRasteriser() {
    for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
    if (m_ttfReady) TTF_Quit();
}

TTF_Font* TextRasteriser::FontOf(int pixelSize, bool bold, int outline) {
    const auto key = std::make_tuple(pixelSize, bold, outline);
    if (auto found = m_fonts.find(key); found != m_fonts.end()) return found->second;
    if (m_reportedFontError) return nullptr;
    auto fail = [this](const std::string& why) -> TTF_Font* {
        engine::Log::Problem("font " + m_font->path + " cannot be opened (" + why +
                             "); text is not drawn");
        m_reportedFontError = true;
        return nullptr;
    };
    if (!m_file) {
        std::string error;
        m_file = MappedFile::Open(m_font->path, error);
        ++m_fileReads;
        if (!m_file) return fail(error);
    }
    if (m_fonts.size() >= kMaxFonts) {
        for (auto& [unused, font] : m_fonts) TTF_CloseFont(font);
        m_fonts.clear();
    }
    // Each size and style reads the one copy of the file; none of them reads the disk.
    SDL_RWops* bytes = SDL_RWFromConstMem(m_file->Data(), static_cast<int>(m_file->Size()));
    TTF_Font* font = bytes ? TTF_OpenFontIndexRW(bytes, 1, pixelSize, m_font->index) : nullptr;
    if (!font) return fail(TTF_GetError());
    ++m_fontsOpened;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    m_fonts[key] = font;
    return font;
}

SDL_Surface* TextRasteriser::RenderLine(const std::string& line, const frontend::TextStyle& style,
                                        int outline) {
    TTF_Font* font = FontOf(style.pixelSize, style.bold, 0);
    if (!font || line.empty()) return nullptr;
    const SDL_Color fill{style.color.r, style.color.g, style.color.b, 255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), fill);
    if (!glyphs || outline == 0) return glyphs;
    TTF_Font* outlined = FontOf(style.pixelSize, style.bold, outline);
    const SDL_Color edge{style.outline.r, style.outline.g, style.outline.b, style.outline.a};
    SDL_Surface* around = outlined ? TTF_RenderUTF8_Blended(outlined, line.c_str(), edge) : nullptr;
    if (!around) return glyphs;
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_Rect at{outline, outline, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, around, &at);
    SDL_FreeSurface(glyphs);
    return around;
}

SDL_Surface* TextRasteriser::Rasterise(const std::string& text, const frontend::TextStyle& style) {
    if (!m_font || text.empty()) return nullptr;
    TTF_Font* font = FontOf(style.pixelSize, style.bold, 0);
    if (!font) return nullptr;
    const int outline = OutlineFor(style);
    const int wrapWidth = style.wrapWidth > 0 ? std::max(1, style.wrapWidth - 2 * outline) : 0;
    std::string measured;
    const std::vector<std::string> lines =
        m_breaker.Break(text, wrapWidth, [font, &measured](std::string_view run) {
            measured.assign(run);
            return WidthOf(font, measured);
        });
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const std::string& line : lines) {
        SDL_Surface* surface = RenderLine(line, style, outline);
        if (surface) width = std::max(width, surface->w);
        rendered.push_back(surface);
    }
    // Outlined lines are taller than the font's line spacing; spacing them by their own
    // height keeps one line's outline from being cut by the next.
    int lineHeight = TTF_FontLineSkip(font);
    for (SDL_Surface* line : rendered) {
        if (line) lineHeight = std::max(lineHeight, line->h);
    }
    const int height = lineHeight * static_cast<int>(lines.size());
    SDL_Surface* composite = nullptr;
    if (width > 0 && height > 0) {
        composite = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* line = rendered[i];
        if (!line) continue;
        if (composite) {
            int x = 0;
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
