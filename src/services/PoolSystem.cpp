#include "services/PoolSystem.h"

#include <algorithm>

#include "core/GameError.h"
#include "engine/ObjectFactory.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "services/ResourceSystem.h"

namespace {

// Sized for a few dozen live effects without growing.
constexpr std::size_t kInactiveCapacity = 30;
constexpr std::size_t kActiveCapacity = 40;
constexpr std::size_t kStackCapacity = 10;

}  // namespace

void PoolSystem::Init() {
    m_init = true;
    m_inactiveDic.clear();
    m_inactiveDic.reserve(kInactiveCapacity);
    m_activeList.clear();
    m_activeList.reserve(kActiveCapacity);
}

void PoolSystem::Clear() {
    std::vector<std::unique_ptr<PoolObject>>().swap(m_activeList);
    m_inactiveDic.clear();
    m_init = false;
}

void PoolSystem::Update() {
    if (!m_init || m_activeList.empty()) return;
    // Backwards, so an object's Update may take itself out of the list without skipping one.
    for (std::size_t i = m_activeList.size(); i-- > 0;) {
        if (i < m_activeList.size()) m_activeList[i]->Update();
    }
}

double PoolSystem::NextChangeIn() {
    double soonest = engine::kNever;
    if (!m_init) return soonest;
    const float timeScale = engine::Time::TimeScale();
    for (const auto& object : m_activeList) {
        soonest = std::min(soonest, object->NextChangeIn(timeScale));
    }
    return soonest;
}

PoolObject* PoolSystem::GetObejct(const std::string& path, float recycleTimer) {
    if (!m_init) throw GameError("GetObejct() error!");
    if (auto stack = m_inactiveDic.find(path); stack != m_inactiveDic.end()) {
        // An object put back whose scene object has gone since (destroyed with its parent) is
        // of no use any more; drop it and take the next.
        while (!stack->second.empty() && !stack->second.back()->go) stack->second.pop_back();
        if (!stack->second.empty()) {
            std::unique_ptr<PoolObject> reused = std::move(stack->second.back());
            stack->second.pop_back();
            PoolObject* object = reused.get();
            m_activeList.push_back(std::move(reused));
            object->ResetData();
            return object;
        }
        // Everything of this path is still out: make one more, as for a path never seen.
    }
    std::shared_ptr<engine::ObjectTemplate> prefab = ResourceSystem::LoadPrefab(path, true);
    if (!prefab) throw GameError("PoolSystem.GetObject() is error!");
    engine::Ref<engine::GameObject> go = engine::Instantiate(*prefab);
    if (!go) throw GameError("go==null is error!");
    std::unique_ptr<PoolObject> made;
    try {
        made = std::make_unique<PoolObject>(path, go, recycleTimer);
    } catch (...) {
        // A lifetime of 0 is refused; the instance would otherwise stay in the world unowned.
        engine::World::Destroy(go.Get());
        throw;
    }
    PoolObject* object = made.get();
    m_activeList.push_back(std::move(made));
    object->ResetData();
    return object;
}

bool PoolSystem::RecycleObjecy(PoolObject* poolObject) {
    if (!m_init) throw GameError("GetObejct() error!");
    // Membership first: a pointer from before a Clear must not be read.
    auto active = std::find_if(m_activeList.begin(), m_activeList.end(),
                               [poolObject](const auto& held) { return held.get() == poolObject; });
    if (!poolObject || active == m_activeList.end() || poolObject->prefabPath.empty()) return false;
    std::unique_ptr<PoolObject> owned = std::move(*active);
    m_activeList.erase(active);
    auto [stack, added] = m_inactiveDic.try_emplace(owned->prefabPath);
    if (added) stack->second.reserve(kStackCapacity);
    stack->second.push_back(std::move(owned));
    poolObject->Recycle();
    return true;
}

std::size_t PoolSystem::RecycleExpired(const std::string& path) {
    if (!m_init) throw GameError("GetObejct() error!");
    std::vector<PoolObject*> expired;
    for (const auto& object : m_activeList) {
        if (!object->init && object->prefabPath == path) expired.push_back(object.get());
    }
    for (PoolObject* object : expired) RecycleObjecy(object);
    return expired.size();
}

std::size_t PoolSystem::ActiveCount() {
    return m_activeList.size();
}

std::size_t PoolSystem::InactiveCount() {
    std::size_t count = 0;
    for (const auto& [path, stack] : m_inactiveDic) count += stack.size();
    return count;
}
