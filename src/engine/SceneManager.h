#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/LoadSceneMode.h"

namespace engine {

// The build's scenes, by number ("Scenes/Scene<N>.json"). A single-mode switch destroys every
// root that is not kept alive and builds the new scene's roots.
class SceneManager {
public:
    static SceneManager& Current();

    // The switch happens in this frame's scene bookkeeping, not inside the call.
    static void LoadScene(int index, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        int index, LoadSceneMode mode = LoadSceneMode::Single);
    static int ActiveSceneIndex();

    // Frames the headless loader takes to reach 0.9, and frames between allowing activation
    // and the scene becoming active (both 0 by default: everything as soon as possible).
    void SetLoadFrames(int frames) { m_loadFrames = frames; }
    void SetActivationFrames(int frames) { m_activationFrames = frames; }

    // Builds a scene at once. False (with one clear message) if it cannot be read.
    bool LoadNow(int index, LoadSceneMode mode);
    // The per-frame bookkeeping: pending switches, then asynchronous loads.
    void Tick();
    // A switch or a load is under way: the next frames' bookkeeping changes the scene.
    bool Busy() const { return m_pending.has_value() || !m_loads.empty(); }

private:
    struct PendingSwitch {
        int index;
        LoadSceneMode mode;
    };

    std::optional<PendingSwitch> m_pending;
    std::vector<std::shared_ptr<AsyncOperation>> m_loads;
    int m_active = -1;
    int m_loadFrames = 0;
    int m_activationFrames = 0;
};

}  // namespace engine
