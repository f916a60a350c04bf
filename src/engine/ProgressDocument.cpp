#include "engine/ProgressDocument.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr const char* kFormat = "tapdash-progress";
// How long a quoted bit of a damaged document gets in a problem line.
constexpr std::size_t kQuoteLength = 40;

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

// How deeply the text's arrays and objects nest, counted without parsing; it stops counting
// once past `deepest`.
int Nesting(std::string_view text, int deepest) {
    int depth = 0;
    int most = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && most <= deepest; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            most = std::max(most, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return most;
}

std::string Ascii(const nlohmann::json& scalar) {
    return scalar.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// Appends the value as JSON, ASCII only, stopping soon after `length` characters: a value
// of a megabyte is never turned into text whole only to be cut short.
void AppendShort(const nlohmann::json& value, std::string& text, std::size_t length) {
    if (text.size() > length) return;
    if (value.is_string()) {
        // The string cut first (a broken last character becomes a replacement mark).
        const std::string& whole = value.get_ref<const std::string&>();
        text += Ascii(whole.substr(0, length + 1 - text.size()));
    } else if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        text += object ? '{' : '[';
        bool first = true;
        for (const auto& [key, inner] : value.items()) {
            if (text.size() > length) return;
            if (!first) text += ", ";
            first = false;
            if (object) {
                AppendShort(nlohmann::json(key), text, length);
                text += ": ";
            }
            AppendShort(inner, text, length);
        }
        text += object ? '}' : ']';
    } else {
        text += Ascii(value);
    }
}

// A bit of a damaged document for a problem line: short, and ASCII only, so nothing in it can
// reach a terminal as a control sequence.
std::string Quote(const nlohmann::json& value) {
    std::string text;
    AppendShort(value, text, kQuoteLength);
    if (text.size() > kQuoteLength) text = text.substr(0, kQuoteLength - 3) + "...";
    return text;
}

}  // namespace

std::optional<ProgressDocument> ProgressDocument::Parse(std::string_view text) {
    if (Nesting(text, kDeepestNesting) > kDeepestNesting) return std::nullopt;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    ProgressDocument document;
    if (auto version = root.find("version"); version != root.end()) {
        if (version->is_number_unsigned()) {
            document.version = version->get<std::uint64_t>() > LLONG_MAX
                                   ? LLONG_MAX
                                   : static_cast<long long>(version->get<std::uint64_t>());
        } else if (version->is_number_integer()) {
            document.version = version->get<std::int64_t>();
        }
    }
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        // A newer game may keep its values otherwise: nothing of it is read, and nothing lost.
        if (document.Newer()) return document;
        return std::nullopt;
    }
    for (const auto& [key, value] : values->items()) {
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
