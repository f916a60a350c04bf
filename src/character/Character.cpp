#include "character/Character.h"

#include <optional>

#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "engine/Time.h"

namespace {

// The listed car with this number, or null for a number no car has.
const CarData* FindCar(int number) {
    for (const CarData& car : CharacterManager::Instance()->CarDataList()) {
        if (car.Number == number) return &car;
    }
    return nullptr;
}

}  // namespace

Character::Character(engine::Ref<engine::GameObject> transform,
                     std::unique_ptr<::CharacterData> data,
                     std::unique_ptr<::CharacterAnimator> animator,
                     std::unique_ptr<::CharacterController> controller)
    : CharacterData(std::move(data)),
      CharacterAnimator(std::move(animator)),
      CharacterController(std::move(controller)),
      CharacterTran(std::move(transform)) {}

void Character::SetActive(bool active) {
    m_isAlive = active;
    if (active) ToIDLE();
    if (CharacterTran) CharacterTran->SetActive(active);
    // What the screens draw around the runner (its fire) goes and comes with it.
    EventManager::Instance()->CallEvent<bool>(EventType::RUNNER_SHOWN, active);
    // The screens subscribe after the character is built, so the first time it shows up
    // everything is told again for them.
    if (m_isAlive && m_isFirstOpen) {
        m_isFirstOpen = false;
        RefreshDynamicData();
    }
}

void Character::SetIsAlive(bool alive) {
    m_isAlive = alive;
    if (alive) ToIDLE();
}

void Character::ToIDLE() {
    CharacterData->SetSpeed_Dynamic(0);
    CharacterData->SetSpeedStep_Dynamic(SpeedStep::IDLE);
}

void Character::RefreshDynamicData() {
    ::CharacterData& data = *CharacterData;
    data.SetCoin_Dynamic(data.Coin_Dynamic());
    data.SetSpeed_Dynamic(data.Speed_Dynamic());
    data.SetStamina_Dynamic(data.Stamina_Dynamic());
    data.SetSprintProgress_Dynamic(data.SprintProgress_Dynamic());
    data.SetSpeedLevel_Dynamic(data.SpeedLevel_Dynamic());
    data.SetStaminaLevel_Dynamic(data.StaminaLevel_Dynamic());
    data.SetRecoverLevel_Dyanmic(data.RecoverLevel_Dyanmic());
    data.SetSprintLevel_Dynamic(data.SprintLevel_Dynamic());
}

void Character::ClickToAddSpeed() {
    if (!m_isAlive || !CharacterData) return;
    ::CharacterData& data = *CharacterData;
    const CharacterConfigData& config = data.ConfigData();
    // Too tired to tap: nothing at all happens, not even during the boost.
    if (data.Stamina_Dynamic() < config.Stamina_Init_ClickReduce()) return;

    const auto& coins = config.Coin_Init_Click_Array();
    const auto& thr = config.Speed_Init_Threshold();
    const auto AddCoins = [&data](int amount) {
        data.SetCoin_Dynamic(::CharacterData::AddSaturated(data.Coin_Dynamic(), amount),
                             CoinChange::TAP);
    };

    if (data.SpeedStep_Dynamic() == SpeedStep::FIRE && IsFire) {
        // The boost runs by itself: a tap only pays.
        AddCoins(coins[4]);
    } else {
        data.SetStamina_Dynamic(data.Stamina_Dynamic() - config.Stamina_Init_ClickReduce());
        data.SetSpeed_Dynamic(data.Speed_Dynamic() + data.Speed_Value());

        // The gauge fills faster the faster the runner already goes.
        const float speed = data.Speed_Dynamic();
        const auto& gains = config.SprintProgress_Init_ClickAdd();
        std::optional<float> gain;
        if (speed >= thr[3]) {
            gain = gains[3];
        } else if (speed >= thr[2]) {
            gain = gains[2];
        } else if (speed >= thr[1]) {
            gain = gains[1];
        } else if (speed >= thr[0]) {
            gain = gains[0];
        }
        if (gain) data.SetSprintProgress_Dynamic(data.SprintProgress_Dynamic() + *gain);

        if (data.SprintProgress_Dynamic() >= config.SprintProgress_Init_Range()[1]) {
            data.SetSpeedStep_Dynamic(SpeedStep::FIRE);
            IsFire = true;
            AddCoins(coins[4]);
            data.SetSpeed_Dynamic(thr[4]);
        } else if (speed > thr[3]) {
            data.SetSpeedStep_Dynamic(SpeedStep::BIG);
            AddCoins(coins[3]);
        } else if (speed > thr[2]) {
            data.SetSpeedStep_Dynamic(SpeedStep::MID);
            AddCoins(coins[2]);
        } else if (speed > thr[1]) {
            data.SetSpeedStep_Dynamic(SpeedStep::SMART);
            AddCoins(coins[1]);
        } else if (speed >= thr[0]) {
            data.SetSpeedStep_Dynamic(SpeedStep::IDLE);
            AddCoins(coins[0]);
        }
    }
    EventManager::Instance()->CallEvent<>(EventType::MAIN_CLICK_SPEED);
}

