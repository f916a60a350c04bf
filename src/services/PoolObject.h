#pragma once

#include <string>

#include "engine/GameObject.h"

// One pooled instance with its own lifetime; when the lifetime is over it switches itself off.
class PoolObject {
public:
    // Fails with "PoolOject.Init() error!" for a lifetime of exactly 0 or an empty path.
    PoolObject(std::string path, engine::Ref<engine::GameObject> object, float lifetime);

    void ResetData();
    void Recycle();
    void Update();
    // Real seconds until its lifetime is over and it switches itself off (engine::kNever: off).
    double NextChangeIn(float timeScale) const;

    float recycleTimer = 0;
    std::string prefabPath;
    engine::Ref<engine::GameObject> go;
    float timer = 0;
    bool init = false;
};
