#include "core/GameManager.h"

#include "ads/AdvertisingSystem.h"
#include "character/CharacterManager.h"
#include "character/ProgressAutosave.h"
#include "core/EventManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "services/AudioManager.h"
#include "services/EffectManager.h"
#include "services/PoolManager.h"
#include "services/SceneMgr.h"
#include "ui/UIManager.h"
#include "ui/UIPanelType.h"

GameManager* GameManager::Instance() {
    if (!m_instance) {
        std::lock_guard lock(m_lock);
        engine::Ref<engine::GameObject> object = engine::GameObject::Create("GameManager");
        m_instance = engine::MakeRef(object->AddComponent<GameManager>());
        object->SetKeepAlive(true);
    }
    return m_instance.Get();
}

void GameManager::Start() {
    // Only the instance handed out by Instance() runs the game; a game manager placed in a
    // scene by hand, or a stray second one, removes itself.
    if (m_instance.Raw() != this) {
        engine::World::Destroy(&gameObject());
        return;
    }
    Init();
    DoSomething();
}

void GameManager::Init() {
    isPause = false;
    m_eventMgr = EventManager::Instance();
    m_eventMgr->Init();
    m_audioMgr = AudioManager::Instance();
    m_audioMgr->Init();
    m_effectMgr = EffectManager::Instance();
    m_effectMgr->Init();
    m_characterMgr = CharacterManager::Instance();
    m_characterMgr->Init();
    m_uiMgr = UIManager::Instance();
    m_uiMgr->Init();
    m_sceneMgr = SceneMgr::Instance();
    m_sceneMgr->Init();
    m_poolMgr = PoolManager::Instance();
    m_poolMgr->Init();
    gameObject().AddComponent<ProgressAutosave>();
}

void GameManager::DoSomething() {
    m_uiMgr->ShowUIPanel(UIPanelType::START);
    engine::Log::SetEnabled(false);
}

void GameManager::Update() {
    if (isPause) return;
    // When a manager's Init failed, the ones after it were never made; the frame goes on
    // with those that exist.
    if (m_uiMgr) m_uiMgr->Update();
    if (m_sceneMgr) m_sceneMgr->Update();
    if (m_eventMgr) m_eventMgr->Update();
    if (m_characterMgr) m_characterMgr->Update();
    if (m_poolMgr) m_poolMgr->Update();
    if (m_audioMgr) m_audioMgr->Update();
    if (m_effectMgr) m_effectMgr->Update();
}

void GameManager::Clear() {
    if (m_poolMgr) m_poolMgr->Clear();
    if (m_uiMgr) m_uiMgr->Clear();
    if (m_sceneMgr) m_sceneMgr->Clear();
    if (m_eventMgr) m_eventMgr->Clear();
    if (m_characterMgr) m_characterMgr->Clear();
    if (m_audioMgr) m_audioMgr->Clear();
    if (m_effectMgr) m_effectMgr->Clear();
}

void GameManager::SaveProgress() {
    CharacterManager* characters = m_characterMgr;
    if (!characters || !characters->CharacterPlayer ||
        !characters->CharacterPlayer->CharacterData) {
        return;
    }
    characters->CharacterPlayer->CharacterData->Save();
    engine::Prefs().Flush();
}

void GameManager::ExitGame() {
    PauseGame();
    SaveProgress();
    // The managers are cleared once; a second exit (the Android side did not end the
    // application) saves again and asks to quit again, but has nothing left to clear.
    if (!m_cleared) {
        m_cleared = true;
        Clear();
    }
    engine::Log::Write("退出");
    AdvertisingSystem::ADShowQuit();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) SaveProgress();
}

void GameManager::OnApplicationQuit() {
    SaveProgress();
}
