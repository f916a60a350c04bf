#pragma once

#include <memory>
#include <stdexcept>

#include "core/ManagerLifecycle.h"
#include "engine/Component.h"

// The base of the seven managers. A manager is made by the one owner of a game (game/Game),
// in the game's fixed order, and lives until that owner goes; Instance is a view of it, null
// while no game holds one. Nothing is made on request, so there is no lock: the managers exist
// before the engine's first frame and every call comes from the main thread. Clear empties a
// manager but does not discard it.
template <class T>
class ManagerBase : public ManagerLifecycle {
public:
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;
    ~ManagerBase() override {
        if (m_instance == this) m_instance = nullptr;
    }

    static T* Instance() { return static_cast<T*>(m_instance); }

    // Makes the manager for whoever owns the game; one of a kind at a time.
    static std::unique_ptr<T> Make() {
        if (m_instance) throw std::logic_error("a manager of this kind is already held");
        std::unique_ptr<T> manager(new T());
        m_instance = manager.get();
        return manager;
    }

    void Init() override = 0;
    void Update() override = 0;
    double NextChangeIn() const override = 0;
    void Clear() override = 0;

protected:
    ManagerBase() = default;

private:
    static inline ManagerBase* m_instance = nullptr;
};
