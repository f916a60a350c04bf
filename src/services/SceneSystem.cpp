#include "services/SceneSystem.h"

void SceneSystem::Init() {
    if (m_isInit) Clear();
    m_isInit = true;
}

void SceneSystem::Clear() {
    m_isInit = false;
}

void SceneSystem::LoadScene(int number, engine::LoadSceneMode mode, const MyAction<>& finished) {
    if (!m_isInit) Init();
    // The engine switches during this frame's scene bookkeeping; the caller goes on at once.
    engine::SceneManager::LoadScene(number, mode);
    if (finished) finished();
}

engine::Routine SceneSystem::LoadSceneAsync(int number, engine::LoadSceneMode mode,
                                            MyAction<float> showprogress, MyAction<> finished,
                                            bool isAllow) {
    if (!m_isInit) Init();
    std::shared_ptr<engine::AsyncOperation> operation =
        engine::SceneManager::LoadSceneAsync(number, mode);
    // Left to the engine, the scene arrives by itself: nothing to count, nothing to report.
    if (isAllow) co_return;
    operation->allowSceneActivation = false;

    float progress = 0;
    // While the engine still loads, its own fraction is what there is to show.
    while (operation->Progress() < 0.9f) {
        progress = operation->Progress();
        if (showprogress) showprogress(progress);
        co_yield engine::NextFrame{};
    }
    // Then a count of our own to 100, one step a frame, so the loading screen is always seen
    // filling up, however fast the engine was.
    while (progress < 100) {
        progress += 1;
        if (showprogress) showprogress(progress);
        co_yield engine::NextFrame{};
    }
    progress = 100;
    if (showprogress) showprogress(progress);
    co_yield engine::NextFrame{};

    operation->allowSceneActivation = true;
    if (finished) finished();
}
