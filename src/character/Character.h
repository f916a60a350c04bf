#pragma once

#include <memory>

#include "character/CarData.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterController.h"
#include "character/CharacterData.h"
#include "engine/GameObject.h"

// The player's runner: turns taps into stamina, speed, sprint gauge and coins, and lets them
// decay, drain or recover once per frame. It keeps no numbers of its own; everything goes
// through the setters of its CharacterData, whose events move screens, sound and animation.
class Character {
public:
    Character(engine::Ref<engine::GameObject> transform, std::unique_ptr<::CharacterData> data,
              std::unique_ptr<::CharacterAnimator> animator,
              std::unique_ptr<::CharacterController> controller);

    void SetActive(bool active);
    void ClickToAddSpeed();
    void Update();
    // 0 while Update changes the speed, the stamina or the boost every frame; kNever once an
    // idle runner has slowed to a stop with the boost empty and the stamina full.
    double NextChangeIn() const;
    void ToIDLE();
    void RefreshDynamicData();
    void StartRun() { SetActive(true); }
    void Init() {}

    bool IsAlive() const { return m_isAlive; }
    void SetIsAlive(bool alive);

    bool IsHaveCar(int number) const;
    bool BuyCar(const CarData& cardata);
    bool SelectCurCar(int number);

    bool IsFire = false;
    std::unique_ptr<::CharacterData> CharacterData;
    std::unique_ptr<::CharacterAnimator> CharacterAnimator;
    std::unique_ptr<::CharacterController> CharacterController;
    engine::Ref<engine::GameObject> CharacterTran;

private:
    // Moves the current car's bonuses off the levels and the new car's on (nine events).
    void SwapCurCar(int number);

    bool m_isAlive = false;
    bool m_isFirstOpen = true;
};
