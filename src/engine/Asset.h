#pragma once

#include <memory>
#include <string>

// Most files that see an asset never read a template's document, and the whole JSON header
// costs every one of them seconds to compile: only the files that read it include it.
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;
class GameObject;

enum class AssetKind { Template, Sprite, AudioClip };

// Something loaded by resource path: a path under the resource root without extension,
// such as "Prefabs/Character".
class Asset {
public:
    Asset(std::string path, std::string file) : m_path(std::move(path)), m_file(std::move(file)) {}
    virtual ~Asset() = default;
    virtual AssetKind Kind() const = 0;

    const std::string& Path() const { return m_path; }
    const std::string& File() const { return m_file; }

private:
    std::string m_path;
    std::string m_file;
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
    AudioClip(std::string path, std::string file, float length)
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
    // `checked`: the copy that checking built (off-world, not awake) in `builtBy`.
    ObjectTemplate(std::string path, std::string file, nlohmann::json root,
                   std::shared_ptr<GameObject> checked = nullptr, const Engine* builtBy = nullptr);
    ~ObjectTemplate() override;
    AssetKind Kind() const override { return kKind; }
    const nlohmann::json& Root() const { return *m_root; }

    // Checking a template builds it whole; that copy is handed to the first instance made in
    // the same engine, so the first copy of the UI does not cost the whole tree twice. Null
    // once taken (or in another engine): build a fresh one.
    std::shared_ptr<GameObject> TakeChecked(const Engine& engine) const;

private:
    std::unique_ptr<const nlohmann::json> m_root;
    mutable std::shared_ptr<GameObject> m_checked;
    const Engine* m_builtBy;
};

}  // namespace engine
