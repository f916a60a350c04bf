/*
 * Times one instance's life: ResetData switches it on, Update adds up game time and Recycle
 * switches it off, with init telling whether the clock is running.
 */
#include "services/PoolObject.h"

#include "core/GameError.h"
#include "engine/Time.h"

PoolObject::PoolObject(std::string path, engine::Ref<engine::GameObject> object, float lifetime) {
    if (lifetime == 0 || path.empty()) throw GameError("PoolOject.Init() error!");
    recycleTimer = lifetime;
    prefabPath = std::move(path);
    go = std::move(object);
    timer = 0;
    init = true;
}

void PoolObject::ResetData() {
    init = true;
    timer = 0;
    if (go) go->SetActive(true);
}

void PoolObject::Recycle() {
    init = false;
    timer = 0;
    if (go) go->SetActive(false);
}

double PoolObject::NextChangeIn(float timeScale) const {
    if (!init || !(timeScale > 0)) return engine::kNever;
    const float left = recycleTimer - timer;
    // Turns game time into real time: 0.6 left at a scale of 0.5 takes 1.2 seconds.
    return left > 0 ? left / timeScale : 0;
}

void PoolObject::Update() {
    if (!init) return;
    timer += engine::Time::DeltaTime();
    if (timer >= recycleTimer) Recycle();
}
