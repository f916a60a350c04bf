#pragma once

#include "engine/LoadSceneMode.h"

namespace engine {

// An asynchronous scene load. Its progress climbs to 0.9 while the scene loads and stays
// there while activation is held back; once allowed, the scene becomes active some frames
// later and the operation is done.
class AsyncOperation {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int m_scene = 0;
    LoadSceneMode m_mode = LoadSceneMode::Single;
    int m_framesLoading = 0;
    int m_framesAllowed = 0;
    float m_progress = 0;
    bool m_done = false;
};

}  // namespace engine
