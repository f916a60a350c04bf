#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// An error that remembers where in the code it was thrown. Several failures of the game share
// one short message ("error!" is thrown from a dozen places); the one line that reports a
// failure (see ErrorGuard) adds the place, so it still says which one it was. The message
// itself stays exactly what was thrown.
class LocatedError : public std::runtime_error {
public:
    // The place is the thrower's: the default arguments are filled in where it throws
    // (std::source_location would say the same, but the clang we build with lacks it).
    explicit LocatedError(const std::string& message, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE());
    // The source file below src/ and the line, such as "ui/UIManager.cpp:21".
    const std::string& Origin() const { return m_origin; }

private:
    std::string m_origin;
};

}  // namespace engine
