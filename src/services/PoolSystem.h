#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/PoolObject.h"

// The object pool, keyed by template path. Owns every PoolObject; callers get plain pointers
// that stay valid while the pool is initialised. An object whose lifetime ends only switches
// itself off; it is reused once it has been handed back with RecycleObjecy (RecycleExpired).
class PoolSystem {
public:
    static void Init();
    static void Update();
    // The soonest a handed-out object's lifetime ends (see PoolObject::NextChangeIn).
    static double NextChangeIn();
    static void Clear();
    static PoolObject* GetObejct(const std::string& path, float recycleTimer);
    static bool RecycleObjecy(PoolObject* poolObject);
    // Hands every handed-out object of `path` whose lifetime has ended back to its stack
    // (through RecycleObjecy), so the next GetObejct reuses it. Returns how many went back.
    static std::size_t RecycleExpired(const std::string& path);

    static bool IsInit() { return m_init; }
    static std::size_t ActiveCount();
    static std::size_t InactiveCount();

private:
    static inline std::unordered_map<std::string, std::vector<std::unique_ptr<PoolObject>>>
        m_inactiveDic;
    static inline std::vector<std::unique_ptr<PoolObject>> m_activeList;
    static inline bool m_init = false;
};
