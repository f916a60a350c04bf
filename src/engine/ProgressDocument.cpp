#include "engine/ProgressDocument.h"

#include <climits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr const char* kFormat = "tapdash-progress";
constexpr int kVersion = 1;

}  // namespace

std::optional<ProgressDocument> ProgressDocument::Parse(std::string_view text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("values") ||
        !root["values"].is_object()) {
        return std::nullopt;
    }
    ProgressDocument document;
    for (const auto& [key, value] : root["values"].items()) {
        if (value.is_number_integer() && value.get<long long>() >= INT_MIN &&
            value.get<long long>() <= INT_MAX) {
            document.values[key] = static_cast<int>(value.get<long long>());
        } else {
            document.skipped = true;
        }
    }
    return document;
}

std::string ProgressDocument::Write(const std::map<std::string, int>& values) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values) object[key] = value;
    const nlohmann::json root = {{"format", kFormat}, {"version", kVersion}, {"values", object}};
    return root.dump(2) + "\n";
}

}  // namespace engine
