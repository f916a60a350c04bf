#pragma once

#include <filesystem>
#include <memory>
#include <string>

// Most files that see an asset never read a template's document, and the whole JSON header
// costs every one of them seconds to compile: only the files that read it include it.
#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AssetKind { Template, Sprite, AudioClip };

// Something loaded by resource path: a path under the resource root without extension,
// such as "Prefabs/Character".
class Asset {
public:
    Asset(std::string path, std::filesystem::path file)
        : m_path(std::move(path)), m_file(std::move(file)) {}
    virtual ~Asset() = default;
    virtual AssetKind Kind() const = 0;

    const std::string& Path() const { return m_path; }
    const std::filesystem::path& File() const { return m_file; }

private:
    std::string m_path;
    std::filesystem::path m_file;
};

// A picture. The platform rasterises the file at the size it is drawn.
class Sprite final : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Sprite;
    using Asset::Asset;
    AssetKind Kind() const override { return kKind; }
    // An SVG is rasterised at the size it is drawn at; a bitmap has one size of its own.
    bool IsSvg() const;
};

// A sound. The length is read from the file so the headless audio model knows when a
// non-looping sound has finished.
class AudioClip final : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::AudioClip;
    AudioClip(std::string path, std::filesystem::path file, float length)
        : Asset(std::move(path), std::move(file)), m_length(length) {}
    AssetKind Kind() const override { return kKind; }
    float Length() const { return m_length; }

private:
    float m_length;
};

// A stored scene-object hierarchy. Loading checks it whole, so instantiating cannot fail on
// bad data half-way through.
class ObjectTemplate final : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Template;
    ObjectTemplate(std::string path, std::filesystem::path file, nlohmann::json root);
    ~ObjectTemplate() override;
    AssetKind Kind() const override { return kKind; }
    const nlohmann::json& Root() const { return *m_root; }

private:
    std::unique_ptr<const nlohmann::json> m_root;
};

}  // namespace engine
