#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "character/CarData.h"
#include "character/Character.h"
#include "character/CharacterConfigData.h"
#include "character/RunConfigData.h"
#include "character/RunObject.h"
#include "core/ManagerBase.h"
#include "core/RunResult.h"
#include "core/ScopedConnection.h"
#include "engine/Camera.h"
#include "engine/Math.h"

// Builds the one player character under the 2D camera, ticks it and the current run each
// frame, shows and hides it for the screens, pays rewarded coins, and holds the cars and the
// challenge tables.
class CharacterManager : public ManagerBase<CharacterManager> {
public:
    void Init() override;
    void Update() override;
    double NextChangeIn() const override;
    void Clear() override {}

    void CreatePlayerCharacter();
    void CreateEnemyCharacter() {}
    void ShowCharacterPlayer();
    void HideCharacterPlayer();
    // Asks for a rewarded advertisement that pays `coin` coins when it is watched.
    void AddCoin(int coin);

    void StartRun();
    void HandleRunResult(RunResult runResult);
    void BackToMain();
    bool IsRunning() const { return CurRunObject && CurRunObject->IsRunning; }
    ::RunConfigData& RunConfigData();

    const std::vector<CarData>& CarDataList();
    bool IsHaveCar(int Number);
    bool BuyCar(int Number);
    bool SelectCurCar(int Number);

    std::unique_ptr<Character> CharacterPlayer;
    engine::Ref<engine::Camera> Camera2D;
    engine::Vec3 CharacterInitPos{0, -8, 10};
    std::shared_ptr<CharacterConfigData> ConfigData;
    std::shared_ptr<RunObject> CurRunObject;

    // What settling a run asks of the screens, which stand above the character: whether the
    // run screen is the top one, and going back to the main screen. The game answers.
    struct Screens {
        std::function<bool()> IsRunScreenOnTop;
        std::function<void()> ShowMainScreen;
    };
    static void SetScreens(Screens screens) { s_screens = std::move(screens); }

private:
    friend class ManagerBase<CharacterManager>;
    CharacterManager() = default;

    inline static Screens s_screens;
    ScopedConnection m_runResultEvent;

    std::optional<::RunConfigData> m_runConfigData;
    std::optional<std::vector<CarData>> m_carDataList;
};
