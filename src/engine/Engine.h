#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace engine {

class Behaviour;
class GameObject;

struct EngineOptions {
    std::vector<std::filesystem::path> assetRoots{};
    // Headless loading speeds; see SceneManager and Resources.
    int sceneLoadFrames = 0;
    int sceneActivationFrames = 0;
    int resourceRequestFrames = 0;
    // Nothing is added to or taken from the asset roots while the game runs (the browser's
    // data package): their files are listed once instead of looked for one by one.
    bool fixedAssets = false;
    // The progress store; an in-memory one when none is given.
    std::shared_ptr<PreferenceStore> preferences{};
    // Seconds on the player's own clock, for what must follow real time however slowly the
    // frames come (see Time::WallTime). Without one the frames' own time stands in, so a
    // headless run is the same every time.
    std::function<double()> wallClock{};
};

// The engine: the scene graph, the frame loop and the services behind it. One exists at a
// time; the game reaches it through the static facades (World, Time, Resources,
// SceneManager, Prefs).
//
// One frame, always in this order (input is fed by the platform before Step):
//   1. deliver the messages queued by the Android side
//   2. first-frame calls (Start) of behaviours that have not had theirs
//   3. per-frame calls (Update)
//   4. engine components advance (animators, simple animations, audio sources)
//   5. resume the resumable routines
//   6. scene bookkeeping (switches, asynchronous loads)
//   7. free the objects destroyed during the frame
// The platform then draws what the frame left.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // Opens the first scene. False (with one clear message) if it cannot be built.
    bool Boot(int firstScene = 0);
    void Step(float seconds);
    // Real seconds from the last step until a step can change anything of the game (what it
    // shows, holds or plays) without input or a message, as its components and behaviours
    // answer (Component::NextChangeIn): 0 when the next step may, kNever when none will. A
    // device's loop sleeps that long when its screen is still.
    double NextChangeIn() const;

    World& GetWorld() { return m_world; }
    Resources& GetResources() { return m_resources; }
    SceneManager& GetScenes() { return m_scenes; }
    PreferenceStore& Prefs() { return *m_preferences; }
    void SetPrefs(std::shared_ptr<PreferenceStore> preferences);

    // What the operating system tells the application.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();
    // The application asks to end (the desktop's answer to the quit call).
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    // Frame time (see Time).
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    double realTime = 0;
    std::function<double()> wallClock;

    // Lifecycle plumbing used by scene objects.
    void StartRoutine(Behaviour& owner, Routine routine);
    std::size_t RoutineCount() const { return m_routines.size(); }
    void AwakeSubtree(GameObject& object);
    bool AwakeHeld() const { return m_awakeHolds > 0; }
    class AwakeHold {
    public:
        explicit AwakeHold(Engine& engine) : m_engine(engine) { ++m_engine.m_awakeHolds; }
        ~AwakeHold() { --m_engine.m_awakeHolds; }
        AwakeHold(const AwakeHold&) = delete;
        AwakeHold& operator=(const AwakeHold&) = delete;

    private:
        Engine& m_engine;
    };

private:
    struct RunningRoutine {
        Ref<GameObject> owner;
        Behaviour* behaviour;
        Routine routine;
        std::int64_t firstFrame;
    };

    void DeliverMessages();
    void RunStarts();
    void RunUpdates();
    void AdvanceComponents();
    void ResumeRoutines();
    std::vector<Behaviour*> ActiveBehaviours() const;

    World m_world;
    Resources m_resources;
    SceneManager m_scenes;
    std::shared_ptr<PreferenceStore> m_preferences;
    std::vector<RunningRoutine> m_routines;
    int m_awakeHolds = 0;
    bool m_quitRequested = false;
    Engine* m_previous = nullptr;
};

// The progress store of the running engine.
PreferenceStore& Prefs();

}  // namespace engine
