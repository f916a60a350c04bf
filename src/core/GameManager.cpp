#include "core/GameManager.h"

#include <algorithm>

#include "core/GameError.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

using enum ManagerKind;

// The game's three orders; each differs from the other two.
constexpr ManagerKind kInitOrder[] = {EVENT, AUDIO, EFFECT, CHARACTER, UI, SCENE, POOL};
constexpr ManagerKind kUpdateOrder[] = {UI, SCENE, EVENT, CHARACTER, POOL, AUDIO, EFFECT};
constexpr ManagerKind kClearOrder[] = {POOL, UI, SCENE, EVENT, CHARACTER, AUDIO, EFFECT};

}  // namespace

GameManager* GameManager::Instance() {
    if (!m_instance) {
        std::lock_guard lock(m_lock);
        engine::Ref<engine::GameObject> object = engine::GameObject::Create("GameManager");
        m_instance = engine::MakeRef(object->AddComponent<GameManager>());
        object->SetKeepAlive(true);
    }
    return m_instance.Get();
}

void GameManager::SetWiring(std::unique_ptr<GameWiring> wiring) {
    m_wiring = std::move(wiring);
}

GameWiring& GameManager::Wiring() {
    if (!m_wiring) throw GameError("GameManager: the game has not been composed");
    return *m_wiring;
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
    GameWiring& wiring = Wiring();
    // Each manager is initialised before the next one is made: later ones rely on earlier.
    for (ManagerKind kind : kInitOrder) {
        ManagerLifecycle& manager = wiring.MakeManager(kind, *this);
        m_lifecycles[static_cast<std::size_t>(kind)] = &manager;
        manager.Init();
    }
    wiring.ManagersReady(*this);
}

void GameManager::DoSomething() {
    Wiring().ShowStartScreen(*this);
    engine::Log::SetEnabled(false);
}

template <std::size_t N>
void GameManager::Each(const ManagerKind (&order)[N], void (ManagerLifecycle::*call)()) {
    // When a manager's Init failed, the ones after it were never made; the others go on.
    for (ManagerKind kind : order) {
        if (ManagerLifecycle* manager = m_lifecycles[static_cast<std::size_t>(kind)]) {
            (manager->*call)();
        }
    }
}

void GameManager::Update() {
    if (isPause) return;
    Each(kUpdateOrder, &ManagerLifecycle::Update);
}

double GameManager::NextChangeIn(float) const {
    if (isPause) return engine::kNever;
    double soonest = engine::kNever;
    for (ManagerKind kind : kUpdateOrder) {
        if (const ManagerLifecycle* manager = m_lifecycles[static_cast<std::size_t>(kind)]) {
            soonest = std::min(soonest, manager->NextChangeIn());
        }
    }
    return soonest;
}

void GameManager::Clear() {
    Each(kClearOrder, &ManagerLifecycle::Clear);
}

void GameManager::SaveProgress() {
    // Nothing to save before the managers exist (a game that never got past its first frame),
    // and then nothing to make durable either.
    if (!m_wiring || !m_wiring->SaveProgress(*this)) return;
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
    Wiring().Quit();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) SaveProgress();
}

void GameManager::OnApplicationQuit() {
    SaveProgress();
}
