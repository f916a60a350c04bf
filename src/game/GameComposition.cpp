#include "game/GameComposition.h"

#include <memory>
#include <stdexcept>

#include "ads/AdEmpty.h"
#include "ads/AdvertisingSystem.h"
#include "character/CharacterManager.h"
#include "character/ProgressAutosave.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#include "services/AudioManager.h"
#include "services/EffectManager.h"
#include "services/PoolManager.h"
#include "services/SceneMgr.h"
#include "ui/UIManager.h"

namespace {

// Never destroyed when the process ends, as the managers it owns never were: by then the scene
// objects and the bus they point into may be gone. The next game's composition destroys it.
std::unique_ptr<Game>& CurrentGame() {
    static auto& game = *new std::unique_ptr<Game>();
    return game;
}

// Stores the manager in its field of the game manager and hands it back for its lifecycle.
template <class Manager>
ManagerLifecycle& Keep(Manager*& field, Manager* manager) {
    field = manager;
    return *manager;
}

}  // namespace

void GameComposition::Compose() {
    if (GameManager::Existing()) {
        throw std::logic_error("a game can only be composed when no other game is running");
    }
    // The earlier game goes first, its managers in reverse, with everything it left; then the
    // new one makes its managers.
    CurrentGame().reset();
    CurrentGame() = std::make_unique<Game>();
    RegisterGameComponents();
    ConnectUpwardQuestions();
    GameManager::SetWiring(std::make_unique<GameComposition>());
}

void GameComposition::ConnectUpwardQuestions() {
    CharacterManager::SetScreens({
        .IsRunScreenOnTop =
            [] {
                UIPanel* top = UIManager::Instance()->GetTopUIPanel();
                return top && top->UIPanelType() == UIPanelType::RUN;
            },
        .ShowMainScreen = [] { UIManager::Instance()->ShowUIPanel(UIPanelType::MAIN); },
    });
    EffectManager::SetRunnerView({
        .IsRunning = [] { return CharacterManager::Instance()->IsRunning(); },
        .Runner =
            [] {
                const auto& player = CharacterManager::Instance()->CharacterPlayer;
                return player ? player->CharacterTran : engine::Ref<engine::GameObject>();
            },
    });
}

ManagerLifecycle& GameComposition::MakeManager(ManagerKind kind, GameManager& game) {
    switch (kind) {
        case ManagerKind::EVENT: return Keep(game.m_eventMgr, EventManager::Instance());
        case ManagerKind::AUDIO: {
            AudioManager* audio = AudioManager::Instance();
            // The sources live on the game manager's object, which survives every scene switch.
            audio->SetSourceHost(game.gameObject());
            return Keep(game.m_audioMgr, audio);
        }
        case ManagerKind::EFFECT: return Keep(game.m_effectMgr, EffectManager::Instance());
        case ManagerKind::CHARACTER: return Keep(game.m_characterMgr, CharacterManager::Instance());
        case ManagerKind::UI: return Keep(game.m_uiMgr, UIManager::Instance());
        case ManagerKind::SCENE: {
            SceneMgr* scenes = SceneMgr::Instance();
            // The game manager's object outlives the switch, so its routine sees the scene arrive.
            scenes->SetRoutineHost(game);
            return Keep(game.m_sceneMgr, scenes);
        }
        case ManagerKind::POOL: return Keep(game.m_poolMgr, PoolManager::Instance());
    }
    throw std::logic_error("no such manager");
}

void GameComposition::ManagersReady(GameManager& game) {
    game.gameObject().AddComponent<ProgressAutosave>();
}

void GameComposition::ShowStartScreen(GameManager& game) {
    game.m_uiMgr->ShowUIPanel(UIPanelType::START);
}

bool GameComposition::SaveProgress(GameManager& game) {
    CharacterManager* characters = game.m_characterMgr;
    if (!characters || !characters->CharacterPlayer ||
        !characters->CharacterPlayer->CharacterData) {
        return false;
    }
    characters->CharacterPlayer->CharacterData->Save();
    return true;
}

void GameComposition::Quit() {
    AdvertisingSystem::ADShowQuit();
}
