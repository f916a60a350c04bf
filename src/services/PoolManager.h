#pragma once

#include <string>

#include "core/ManagerBase.h"
#include "services/PoolObject.h"

class PoolManager : public ManagerBase<PoolManager> {
public:
    void Init() override;
    void Update() override;
    // Handed-out objects switch themselves off when their lifetimes are over.
    double NextChangeIn() const override;
    void Clear() override;
    PoolObject* GetObejct(const std::string& path, float recycleTimer);
    bool RecycleObjecy(PoolObject* poolObject);

private:
    friend class ManagerBase<PoolManager>;
    PoolManager() = default;
};
