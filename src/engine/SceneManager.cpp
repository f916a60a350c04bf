/*
 * Takes requests for scene switches and carries them out in Tick. LoadScene and LoadSceneAsync
 * only note what is wanted; Tick runs the plain switch first, then moves the asynchronous loads on
 * in the order they were asked for. Their progress up to 0.9 only counts frames: the file is read
 * when LoadNow runs at activation.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/ObjectFactory.h"

namespace engine {

SceneManager& SceneManager::Current() {
    return Engine::Current().GetScenes();
}

void SceneManager::LoadScene(int index, LoadSceneMode mode) {
    // There is one slot, so a second call before the next Tick replaces the first.
    Current().m_pending = PendingSwitch{index, mode};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index, LoadSceneMode mode) {
    SceneManager& scenes = Current();
    auto operation = std::make_shared<AsyncOperation>();
    operation->m_scene = index;
    operation->m_mode = mode;
    // With no load frames the operation starts at 0.9, and Tick skips the counting, which would
    // divide by m_loadFrames.
    operation->m_progress = scenes.m_loadFrames == 0 ? 0.9f : 0.0f;
    scenes.m_loads.push_back(operation);
    return operation;
}

int SceneManager::ActiveSceneIndex() {
    return Current().m_active;
}

bool SceneManager::LoadNow(int index, LoadSceneMode mode) {
    std::optional<std::string> file = Resources::Current().SceneFile(index);
    if (!file) {
        Log::Problem("scene " + std::to_string(index) + " is not in the build (no Scenes/Scene" +
                     std::to_string(index) + ".json)");
        return false;
    }
    const std::optional<std::string> text = FileBytes::Read(*file);
    const nlohmann::json root = text ? nlohmann::json::parse(*text, nullptr, false)
                                     : nlohmann::json(nlohmann::json::value_t::discarded);
    if (root.is_discarded() || !root.is_object() || !root.contains("objects") ||
        !root["objects"].is_array()) {
        Log::Problem(*file + ": not a scene (expected {\"objects\": [...]})");
        return false;
    }
    // Build every root off-world first, so a broken scene changes nothing.
    std::vector<std::shared_ptr<GameObject>> objects;
    Engine& engine = Engine::Current();
    try {
        Engine::AwakeHold hold(engine);
        const JsonReader scene(root, *file);
        const nlohmann::json& list = root["objects"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            objects.push_back(ObjectFactory::Build(JsonReader(list[i], scene, "objects", i)));
        }
    } catch (const LoadError& error) {
        Log::Problem(std::string(error.what()) + "; scene not loaded");
        return false;
    }
    if (mode == LoadSceneMode::Single) engine.GetWorld().DestroyUnkept();
    for (auto& object : objects) engine.GetWorld().AdoptRoot(object);
    // Set after all roots have joined the world and before any is woken, so code run on waking
    // sees the whole scene and the new index.
    m_active = index;
    for (auto& object : objects) engine.AwakeSubtree(*object);
    return true;
}

void SceneManager::Tick() {
    if (m_pending) {
        const PendingSwitch pending = *m_pending;
        // Emptied before loading, so a LoadScene call made during LoadNow stays for the next Tick.
        m_pending.reset();
        LoadNow(pending.index, pending.mode);
    }
    for (auto& operation : m_loads) {
        if (operation->m_done) continue;
        if (operation->m_progress < 0.9f) {
            ++operation->m_framesLoading;
            // With 3 load frames, progress goes 0.3, 0.6, 0.9 over three Ticks; activation is
            // looked at from the fourth.
            operation->m_progress = operation->m_framesLoading >= m_loadFrames
                                        ? 0.9f
                                        : 0.9f * static_cast<float>(operation->m_framesLoading) /
                                              static_cast<float>(m_loadFrames);
            continue;
        }
        if (!operation->allowSceneActivation) continue;
        // Only Ticks with activation allowed count: with 2 activation frames, two pass and the
        // third loads.
        if (operation->m_framesAllowed++ < m_activationFrames) continue;
        LoadNow(operation->m_scene, operation->m_mode);
        operation->m_progress = 1.0f;
        operation->m_done = true;
    }
    // Removed after the loop, since erasing inside it would upset the iteration.
    std::erase_if(m_loads, [](const auto& operation) { return operation->m_done; });
}

}  // namespace engine
