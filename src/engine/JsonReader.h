#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/LoadError.h"
#include "engine/Math.h"

namespace engine {

// Reads one JSON object of a template or scene, turning every missing or mistyped value into
// a LoadError that says where it is ("Prefabs/UICanvas.json: children[2].components[0].value:
// expected a number").
class JsonReader {
public:
    JsonReader(const nlohmann::json& value, std::string file, std::string key = "");

    const nlohmann::json& Value() const { return m_value; }
    const std::string& File() const { return m_file; }
    const std::string& Key() const { return m_key; }
    bool Has(std::string_view name) const;
    JsonReader Child(std::string_view name) const;
    JsonReader Element(std::size_t index) const;
    std::size_t Size() const;

    std::string String(std::string_view name) const;
    std::string String(std::string_view name, std::string fallback) const;
    float Float(std::string_view name) const;
    float Float(std::string_view name, float fallback) const;
    int Int(std::string_view name, int fallback) const;
    bool Bool(std::string_view name, bool fallback) const;
    Color ColorValue(std::string_view name, Color fallback) const;
    std::vector<float> Floats(std::string_view name, std::size_t count) const;
    std::vector<std::string> Strings(std::string_view name) const;

    [[noreturn]] void Fail(std::string_view name, std::string_view message) const;

private:
    std::string KeyOf(std::string_view name) const;
    const nlohmann::json& Require(std::string_view name) const;

    const nlohmann::json& m_value;
    std::string m_file;
    std::string m_key;
};

Color ParseColor(std::string_view text, bool* ok);

}  // namespace engine
