#include "platform/sdl/TextRasteriser.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Log.h"

namespace sdl {
namespace {

// Fonts opened at more sizes than this are closed and reopened on demand.
constexpr std::size_t kMaxFonts = 48;

// Byte offsets where the UTF-8 characters of `text` begin, plus its end.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

// Punctuation that closes or follows something and so must not start a line.
bool StartsWithClosingMark(const std::string& text, std::size_t at) {
    static constexpr std::string_view kMarks[] = {"，", "。", "、", "；", "：", "？", "！",
                                                  "）", "」", "』", "》", "…",  ",",  ".",
                                                  "!",  "?",  ")",  ":",  ";"};
    const std::string_view rest = std::string_view(text).substr(at);
    for (std::string_view mark : kMarks) {
        if (rest.starts_with(mark)) return true;
    }
    return false;
}

// A wrapped Chinese paragraph whose last line is one character ("...获取1000金" / "币")
// reads badly; the line above gives it one more character.
void AvoidLoneLastCharacter(std::vector<std::string>& lines, std::size_t paragraphFirstLine) {
    if (lines.size() < paragraphFirstLine + 2) return;
    std::string& last = lines.back();
    std::string& above = lines[lines.size() - 2];
    if (CharacterStarts(last).size() != 2 || last.find(' ') != std::string::npos) return;
    const std::vector<std::size_t> aboveStarts = CharacterStarts(above);
    if (aboveStarts.size() < 4 || above.find(' ') != std::string::npos) return;
    const std::size_t moved = aboveStarts[aboveStarts.size() - 2];
    if (StartsWithClosingMark(above, moved)) return;
    last = above.substr(moved) + last;
    above.erase(moved);
}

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
    if (m_fonts.size() >= kMaxFonts) {
        for (auto& [unused, font] : m_fonts) TTF_CloseFont(font);
        m_fonts.clear();
    }
    TTF_Font* font = TTF_OpenFontIndex(m_font->path.c_str(), pixelSize, m_font->index);
    if (!font) {
        if (!m_reportedFontError) {
            engine::Log::Problem("font " + m_font->path + " cannot be opened (" + TTF_GetError() +
                                 "); text is not drawn");
            m_reportedFontError = true;
        }
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    m_fonts[key] = font;
    return font;
}

// Breaks at "\n", and wherever a line would be wider than the label: at the last space if the
// line has one (Latin text), otherwise between any two characters (Chinese has no spaces).
std::vector<std::string> TextRasteriser::BreakLines(TTF_Font* font, const std::string& text,
                                                    int wrapWidth) {
    std::vector<std::string> lines;
    std::size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string::npos) paragraphEnd = text.size();
        std::string paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();

        const std::size_t paragraphFirstLine = lines.size();
        if (wrapWidth <= 0 || WidthOf(font, paragraph) <= wrapWidth) {
            lines.push_back(paragraph);
        } else {
            const std::vector<std::size_t> starts = CharacterStarts(paragraph);
            std::size_t first = 0;  // index into starts
            while (first + 1 < starts.size()) {
                // The most characters from `first` on that still fit (at least one).
                std::size_t low = first + 1, high = starts.size() - 1;
                while (low < high) {
                    const std::size_t middle = (low + high + 1) / 2;
                    const std::string candidate =
                        paragraph.substr(starts[first], starts[middle] - starts[first]);
                    if (WidthOf(font, candidate) <= wrapWidth) {
                        low = middle;
                    } else {
                        high = middle - 1;
                    }
                }
                std::size_t end = low;
                // Chinese punctuation such as "，" never begins a line: the character before
                // it moves down with it.
                if (end + 1 < starts.size() && end > first + 1 &&
                    StartsWithClosingMark(paragraph, starts[end])) {
                    --end;
                }
                std::size_t next = end;
                if (end + 1 < starts.size()) {
                    for (std::size_t i = end; i > first + 1; --i) {
                        if (paragraph[starts[i - 1]] == ' ') {
                            end = i - 1;
                            next = i;
                            break;
                        }
                    }
                }
                lines.push_back(paragraph.substr(starts[first], starts[end] - starts[first]));
                first = next;
                while (first + 1 < starts.size() && paragraph[starts[first]] == ' ') ++first;
            }
        }
        AvoidLoneLastCharacter(lines, paragraphFirstLine);
        if (paragraphEnd == text.size()) break;
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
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
    const std::vector<std::string> lines = BreakLines(
        font, text, style.wrapWidth > 0 ? std::max(1, style.wrapWidth - 2 * outline) : 0);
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
