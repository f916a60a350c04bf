// tapdash in a browser page: the same game code and scene data as the desktop game and
// tapdash-sim, compiled to WebAssembly. The page (site/tapdash-page.js) loads it and talks to
// it through the functions exported below.
//
// For now the game runs headless on the page's animation frames: nothing is drawn or heard
// yet, but it boots, plays, keeps its progress in localStorage and answers state() exactly as
// tapdash-sim does.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppSetup.h"
#include "app/SimState.h"
#include "engine/Engine.h"
#include "platform/web/LocalStoragePreferenceStore.h"

namespace {

// The data package (tapdash.data) puts the game's assets here.
constexpr const char* kAssetRoot = "/assets";
// A frame that took longer (a busy phone, a tab brought back) counts as this long, as on the
// desktop, so the character never jumps.
constexpr double kLongestFrame = 0.1;

std::unique_ptr<engine::Engine> g_engine;
double g_previousFrameMs = 0;

void Frame() {
    const double now = emscripten_get_now();
    const double seconds = std::clamp((now - g_previousFrameMs) / 1000.0, 0.0, kLongestFrame);
    g_previousFrameMs = now;
    const bool first = g_engine->frameCount == 0;
    g_engine->Step(static_cast<float>(seconds));
    if (first) {
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
}

}  // namespace

extern "C" {

// The same JSON object as tapdash-sim's `state` line; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tapdash_state() {
    static std::string text;
    text = g_engine ? app::BuildState().dump() : "null";
    return text.c_str();
}

// The page was hidden (1) or shown again (0). On a phone a hidden page is the application in
// the background, and it may be killed without another word: the game saves now.
EMSCRIPTEN_KEEPALIVE void tapdash_page_hidden(int hidden) {
    if (g_engine) g_engine->NotifyApplicationPause(hidden != 0);
}

}  // extern "C"

int main() {
    engine::EngineOptions options;
    options.assetRoots = {kAssetRoot};
    options.preferences = std::make_shared<LocalStoragePreferenceStore>();
    g_engine = app::StartGame(std::move(options));
    if (!g_engine) {
        EM_ASM({
            if (Module.onGameFailed) Module.onGameFailed();
        });
        return 2;
    }
    g_previousFrameMs = emscripten_get_now();
    // 0 frames a second: on the browser's animation frames. Returning from main leaves the
    // game running.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
