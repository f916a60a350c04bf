// tapdash-sim: the game without a screen, driven by a script. Tests play whole games with it,
// bugs are reproduced with it, and anyone can check a change with it.
#include <signal.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppSetup.h"
#include "app/ExitCode.h"
#include "app/SimDriver.h"
#include "app/SimStory.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "platform/desktop/FilePreferenceStore.h"

#ifndef TAPDASH_VERSION
#define TAPDASH_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "usage: tapdash-sim [--prefs FILE] [--load-frames N] [--story] [SCRIPT]\n"
    "  Boots the game headless and runs SCRIPT (or standard input), one command a line:\n"
    "    frame DT | frames N DT | click PATH | tap X Y | message OBJECT OPERATION TEXT\n"
    "    state | prefs | close | background | foreground | expect KEY JSON\n"
    "    repeat N COMMAND   runs COMMAND N times\n"
    "    repeat N ... end   runs the lines up to the matching end N times\n"
    "  --prefs FILE      keep the progress in FILE (the desktop game's file format)\n"
    "  --load-frames N   frames the engine takes to load a scene asynchronously (default 0)\n"
    "  --story           tell each state in words (what was pressed, what changed), not JSON\n"
    "  --version         print the version\n"
    "  At the end of the script (or when nobody reads its output any more) the game is\n"
    "  closed as by `close`, and saves.\n"
    "  Exit codes: 0 fine; 1 an expectation failed; 2 cannot start (bad arguments, no game\n"
    "  data, a progress file that cannot be read: it is left as it is); 3 the progress\n"
    "  file is in use by another tapdash or tapdash-sim (nothing read or written); 4 the\n"
    "  progress could not be saved; 5 the output was closed (after the save).\n";

// Runs the script line by line and tells what the driver prints instead of printing it. The
// story hears each command as the driver runs it, so the rounds of a `repeat` count too.
bool RunAsStory(app::SimDriver& driver, std::ostringstream& printed, std::istream& script) {
    app::SimStory story(std::cout);
    const auto tellPrinted = [&] {
        std::istringstream lines(printed.str());
        printed.str("");
        for (std::string out; std::getline(lines, out);) story.Printed(out);
        // The driver stops once nobody reads the story.
        if (!std::cout.flush()) printed.setstate(std::ios::badbit);
    };
    driver.ObserveCommands([&](const std::string& command) {
        tellPrinted();
        story.Command(command);
    });
    return driver.Run(script, tellPrinted);
}

// Problem lines name what the script named (an object, an operation): whatever control
// characters or broken bytes it held are escaped before they reach the terminal.
void ToStderr(std::string_view line) {
    std::cerr << engine::Utf8::Printable(line) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes (`| head -1`) makes writes fail instead of killing the driver before
    // it saves.
    ::signal(SIGPIPE, SIG_IGN);
    engine::Log::SetSink(ToStderr);
    engine::Log::SetProblemSink(ToStderr);
    engine::EngineOptions options;
    std::string scriptPath;
    bool asStory = false;
    std::shared_ptr<FilePreferenceStore> fileStore;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (argument == "--version") {
            std::cout << "tapdash-sim " TAPDASH_VERSION "\n";
            return 0;
        } else if (argument == "--prefs" && i + 1 < argc) {
            fileStore = std::make_shared<FilePreferenceStore>(argv[++i]);
            if (fileStore->Refused() != FilePreferenceStore::Refusal::kNone) {
                std::cerr << "tapdash-sim: " << engine::Utf8::Printable(fileStore->RefusalReason())
                          << "\n";
                return fileStore->Refused() == FilePreferenceStore::Refusal::kInUse
                           ? app::exit_code::kProgressInUse
                           : app::exit_code::kCannotStart;
            }
            options.preferences = fileStore;
        } else if (argument == "--story") {
            asStory = true;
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
    std::istream& script = scriptPath.empty() ? std::cin : file;
    std::ostringstream printed;
    app::SimDriver driver(*engine, asStory ? static_cast<std::ostream&>(printed) : std::cout);
    const bool ok = asStory ? RunAsStory(driver, printed, script) : driver.Run(script);
    driver.Finish();
    if (!app::SaveAtTheEnd(engine->Prefs())) return app::exit_code::kNotSaved;
    if (driver.OutputClosed()) return app::exit_code::kOutputClosed;
    return ok ? app::exit_code::kOk : app::exit_code::kExpectationFailed;
}
