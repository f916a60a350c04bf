// A library preloaded (LD_PRELOAD) into the game or the bare program, so that both are measured
// the same way and neither needs code of its own for it. It passes every SDL call it wraps on
// unchanged and notes:
//  - how long after TAPDASH_PROBE_T0_NS (the launch, CLOCK_REALTIME nanoseconds) the first
//    frame was presented, and how many shared libraries the process had loaded by then;
//  - everything drawn in the frame presented as number TAPDASH_PROBE_LIST_AT, one line a call:
//    which picture (by a hash of its SVG text, bench/PictureHash.h) or label (by its text and font
//    size) each texture holds, at which size it was made and where it was drawn;
//  - the median time between presents (of the whole window or of the part of it a frame
//    changed) over the TAPDASH_PROBE_FRAMES frames from LIST_AT on;
//  - the longest time between two presents before LIST_AT (from the first present on): the
//    worst stall a player sees while the start, loading and main screens come up.
//    With TAPDASH_PROBE_SYNC=1 it reads one pixel back before each present, which waits for
//    the drawing to be done: where presenting does not wait for it (llvmpipe on SDL's
//    offscreen driver) a frame would otherwise be timed by how fast the renderer accepts
//    work, not by how fast it draws.
// It writes "key value..." lines to TAPDASH_PROBE_OUT; without that it does nothing but pass on.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include "../PictureHash.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

long EnvNumber(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : otherwise;
}

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// What a surface or a texture was made from.
struct Origin {
    std::string kind = "other";  // "picture", "label" or "other"
    std::string what;            // the SVG's hash, or the label's lines joined by " | "
    int fontSize = 0;
    bool bold = false;
};

struct FontInfo {
    int size = 0;
    bool bold = false;
};

class Probe {
public:
    Probe() {
        const char* out = std::getenv("TAPDASH_PROBE_OUT");
        if (!out || !*out) return;
        m_out = std::fopen(out, "w");
        m_t0Ms = static_cast<double>(EnvNumber("TAPDASH_PROBE_T0_NS", 0)) / 1e6;
        m_listAt = EnvNumber("TAPDASH_PROBE_LIST_AT", 0);
        m_frames = EnvNumber("TAPDASH_PROBE_FRAMES", 0);
        m_sync = EnvNumber("TAPDASH_PROBE_SYNC", 0) != 0;
    }
    ~Probe() {
        if (!m_out) return;
        Write("presents %ld\n", m_presents);
        std::fclose(m_out);
    }

    bool On() const { return m_out != nullptr; }
    bool Sync() const { return m_sync; }
    bool Listing() const { return m_out && m_presents + 1 == m_listAt; }

    void Presented() {
        if (!m_out) return;
        const double now = NowMs();
        if (++m_presents == 1 && m_t0Ms > 0) {
            Write("first_present_ms %.2f\nlibraries_at_first_present %zu\n", now - m_t0Ms,
                  LoadedLibraries());
        }
        if (m_presents > 1 && m_presents <= m_listAt && now - m_lastMs > m_longestMs) {
            m_longestMs = now - m_lastMs;
            m_longestAt = m_presents;
        }
        if (m_presents == m_listAt && m_longestAt > 0)
            Write("longest_frame_ms %.2f\nlongest_frame_at %ld\n", m_longestMs, m_longestAt);
        m_lastMs = now;
        if (m_presents >= m_listAt && m_presents <= m_listAt + m_frames && m_listAt > 0) {
            m_stamps.push_back(now);
            if (m_presents == m_listAt + m_frames) WriteFrameCost();
        }
    }

    __attribute__((format(printf, 2, 3))) void Write(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        std::vfprintf(m_out, format, arguments);
        va_end(arguments);
        std::fflush(m_out);
    }

    // Pictures may be made on other threads than the one that draws (the game rasterises
    // some in the background): the maps below are touched only while this is held.
    std::mutex mutex;
    std::unordered_map<const void*, Origin> origins;  // by surface or texture
    std::unordered_map<const void*, FontInfo> fonts;

private:
    // Every library the loader has mapped (the probe itself included, on both sides alike).
    static std::size_t LoadedLibraries() {
        std::FILE* maps = std::fopen("/proc/self/maps", "r");
        if (!maps) return 0;
        std::set<std::string> files;
        char line[4096];
        while (std::fgets(line, sizeof line, maps)) {
            const char* path = std::strchr(line, '/');
            if (!path || !std::strstr(path, ".so")) continue;
            std::string file(path);
            if (!file.empty() && file.back() == '\n') file.pop_back();
            files.insert(file);
        }
        std::fclose(maps);
        return files.size();
    }

