#include "game/Game.h"

#include "ads/AdEmpty.h"
#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "core/EventTables.h"
#include "services/AudioManager.h"
#include "services/EffectManager.h"
#include "services/PoolManager.h"
#include "services/PoolSystem.h"
#include "services/ResourceSystem.h"
#include "services/SceneMgr.h"
#include "services/SceneSystem.h"
#include "ui/UIManager.h"
#include "ui/UISystem.h"

Game::Game()
    : m_eventMgr(EventManager::Make()),
      m_audioMgr(AudioManager::Make()),
      m_effectMgr(EffectManager::Make()),
      m_characterMgr(CharacterManager::Make()),
      m_uiMgr(UIManager::Make()),
      m_sceneMgr(SceneMgr::Make()),
      m_poolMgr(PoolManager::Make()) {}

Game::~Game() {
    // The managers first, in reverse: the character and its run end their bus subscriptions
    // as they go.
    m_poolMgr.reset();
    m_sceneMgr.reset();
    m_uiMgr.reset();
    m_characterMgr.reset();
    m_effectMgr.reset();
    m_audioMgr.reset();
    m_eventMgr.reset();
    // Then the class-level state the game filled: the panels, with the handlers and listeners
    // that point at them, then every bus table.
    UISystem::Reset();
    PoolSystem::Clear();
    SceneSystem::Clear();
    ResourceSystem::Reset();
    AdEmpty::Reset();
    EventTables::ClearAll();
}
