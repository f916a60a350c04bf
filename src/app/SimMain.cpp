// tapdash-sim: the game without a screen, driven by a script. Tests play whole games with it,
// bugs are reproduced with it, and anyone can check a change with it.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/AppSetup.h"
#include "app/SimDriver.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "platform/desktop/FilePreferenceStore.h"

namespace {

constexpr const char* kUsage =
    "usage: tapdash-sim [--prefs FILE] [--load-frames N] [SCRIPT]\n"
    "  Boots the game headless and runs SCRIPT (or standard input), one command a line:\n"
    "    frame DT | frames N DT | click PATH | tap X Y | message OBJECT OPERATION TEXT\n"
    "    state | prefs | close | background | foreground | expect KEY JSON\n"
    "  --prefs FILE      keep the progress in FILE (the desktop game's file format)\n"
    "  --load-frames N   frames the engine takes to load a scene asynchronously (default 0)\n";

// Problem lines name what the script named (an object, an operation): whatever control
// characters or broken bytes it held are escaped before they reach the terminal.
void ToStderr(std::string_view line) {
    std::cerr << engine::Utf8::Printable(line) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetSink(ToStderr);
    engine::Log::SetProblemSink(ToStderr);
    engine::EngineOptions options;
    std::string scriptPath;
    std::shared_ptr<FilePreferenceStore> fileStore;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (argument == "--prefs" && i + 1 < argc) {
            fileStore = std::make_shared<FilePreferenceStore>(argv[++i]);
            options.preferences = fileStore;
        } else if (argument == "--load-frames" && i + 1 < argc) {
            options.sceneLoadFrames = std::atoi(argv[++i]);
        } else if (!argument.empty() && argument[0] != '-' && scriptPath.empty()) {
            scriptPath = argument;
        } else {
            std::cerr << "tapdash-sim: unknown argument \"" << argument << "\"\n" << kUsage;
            return 2;
        }
    }

    std::ifstream file;
    if (!scriptPath.empty()) {
        file.open(scriptPath);
        if (!file) {
            std::cerr << "tapdash-sim: cannot read script " << scriptPath << "\n";
            return 2;
        }
    }
    std::unique_ptr<engine::Engine> engine = app::StartGame(std::move(options));
    if (!engine) return 2;
    app::SimDriver driver(*engine, std::cout);
    const bool ok = driver.Run(scriptPath.empty() ? std::cin : file);
    if (fileStore) fileStore->Flush();
    return ok ? 0 : 1;
}
