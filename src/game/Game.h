#pragma once

#include <memory>

class AudioManager;
class CharacterManager;
class EffectManager;
class EventManager;
class PoolManager;
class SceneMgr;
class UIManager;

// The one owner of a game: it makes the seven managers in the order the game manager
// initialises them (event, audio, effect, character, UI, scene, pool) and, when it goes,
// destroys them in reverse and then empties the class-level state the game filled (the
// panels, the pool, the scenes, the template cache, the ad host, the bus tables), so the next
// game starts from nothing and never reaches this one's objects. The managers' Instance
// accessors are views of it.
class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

private:
    // Declared in the order of making: members are destroyed in reverse.
    std::unique_ptr<EventManager> m_eventMgr;
    std::unique_ptr<AudioManager> m_audioMgr;
    std::unique_ptr<EffectManager> m_effectMgr;
    std::unique_ptr<CharacterManager> m_characterMgr;
    std::unique_ptr<UIManager> m_uiMgr;
    std::unique_ptr<SceneMgr> m_sceneMgr;
    std::unique_ptr<PoolManager> m_poolMgr;
};
