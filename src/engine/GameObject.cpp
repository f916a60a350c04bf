/*
 * Implements the scene graph's nodes: links, activity, positions and component ownership. A parent
 * owns its children through shared pointers while m_parent is a bare pointer back, so each move
 * must change both sides together. Destruction only sets a flag here, and whatever makes a
 * behaviour's object active leads to Engine::AwakeSubtree.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace engine {

bool IsObjectAlive(const GameObject* object) {
    return object && !object->IsDestroyed();
}

Ref<GameObject> GameObject::Create(std::string name) {
    return World::Current().CreateRoot(std::move(name));
}

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
    // Children go first, so a component never outlives the objects below it.
    m_children.clear();
    m_components.clear();
}

// One inactive or destroyed ancestor is enough: a button with its own flag on is still inactive
// under a panel that is off.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object; object = object->m_parent) {
        if (!object->m_activeSelf || object->m_destroyed) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Under an inactive parent nothing is awoken yet; switching that parent on reaches this object
    // later. Behaviours already awoken are skipped, so toggling does not repeat Awake.
    if (active && ActiveInHierarchy() && Engine::Exists()) Engine::Current().AwakeSubtree(*this);
}

GameObject* GameObject::Root() {
    GameObject* object = this;
    while (object->m_parent) object = object->m_parent;
    return object;
}

// Only offsets are added up: a child at local (2, 3, 0) under a root at (10, 0, 0) is at (12, 3,
// 0).
Vec3 GameObject::Position() const {
    Vec3 position = localPosition;
    for (const GameObject* up = m_parent; up; up = up->m_parent) {
        position = position + up->localPosition;
    }
    return position;
}

void GameObject::SetPosition(const Vec3& world) {
    localPosition = m_parent ? world - m_parent->Position() : world;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == m_parent) return;
    for (GameObject* up = parent; up; up = up->m_parent) {
        if (up == this) return;  // an object cannot go under its own descendant
    }
    // Read before the links change, since Position() follows m_parent.
    const Vec3 world = Position();
    // Holds ownership during the move; without it, erasing the entry from the old parent could
    // free this object.
    std::shared_ptr<GameObject> self;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& child) { return child.get() == this; });
        self = *it;
        siblings.erase(it);
    } else {
        self = World::Current().DetachRoot(this);
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(self);
    } else {
        World::Current().AdoptRoot(self);
    }
    if (keepWorldPosition) SetPosition(world);
    if (ActiveInHierarchy() && Engine::Exists()) Engine::Current().AwakeSubtree(*this);
}

// Only links the two: it neither detaches the child from an earlier owner nor awakes its
// behaviours.
void GameObject::AdoptChild(std::shared_ptr<GameObject> child) {
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

// "BG/Button-Start" looks for BG among the children, then for Button-Start inside it. The first
// living child of a name is taken, with no return to a later namesake. An empty path gives this
// object, and an empty segment before a slash gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty()) return nullptr;
        const GameObject* next = nullptr;
        for (const auto& child : current->m_children) {
            if (!child->m_destroyed && child->m_name == segment) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Set before any Awake can run, so gameObject() works there, though not yet in the component's
    // constructor.
    component->m_gameObject = this;
    const bool isBehaviour = component->AsBehaviour() != nullptr;
    m_components.push_back(std::move(component));
    // Objects being built from data are held back until the whole tree exists.
    if (isBehaviour && Engine::Exists() && !Engine::Current().AwakeHeld() && ActiveInHierarchy()) {
        Engine::Current().AwakeSubtree(*this);
    }
}

// Each descendant needs its own flag because IsObjectAlive and FindChild look only at the object
// itself, not its ancestors.
void GameObject::MarkDestroyed() {
    m_destroyed = true;
    for (auto& child : m_children) child->MarkDestroyed();
}

}  // namespace engine
