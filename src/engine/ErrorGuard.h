#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// What every caller of game code does with a failure it cannot fix: the game's errors are
// thrown and nothing in the game catches them, so the engine, the input and the drivers
// catch them at the edge, say where it happened in one line, and go on with the frame. One
// broken object must not stop the game.

// A failure as the problem line tells it: its message, and where it was thrown when it knows
// (a LocatedError): "error! (at ui/UIManager.cpp:21)".
std::string Describe(const std::exception& error);

// Runs `work`; the failure, described, if it threw; nothing if it ran through.
template <class Work>
std::optional<std::string> Attempt(Work&& work) {
    try {
        std::forward<Work>(work)();
        return std::nullopt;
    } catch (const std::exception& error) {
        return Describe(error);
    }
}

// Says in one problem line where a failure happened and what it was.
void ReportFailure(std::string_view where, std::string_view what);

// Runs `work`; a failure is reported as "WHERE: MESSAGE" and the caller goes on. `where` is
// a text, or something that makes one, so the name is only built when it is needed (these
// guards wrap every per-frame call). True when the work ran through.
template <class Where, class Work>
bool Guarded(Where&& where, Work&& work) {
    std::optional<std::string> failure = Attempt(std::forward<Work>(work));
    if (!failure) return true;
    if constexpr (std::is_invocable_v<Where>) {
        ReportFailure(std::string(std::forward<Where>(where)()), *failure);
    } else {
        ReportFailure(std::string_view(where), *failure);
    }
    return false;
}

}  // namespace engine