void Character::Update() {
    if (!m_isAlive || !CharacterData) return;
    ::CharacterData& data = *CharacterData;
    const CharacterConfigData& config = data.ConfigData();
    const float dt = engine::Time::DeltaTime();
    const auto& thr = config.Speed_Init_Threshold();
    const SpeedStep step = data.SpeedStep_Dynamic();

    switch (step) {
        case SpeedStep::SMART:
        case SpeedStep::MID:
        case SpeedStep::BIG: {
            const auto k = static_cast<std::size_t>(step);
            data.SetStamina_Dynamic(data.Stamina_Dynamic() -
                                    config.Stamina_Init_Attenuation()[k] * dt);
            data.SetSpeed_Dynamic(data.Speed_Dynamic() - config.Speed_Init_Attenuation()[k] * dt);
            data.SetSprintProgress_Dynamic(data.SprintProgress_Dynamic() -
                                           config.SprintProgress_Init_Attenuation()[k] * dt);
            // Only ever one band down per frame; a speed that fell further keeps the step
            // until the next tap sets it from the speed.
            const float speed = data.Speed_Dynamic();
            if (thr[k - 1] <= speed && speed < thr[k]) {
                data.SetSpeedStep_Dynamic(static_cast<SpeedStep>(k - 1));
            }
            return;
        }
        case SpeedStep::FIRE:
            if (IsFire) {
                const auto& range = config.SprintProgress_Init_Range();
                data.SetSprintProgress_Dynamic(data.SprintProgress_Dynamic() -
                                               range[1] * dt / config.SprintFireTime());
                if (data.SprintProgress_Dynamic() <= range[0]) {
                    IsFire = false;
                    data.SetSpeedStep_Dynamic(SpeedStep::IDLE);
                    data.SetSpeed_Dynamic(thr[0]);
                }
                return;
            }
            break;  // a boost cut short by switching off leaves an idle runner
        default: break;
    }
    data.SetSpeed_Dynamic(data.Speed_Dynamic() - config.Speed_Init_Attenuation()[0] * dt);
    data.SetSprintProgress_Dynamic(data.SprintProgress_Dynamic() -
                                   config.SprintProgress_Init_Attenuation()[0] * dt);
    data.SetStamina_Dynamic(data.Stamina_Dynamic() + dt * data.Recover_Value());
}

double Character::NextChangeIn() const {
    if (!m_isAlive || !CharacterData) return engine::kNever;
    const ::CharacterData& data = *CharacterData;
    const SpeedStep step = data.SpeedStep_Dynamic();
    if (step == SpeedStep::SMART || step == SpeedStep::MID || step == SpeedStep::BIG) return 0;
    if (step == SpeedStep::FIRE && IsFire) return 0;
    // Idle: the speed and the boost fall to their floors and the stamina fills up, and there
    // they stay.
    const bool settled =
        data.Speed_Dynamic() <= 0 &&
        data.SprintProgress_Dynamic() <= data.ConfigData().SprintProgress_Init_Range()[0] &&
        data.Stamina_Dynamic() >= data.Stamina_Value();
    return settled ? engine::kNever : 0;
}

bool Character::IsHaveCar(int number) const {
    return CharacterData && CharacterData->IsHaveCar(number);
}

bool Character::BuyCar(const CarData& cardata) {
    if (!CharacterData) return false;
    ::CharacterData& data = *CharacterData;
    // A car that is not in the list has no row to ride with; it cannot be bought.
    if (!FindCar(cardata.Number)) return false;
    if (data.Coin_Dynamic() < cardata.Coin) return false;
    if (data.IsHaveCar(cardata.Number)) return false;
    data.SetCoin_Dynamic(data.Coin_Dynamic() - cardata.Coin, CoinChange::PURCHASE);
    data.AddHaveCar(cardata.Number);
    SwapCurCar(cardata.Number);
    return true;
}

bool Character::SelectCurCar(int number) {
    if (!CharacterData || !CharacterData->IsHaveCar(number)) return false;
    // A damaged store can claim a car that does not exist.
    if (!FindCar(number)) return false;
    SwapCurCar(number);
    return true;
}

void Character::SwapCurCar(int number) {
    ::CharacterData& data = *CharacterData;
    // The stored levels include the current car's bonuses: take the old car's off, then put
    // the new car's on. Each write is announced, even when nothing changes.
    const auto Apply = [&data](const CarData* car, int sign) {
        const int speed = car ? car->SpeedLvel : 0;
        const int stamina = car ? car->StaminaLvel : 0;
        const int recover = car ? car->RecoverLevel : 0;
        const int sprint = car ? car->SprintLevel : 0;
        data.SetSpeedLevel_Dynamic(
            ::CharacterData::AddLevel(data.SpeedLevel_Dynamic(), sign * speed));
        data.SetStaminaLevel_Dynamic(
            ::CharacterData::AddLevel(data.StaminaLevel_Dynamic(), sign * stamina));
        data.SetRecoverLevel_Dyanmic(
            ::CharacterData::AddLevel(data.RecoverLevel_Dyanmic(), sign * recover));
        data.SetSprintLevel_Dynamic(
            ::CharacterData::AddLevel(data.SprintLevel_Dynamic(), sign * sprint));
    };
    Apply(FindCar(data.CurCarNumber()), -1);
    data.SetCurCarNumber(number);
    Apply(FindCar(data.CurCarNumber()), +1);
}
