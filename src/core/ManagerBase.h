#pragma once

#include <mutex>

#include "core/ManagerLifecycle.h"

// The singleton base of the seven managers. A manager is created on first request and lives
// for the whole run (it is never deleted: the scene objects it refers to may already be gone
// when static destructors would run); Clear empties it but does not discard it.
template <class T>
class ManagerBase : public ManagerLifecycle {
public:
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;

    static T* Instance() {
        if (!m_instance) {
            std::lock_guard lock(m_lock);
            if (!m_instance) m_instance = new T();
        }
        return m_instance;
    }

    void Init() override = 0;
    void Update() override = 0;
    void Clear() override = 0;

protected:
    ManagerBase() = default;

private:
    static inline T* m_instance = nullptr;
    static inline std::mutex m_lock;
};
