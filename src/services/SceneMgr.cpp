/*
 * Passes scene loads on to SceneSystem and runs the asynchronous ones as a routine on the host
 * object. Progress comes back through ChangeProgress, is stored here and is sent out as an event.
 */
#include "services/SceneMgr.h"

#include "core/EventManager.h"
#include "core/GameError.h"
#include "services/SceneSystem.h"

void SceneMgr::Init() {
    SceneSystem::Init();
}

void SceneMgr::Clear() {
    SceneSystem::Clear();
}

void SceneMgr::LoadScene(int number, engine::LoadSceneMode mode, const MyAction<>& finished) {
    // The empty callback keeps finished from running twice, since it is called just below.
    SceneSystem::LoadScene(number, mode, {});
    if (finished) finished();
}

void SceneMgr::LoadSceneAsync(int number, engine::LoadSceneMode mode, const MyAction<>& finished,
                              bool isAutoChangScene) {
    // Only the false branch reports progress and calls finished; with true, SceneSystem's routine
    // ends before either.
    engine::Routine routine =
        isAutoChangScene ? SceneSystem::LoadSceneAsync(number, mode, {}, finished, true)
                         : SceneSystem::LoadSceneAsync(
                               number, mode, MyAction<float>::Bind<&SceneMgr::ChangeProgress>(this),
                               finished, false);
    // Without a host nothing would resume the routine: the load never finishes.
    if (!m_routineHost) throw GameError("error!");
    m_routineHost->StartCoroutine(std::move(routine));
}

void SceneMgr::SetCurLoadingProgress(float value) {
    // Stored before the event goes out, so a listener that calls CurLoadingProgress reads the new
    // value.
    curLoadingProgress = value;
    EventManager::Instance()->CallEvent<float>(EventType::LOADINGPROGRESS, curLoadingProgress);
}
