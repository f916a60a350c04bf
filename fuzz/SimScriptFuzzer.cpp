// tapdash-sim's script lines: whatever a line holds, the driver answers with lines of valid
// JSON and goes on; nothing it is given crashes it or the game. One game takes all the
// inputs, each with a driver of its own.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "app/AppSetup.h"
#include "app/SimDriver.h"
#include "engine/Log.h"

namespace {

engine::Engine& Game() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetSink([](std::string_view) {});
        engine::Log::SetProblemSink([](std::string_view) {});
        return app::StartGame({});
    }();
    Require(engine != nullptr, "the game did not start");
    return *engine;
}

// `frames N DT` takes as long as N frames do; a fuzzer must not spend its minute on one line.
bool TooManyFrames(const std::string& line) {
    if (line.rfind("frames", 0) != 0) return false;
    const std::size_t start = line.find_first_not_of(" \t", 6);
    if (start == std::string::npos) return false;
    long count = 0;
    std::from_chars(line.data() + start, line.data() + line.size(), count);
    return count > 200;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = Game();
    std::ostringstream out;
    app::SimDriver driver(game, out);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(script, line)) {
        if (!TooManyFrames(line)) driver.RunLine(line);
    }
    std::istringstream answers(out.str());
    while (std::getline(answers, line)) {
        Require(!nlohmann::json::parse(line, nullptr, false).is_discarded(),
                "an answer that is not JSON: " + line);
    }
    return 0;
}
