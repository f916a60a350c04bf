// tapdash: the game in a window. The same game code and scene data as tapdash-sim, drawn,
// heard and played with mouse, touch and keys.
#include <signal.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppSetup.h"
#include "app/ExitCode.h"
#include "engine/Android.h"
#include "engine/Log.h"
#include "frontend/AndroidStandIn.h"
#include "frontend/Automation.h"
#include "frontend/FrontEnd.h"
#include "platform/sdl/SdlBackend.h"

#ifndef TAPDASH_VERSION
#define TAPDASH_VERSION "unknown"
#endif

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: tapdash [OPTIONS]\n"
    "  Plays tapdash in a window. Mouse or touch press the buttons; Tab and the arrow keys\n"
    "  move a focus ring, Enter or Space press the focused button (or tap the speed button);\n"
    "  Esc closes what is open (or pauses); F11 switches to full screen; a gamepad plays too.\n"
    "\n"
    "  --data-dir DIR       keep the progress in DIR/progress.json (default below)\n"
    "  --window WxH         window size in points (default: 450x800, or as tall as the\n"
    "                       screen allows; any size letterboxes, one too large is shrunk,\n"
    "                       one below 360x640 is raised to it)\n"
    "  --fullscreen         start in full screen\n"
    "  --mute               no sound\n"
    "  --reduced-motion     panels appear and go at once, without their short fade\n"
    "  --verbose            also show the game's own log and the calls it makes to the\n"
    "                       phone's Android side (the desktop's stand-in answers them)\n"
    "  --screenshot FILE    save the window's picture as PNG after --after-frames frames\n"
    "  --after-frames N     frames before that screenshot (default 60)\n"
    "  --quit-after-screenshot   end once the screenshot is saved\n"
    "  --script FILE        play the commands in FILE (see docs/desktop.md); the window\n"
    "                       closes after the last one\n"
    "  --fixed-dt SECONDS   every frame lasts exactly SECONDS and nothing waits for the\n"
    "                       display (repeatable automated runs)\n"
    "  --version            print the version\n"
    "  --help               print this\n"
    "\n"
    "  One game at a time plays a progress folder: a second one says so and ends.\n"
    "  Exit codes: 0 played and saved; 2 cannot start (a bad option, no display, no game\n"
    "  data, a progress file that cannot be read: it is left as it is); 3 the progress is\n"
    "  in use by another tapdash or tapdash-sim (nothing read or written); 4 played, but\n"
    "  the progress of this play could not be saved.\n";

struct CommandLine {
    sdl::SdlOptions desktop;
    frontend::FrontEndOptions game;
    std::optional<fs::path> script;
};

// Where SDL_GetPrefPath puts the progress, without making the folder as it would.
std::string DefaultDataDirShown() {
#ifdef __linux__
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/tapdash/tapdash/";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "~") + "/.local/share/tapdash/tapdash/";
#else
    return "the user's application data folder, tapdash/tapdash/";
#endif
}

bool ParseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    const auto first = std::from_chars(text.data(), text.data() + x, width);
    const auto second = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
    return first.ec == std::errc() && first.ptr == text.data() + x && second.ec == std::errc() &&
           second.ptr == text.data() + text.size() && width >= 90 && height >= 90 &&
           width <= 16384 && height <= 16384;
}

// Returns the exit code when the program should end at once.
std::optional<int> Parse(int argc, char** argv, CommandLine& line) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        auto fail = [&argument](const std::string& why) {
            std::cerr << "tapdash: " << argument << ": " << why
                      << "\n(tapdash --help lists the options)\n";
            return 2;
        };
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage << "\n  The progress is kept in " << DefaultDataDirShown()
                      << "progress.json by default;\n  " << app::FindAssets().Describe() << ".\n";
            return 0;
        }
        if (argument == "--version") {
            std::cout << "tapdash " << TAPDASH_VERSION << "\n";
            return 0;
        }
        if (argument == "--fullscreen") {
            line.desktop.window.fullscreen = true;
        } else if (argument == "--mute") {
            line.desktop.mute = true;
        } else if (argument == "--reduced-motion") {
            line.game.reducedMotion = true;
        } else if (argument == "--verbose") {
            line.desktop.verbose = true;
        } else if (argument == "--quit-after-screenshot") {
            line.game.quitAfterScreenshot = true;
        } else if (argument == "--data-dir" || argument == "--window" ||
                   argument == "--screenshot" || argument == "--after-frames" ||
                   argument == "--script" || argument == "--fixed-dt") {
            if (!hasValue) return fail("needs a value");
            const std::string value = argv[++i];
            if (argument == "--data-dir") {
                line.desktop.dataDir = value;
            } else if (argument == "--window") {
                if (!ParseSize(value, line.desktop.window.width, line.desktop.window.height)) {
                    return fail("expected WIDTHxHEIGHT, such as 450x800");
                }
            } else if (argument == "--screenshot") {
                line.game.screenshot = value;
            } else if (argument == "--after-frames") {
                char* end = nullptr;
                line.game.screenshotAfterFrames = std::strtol(value.c_str(), &end, 10);
                if (*end || line.game.screenshotAfterFrames < 1)
                    return fail("expected a frame count");
            } else if (argument == "--script") {
                line.script = value;
            } else {
                char* end = nullptr;
                // Read as a float, as the engine steps in floats.
                line.game.fixedFrameSeconds = std::strtof(value.c_str(), &end);
                if (*end ||
                    !(line.game.fixedFrameSeconds > 0 && line.game.fixedFrameSeconds <= 1)) {
                    return fail("expected seconds between 0 and 1, such as 0.016667");
                }
            }
        } else {
            return fail("unknown option");
        }
    }
    return std::nullopt;
}

