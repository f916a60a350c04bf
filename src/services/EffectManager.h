#pragma once

#include <functional>

#include "core/ManagerBase.h"
#include "core/ScopedConnection.h"
#include "engine/GameObject.h"

// Makes the coin effect of every tap on the main screen.
class EffectManager : public ManagerBase<EffectManager> {
public:
    void Init() override;
    void Update() override {}
    double NextChangeIn() const override { return engine::kNever; }
    void Clear() override {}
    void CreateCoinEffect();

    engine::Ref<engine::GameObject> CharacterTran;

    // What the coin asks about the runner, whose manager stands above the services: whether a
    // run is on (no coins then) and the runner's object to hang the coin on. The game answers.
    struct RunnerView {
        std::function<bool()> IsRunning;
        std::function<engine::Ref<engine::GameObject>()> Runner;
    };
    static void SetRunnerView(RunnerView view) { s_runner = std::move(view); }

private:
    friend class ManagerBase<EffectManager>;
    EffectManager() = default;

    inline static RunnerView s_runner;
    ScopedConnection m_tapEvent;
};
