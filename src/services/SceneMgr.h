#pragma once

#include "core/ManagerBase.h"
#include "core/MyAction.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "services/SceneType.h"

// Facade of the scene loader: turns its progress into LOADINGPROGRESS and holds the current
// screen's SceneType.
class SceneMgr : public ManagerBase<SceneMgr> {
public:
    // The behaviour whose object runs the loading routine (the game manager, whose object
    // outlives every switch, so the routine sees the scene arrive); handed over by the
    // game's composition.
    void SetRoutineHost(engine::Behaviour& host) { m_routineHost = engine::MakeRef(host); }
    void Init() override;
    void Update() override {}
    double NextChangeIn() const override { return engine::kNever; }
    void Clear() override;

    void LoadScene(int number, engine::LoadSceneMode mode, const MyAction<>& finished);
    // Runs the loading routine on the game manager's scene object.
    void LoadSceneAsync(int number, engine::LoadSceneMode mode, const MyAction<>& finished,
                        bool isAutoChangScene);
    void ChangeProgress(float progress) { SetCurLoadingProgress(progress); }

    float CurLoadingProgress() const { return curLoadingProgress; }
    void SetCurLoadingProgress(float value);  // LOADINGPROGRESS

    ::SceneType SceneType = ::SceneType::START;

private:
    friend class ManagerBase<SceneMgr>;
    SceneMgr() = default;
    float curLoadingProgress = 0;
    engine::Ref<engine::Behaviour> m_routineHost;
};
