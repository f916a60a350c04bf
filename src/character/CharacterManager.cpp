#include "character/CharacterManager.h"

#include <algorithm>
#include <string>

#include "ads/AdEmpty.h"
#include "core/EventManager.h"
#include "core/GameError.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/ObjectFactory.h"
#include "engine/World.h"
#include "services/ResourcePathConst.h"
#include "services/ResourceSystem.h"
#include "services/SceneMgr.h"

namespace {

constexpr const char* kFailureMessage = "挑战失败!\n请继续努力!";
constexpr const char* kSuccessMessage = "挑战成功!成功获取奖励{0}金币!";

// The row of the challenge tables for a run level; levels outside the tables use the
// nearest row rather than reading past them.
std::size_t RunRow(int level) {
    return static_cast<std::size_t>(std::clamp(level, 0, RunConfigData::kRows - 1));
}

std::string FormatReward(int reward) {
    std::string text = kSuccessMessage;
    const std::string placeholder = "{0}";
    text.replace(text.find(placeholder), placeholder.size(), std::to_string(reward));
    return text;
}

}  // namespace

void CharacterManager::Init() {
    engine::GameObject* cameraObject = engine::World::Current().FindWithTag("2DCamera");
    if (!cameraObject) {
        engine::Log::Problem(
            "no scene object tagged \"2DCamera\"; the runner has nowhere to stand");
        throw GameError("error!");
    }
    Camera2D = cameraObject->GetComponentRef<engine::Camera>();
    if (!Camera2D) throw GameError("error!");
    // The runner is a child of the camera: both must outlive the switch to the play scene.
    cameraObject->SetKeepAlive(true);
    CreatePlayerCharacter();
    m_runResultEvent = EventManager::Instance()->AddEvent<RunResult>(
        EventType::RUN_RESULT, MyAction<RunResult>::Bind<&CharacterManager::HandleRunResult>(this));
}

void CharacterManager::CreatePlayerCharacter() {
    const auto characterTemplate =
        ResourceSystem::LoadPrefab(ResourcePathConst::PATH_CHARACTERPLAYER, true);
    engine::Ref<engine::GameObject> instance = engine::Instantiate(*characterTemplate);
    engine::GameObject* cameraObject = Camera2D ? &Camera2D->gameObject() : nullptr;
    instance->SetParent(cameraObject, false);
    instance->localPosition = CharacterInitPos;

    auto animator =
        std::make_unique<CharacterAnimator>(instance->GetComponentRef<engine::Animator>());
    auto controller = std::make_unique<CharacterController>(instance);
    if (!ConfigData) ConfigData = std::make_shared<CharacterConfigData>();
    auto data = std::make_unique<CharacterData>(ConfigData);
    CharacterPlayer = std::make_unique<Character>(instance, std::move(data), std::move(animator),
                                                  std::move(controller));
    CharacterPlayer->SetActive(false);
}

void CharacterManager::Update() {
    if (CharacterPlayer && CharacterPlayer->IsAlive()) {
        const ::SceneType scene = SceneMgr::Instance()->SceneType;
        // On the start and loading screens the runner stands still, alive or not.
        if (scene == ::SceneType::MAIN || scene == ::SceneType::RUN) CharacterPlayer->Update();
    }
    // After the runner, so the run covers ground at this frame's speed.
    if (IsRunning()) CurRunObject->Update();
}

double CharacterManager::NextChangeIn() const {
    // A run counts down its time and distance every frame.
    if (IsRunning()) return 0;
    if (!CharacterPlayer || !CharacterPlayer->IsAlive()) return engine::kNever;
    const ::SceneType scene = SceneMgr::Instance()->SceneType;
    if (scene != ::SceneType::MAIN && scene != ::SceneType::RUN) return engine::kNever;
    return CharacterPlayer->NextChangeIn();
}

void CharacterManager::ShowCharacterPlayer() {
    if (CharacterPlayer) CharacterPlayer->SetActive(true);
}

void CharacterManager::HideCharacterPlayer() {
    if (CharacterPlayer) CharacterPlayer->SetActive(false);
}

void CharacterManager::AddCoin(int coin) {
    MyAction<> reward = MyAction<>::From([this, coin] {
        if (!CharacterPlayer || !CharacterPlayer->CharacterData) return;
        ::CharacterData& data = *CharacterPlayer->CharacterData;
        data.SetCoin_Dynamic(::CharacterData::AddSaturated(data.Coin_Dynamic(), coin),
                             CoinChange::REWARD);
    });
    if (!CharacterPlayer || !CharacterPlayer->CharacterData) return;
    // Without the ad host there is nobody to show the advertisement or to pay it.
    if (!AdEmpty::Instance) return;
    AdEmpty::Instance->onReward = std::move(reward);
    AdEmpty::Instance->ADShowReward("Reward");
}

