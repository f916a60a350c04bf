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
    // Element `index` of the list `list` in `parent`'s object ("children[2]" below it). Its
    // file and key are its parent's, read only when something is wrong, so a reader for each
    // of a template's objects costs no text: `parent` and `list` must outlive it.
    JsonReader(const nlohmann::json& value, const JsonReader& parent, std::string_view list,
               std::size_t index);

    const nlohmann::json& Value() const { return m_value; }
    const std::string& File() const { return m_parent ? m_parent->File() : m_file; }
    std::string Key() const;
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

    // m_index for a reader of a member (Child): its name is then m_key.
    static constexpr std::size_t kMember = static_cast<std::size_t>(-1);

    const nlohmann::json& m_value;
    const JsonReader* m_parent = nullptr;
    std::string_view m_list;
    std::size_t m_index = 0;
    std::string m_file;
    std::string m_key;  // a root's whole key, or a member's name
};

Color ParseColor(std::string_view text, bool* ok);

}  // namespace engine
