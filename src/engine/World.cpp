/*
 * Owns the root objects and reaches everything else through their children. Lookups and visits
 * share two recursive walks that pass over destroyed objects along with all that hangs below them.
 * Destruction has two steps: Destroy marks an object and raises a flag, and FlushDestroyed later
 * drops the marked ones from the lists. DestroyUnkept does only the first step, so a flush has to
 * follow it.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

World& World::Current() {
    return Engine::Current().GetWorld();
}

Ref<GameObject> World::CreateRoot(std::string name) {
    auto object = std::make_shared<GameObject>(std::move(name));
    m_roots.push_back(object);
    return object->SelfRef();
}

void World::AdoptRoot(std::shared_ptr<GameObject> object) {
    object->m_parent = nullptr;
    m_roots.push_back(std::move(object));
}

std::shared_ptr<GameObject> World::DetachRoot(GameObject* object) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(),
                           [object](const auto& root) { return root.get() == object; });
    if (it == m_roots.end()) return nullptr;
    // The copy keeps the object alive when its entry is erased; the caller then holds it and can
    // pass it to AdoptRoot.
    std::shared_ptr<GameObject> detached = *it;
    m_roots.erase(it);
    return detached;
}

namespace {

GameObject* FindFirst(const std::vector<std::shared_ptr<GameObject>>& objects,
                      const auto& matches) {
    for (const auto& object : objects) {
        // Skipping here prunes the whole subtree, so an active child of an inactive parent is not
        // found.
        if (object->IsDestroyed() || !object->ActiveSelf()) continue;
        if (matches(*object)) return object.get();
        if (GameObject* found = FindFirst(object->Children(), matches)) return found;
    }
    return nullptr;
}

void Visit(const std::vector<std::shared_ptr<GameObject>>& objects,
           const std::function<void(GameObject&)>& visit, bool onlyActive) {
    // The list is walked in place: a visitor that adds a root or a sibling could move the storage
    // under this loop, so collect first and change afterwards.
    for (const auto& object : objects) {
        if (object->IsDestroyed() || (onlyActive && !object->ActiveSelf())) continue;
        visit(*object);
        Visit(object->Children(), visit, onlyActive);
    }
}

}  // namespace

void World::RemoveDestroyed(std::vector<std::shared_ptr<GameObject>>& objects) {
    std::erase_if(objects, [](const auto& object) { return object->IsDestroyed(); });
    // Goes down only into the survivors, since the children of a removed object hang from it and
    // not from these lists.
    for (auto& object : objects) RemoveDestroyed(object->m_children);
}

GameObject* World::Find(std::string_view name) const {
    return FindFirst(m_roots, [name](const GameObject& object) { return object.Name() == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindFirst(m_roots, [tag](const GameObject& object) { return object.Tag() == tag; });
}

GameObject* World::FindRoot(std::string_view name) const {
    for (const auto& root : m_roots) {
        if (!root->IsDestroyed() && root->Name() == name) return root.get();
    }
    return nullptr;
}

void World::Destroy(GameObject* object) {
    // Null and a second Destroy of the same object are both ignored.
    if (!object || object->IsDestroyed()) return;
    object->MarkDestroyed();
    World::Current().m_hasDestroyed = true;
}

void World::FlushDestroyed() {
    if (!m_hasDestroyed) return;
    // Lowered before the sweep, so a Destroy called while objects are being released raises it
    // again for the next flush.
    m_hasDestroyed = false;
    RemoveDestroyed(m_roots);
}

void World::DestroyUnkept() {
    for (const auto& root : m_roots) {
        if (!root->KeepAlive()) Destroy(root.get());
    }
}

std::size_t World::ObjectCount() const {
    std::size_t count = 0;
    // Counts inactive objects too, but not destroyed ones.
    Visit(
        m_roots, [&count](GameObject&) { ++count; }, false);
    return count;
}

void World::ForEach(const std::function<void(GameObject&)>& visit, bool onlyActive) const {
    Visit(m_roots, visit, onlyActive);
}

}  // namespace engine
