#pragma once

#include <SDL.h>

namespace sdl {

// The renderer a window is drawn with: accelerated and in step with the display where a
// graphics card draws, SDL's software renderer otherwise (null, SDL_GetError saying why,
// when neither can draw there). The game and the bare program it is measured against
// (bench/BareWindow.cpp) choose alike.
SDL_Renderer* MakeWindowRenderer(SDL_Window* window);

}  // namespace sdl
