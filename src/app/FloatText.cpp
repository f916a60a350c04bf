#include "app/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace app {

// Some standard libraries (emscripten's libc++) have std::from_chars and std::to_chars for
// integers only; there the C library stands in, kept to what the standard functions accept
// and give.
#if defined(__cpp_lib_to_chars)

bool ReadFloat(std::string_view text, float& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string ShortestFloat(float value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, error == std::errc() ? end : text);
}

#else

bool ReadFloat(std::string_view text, float& value) {
    // strtof also takes leading spaces, a '+' and hexadecimal, which from_chars refuses.
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\r\f\vxX") != text.npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(copy.c_str(), &end);
    // Out of a float's range is an error for from_chars too.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    value = parsed;
    return true;
}

std::string ShortestFloat(float value) {
    // Nine significant digits always read back to the same float; fewer often do.
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

#endif

}  // namespace app