// SDL turns SIGINT and SIGTERM into a quit event, after which the game saves and ends. A
// closed terminal or a logged-out session sends SIGHUP, which would end the game on the spot
// and lose the progress: it is handed on as SIGTERM. (Under nohup it stays ignored.)
void HangUpLikeTerminate(int) {
    raise(SIGTERM);
}

// Said on the terminal and, as a player who started the game from a menu sees no terminal, in a
// message box over the window (where there is none to be shown, the line is enough).
void Tell(const std::string& problem, SDL_Window* window) {
    std::cerr << "tapdash: " << problem << "\n";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "tapdash", problem.c_str(), window);
}

void SaveOnHangUp() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = HangUpLikeTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (std::optional<int> exitCode = Parse(argc, argv, line)) return *exitCode;
    // The game writes a few lines of its own before it switches its log off at start-up, and
    // the stand-in says each call it answers: a developer's business, shown with --verbose.
    // Problems (a damaged save, a missing font) are always said.
    if (!line.desktop.verbose) engine::Log::SetSink([](std::string_view) {});
    if (line.script) {
        std::string error;
        line.game.automation = frontend::Automation::Load(*line.script, error);
        if (!line.game.automation) {
            std::cerr << "tapdash: " << error << "\n";
            return 2;
        }
        line.game.scriptOutput = &std::cout;
    }

    std::string error;
    std::unique_ptr<sdl::SdlBackend> backend = sdl::SdlBackend::Open(line.desktop, error);
    if (!backend) {
        std::cerr << "tapdash: no display to open the game's window on (" << error
                  << "). Without a screen, play with tapdash-sim.\n";
        return 2;
    }
    // Opening the backend started SDL and its handlers; SIGHUP now joins SIGTERM.
    SaveOnHangUp();
    std::shared_ptr<engine::PreferenceStore> store = backend->OpenProgressStore(error);
    if (!store) {
        switch (backend->ProgressRefused()) {
            case FilePreferenceStore::Refusal::kInUse:
                Tell(error, backend->WindowHandle());
                return app::exit_code::kProgressInUse;
            case FilePreferenceStore::Refusal::kUnreadable:
                Tell(error, backend->WindowHandle());
                return app::exit_code::kCannotStart;
            case FilePreferenceStore::Refusal::kNone: break;
        }
        std::cerr << "tapdash: " << error << "\n";
        return app::exit_code::kCannotStart;
    }

    auto android = std::make_shared<frontend::AndroidStandIn>();
    if (!line.desktop.verbose) android->SetReporter([](const std::string&) {});
    engine::Android::SetBridge(android);
    engine::EngineOptions options;
    options.preferences = store;
    // The autosave keeps to the player's clock however slowly the frames come.
    options.wallClock = [clock = backend.get()] { return clock->Now(); };
    std::unique_ptr<engine::Engine> engine = app::StartGame(std::move(options));
    int exitCode = 2;
    if (engine) {
        if (auto icon = engine->GetResources().FindFile(engine::AssetKind::Sprite, "UI/Icon")) {
            backend->SetIcon(*icon);
        }
        line.game.runnerSpeed = app::RunnerSpeed;
        frontend::FrontEnd game(*backend, *engine, *android, std::move(line.game));
        exitCode = game.Run();
    }
    if (!app::SaveAtTheEnd(*store) && exitCode == app::exit_code::kOk) {
        exitCode = app::exit_code::kNotSaved;
    }
    engine.reset();
    engine::Android::SetBridge(nullptr);
    return exitCode;
}
