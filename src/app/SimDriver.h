#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/InputRouter.h"
#include "frontend/Screen.h"

namespace engine {
class Engine;
}

namespace app {

// Runs a headless script against a booted game, one command a line (see docs/tapdash-sim.md):
//   frame DT | frames N DT | click PATH | tap X Y | key NAME | pad NAME |
//   message OBJECT OPERATION TEXT | state |
//   prefs | close | background | foreground | expect KEY JSON | repeat N COMMAND |
//   repeat N ... end
// A command that cannot be carried out prints {"error": "..."} on its own line and the
// script goes on; a failed `expect` also makes the run fail. Once the game has asked to quit
// (or the script closed it), only state, prefs and expect are carried out.
//
// What a script can ask is bounded, so that no script takes the driver's memory or stack: a
// line longer than kLongestLine is not run, and repeats nest at most kDeepestRepeat deep (each
// an error line; the script goes on).
class SimDriver {
public:
    static constexpr std::size_t kLongestLine = 64 * 1024;
    static constexpr int kDeepestRepeat = 64;

    SimDriver(engine::Engine& engine, std::ostream& out);

    // Runs every line, calling `afterLine` once each has been answered; true when no
    // expectation failed. It stops early when the output cannot be written (OutputClosed).
    bool Run(std::istream& script, const std::function<void()>& afterLine = {});
    void RunLine(const std::string& line);
    // The script is over: unless it closed the game, the game is closed as `close` does, so
    // that it saves what the script played.
    void Finish();
    bool OutputClosed() const { return m_outputClosed; }
    // Told every command just before it runs, each round of a `repeat` included.
    void ObserveCommands(std::function<void(const std::string& command)> observer) {
        m_observer = std::move(observer);
    }
    int FailedExpectations() const { return m_failedExpectations; }

private:
    // A script line with its number, kept while a `repeat` block is read.
    using NumberedLine = std::pair<int, std::string>;

    // The next line of the script into `line`; false at the end. A line too long to run is
    // read to its end and reported.
    bool NextLine(std::istream& script, std::string& line);
    // One line of the script, under the number it already has.
    void Execute(const std::string& line);
    void RunCommand(const std::string& command, const std::string& rest);
    // `repeat N COMMAND`, or the start of a `repeat N` ... `end` block.
    void Repeat(const std::string& rest);
    // Reads a line into the open block; true while a block is being read.
    bool CollectBlockLine(const std::string& command, const std::string& rest,
                          const std::string& line);
    // Runs `round` `count` times, stopping after the first round with an error.
    template <class Round>
    void RepeatRounds(long count, Round&& round);
    void RunLines(const std::vector<NumberedLine>& lines);
    void NoticeTheEnd();
    void Frames(long count, float seconds);
    void Click(const std::string& path);
    void Tap(const std::string& rest);
    // A key or gamepad control, pressed and let go, as the one table of bindings says.
    void Press(const std::string& command, const std::string& name);
    // The game's state, with the keyboard's focus: the path of the focused button, or null.
    nlohmann::json State();
    void Message(const std::string& rest);
    void Expect(const std::string& rest);
    nlohmann::json Prefs() const;
    void Error(const std::string& message);

    engine::Engine& m_engine;
    std::ostream& m_out;
    // Taps and keys reach the game as the window's would; the focus lasts from one to the next.
    frontend::SceneScreen m_screen;
    frontend::InputRouter m_router;
    int m_line = 0;
    int m_errors = 0;
    int m_failedExpectations = 0;
    // The `repeat` block being read: its count, the line it opened on, its lines, and how
    // deeply the blocks inside it are nested at the line just read.
    long m_blockCount = 0;
    int m_blockLine = 0;
    int m_blockDepth = 0;
    std::vector<NumberedLine> m_blockLines;
    // The block being read nests too deeply: it is read to its end, not kept, and not run.
    bool m_blockTooDeep = false;
    // How many repeats are running inside each other now.
    int m_repeating = 0;
    bool m_outputClosed = false;
    std::function<void(const std::string& command)> m_observer;
    // Why game commands are refused: the application was closed or has ended.
    std::optional<std::string> m_ended;
    std::size_t m_callsSeen = 0;
};

}  // namespace app
