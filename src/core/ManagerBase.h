#pragma once

#include <mutex>

#include "core/ManagerLifecycle.h"

// The singleton base of the seven managers. A manager is created on first request and lives
// for the whole game (it is not deleted when the game exits: the scene objects it refers to
// may already be gone); Clear empties it but does not discard it. Only when another game is
// started in the same process is the old one discarded (DiscardInstance).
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

    // Forgets the manager of an earlier game; the next Instance() makes a new one. For the
    // game's composition, when it starts another game after one has ended.
    static void DiscardInstance() {
        std::lock_guard lock(m_lock);
        delete m_instance;
        m_instance = nullptr;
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
