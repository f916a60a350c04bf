#pragma once

#include <optional>
#include <string>

namespace sdl {

// A font file for the game's captions.
struct FontFile {
    std::string path;
    int index = 0;  // face inside a collection (.ttc)
    // False for a font found only because none has Chinese glyphs: it draws the digits and
    // Latin letters of the captions, and the Chinese characters are left out.
    bool chinese = true;
};

// Asks fontconfig for a font with Chinese glyphs: the families the game looks best in first
// ("Noto Sans CJK SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei"), then any font that covers
// Chinese. $TAPDASH_FONT (a font file) overrides the search; one that is not a file is said
// in one line, and the search goes on.
class FontFinder {
public:
    static std::optional<FontFile> FindChineseFont();
    // The Chinese font, or else whatever font fontconfig gives for sans-serif (marked as not
    // Chinese), so the numbers a player plays for are still shown. Nothing only where
    // fontconfig knows no font at all.
    static std::optional<FontFile> FindFont();
};

}  // namespace sdl
