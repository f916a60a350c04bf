#include "services/SceneMgr.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "services/SceneSystem.h"

void SceneMgr::Init() {
    SceneSystem::Init();
}

void SceneMgr::Clear() {
    SceneSystem::Clear();
}

void SceneMgr::LoadScene(int number, engine::LoadSceneMode mode, const MyAction<>& finished) {
    SceneSystem::LoadScene(number, mode, {});
    if (finished) finished();
}

void SceneMgr::LoadSceneAsync(int number, engine::LoadSceneMode mode, const MyAction<>& finished,
                              bool isAutoChangScene) {
    engine::Routine routine =
        isAutoChangScene ? SceneSystem::LoadSceneAsync(number, mode, {}, finished, true)
                         : SceneSystem::LoadSceneAsync(
                               number, mode, MyAction<float>::Bind<&SceneMgr::ChangeProgress>(this),
                               finished, false);
    // The game manager's object outlives the switch, so the routine sees the scene arrive.
    GameManager::Instance()->StartCoroutine(std::move(routine));
}

void SceneMgr::SetCurLoadingProgress(float value) {
    curLoadingProgress = value;
    EventManager::Instance()->CallEvent<float>(EventType::LOADINGPROGRESS, curLoadingProgress);
}
