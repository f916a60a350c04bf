// The least a program can do to show what the game shows, to measure the game against: SDL
// opens the same window with the same renderer (chosen as the game chooses), fontconfig finds
// a Chinese font, and
//  - by default one text and one picture are drawn, each made once at the size it is drawn,
//    and presented: the start-up to compare with the game's. With --shown N the window stays
//    (its events read) until N display periods have passed since the first frame began, as
//    the game's does when it is closed N frames after its first;
//  - with --list FILE, the pictures and labels of a frame the game drew (as the probe wrote
//    them down) are made once at the size they are drawn and drawn every frame: the frame
//    cost to compare with the game's;
//  - with --idle, the one frame is shown, "ready" is written, and the program only waits for
//    the window's events until it is closed (or sent SIGTERM): what a still screen costs a
//    program that does nothing else, to compare with the game paused (bench/still-screen-cpu).
// bench/startup-and-frame runs it beside the game; see there.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PictureHash.h"
#include "platform/sdl/WindowRenderer.h"

namespace {

namespace fs = std::filesystem;

struct Font {
    std::string file;
    int index = 0;
};

// One query, as a program that only needs some Chinese font would make it.
Font FindChineseFont() {
    Font found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            found.file = reinterpret_cast<const char*>(file);
        }
        FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The game's pictures by the hash of their SVG text, as the probe names them.
std::map<std::string, fs::path> PicturesByHash(const fs::path& assets) {
    std::map<std::string, fs::path> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".svg") continue;
        char hash[32];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(bench::PictureHash(ReadAll(entry.path()))));
        pictures[hash] = entry.path();
    }
    return pictures;
}

