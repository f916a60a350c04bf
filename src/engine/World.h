#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

// The live scene graph: the root objects of every loaded scene, plus the objects kept alive
// across scene switches. Lookups walk it depth-first in child order, roots in creation order.
class World {
public:
    static World& Current();

    Ref<GameObject> CreateRoot(std::string name);
    void AdoptRoot(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> DetachRoot(GameObject* object);
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return m_roots; }

    // First live object with the name / tag that is active in the hierarchy, or null.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // First live root object with the name, active or not.
    GameObject* FindRoot(std::string_view name) const;

    // The object and everything below it count as absent at once; the memory goes at the end
    // of the frame, so code still running this frame never touches freed memory.
    static void Destroy(GameObject* object);
    void FlushDestroyed();
    // Scene switch: every root that is not kept alive goes.
    void DestroyUnkept();

    std::size_t ObjectCount() const;
    // Visits every live object, depth-first; `onlyActive` skips inactive subtrees.
    void ForEach(const std::function<void(GameObject&)>& visit, bool onlyActive = false) const;

private:
    static void RemoveDestroyed(std::vector<std::shared_ptr<GameObject>>& objects);

    std::vector<std::shared_ptr<GameObject>> m_roots;
    bool m_hasDestroyed = false;
    friend class GameObject;
};

}  // namespace engine
