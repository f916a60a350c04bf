// TEMPORARY: link stubs until the services subsystem is written. Delete as you implement.
#include <stdexcept>

#include "services/AudioManager.h"
#include "services/EffectManager.h"
#include "services/PoolManager.h"
#include "services/PoolSystem.h"
#include "services/ResourceSystem.h"
#include "services/SceneMgr.h"
#include "services/SceneSystem.h"

// Leaves out the semicolon, so each use supplies its own. As the throw never reaches the end of
// the body, a function that returns a value needs no return statement after it.
#define PENDING throw std::logic_error("not written yet")
const char* SceneTypeName(SceneType) { return "START"; }
const char* AudioClipTypeName(AudioClipType) { return "NONE"; }
void SceneSystem::Init() {}
void SceneSystem::Clear() {}
void SceneSystem::LoadScene(int, engine::LoadSceneMode, const MyAction<>&) {}
// The co_return makes this a coroutine, so the caller gets a real Routine with no work in it;
// neither callback is called.
engine::Routine SceneSystem::LoadSceneAsync(int, engine::LoadSceneMode, MyAction<float>, MyAction<>, bool) { co_return; }
void SceneMgr::Init() {}
void SceneMgr::Clear() {}
void SceneMgr::LoadScene(int, engine::LoadSceneMode, const MyAction<>&) {}
void SceneMgr::LoadSceneAsync(int, engine::LoadSceneMode, const MyAction<>&, bool) {}
void SceneMgr::SetCurLoadingProgress(float) {}
// Throws instead of returning null, so a caller cannot mistake this for a prefab that failed to
// load.
std::shared_ptr<engine::ObjectTemplate> ResourceSystem::LoadPrefab(const std::string&, bool) { PENDING; }
engine::Routine ResourceSystem::LoadPrefabAsync(std::string, std::function<void(std::shared_ptr<engine::ObjectTemplate>)>, bool) { co_return; }
// The map is returned by reference and so must outlive the call: the static is built on first use
// and shared by every caller.
std::unordered_map<std::string, std::shared_ptr<engine::ObjectTemplate>>& ResourceSystem::m_prefabDic() { static std::unordered_map<std::string, std::shared_ptr<engine::ObjectTemplate>> d; return d; }
void AudioManager::Init() {}
void AudioManager::Clear() {}
void AudioManager::PlayBackground(AudioClipType) {}
void AudioManager::StopPlayBackground() {}
void AudioManager::PlayAudioShot(AudioClipType) {}
void AudioManager::PlayAudioNormal1(AudioClipType) {}
void AudioManager::StopAudioNormal1(AudioClipType) {}
void AudioManager::PlayAudioNormal2(AudioClipType) {}
void AudioManager::StopAudioNormal2(AudioClipType) {}
void AudioManager::CharacterRun(SpeedStep) {}
// Ignores its arguments, so the members keep their header defaults: init is false, both timers are
// 0 and a lifetime of 0 is accepted.
PoolObject::PoolObject(std::string, engine::Ref<engine::GameObject>, float) {}
void PoolObject::ResetData() {}
void PoolObject::Recycle() {}
void PoolObject::Update() {}
void PoolSystem::Init() {}
void PoolSystem::Update() {}
void PoolSystem::Clear() {}
// EffectManager reads the returned object without a null check, so this throws rather than hand
// back null.
PoolObject* PoolSystem::GetObejct(const std::string&, float) { PENDING; }
// False tells the caller that nothing went back to the pool.
bool PoolSystem::RecycleObjecy(PoolObject*) { return false; }
std::size_t PoolSystem::ActiveCount() { return 0; }
std::size_t PoolSystem::InactiveCount() { return 0; }
void PoolManager::Init() {}
void PoolManager::Update() {}
void PoolManager::Clear() {}
PoolObject* PoolManager::GetObejct(const std::string&, float) { PENDING; }
bool PoolManager::RecycleObjecy(PoolObject*) { return false; }
void EffectManager::Init() {}
void EffectManager::CreateCoinEffect() {}
