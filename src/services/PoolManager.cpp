/*
 * Puts the static PoolSystem behind a manager's interface. Calls are forwarded unchanged and no
 * state is kept here, so GetObejct throws unless Init has run first.
 */
#include "services/PoolManager.h"

#include "services/PoolSystem.h"

void PoolManager::Init() {
    PoolSystem::Init();
}

void PoolManager::Update() {
    PoolSystem::Update();
}

double PoolManager::NextChangeIn() const {
    return PoolSystem::NextChangeIn();
}

void PoolManager::Clear() {
    PoolSystem::Clear();
}

PoolObject* PoolManager::GetObejct(const std::string& path, float recycleTimer) {
    return PoolSystem::GetObejct(path, recycleTimer);
}

bool PoolManager::RecycleObjecy(PoolObject* poolObject) {
    return PoolSystem::RecycleObjecy(poolObject);
}
