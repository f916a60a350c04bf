#pragma once

#include <string>

#include "engine/LocatedError.h"

// The game's one error type. It carries the short message the game has always used
// ("error!", "FindChild() error!", ...) and, for the line that reports it, where it was
// thrown; nothing in the game catches it except the calls into the Android side.
class GameError : public engine::LocatedError {
public:
    explicit GameError(const std::string& message, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE())
        : engine::LocatedError(message, file, line) {}
};
