#pragma once

#include <source_location>
#include <string>

#include "engine/LocatedError.h"

// The game's one error type. It carries the short message the game has always used
// ("error!", "FindChild() error!", ...) and, for the line that reports it, where it was
// thrown; nothing in the game catches it except the calls into the Android side.
class GameError : public engine::LocatedError {
public:
    explicit GameError(const std::string& message,
                       std::source_location where = std::source_location::current())
        : engine::LocatedError(message, where) {}
};
