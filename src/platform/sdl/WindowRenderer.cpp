#include "platform/sdl/WindowRenderer.h"

#include <SDL_opengl.h>

#include <cstring>
#include <string>

namespace sdl {
namespace {

// An OpenGL renderer whose OpenGL is drawn on the processor (Mesa's llvmpipe or softpipe on a
// machine or an X server without a graphics card): it does all that SDL's software renderer
// does and more, on several threads, and loses each frame at the swap, so a frame that
// changes a little is drawn whole. SDL's software renderer draws only what changed.
bool WithoutGraphicsCard(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    // The renderer's context is the current one once it is made.
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    if (!name) return false;
    const std::string drawer(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (drawer.find(software) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

SDL_Renderer* MakeWindowRenderer(SDL_Window* window) {
    // SDL shows a software renderer's window surface through a second, accelerated renderer
    // where it can: with no graphics card that costs a copy of the whole window through it at
    // every present, and presents only the whole window. The window system's own surface
    // takes the part that changed. A setting of the player's wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && WithoutGraphicsCard(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

}  // namespace sdl
