#pragma once

#include <mutex>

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
// per frame unless paused, and runs the exit sequence.
class GameManager : public engine::Behaviour {
public:
    // The single game manager, created (with its scene object) on first request and again
    // after its scene object has been destroyed.
    static GameManager* Instance();
    // The game manager if one exists, without creating it (for tools that only look).
    static GameManager* Existing() { return m_instance.Get(); }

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
    bool isPause = false;
    bool m_cleared = false;
    static inline std::mutex m_lock;
    static inline engine::Ref<GameManager> m_instance;
};
