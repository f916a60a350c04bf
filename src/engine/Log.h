#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Two channels. Write() is the game's own log, which the game switches off at start-up and
// never on again. Problem() reports bad input or a broken device to whoever runs the program
// (a damaged save file, a missing font, an unknown message) and is never switched off.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Write(std::string_view line);
    static void Problem(std::string_view line);

    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Tests and the headless driver redirect the channels; an empty sink restores stderr.
    static void SetSink(Sink sink);
    static void SetProblemSink(Sink sink);
};

}  // namespace engine