void CharacterManager::StartRun() {
    ::RunConfigData& tables = RunConfigData();
    if (!CharacterPlayer || !CharacterPlayer->CharacterData) return;
    const int level = CharacterPlayer->CharacterData->CurRunLevel();
    const std::size_t row = RunRow(level);
    const auto distance = static_cast<float>(tables.ChallegeDistances[row]);
    const auto time = static_cast<float>(tables.ChallegeTime[row]);
    // The new run is announced (time, distance, NONE) while the old one is still current;
    // the old one goes, and stops listening for a give-up, when it is replaced.
    auto run =
        std::make_shared<RunObject>(CharacterPlayer.get(), static_cast<int>(row), time, distance);
    CurRunObject = run;
    run->StartRun();
    CharacterPlayer->SetActive(true);
}

void CharacterManager::HandleRunResult(RunResult runResult) {
    if (!IsRunning()) return;
    // A result that arrives while another screen lies over the run is not settled; the run
    // stays stranded until the next one replaces it.
    if (!s_screens.IsRunScreenOnTop || !s_screens.IsRunScreenOnTop()) return;

    switch (runResult) {
        case RunResult::FAILURE: {
            engine::Log::Write("挑战失败");
            if (AdEmpty::Instance) AdEmpty::Instance->ADShowChaPing();
            CurRunObject->IsRunning = false;
            CurRunObject = nullptr;
            EventManager::Instance()->CallEvent<std::string, MyAction<>, MyAction<>>(
                EventType::SHOWMESSAGE, kFailureMessage,
                MyAction<>::Bind<&CharacterManager::BackToMain>(this),
                MyAction<>::Bind<&CharacterManager::BackToMain>(this));
            return;
        }
        case RunResult::SUCCESS: {
            engine::Log::Write("挑战成功");
            if (AdEmpty::Instance) AdEmpty::Instance->ADShowChaPing();
            CurRunObject->IsRunning = false;
            CurRunObject = nullptr;
            ::CharacterData& data = *CharacterPlayer->CharacterData;
            const int level = data.CurRunLevel();
            const int reward = RunConfigData().ChallegeCoin[RunRow(level)];
            EventManager::Instance()->CallEvent<std::string, MyAction<>, MyAction<>>(
                EventType::SHOWMESSAGE, FormatReward(reward),
                MyAction<>::Bind<&CharacterManager::BackToMain>(this),
                MyAction<>::Bind<&CharacterManager::BackToMain>(this));
            // Winning the last row offers the last row again.
            data.SetCurRunLevel(std::min(::CharacterData::NextLevel(level).value_or(level),
                                         RunConfigData::kRows - 1));
            data.SetCoin_Dynamic(::CharacterData::AddSaturated(data.Coin_Dynamic(), reward),
                                 CoinChange::PRIZE);
            return;
        }
        default: return;
    }
}

void CharacterManager::BackToMain() {
    if (s_screens.ShowMainScreen) s_screens.ShowMainScreen();
}

::RunConfigData& CharacterManager::RunConfigData() {
    if (!m_runConfigData) m_runConfigData.emplace();
    return *m_runConfigData;
}

const std::vector<CarData>& CharacterManager::CarDataList() {
    if (!m_carDataList) {
        m_carDataList = std::vector<CarData>{
            CarData(0, "普通妖机", 0, 0, 0, 0, 0, "Car/Car0"),
            CarData(1, "绿色妖机", 5, 5, 5, 5, 6000, "Car/Car1"),
            CarData(2, "蓝色妖机", 10, 10, 10, 10, 8000, "Car/Car2"),
        };
    }
    return *m_carDataList;
}

bool CharacterManager::IsHaveCar(int Number) {
    return CharacterPlayer && CharacterPlayer->IsHaveCar(Number);
}

bool CharacterManager::BuyCar(int Number) {
    if (!CharacterPlayer) return false;
    for (const CarData& car : CarDataList()) {
        if (car.Number == Number) return CharacterPlayer->BuyCar(car);
    }
    return false;  // only the listed cars are for sale
}

bool CharacterManager::SelectCurCar(int Number) {
    return CharacterPlayer && CharacterPlayer->SelectCurCar(Number);
}
