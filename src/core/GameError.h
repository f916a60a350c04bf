#pragma once

#include <stdexcept>

// The game's one error type. It carries the short message the game has always used
// ("error!", "FindChild() error!", ...); nothing in the game catches it except the calls into
// the Android side.
class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
