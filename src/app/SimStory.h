#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// Tells a headless run as a person reads it, one line for every `state` of the script: the
// buttons pressed since the last one (by their captions), the time that passed, and what
// changed on screen and for the runner, e.g.
//   加速 ×30 in 3 s: coins 0 → 42, speed 0 → 8.3 m/s
// Fed with each script line before the driver runs it, and with each line the driver prints.
class SimStory {
public:
    explicit SimStory(std::ostream& out);

    void Command(const std::string& line);
    void Printed(const std::string& line);

private:
    void Tell(const nlohmann::json& state);
    std::string Actions() const;
    std::string Caption(const std::string& path) const;

    std::ostream& m_out;
    nlohmann::json m_last;  // the previous state; null before the first
    // Buttons pressed since the last state, in order; repeats of one button counted together.
    std::vector<std::pair<std::string, int>> m_clicks;
    double m_seconds = 0;  // game time stepped since the last state
};

}  // namespace app
