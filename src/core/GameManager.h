#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "core/GameWiring.h"
#include "core/ManagerKind.h"
#include "core/ManagerLifecycle.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIManager;
class SceneMgr;
class EventManager;
class CharacterManager;
class PoolManager;
class AudioManager;
class EffectManager;

// The one central object: lives on its own scene object "GameManager" (kept across scene
// switches), creates and initialises the seven managers on its first frame, drives them once
// per frame unless paused, and runs the exit sequence. The orders are its own; what the
// managers are and how they are wired comes from the game's composition (GameWiring).
class GameManager : public engine::Behaviour {
public:
    // The single game manager, created (with its scene object) on first request and again
    // after its scene object has been destroyed.
    static GameManager* Instance();
    // The game manager if one exists, without creating it (for tools that only look).
    static GameManager* Existing() { return m_instance.Get(); }
    // Installed once per game by the game's composition, before the first scene opens.
    static void SetWiring(std::unique_ptr<GameWiring> wiring);

    void Init();
    void DoSomething();
    void PauseGame() { isPause = true; }
    void ResumeGame() { isPause = false; }
    bool IsPause() const { return isPause; }
    void Clear();
    void ExitGame();
    // Writes the player's progress to the preference store and makes it durable.
    void SaveProgress();

    void Start() override;
    void Update() override;
    // What the managers' Update can change, while the game is not paused.
    double NextChangeIn(float timeScale) const override;
    // The operating system may end the application at any moment once it is in the
    // background, and a desktop window can simply be closed: save then, as the exit does.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    UIManager* m_uiMgr = nullptr;
    SceneMgr* m_sceneMgr = nullptr;
    EventManager* m_eventMgr = nullptr;
    CharacterManager* m_characterMgr = nullptr;
    PoolManager* m_poolMgr = nullptr;
    AudioManager* m_audioMgr = nullptr;
    EffectManager* m_effectMgr = nullptr;

private:
    static GameWiring& Wiring();
    // Runs one lifecycle call on each manager that has been made, in the given order.
    template <std::size_t N>
    void Each(const ManagerKind (&order)[N], void (ManagerLifecycle::*call)());

    bool isPause = false;
    bool m_cleared = false;
    // The same seven managers as the fields above, as the game manager drives them.
    std::array<ManagerLifecycle*, kManagerKindCount> m_lifecycles{};
    static inline std::mutex m_lock;
    static inline engine::Ref<GameManager> m_instance;
    static inline std::unique_ptr<GameWiring> m_wiring;
};
