#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Asset.h"
#include "engine/ResourceRequest.h"

namespace engine {

// Loads assets by resource path from one or more asset roots (the source tree's assets and
// the ones generated at build time): "<root>/Resources/<path>.<ext>". Only where each file was
// found is remembered; the game keeps its own template cache.
class Resources {
public:
    static Resources& Current();

    explicit Resources(const std::vector<std::filesystem::path>& roots);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(Current().LoadKind(T::kKind, path));
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> typed;
        for (auto& asset : Current().LoadAllKind(T::kKind, folder)) {
            typed.push_back(std::static_pointer_cast<T>(asset));
        }
        return typed;
    }
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        return Current().LoadAsyncKind(T::kKind, path);
    }

    // Null when there is no asset of that kind at the path, or it cannot be read (which is
    // reported once per path).
    std::shared_ptr<Asset> LoadKind(AssetKind kind, std::string_view path);
    std::vector<std::shared_ptr<Asset>> LoadAllKind(AssetKind kind, std::string_view folder);
    std::shared_ptr<ResourceRequest> LoadAsyncKind(AssetKind kind, std::string_view path);

    std::optional<std::string> FindFile(AssetKind kind, std::string_view path) const;
    std::optional<std::string> SceneFile(int index) const;
    int SceneCount() const;

    // How many asynchronous-load frames a request takes (0: done at once).
    void SetRequestFrames(int frames) { m_requestFrames = frames; }
    // The roots' files never change: FindFile looks in a listing of them made once.
    void SetFixed(bool fixed) { m_fixed = fixed; }
    // Every file of the kind under the roots' Resources folders, in order, from that listing
    // (made now if no lookup has made it yet).
    std::vector<std::string> ListedFiles(AssetKind kind) const;
    // Files read so far; lets tests see that a template is read from storage once.
    std::size_t ReadCount() const { return m_readCount; }

private:
    std::shared_ptr<Asset> Read(AssetKind kind, const std::string& path, const std::string& file);
    void ReportOnce(const std::string& key, const std::string& message);

    std::vector<std::string> m_roots;
    int m_requestFrames = 0;
    std::size_t m_readCount = 0;
    std::set<std::string> m_reported;
    // Files found so far, by kind and resource path (a missing one is looked for again: it
    // may yet be written).
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const {
            return std::hash<std::string_view>{}(path);
        }
    };
    using FoundFiles = std::unordered_map<std::string, std::string, PathHash, std::equal_to<>>;
    mutable std::array<FoundFiles, static_cast<std::size_t>(AssetKind::AudioClip) + 1> m_found;
    bool m_fixed = false;
    // With fixed roots: every file under each root's Resources, listed at the first lookup,
    // and each root's Resources folder made plain, as the listing names its files.
    mutable std::optional<std::unordered_set<std::string>> m_listed;
    mutable std::vector<std::string> m_listedFolders;
    // m_roots[root]'s Resources/path + extension, where FindFile looks for a resource.
    std::string FileAt(std::size_t root, std::string_view path, std::string_view extension) const;
    // Whether m_roots[root]'s Resources holds path + extension: looked for, or in the listing.
    bool IsFile(std::size_t root, std::string_view path, std::string_view extension) const;
    bool IsListed(std::size_t root, std::string_view path, std::string_view extension) const;
    const std::unordered_set<std::string>& Listing() const;
    int m_templateDepth = 0;
};

}  // namespace engine
