#pragma once

#include <cassert>
#include <memory>

namespace engine {

class GameObject;
bool IsObjectAlive(const GameObject* object);

// A weak reference to a scene object or to one of its components. It never keeps the object
// alive, and it reads as false once the object is destroyed (even before the memory goes),
// so "is it still there?" is simply `if (ref)`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::weak_ptr<GameObject> owner, T* target) : m_owner(std::move(owner)), m_target(target) {}

    template <class U>
    Ref(const Ref<U>& other) : m_owner(other.Owner()), m_target(other.Raw()) {}

    explicit operator bool() const { return m_target && Alive(); }
    T* Get() const { return *this ? m_target : nullptr; }
    T* operator->() const {
        assert(*this && "use of a destroyed scene object");
        return m_target;
    }
    T& operator*() const { return *operator->(); }

    bool operator==(const Ref& other) const { return m_target == other.m_target; }
    bool operator==(const T* other) const { return m_target == other; }

    const std::weak_ptr<GameObject>& Owner() const { return m_owner; }
    T* Raw() const { return m_target; }
    void Reset() { *this = Ref(); }

private:
    bool Alive() const {
        if (m_owner.expired()) return false;
        return IsObjectAlive(m_owner.lock().get());
    }

    std::weak_ptr<GameObject> m_owner;
    T* m_target = nullptr;
};

}  // namespace engine
