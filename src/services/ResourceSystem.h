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
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAllAssets(const std::string& assetPath) {
        return engine::Resources::LoadAll<T>(assetPath);
    }
    template <class T>
    static engine::Routine LoadAssetAsync(std::string assetPath,
                                          std::function<void(std::shared_ptr<T>)> action);

    static std::shared_ptr<engine::ObjectTemplate> LoadPrefab(const std::string& prefabPath,
                                                              bool isCache);
    static engine::Routine LoadPrefabAsync(
        std::string prefabPath, std::function<void(std::shared_ptr<engine::ObjectTemplate>)> action,
        bool isCache);

    static bool IsCached(const std::string& prefabPath) { return m_prefabDic().count(prefabPath) != 0; }

private:
    static std::unordered_map<std::string, std::shared_ptr<engine::ObjectTemplate>>& m_prefabDic();
};
