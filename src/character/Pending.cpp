// TEMPORARY: link stubs until the character subsystem is written. Delete as you implement.
#include <stdexcept>

#include "character/CharacterManager.h"

// Used as the whole body of functions that return a reference: with no object to refer to,
// throwing lets them compile without a return, and a caller gets std::logic_error.
#define PENDING throw std::logic_error("not written yet")
const char* SpeedStepName(SpeedStep) { return "IDLE"; }
const char* RunResultName(RunResult) { return "NONE"; }
// Takes over the shared config, so ConfigData() is usable only if a non-null pointer was passed.
// It neither calls Load nor raises events; levels, coins and car number keep their in-class 0 and
// the step stays IDLE.
CharacterData::CharacterData(std::shared_ptr<CharacterConfigData> config) : m_configData(std::move(config)) {}
void CharacterData::Load() {}
void CharacterData::Save() {}
void CharacterData::SetCurCarNumber(int) {}
void CharacterData::SetSpeedStep_Dynamic(SpeedStep) {}
void CharacterData::SetSpeedLevel_Dynamic(int) {}
void CharacterData::SetSpeed_Dynamic(float) {}
void CharacterData::SetCoin_Dynamic(int) {}
void CharacterData::SetStaminaLevel_Dynamic(int) {}
void CharacterData::SetStamina_Dynamic(float) {}
void CharacterData::SetRecoverLevel_Dyanmic(int) {}
void CharacterData::SetSprintLevel_Dynamic(int) {}
void CharacterData::SetSprintProgress_Dynamic(float) {}
// The four amounts are 0 at every level, since neither the level fields nor the config are read.
float CharacterData::Speed_Value() const { return 0; }
float CharacterData::Stamina_Value() const { return 0; }
float CharacterData::Recover_Value() const { return 0; }
float CharacterData::Sprint_Value() const { return 0; }
// The amount is ignored: AddSaturated(100, 50) gives 100.
int CharacterData::AddSaturated(int coins, int) { return coins; }
CharacterAnimator::CharacterAnimator(engine::Ref<engine::Animator> animator) : m_animator(animator) {}
void CharacterAnimator::PlayState(SpeedStep) {}
// The owning pointers arrive by value and are not moved on, so the data, animator and controller
// are destroyed once the construction ends.
Character::Character(engine::Ref<engine::GameObject>, std::unique_ptr<::CharacterData>,
                     std::unique_ptr<::CharacterAnimator>, std::unique_ptr<::CharacterController>) {}
void Character::SetActive(bool) {}
void Character::ClickToAddSpeed() {}
void Character::Update() {}
void Character::ToIDLE() {}
void Character::RefreshDynamicData() {}
void Character::SetIsAlive(bool) {}
// False answers as a refusal: the car is not owned, not bought or not selected.
bool Character::IsHaveCar(int) const { return false; }
bool Character::BuyCar(const CarData&) { return false; }
bool Character::SelectCurCar(int) { return false; }
RunConfigData::RunConfigData() {}
RunObject::RunObject(::Character*, int, float, float) {}
void RunObject::Update() {}
void RunObject::Run() {}
void RunObject::HandleAbandon() {}
void RunObject::Fail() {}
void RunObject::Success() {}
void RunObject::SetCurChallegeTimer(float) {}
void RunObject::SetCurChallegeDistance(float) {}
void RunObject::SetCurRunResult(RunResult) {}
void CharacterManager::Init() {}
void CharacterManager::Update() {}
// CharacterPlayer is not filled here or in Init. While it is null, ProgressAutosave::Data() gives
// null and the autosave stays idle.
void CharacterManager::CreatePlayerCharacter() {}
void CharacterManager::ShowCharacterPlayer() {}
void CharacterManager::HideCharacterPlayer() {}
void CharacterManager::AddCoin(int) {}
void CharacterManager::StartRun() {}
void CharacterManager::HandleRunResult(RunResult) {}
void CharacterManager::BackToMain() {}
::RunConfigData& CharacterManager::RunConfigData() { PENDING; }
const std::vector<CarData>& CharacterManager::CarDataList() { PENDING; }
bool CharacterManager::IsHaveCar(int) { return false; }
bool CharacterManager::BuyCar(int) { return false; }
bool CharacterManager::SelectCurCar(int) { return false; }
