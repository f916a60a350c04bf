#pragma once

#include <optional>
#include <string>

namespace sdl {

// A font file that can show the game's Chinese captions.
struct FontFile {
    std::string path;
    int index = 0;  // face inside a collection (.ttc)
};

// Asks fontconfig for a font with Chinese glyphs: the families the game looks best in first
// ("Noto Sans CJK SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei"), then any font that covers
// Chinese. $TAPDASH_FONT (a font file) overrides the search; one that is not a file is said
// in one line, and the search goes on.
class FontFinder {
public:
    static std::optional<FontFile> FindChineseFont();
};

}  // namespace sdl
