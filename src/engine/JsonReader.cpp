#include "engine/JsonReader.h"

#include <charconv>

namespace engine {

JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string key)
    : m_value(value), m_file(std::move(file)), m_key(std::move(key)) {
    if (!m_value.is_object())
        throw LoadError(m_file + ": " + (m_key.empty() ? "(top)" : m_key) + ": expected an object");
}

JsonReader::JsonReader(const nlohmann::json& value, const JsonReader& parent, std::string_view list,
                       std::size_t index)
    : m_value(value), m_parent(&parent), m_list(list), m_index(index) {
    if (!m_value.is_object()) throw LoadError(File() + ": " + Key() + ": expected an object");
}

std::string JsonReader::Key() const {
    if (!m_parent) return m_key;
    if (m_index == kMember) return m_parent->KeyOf(m_key);
    return m_parent->KeyOf(m_list) + "[" + std::to_string(m_index) + "]";
}

std::string JsonReader::KeyOf(std::string_view name) const {
    const std::string key = Key();
    return key.empty() ? std::string(name) : key + "." + std::string(name);
}

void JsonReader::Fail(std::string_view name, std::string_view message) const {
    throw LoadError(File() + ": " + KeyOf(name) + ": " + std::string(message));
}

bool JsonReader::Has(std::string_view name) const {
    return m_value.contains(name);
}

const nlohmann::json& JsonReader::Require(std::string_view name) const {
    auto it = m_value.find(name);
    if (it == m_value.end()) Fail(name, "missing");
    return *it;
}

JsonReader JsonReader::Child(std::string_view name) const {
    const nlohmann::json& child = Require(name);
    if (!child.is_object()) Fail(name, "expected an object");
    // Its own key is only the member's name (short enough to be kept without allocating).
    JsonReader reader(child, *this, {}, kMember);
    reader.m_key = name;
    return reader;
}

std::size_t JsonReader::Size() const {
    return m_value.size();
}

JsonReader JsonReader::Element(std::size_t index) const {
    return JsonReader(m_value.at(index), File(), Key() + "[" + std::to_string(index) + "]");
}

std::string JsonReader::String(std::string_view name) const {
    const nlohmann::json& value = Require(name);
    if (!value.is_string()) Fail(name, "expected a text");
    return value.get<std::string>();
}

std::string JsonReader::String(std::string_view name, std::string fallback) const {
    return Has(name) ? String(name) : fallback;
}

float JsonReader::Float(std::string_view name) const {
    const nlohmann::json& value = Require(name);
    if (!value.is_number()) Fail(name, "expected a number");
    return value.get<float>();
}

float JsonReader::Float(std::string_view name, float fallback) const {
    return Has(name) ? Float(name) : fallback;
}

int JsonReader::Int(std::string_view name, int fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Require(name);
    if (!value.is_number_integer()) Fail(name, "expected a whole number");
    return value.get<int>();
}

bool JsonReader::Bool(std::string_view name, bool fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Require(name);
    if (!value.is_boolean()) Fail(name, "expected true or false");
    return value.get<bool>();
}

Color JsonReader::ColorValue(std::string_view name, Color fallback) const {
    if (!Has(name)) return fallback;
    bool ok = false;
    Color color = ParseColor(String(name), &ok);
    if (!ok) Fail(name, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return color;
}

std::vector<float> JsonReader::Floats(std::string_view name, std::size_t count) const {
    const nlohmann::json& value = Require(name);
    if (!value.is_array() || value.size() != count) {
        Fail(name, "expected a list of " + std::to_string(count) + " numbers");
    }
    std::vector<float> numbers;
    for (const auto& element : value) {
        if (!element.is_number()) Fail(name, "expected numbers");
        numbers.push_back(element.get<float>());
    }
    return numbers;
}

std::vector<std::string> JsonReader::Strings(std::string_view name) const {
    const nlohmann::json& value = Require(name);
    if (!value.is_array()) Fail(name, "expected a list of texts");
    std::vector<std::string> texts;
    for (const auto& element : value) {
        if (!element.is_string()) Fail(name, "expected texts");
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

Color ParseColor(std::string_view text, bool* ok) {
    *ok = false;
    if (text.size() != 7 && text.size() != 9) return {};
    if (text[0] != '#') return {};
    std::uint8_t parts[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const char* begin = text.data() + 1 + i * 2;
        unsigned value = 0;
        auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        if (error != std::errc() || end != begin + 2) return {};
        parts[i] = static_cast<std::uint8_t>(value);
    }
    *ok = true;
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace engine
