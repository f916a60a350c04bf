#pragma once

#include <string>

#include "core/GameError.h"

// The message of the GameError that `call` throws, or "(no error)".
template <class Call>
std::string ErrorOf(Call&& call) {
    try {
        call();
    } catch (const GameError& error) {
        return error.what();
    }
    return "(no error)";
}
