#pragma once

#include "core/ManagerBase.h"
#include "engine/GameObject.h"

// Makes the coin effect of every tap on the main screen.
class EffectManager : public ManagerBase<EffectManager> {
public:
    void Init() override;
    void Update() override {}
    void Clear() override {}
    void CreateCoinEffect();

    engine::Ref<engine::GameObject> CharacterTran;

private:
    friend class ManagerBase<EffectManager>;
    EffectManager() = default;
};