// A texture in the pixel format the game's was made in (0: as SDL makes it from the surface).
SDL_Texture* TextureOf(SDL_Renderer* renderer, SDL_Surface* surface, Uint32 format) {
    if (format != 0 && surface->format->format != format) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0)) {
            SDL_FreeSurface(surface);
            surface = converted;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

SDL_Texture* Picture(SDL_Renderer* renderer, const fs::path& file, int width, int height,
                     Uint32 format = 0) {
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (!source) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
    SDL_RWclose(source);
    if (!surface) return nullptr;
    return TextureOf(renderer, surface, format);
}

class Fonts {
public:
    explicit Fonts(Font font) : m_font(std::move(font)) {}
    ~Fonts() {
        for (auto& [key, font] : m_open) TTF_CloseFont(font);
    }
    TTF_Font* At(int size, bool bold) {
        TTF_Font*& font = m_open[{size, bold}];
        if (!font) {
            font = TTF_OpenFontIndex(m_font.file.c_str(), size, m_font.index);
            if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
        return font;
    }

private:
    Font m_font;
    std::map<std::pair<int, bool>, TTF_Font*> m_open;
};

SDL_Texture* Label(SDL_Renderer* renderer, TTF_Font* font, const std::string& text,
                   Uint32 format = 0) {
    if (!font || text.empty()) return nullptr;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    return TextureOf(renderer, surface, format);
}

// One texture drawn, made the way the game's was but at the size it is drawn.
struct Drawn {
    SDL_Texture* texture = nullptr;
    SDL_Rect target{};
    bool cut = false;  // drawn from `source`, a part of the texture
    SDL_Rect source{};
    double degrees = 0;  // turned about its centre
    Uint8 alpha = 255, r = 255, g = 255, b = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// The probe's lines: KIND SIZE BOLD TW TH SX SY SW SH DX DY DW DH ALPHA R G B BLEND FORMAT
// DEGREES \t WHAT. Each texture is made in the game's pixel format, and drawn from the same part of
// it as the game's.
std::vector<Drawn> LoadList(SDL_Renderer* renderer, const fs::path& list, const fs::path& assets,
                            Fonts& fonts) {
    const std::map<std::string, fs::path> pictures = PicturesByHash(assets);
    std::vector<Drawn> drawn;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(0, line.find('\t')));
        const std::string what =
            line.find('\t') == std::string::npos ? "" : line.substr(line.find('\t') + 1);
        std::string kind;
        int size = 0, bold = 0, tw = 0, th = 0, blend = 0;
        int alpha = 255, r = 255, g = 255, b = 255;
        Uint32 format = 0;
        double degrees = 0;
        SDL_Rect source{}, target{};
        fields >> kind;
        if (kind != "picture" && kind != "label" && kind != "other") continue;
        fields >> size >> bold >> tw >> th >> source.x >> source.y >> source.w >> source.h >>
            target.x >> target.y >> target.w >> target.h >> alpha >> r >> g >> b >> blend >> format;
        Drawn item;
        item.target = target;
        item.degrees = degrees;
        // A part of a picture (the road's bands going by) is cut from one of the same size.
        item.cut = kind == "picture" &&
                   (source.x != 0 || source.y != 0 || source.w != tw || source.h != th);
        item.source = source;
        item.alpha = static_cast<Uint8>(alpha);
        item.r = static_cast<Uint8>(r);
        item.g = static_cast<Uint8>(g);
        item.b = static_cast<Uint8>(b);
        item.blend = static_cast<SDL_BlendMode>(blend);
        if (kind == "picture" && pictures.count(what)) {
            item.texture = item.cut
                               ? Picture(renderer, pictures.at(what), tw, th, format)
                               : Picture(renderer, pictures.at(what), target.w, target.h, format);
        } else if (kind == "label") {
            // A label of several lines is drawn as its first; the cost is in the pixels.
            item.texture = Label(renderer, fonts.At(size, bold != 0),
                                 what.substr(0, what.find(" | ")), format);
        }
        if (!item.texture) {
            std::cerr << "bench_bare_window: cannot make \"" << line << "\"\n";
            continue;
        }
        SDL_SetTextureBlendMode(item.texture, item.blend);
        SDL_SetTextureAlphaMod(item.texture, item.alpha);
        SDL_SetTextureColorMod(item.texture, item.r, item.g, item.b);
        drawn.push_back(item);
    }
    return drawn;
}

// One picture and one text: the start screen's backdrop over the whole window and its title.
std::vector<Drawn> StartScreen(SDL_Renderer* renderer, Fonts& fonts, const fs::path& assets,
                               int width, int height) {
    Drawn backdrop;
    backdrop.texture = Picture(renderer, assets / "Resources/UI/StartBG.svg", width, height);
    backdrop.target = {0, 0, width, height};
    backdrop.blend = SDL_BLENDMODE_NONE;
    Drawn title;
    title.texture = Label(renderer, fonts.At(width * 92 / 720, true), "极速冲刺");
    if (title.texture) {
        SDL_QueryTexture(title.texture, nullptr, nullptr, &title.target.w, &title.target.h);
        title.target.x = (width - title.target.w) / 2;
        title.target.y = height / 8;
    }
    std::vector<Drawn> drawn;
    for (const Drawn& item : {backdrop, title}) {
        if (item.texture) drawn.push_back(item);
    }
    return drawn;
}

// The window's display's refresh rate, 60 where it tells none (a virtual display), as the
// game's window takes it.
int DisplayRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30)
        return mode.refresh_rate;
    return 60;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = TAPDASH_ASSET_DIR;
    fs::path list;
    int frames = 1, width = 450, height = 800;
    int shownPeriods = 0;
    bool idle = false;
    for (int i = 1; i < argc; ++i) idle = idle || std::string(argv[i]) == "--idle";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--list") list = argv[i + 1];
        if (option == "--assets") assets = argv[i + 1];
        if (option == "--frames") frames = std::atoi(argv[i + 1]);
        if (option == "--shown") shownPeriods = std::atoi(argv[i + 1]);
        if (option == "--window") std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::cerr << "bench_bare_window: " << SDL_GetError() << "\n";
        return 2;
    }
    SDL_Window* window =
        SDL_CreateWindow("tapdash", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? sdl::MakeWindowRenderer(window) : nullptr;
    if (!renderer) {
        std::cerr << "bench_bare_window: " << SDL_GetError() << "\n";
        return 2;
    }
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const Font font = FindChineseFont();
    int status = 0;
    {
        Fonts fonts(font);
        const std::vector<Drawn> drawn =
            list.empty() ? StartScreen(renderer, fonts, assets, outputWidth, outputHeight)
                         : LoadList(renderer, list, assets, fonts);
        if (drawn.empty()) status = 1;
        const Uint64 firstFrame = SDL_GetPerformanceCounter();
        for (int frame = 0; frame < frames; ++frame) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            for (const Drawn& item : drawn) {
                if (item.degrees != 0) {
                    SDL_RenderCopyEx(renderer, item.texture, nullptr, &item.target, item.degrees,
                                     nullptr, SDL_FLIP_NONE);
                } else {
                    SDL_RenderCopy(renderer, item.texture, item.cut ? &item.source : nullptr,
                                   &item.target);
                }
            }
            SDL_RenderPresent(renderer);
        }
        const Uint64 shown = SDL_GetPerformanceFrequency() * static_cast<Uint64>(shownPeriods) /
                             static_cast<Uint64>(DisplayRate(window));
        while (SDL_GetPerformanceCounter() - firstFrame < shown) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            SDL_Delay(1);
        }
        if (idle) {
            std::cout << "ready" << std::endl;
            SDL_Event event;
            while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
            }
        }
        for (const Drawn& item : drawn) SDL_DestroyTexture(item.texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return status;
}
