#include "ui/NumberFormat.h"

#include <climits>
#include <cmath>
#include <cstdio>

std::string NumberFormat::Int(int value) {
    return std::to_string(value);
}

std::string NumberFormat::Float(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // A negative zero is still nothing to the player.
    if (value == 0.0f) return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    std::string result(text);
    // Large and tiny amounts keep the exponent form, with a capital E as the game writes it.
    if (auto e = result.find('e'); e != std::string::npos) result[e] = 'E';
    return result;
}

std::string NumberFormat::Truncated(float value) {
    if (std::isnan(value)) return "0";
    const float whole = std::trunc(value);
    // Held within the int range: a label never shows a wrapped-around number.
    if (whole >= 2147483648.0f) return Int(INT_MAX);
    if (whole < -2147483648.0f) return Int(INT_MIN);
    return Int(static_cast<int>(whole));
}