    void WriteFrameCost() {
        std::vector<double> intervals;
        for (std::size_t i = 1; i < m_stamps.size(); ++i) {
            intervals.push_back(m_stamps[i] - m_stamps[i - 1]);
        }
        if (intervals.empty()) return;
        std::sort(intervals.begin(), intervals.end());
        Write("frame_ms_median %.3f\nframes_measured %zu\n", intervals[intervals.size() / 2],
              intervals.size());
    }

    std::FILE* m_out = nullptr;
    double m_t0Ms = 0;
    long m_listAt = 0, m_frames = 0, m_presents = 0;
    double m_lastMs = 0, m_longestMs = 0;
    long m_longestAt = 0;
    bool m_sync = false;
    std::vector<double> m_stamps;
};

Probe& TheProbe() {
    static Probe probe;
    return probe;
}

// Reads the whole source without moving it: the loader reads it after us.
std::vector<char> Contents(SDL_RWops* source) {
    std::vector<char> bytes;
    const Sint64 start = SDL_RWtell(source);
    const Sint64 size = SDL_RWsize(source);
    if (start < 0 || size <= start) return bytes;
    bytes.resize(static_cast<std::size_t>(size - start));
    const std::size_t read = SDL_RWread(source, bytes.data(), 1, bytes.size());
    bytes.resize(read);
    SDL_RWseek(source, start, RW_SEEK_SET);
    return bytes;
}

void Rect(const SDL_Rect* rect, int fallbackW, int fallbackH) {
    const SDL_Rect whole{0, 0, fallbackW, fallbackH};
    const SDL_Rect& r = rect ? *rect : whole;
    TheProbe().Write(" %d %d %d %d", r.x, r.y, r.w, r.h);
}

// What `made` was made from is what `from` was.
void InheritOrigin(const void* from, const void* made) {
    Probe& probe = TheProbe();
    if (!probe.On() || !made) return;
    std::lock_guard lock(probe.mutex);
    const auto found = probe.origins.find(from);
    if (found != probe.origins.end()) probe.origins[made] = found->second;
}

// One line a drawn texture: kind, what, font size, bold, texture size, source and target
// rectangles, alpha and colour modulation, blend mode, pixel format, degrees turned.
void ListDraw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
              const SDL_Rect* target, double degrees) {
    Probe& probe = TheProbe();
    Origin origin;
    {
        std::lock_guard lock(probe.mutex);
        const auto found = probe.origins.find(texture);
        if (found != probe.origins.end()) origin = found->second;
    }
    int tw = 0, th = 0, ow = 0, oh = 0;
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, &tw, &th);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    Uint8 alpha = 255, r = 255, g = 255, b = 255;
    SDL_GetTextureAlphaMod(texture, &alpha);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    probe.Write("%s %d %d %d %d", origin.kind.c_str(), origin.fontSize, origin.bold ? 1 : 0, tw,
                th);
    Rect(source, tw, th);
    Rect(target, ow, oh);
    probe.Write(" %d %d %d %d %d %u %g\t%s\n", alpha, r, g, b, static_cast<int>(blend),
                static_cast<unsigned>(format), degrees, origin.what.c_str());
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    if (TheProbe().Sync()) {
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    real(renderer);
    TheProbe().Presented();
}

// A frame that changed only a part of the window is presented as that part of the window's
// surface: a present all the same.
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real =
        Real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    TheProbe().Presented();
    return result;
}

int SDL_RenderClear(SDL_Renderer* renderer) {
    static auto real = Real<int (*)(SDL_Renderer*)>("SDL_RenderClear");
    if (TheProbe().Listing()) TheProbe().Write("clear\n");
    return real(renderer);
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    static auto real = Real<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderFillRect");
    if (TheProbe().Listing()) {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        TheProbe().Write("fill %d %d %d %d", r, g, b, a);
        Rect(rect, w, h);
        TheProbe().Write("\n");
    }
    return real(renderer, rect);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                   const SDL_Rect* target) {
    static auto real = Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>(
        "SDL_RenderCopy");
    if (TheProbe().Listing()) ListDraw(renderer, texture, source, target, 0);
    return real(renderer, texture, source, target);
}

int SDL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                     const SDL_Rect* target, double degrees, const SDL_Point* centre,
                     SDL_RendererFlip flip) {
    static auto real =
        Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*, double,
                     const SDL_Point*, SDL_RendererFlip)>("SDL_RenderCopyEx");
    if (TheProbe().Listing()) ListDraw(renderer, texture, source, target, degrees);
    return real(renderer, texture, source, target, degrees, centre, flip);
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    static auto real =
        Real<SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*)>("SDL_CreateTextureFromSurface");
    SDL_Texture* texture = real(renderer, surface);
    InheritOrigin(surface, texture);
    return texture;
}

