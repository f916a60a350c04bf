#pragma once

#include "core/MyAction.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

// The scene loader: an immediate switch, and an asynchronous load that holds the new scene
// back until a progress count of its own has reached 100.
class SceneSystem {
public:
    static void Init();
    static void Clear();
    static bool IsInit() { return m_isInit; }

    static void LoadScene(int number, engine::LoadSceneMode mode, const MyAction<>& finished);
    static engine::Routine LoadSceneAsync(int number, engine::LoadSceneMode mode,
                                          MyAction<float> showprogress, MyAction<> finished,
                                          bool isAllow);

private:
    static inline bool m_isInit = false;
};
