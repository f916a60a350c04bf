#include "engine/Asset.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace engine {

ObjectTemplate::ObjectTemplate(std::string path, std::filesystem::path file, nlohmann::json root)
    : Asset(std::move(path), std::move(file)),
      m_root(std::make_unique<const nlohmann::json>(std::move(root))) {}

ObjectTemplate::~ObjectTemplate() = default;

bool Sprite::IsSvg() const {
    std::string extension = File().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

}  // namespace engine