// A surface converted to another pixel format holds the same picture or label.
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* surface, Uint32 format, Uint32 flags) {
    static auto real =
        Real<SDL_Surface* (*)(SDL_Surface*, Uint32, Uint32)>("SDL_ConvertSurfaceFormat");
    SDL_Surface* converted = real(surface, format, flags);
    InheritOrigin(surface, converted);
    return converted;
}

void SDL_DestroyTexture(SDL_Texture* texture) {
    static auto real = Real<void (*)(SDL_Texture*)>("SDL_DestroyTexture");
    {
        std::lock_guard lock(TheProbe().mutex);
        TheProbe().origins.erase(texture);
    }
    real(texture);
}

void SDL_FreeSurface(SDL_Surface* surface) {
    static auto real = Real<void (*)(SDL_Surface*)>("SDL_FreeSurface");
    {
        std::lock_guard lock(TheProbe().mutex);
        TheProbe().origins.erase(surface);
    }
    real(surface);
}

// A label's lines are rendered one by one and blitted into one surface; it takes their text.
int SDL_UpperBlit(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* target,
                  SDL_Rect* targetRect) {
    static auto real =
        Real<int (*)(SDL_Surface*, const SDL_Rect*, SDL_Surface*, SDL_Rect*)>("SDL_UpperBlit");
    Probe& probe = TheProbe();
    if (probe.On()) {
        std::lock_guard lock(probe.mutex);
        const auto found = probe.origins.find(source);
        if (found != probe.origins.end() && found->second.kind == "label") {
            Origin& into = probe.origins[target];
            if (into.kind != "label") {
                into = found->second;
            } else if (into.what.find(found->second.what) == std::string::npos) {
                into.what += " | " + found->second.what;
            }
        }
    }
    return real(source, sourceRect, target, targetRect);
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* source, int width, int height) {
    static auto real = Real<SDL_Surface* (*)(SDL_RWops*, int, int)>("IMG_LoadSizedSVG_RW");
    Probe& probe = TheProbe();
    if (!probe.On()) return real(source, width, height);
    const std::vector<char> bytes = Contents(source);
    const std::uint64_t hash = bench::PictureHash(std::string_view(bytes.data(), bytes.size()));
    SDL_Surface* surface = real(source, width, height);
    if (surface) {
        char text[32];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        std::lock_guard lock(probe.mutex);
        probe.origins[surface] = Origin{"picture", text, 0, false};
    }
    return surface;
}

TTF_Font* TTF_OpenFontIndex(const char* file, int size, long index) {
    static auto real = Real<TTF_Font* (*)(const char*, int, long)>("TTF_OpenFontIndex");
    TTF_Font* font = real(file, size, index);
    if (font && TheProbe().On()) {
        std::lock_guard lock(TheProbe().mutex);
        TheProbe().fonts[font] = FontInfo{size, false};
    }
    return font;
}

// The game opens every size from one copy of the font file in memory.
TTF_Font* TTF_OpenFontIndexRW(SDL_RWops* source, int freeSource, int size, long index) {
    static auto real = Real<TTF_Font* (*)(SDL_RWops*, int, int, long)>("TTF_OpenFontIndexRW");
    TTF_Font* font = real(source, freeSource, size, index);
    if (font && TheProbe().On()) {
        std::lock_guard lock(TheProbe().mutex);
        TheProbe().fonts[font] = FontInfo{size, false};
    }
    return font;
}

// ... and sets the size each label needs on the one font.
int TTF_SetFontSize(TTF_Font* font, int size) {
    static auto real = Real<int (*)(TTF_Font*, int)>("TTF_SetFontSize");
    if (TheProbe().On()) {
        std::lock_guard lock(TheProbe().mutex);
        TheProbe().fonts[font].size = size;
    }
    return real(font, size);
}

void TTF_SetFontStyle(TTF_Font* font, int style) {
    static auto real = Real<void (*)(TTF_Font*, int)>("TTF_SetFontStyle");
    if (TheProbe().On()) {
        std::lock_guard lock(TheProbe().mutex);
        TheProbe().fonts[font].bold = (style & TTF_STYLE_BOLD) != 0;
    }
    real(font, style);
}

void TTF_CloseFont(TTF_Font* font) {
    static auto real = Real<void (*)(TTF_Font*)>("TTF_CloseFont");
    {
        std::lock_guard lock(TheProbe().mutex);
        TheProbe().fonts.erase(font);
    }
    real(font);
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color colour) {
    static auto real =
        Real<SDL_Surface* (*)(TTF_Font*, const char*, SDL_Color)>("TTF_RenderUTF8_Blended");
    SDL_Surface* surface = real(font, text, colour);
    Probe& probe = TheProbe();
    if (surface && probe.On()) {
        std::lock_guard lock(probe.mutex);
        const FontInfo info = probe.fonts[font];
        probe.origins[surface] = Origin{"label", text, info.size, info.bold};
    }
    return surface;
}

}  // extern "C"
