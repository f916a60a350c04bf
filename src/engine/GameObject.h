#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

// A named node of the scene graph with a tag, an active flag, a parent, ordered children and
// components. Objects are owned by their parent (or by the world when they are roots) and
// handed out as weak Refs, so a destroyed object reads as absent everywhere at once.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // Makes a new, empty, active root object in the world.
    static Ref<GameObject> Create(std::string name);

    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    bool IsDestroyed() const { return m_destroyed; }
    // Survives scene switches. Applies to a root and everything below it.
    void SetKeepAlive(bool keep) { m_keepAlive = keep; }
    bool KeepAlive() const { return m_keepAlive; }

    GameObject* Parent() const { return m_parent; }
    const std::vector<std::shared_ptr<GameObject>>& Children() const { return m_children; }
    GameObject* Root();
    // Moves this object under `parent` (null: to the world's roots). With `keepWorldPosition`
    // the object stays where it is on screen; otherwise its local position is kept.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    // Appends a parentless object that is not in the world yet (building a tree from data).
    void AdoptChild(std::shared_ptr<GameObject> child);
    // The descendant at a slash-separated relative path ("BG/Button-Start"), or null.
    GameObject* FindChild(std::string_view path) const;
    // Slash-separated path from the root, root name included.
    std::string Path() const;

    Vec3 localPosition;
    Vec3 Position() const;
    void SetPosition(const Vec3& world);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The front end looks components up for the objects it draws, every frame: a class
    // nothing derives from is known by its exact type, without searching the class hierarchy
    // as a dynamic_cast does.
    template <class T>
    T* GetComponent() const {
        for (const auto& owned : m_components) {
            Component* component = owned.get();
            if constexpr (std::is_final_v<T>) {
                if (typeid(*component) == typeid(T)) return static_cast<T*>(component);
            } else if (auto* typed = dynamic_cast<T*>(component)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    Ref<T> GetComponentRef() {
        return Ref<T>(weak_from_this(), GetComponent<T>());
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    Ref<GameObject> SelfRef() { return Ref<GameObject>(weak_from_this(), this); }

private:
    friend class World;
    void Attach(std::unique_ptr<Component> component);
    void MarkDestroyed();

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_destroyed = false;
    bool m_keepAlive = false;
    GameObject* m_parent = nullptr;
    std::vector<std::shared_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
Ref<T> MakeRef(T& component) {
    return Ref<T>(component.gameObject().weak_from_this(), &component);
}

}  // namespace engine
