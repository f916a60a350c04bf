#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reading UTF-8 that may be broken (a script, a file, a string from the Java side), one
// character at a time, by the ranges of well-formed UTF-8: overlong forms, encoded surrogates
// and anything above U+10FFFF are broken too.
class Utf8 {
public:
    struct Step {
        std::optional<char32_t> codePoint;  // none: the bytes start no character
        std::size_t length = 1;             // bytes taken, at least one
    };

    // The character that starts at text[at]. A broken one takes the longest start of a
    // sequence that could still have been well formed (at least one byte), so a reader that
    // puts one U+FFFD for it and goes on never swallows the byte that broke it.
    static Step Next(std::string_view text, std::size_t at);
    static bool IsValid(std::string_view text);
    // The text as it may go to a terminal: control characters (C0, DEL, C1) and broken bytes
    // written as \xNN (C1 as \u0080...\u009F), everything else as it is.
    static std::string Printable(std::string_view text);
    static void Append(std::string& out, char32_t codePoint);
};

}  // namespace engine
