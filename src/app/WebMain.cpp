// tapdash in a browser page: the same game code and scene data as the desktop game and
// tapdash-sim, compiled to WebAssembly, drawn on the page's canvas, heard through Web Audio and
// played by touch, mouse and keys. The page (site/tapdash-page.js) starts it, hands it the
// browser's events through the functions exported below, and shows the ended screen when the
// game quits.
#include <emscripten.h>
#include <emscripten/console.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppSetup.h"
#include "app/SimState.h"
#include "engine/Android.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "frontend/AndroidStandIn.h"
#include "frontend/Automation.h"
#include "frontend/FrontEnd.h"
#include "frontend/InputBindings.h"
#include "platform/web/WebBackend.h"

namespace {

// The data package (tapdash.data) puts the game's assets here.
constexpr const char* kAssetRoot = "/assets";
// What the simulated advertisements say they are, in the browser.
constexpr const char* kWebAdNote = "网页版的模拟广告";

// Everything the page's animation frames drive, alive until the page goes.
struct Game {
    std::unique_ptr<web::WebBackend> backend;
    std::shared_ptr<engine::PreferenceStore> store;
    std::shared_ptr<frontend::AndroidStandIn> android;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<frontend::FrontEnd> frontEnd;
    bool ended = false;
    // The animation frames are asked for no more until the timer or the player wakes it.
    bool dozing = false;
    long wakeTimer = 0;
};

Game* g_game = nullptr;
// The page says it before the game has started, and again whenever it changes.
bool g_reducedMotion = false;

// A line for the page's console as one call: through the C streams every byte of it is a call
// of its own into the page, and the game writes a few dozen lines while it starts.
void ToConsoleWarning(std::string_view line) {
    _emscripten_err(std::string(line).c_str());
}

// The game quit (ADShowQuit): its quit handlers save, and the page shows that it has ended.
// A page cannot close itself.
void EndGame() {
    if (g_game->ended) return;
    g_game->ended = true;
    emscripten_cancel_main_loop();
    g_game->frontEnd->Finish();
    g_game->store->Flush();
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

// While the screen is still the game asks the browser for no animation frames: even one that
// returns at once costs the page's renderer its frame. It sleeps on a timer until the moment
// the game says something can change, or until the page wakes it: the player does something,
// the canvas is resized, the page is hidden or shown. It never wakes merely to look, but at
// least once a second it runs a frame for the steps slept so far, as the desktop's loop does: a
// tap after a long still screen then waits for a second of steps at most, not for every step
// since.
void StopWakeTimer() {
    if (g_game->wakeTimer != 0) emscripten_clear_timeout(g_game->wakeTimer);
    g_game->wakeTimer = 0;
}

void Wake(void* = nullptr) {
    if (!g_game || !g_game->dozing) return;
    g_game->dozing = false;
    StopWakeTimer();
    if (!g_game->ended) emscripten_resume_main_loop();
}

void DozeTimerRang(void*);

void Doze() {
    const double seconds =
        std::min(g_game->frontEnd->StillLeft(), frontend::FrontEnd::kLongestSleep);
    StopWakeTimer();
    g_game->dozing = true;
    emscripten_pause_main_loop();
    // A hair after the moment: a timer may ring a fraction of a millisecond before the page's
    // clock shows its delay gone, and a frame run then would not yet reach the change; it would
    // only wake the animation frames to draw it.
    constexpr double kPastTheMomentMs = 1;
    g_game->wakeTimer =
        emscripten_set_timeout(DozeTimerRang, seconds * 1000 + kPastTheMomentMs, nullptr);
}

void DozeTimerRang(void*) {
    g_game->wakeTimer = 0;
    if (!g_game->dozing || g_game->ended) return;
    // The moment the game named has come, or a second of still screen: the frame runs from the
    // timer, as the desktop's loop runs one each time it wakes. What it draws shows at the
    // browser's next frame as from an animation frame, but asking for one first would cost the
    // renderer a second wake for each change (a blink's every picture); a frame that changed
    // nothing draws nothing, and one whose change goes on (a panel's fade) wakes the loop.
    if (!g_game->frontEnd->RunFrame()) return EndGame();
    if (g_game->frontEnd->StillAfterFrame()) {
        Doze();
    } else {
        Wake();
    }
}

void Frame() {
    if (g_game->ended) return;
    if (!g_game->frontEnd->FrameWanted()) return Doze();
    const bool first = g_game->frontEnd->Frames() == 0;
    if (!g_game->frontEnd->RunFrame()) return EndGame();
    if (first) {
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    // The next animation frame would only find the screen still.
    if (g_game->frontEnd->StillAfterFrame()) Doze();
}

}  // namespace

extern "C" {

// The same JSON object as tapdash-sim's `state` line; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tapdash_state() {
    static std::string text;
    text = g_game ? app::BuildState(g_game->frontEnd->FocusedButton()).dump() : "null";
    return text.c_str();
}

// Where a target (an object's path such as "UICanvas/Panel-Start/Button-Start", or ad:close)
// is shown, in the canvas's pixels, as {"x", "y", "w", "h"}; {"error"} when it is not shown.
// For tests, which touch the game where it draws its buttons.
EMSCRIPTEN_KEEPALIVE const char* tapdash_rect(const char* target) {
    static std::string text;
    nlohmann::json answer;
    std::string error = "the game is not running";
    std::optional<engine::Rect> rect;
    if (g_game && !g_game->ended) {
        rect = frontend::Automation::ShownRect(g_game->engine->GetWorld(),
                                               g_game->frontEnd->Overlay(), target, error);
    }
    if (rect) {
        const frontend::PixelRect pixels = g_game->frontEnd->CurrentViewport().ToPixels(*rect);
        answer = {{"x", pixels.x}, {"y", pixels.y}, {"w", pixels.w}, {"h", pixels.h}};
    } else {
        answer = {{"error", error}};
    }
    text = answer.dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void tapdash_pointer(int phase, int device, int id, float x, float y) {
    if (!g_game) return;
    g_game->backend->Pointer(static_cast<web::WebBackend::PointerPhase>(phase),
                             static_cast<web::WebBackend::PointerDevice>(device), id, x, y);
    Wake();
}

// Which key and gamepad control means which action, as JSON: the page maps the browser's
// events with the same table the desktop uses (frontend/InputBindings).
EMSCRIPTEN_KEEPALIVE const char* tapdash_bindings() {
    static const std::string text = frontend::InputBindings::Json();
    return text.c_str();
}

// action: an engine::InputAction by its number, as the bindings give it.
EMSCRIPTEN_KEEPALIVE void tapdash_action(int down, int action) {
    if (!g_game || action < 0 || action > static_cast<int>(engine::InputAction::Right)) return;
    g_game->backend->Action(down != 0, static_cast<engine::InputAction>(action));
    Wake();
}

// The player asks for reduced motion (1) or no longer does (0): the browser's
// prefers-reduced-motion, which may change while the game runs.
EMSCRIPTEN_KEEPALIVE void tapdash_reduced_motion(int reduced) {
    g_reducedMotion = reduced != 0;
    if (g_game) g_game->frontEnd->SetReducedMotion(g_reducedMotion);
}

// The page gave the canvas another size (a resize, a rotation, another zoom or screen): a
// canvas resized is blank, so it is drawn again at once, still screen or not.
EMSCRIPTEN_KEEPALIVE void tapdash_resized() {
    if (!g_game) return;
    g_game->backend->CanvasResized();
    Wake();
}

EMSCRIPTEN_KEEPALIVE void tapdash_focus_lost() {
    if (!g_game) return;
    g_game->backend->FocusLost();
    Wake();
}

// The page was hidden (1) or shown again (0). A hidden page gets no more animation frames and
// may be killed without another word, so the frame that sends the game to the background (it
// saves there) runs at once.
EMSCRIPTEN_KEEPALIVE void tapdash_page_hidden(int hidden) {
    if (!g_game || g_game->ended) return;
    g_game->backend->PageHidden(hidden != 0);
    if (hidden) Frame();
    Wake();
}

// Another tab of this browser takes over the game. This one saves as a page sent to the
// background does and then stops for good: no frame and no save after this, as the other tab's
// saves are the newer ones from now on.
EMSCRIPTEN_KEEPALIVE void tapdash_stand_down() {
    if (!g_game || g_game->ended) return;
    g_game->backend->PageHidden(true);
    Frame();
    g_game->store->Flush();
    g_game->ended = true;
    emscripten_cancel_main_loop();
}

}  // extern "C"

int main() {
    auto game = std::make_unique<Game>();
    game->backend = std::make_unique<web::WebBackend>();
    std::string error;
    game->store = game->backend->OpenProgressStore(error);
    game->android = std::make_shared<frontend::AndroidStandIn>(3.0, kWebAdNote);
    // What the game asks of the phone's side is worth a line in the console, not a warning.
    game->android->SetReporter([](const std::string& line) { _emscripten_out(line.c_str()); });
    // The game's log and its problems go where the standard error stream would take them.
    engine::Log::SetSink(ToConsoleWarning);
    engine::Log::SetProblemSink(ToConsoleWarning);
    engine::Android::SetBridge(game->android);

    engine::EngineOptions options;
    options.assetRoots = {kAssetRoot};
    options.fixedAssets = true;
    options.preferences = game->store;
    // The autosave keeps to the player's clock however slowly the frames come.
    options.wallClock = [clock = game->backend.get()] { return clock->Now(); };
    game->engine = app::OpenGame(std::move(options));
    if (!game->engine) {
        EM_ASM({
            if (Module.onGameFailed) Module.onGameFailed();
        });
        return 2;
    }
    frontend::FrontEndOptions frontEndOptions;
    frontEndOptions.runnerSpeed = app::RunnerSpeed;
    frontEndOptions.reducedMotion = g_reducedMotion;
    game->frontEnd = std::make_unique<frontend::FrontEnd>(
        *game->backend, *game->engine, *game->android, std::move(frontEndOptions));
    // The other screens' pictures are decoded once the start screen is shown whole (it
    // decodes first), and even the package's folders are listed only then.
    // The package's files are the listing the game looked its first files up in: the folders
    // are not walked again.
    web::WebVideo& canvas = game->backend->Canvas();
    const engine::Resources& files = game->engine->GetResources();
    canvas.AfterFirstCompleteFrame(
        [&canvas, &files] { canvas.Preload(files.ListedFiles(engine::AssetKind::Sprite)); });
    // The sounds are not needed to show the first screen (browsers keep them silent until the
    // player's first touch anyway): they go to the page once it is shown.
    if (web::WebAudio* sound = game->backend->Sound()) {
        canvas.AfterFirstCompleteFrame(
            [sound, &files] { sound->Preload(files.ListedFiles(engine::AssetKind::AudioClip)); });
    }
    g_game = game.release();
    // 0 frames a second: on the browser's animation frames. Returning from main leaves the
    // game running.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
