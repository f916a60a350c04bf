#include "engine/ProgressDocument.h"

#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr const char* kFormat = "tapdash-progress";
constexpr int kVersion = 1;

// The stored number, when it is a whole number within the int range. The JSON reader keeps
// large positive numbers unsigned: 18446744073709551611 must not come back as -5.
std::optional<int> WholeInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
    }
    return std::nullopt;
}

// A bit of a damaged document for a problem line: short, and ASCII only, so nothing in it can
// reach a terminal as a control sequence.
std::string Quote(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', true);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

}  // namespace

std::optional<ProgressDocument> ProgressDocument::Parse(std::string_view text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("values") ||
        !root["values"].is_object()) {
        return std::nullopt;
    }
    ProgressDocument document;
    for (const auto& [key, value] : root["values"].items()) {
        if (const std::optional<int> number = WholeInt(value)) {
            document.values[key] = *number;
        } else if (document.firstSkipped.empty()) {
            document.firstSkipped = Quote(key) + ": " + Quote(value);
        }
    }
    return document;
}

std::string ProgressDocument::Damage() const {
    if (firstSkipped.empty()) return "";
    return "holds " + firstSkipped + ", which is not a whole number within the int range";
}

std::string ProgressDocument::Write(const std::map<std::string, int>& values) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values) object[key] = value;
    const nlohmann::json root = {{"format", kFormat}, {"version", kVersion}, {"values", object}};
    return root.dump(2) + "\n";
}

}  // namespace engine
