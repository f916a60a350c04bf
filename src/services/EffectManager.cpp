#include "services/EffectManager.h"

#include "core/EventManager.h"
#include "services/AudioManager.h"
#include "services/CoinEffectMotion.h"
#include "services/PoolManager.h"
#include "services/PoolSystem.h"
#include "services/ResourcePathConst.h"
#include "services/SceneMgr.h"

namespace {

constexpr const char* kCoinEffectPath = ResourcePathConst::PATH_TEXTCOIN_EFFECT;
constexpr float kCoinEffectLifetime = 1.0f;

}  // namespace

void EffectManager::Init() {
    // Initialising again must not make two coins per tap: the earlier subscription ends first.
    m_tapEvent.Disconnect();
    m_tapEvent = EventManager::Instance()->AddEvent(
        EventType::MAIN_CLICK_SPEED, MyAction<>::Bind<&EffectManager::CreateCoinEffect>(this));
}

void EffectManager::CreateCoinEffect() {
    if (SceneMgr::Instance()->SceneType != SceneType::MAIN) return;
    if (s_runner.IsRunning && s_runner.IsRunning()) return;
    if (!CharacterTran && s_runner.Runner) CharacterTran = s_runner.Runner();
    // No runner to hang the coin on: no coin and no sound, as for any failed effect.
    if (!CharacterTran) return;

    // Coins whose second is over go back to the pool first, so a player tapping for an hour
    // keeps reusing the same few dozen objects instead of making one per tap.
    PoolSystem::RecycleExpired(kCoinEffectPath);
    PoolObject* coin = PoolManager::Instance()->GetObejct(kCoinEffectPath, kCoinEffectLifetime);
    engine::GameObject* object = coin->go.Get();
    if (object->Parent() != CharacterTran.Get()) object->SetParent(CharacterTran.Get(), true);
    if (auto* motion = object->GetComponent<CoinEffectMotion>()) motion->Restart();
    AudioManager::Instance()->PlayAudioShot(AudioClipType::GETCOIN);
}
