/*
 * Picks a font file in falling order of preference: the one named in the environment, a preferred
 * family, whatever font covers the probe glyphs, and for FindFont alone a plain sans-serif. Each
 * fontconfig lookup builds a pattern and lets the library rank its fonts; the Chinese lookups then
 * test the answer themselves. Both public methods load their own configuration and destroy it
 * before returning, so results carry a copied path and no fontconfig memory.
 */
#include "platform/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Log.h"

namespace sdl {
namespace {

// Tried from first to last, and the first one installed with the probe glyphs wins, so the order
// decides between several installed fonts.
constexpr const char* kPreferredFamilies[] = {"Noto Sans CJK SC",   "WenQuanYi Micro Hei",
                                              "WenQuanYi Zen Hei",  "Noto Sans SC",
                                              "Source Han Sans SC", "AR PL UMing CN"};
// Glyphs the game's captions need: if a font has these it has the rest of common Chinese.
constexpr FcChar32 kProbeGlyphs[] = {0x4E2D, 0x91D1, 0x5E01, 0x5F00, 0x59CB, 0x5347, 0x7EA7};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The charset still belongs to the pattern and must not be destroyed here. A font that reports no
// charset counts as not covering.
bool CoversChinese(FcPattern* font) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !charset)
        return false;
    for (FcChar32 glyph : kProbeGlyphs) {
        if (!FcCharSetHasChar(charset, glyph)) return false;
    }
    return true;
}

// The string belongs to the pattern, so it is copied into the result. A missing index leaves face
// 0, while a missing file name means no result.
std::optional<FontFile> Describe(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FontFile found;
    found.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
    return found;
}

// fontconfig's best guess for the pattern, with its defaults filled in; null when it has none.
Pattern BestMatch(FcConfig* config, FcPattern* pattern) {
    // FcFontMatch expects both substitutions to have been made, the configuration's rules before
    // the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, pattern, &result));
    if (result != FcResultMatch) match.reset();
    return match;
}

// fontconfig always answers with its best guess; only a font that really has the family's
// name and the glyphs counts.
std::optional<FontFile> MatchFamily(FcConfig* config, const char* family) {
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    Pattern match = BestMatch(config, pattern.get());
    if (!match) return std::nullopt;
    bool named = false;
    FcChar8* name = nullptr;
    // A font can list several family names, so each is compared, ignoring case. If "Noto Sans SC"
    // is asked for and fontconfig answers with "DejaVu Sans", no name matches and the family is
    // skipped.
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        named = named || FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0;
    }
    if (!named || !CoversChinese(match.get())) return std::nullopt;
    return Describe(match.get());
}

std::optional<FontFile> AnyChineseFont(FcConfig* config) {
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcCharSet* charset = FcCharSetCreate();
    for (FcChar32 glyph : kProbeGlyphs) FcCharSetAddChar(charset, glyph);
    // The pattern keeps its own reference to the charset, so the local one is released right away.
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, charset);
    FcCharSetDestroy(charset);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: trimming drops fonts that add no new characters to those before
    // them, and a font with all the glyphs could be among these.
    FcFontSet* sorted = FcFontSort(config, pattern.get(), FcFalse, nullptr, &result);
    std::optional<FontFile> found;
    // Stops at the first font, closest match first, that has all the probe glyphs and names a
    // file. The fonts belong to the set and go with it.
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        if (CoversChinese(sorted->fonts[i])) found = Describe(sorted->fonts[i]);
    }
    if (sorted) FcFontSetDestroy(sorted);
    return found;
}

// Takes the best guess without testing name or glyphs, so the result is marked as not Chinese;
// Describe leaves that flag true.
std::optional<FontFile> AnyFont(FcConfig* config) {
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    Pattern match = BestMatch(config, pattern.get());
    if (!match) return std::nullopt;
    std::optional<FontFile> found = Describe(match.get());
    if (found) found->chinese = false;
    return found;
}

}  // namespace

std::optional<FontFile> FontFinder::FindFont() {
    if (std::optional<FontFile> chinese = FindChineseFont()) return chinese;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::optional<FontFile> found = AnyFont(config);
    FcConfigDestroy(config);
    return found;
}

std::optional<FontFile> FontFinder::FindChineseFont() {
    // An empty variable counts as unset. The error code overload makes an unreadable path give
    // false instead of throwing, so the search still runs.
    if (const char* chosen = std::getenv("TAPDASH_FONT"); chosen && *chosen) {
        std::error_code error;
        if (std::filesystem::is_regular_file(chosen, error)) return FontFile{chosen, 0};
        engine::Log::Problem(std::string("tapdash: TAPDASH_FONT=") + chosen +
                             " is not a font file; the game looks for a font itself");
    }
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::optional<FontFile> found;
    for (const char* family : kPreferredFamilies) {
        if ((found = MatchFamily(config, family))) break;
    }
    if (!found) found = AnyChineseFont(config);
    FcConfigDestroy(config);
    return found;
}

}  // namespace sdl
