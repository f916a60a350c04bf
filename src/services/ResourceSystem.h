#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/GameError.h"
#include "engine/Asset.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

// The one place the game loads assets by resource path, with a cache of object templates
// (only ever growing) so templates instantiated again and again are read from storage once.
// Every failure is "error!".
class ResourceSystem {
public:
    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::string& assetPath) {
        auto asset = engine::Resources::Load<T>(assetPath);
        if (!asset) throw GameError("error!");
        return asset;
    }
    // An empty folder is an empty list, not a failure: the engine always answers with a list
    // here, so the "no list at all" failure cannot happen with it.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAllAssets(const std::string& assetPath) {
        return engine::Resources::LoadAll<T>(assetPath);
    }
    // The routine runs on its host: its first resumption starts the load, and it completes then
    // if the load is already done, else on the next resumption (reading the result finishes a
    // load still under way). The callback gets nothing when the asset is not of kind T.
    template <class T>
    static engine::Routine LoadAssetAsync(std::string assetPath,
                                          std::function<void(std::shared_ptr<T>)> action);

    // The cache is asked first, whatever isCache says; only a successful load with isCache
    // adds to it.
    static std::shared_ptr<engine::ObjectTemplate> LoadPrefab(const std::string& prefabPath,
                                                              bool isCache);
    // Like LoadAssetAsync, with the cache: a cached path calls back in the first resumption
    // without touching the loader.
    static engine::Routine LoadPrefabAsync(
        std::string prefabPath, std::function<void(std::shared_ptr<engine::ObjectTemplate>)> action,
        bool isCache);

    // Empties the template cache: another game in the same process may read other assets.
    static void Reset() { m_prefabDic().clear(); }

    static bool IsCached(const std::string& prefabPath) {
        return m_prefabDic().count(prefabPath) != 0;
    }

private:
    static std::unordered_map<std::string, std::shared_ptr<engine::ObjectTemplate>>& m_prefabDic();
};

template <class T>
engine::Routine ResourceSystem::LoadAssetAsync(std::string assetPath,
                                               std::function<void(std::shared_ptr<T>)> action) {
    std::shared_ptr<engine::ResourceRequest> request = engine::Resources::LoadAsync<T>(assetPath);
    if (!request) throw GameError("error!");
    // One frame at most: after it the result is read whether or not the load reported done.
    if (!request->IsDone()) co_yield engine::NextFrame{};
    std::shared_ptr<engine::Asset> asset = request->GetAsset();
    if (!asset) throw GameError("error!");
    if (action) action(std::dynamic_pointer_cast<T>(asset));
}
