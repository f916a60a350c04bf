#include "services/ResourceSystem.h"

std::unordered_map<std::string, std::shared_ptr<engine::ObjectTemplate>>&
ResourceSystem::m_prefabDic() {
    // Made on first use, so it exists whenever any caller asks; room for the few templates the
    // game has.
    static std::unordered_map<std::string, std::shared_ptr<engine::ObjectTemplate>> cache = [] {
        std::unordered_map<std::string, std::shared_ptr<engine::ObjectTemplate>> made;
        made.reserve(10);
        return made;
    }();
    return cache;
}

std::shared_ptr<engine::ObjectTemplate> ResourceSystem::LoadPrefab(const std::string& prefabPath,
                                                                   bool isCache) {
    auto& cache = m_prefabDic();
    if (auto found = cache.find(prefabPath); found != cache.end()) return found->second;
    auto prefab = engine::Resources::Load<engine::ObjectTemplate>(prefabPath);
    if (!prefab) throw GameError("error!");
    if (isCache) cache.emplace(prefabPath, prefab);
    return prefab;
}

engine::Routine ResourceSystem::LoadPrefabAsync(
    std::string prefabPath, std::function<void(std::shared_ptr<engine::ObjectTemplate>)> action,
    bool isCache) {
    auto& cache = m_prefabDic();
    if (auto found = cache.find(prefabPath); found != cache.end()) {
        if (action) action(found->second);
        co_return;
    }
    std::shared_ptr<engine::ResourceRequest> request =
        engine::Resources::LoadAsync<engine::ObjectTemplate>(prefabPath);
    if (!request) throw GameError("error!");
    if (!request->IsDone()) co_yield engine::NextFrame{};
    std::shared_ptr<engine::Asset> asset = request->GetAsset();
    if (!asset) throw GameError("error!");
    auto prefab = std::dynamic_pointer_cast<engine::ObjectTemplate>(asset);
    if (isCache) {
        // Another routine for the same path may have finished during our frame of waiting.
        // The first template stays the one everybody shares, and this caller still gets its
        // answer instead of losing it to a failed insert.
        prefab = cache.try_emplace(prefabPath, prefab).first->second;
    }
    if (action) action(prefab);
}
