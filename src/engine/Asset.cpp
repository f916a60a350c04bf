/*
 * Hands over the object built while checking a template, once, and tells SVG pictures by their
 * file extension.
 */
#include "engine/Asset.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/FilePath.h"
#include "engine/GameObject.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string path, std::string file, nlohmann::json root,
                               std::shared_ptr<GameObject> checked, const Engine* builtBy)
    : Asset(std::move(path), std::move(file)),
      m_root(std::make_unique<const nlohmann::json>(std::move(root))),
      m_checked(std::move(checked)),
      m_builtBy(builtBy) {}

// Defined here because unique_ptr needs the complete JSON type to delete it.
ObjectTemplate::~ObjectTemplate() = default;

std::shared_ptr<GameObject> ObjectTemplate::TakeChecked(const Engine& engine) const {
    if (m_builtBy != &engine) {
        // Asking from another engine drops the copy for good.
        m_checked.reset();
        return nullptr;
    }
    // Moving it out leaves m_checked null, so the next caller gets null.
    return std::move(m_checked);
}

bool Sprite::IsSvg() const {
    std::string extension(FilePath::Extension(File()));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

}  // namespace engine
