/*
 * Stateless helpers that work on the image or data handed to them; nothing is kept between calls.
 * Only the car picture needs more, namely the character manager's list and the resource system.
 */
#include "ui/panels/PanelWidgets.h"

#include "character/CharacterManager.h"
#include "engine/GameObject.h"
#include "engine/SimpleAnimation.h"
#include "services/ResourceSystem.h"

namespace PanelWidgets {

void ShowCar(engine::Image& image, int number) {
    const std::vector<CarData>& cars = CharacterManager::Instance()->CarDataList();
    // The cast turns a negative number into a huge index, so at() rejects it just as it rejects
    // one past the end.
    const CarData& car = cars.at(static_cast<std::size_t>(number));
    image.sprite = ResourceSystem::LoadAsset<engine::Sprite>(car.SpritePath);
}

void ShowFireEffect(engine::Image& effect) {
    engine::GameObject& object = effect.gameObject();
    object.SetActive(true);
    effect.enabled = true;
    if (auto* animation = object.GetComponent<engine::SimpleAnimation>()) animation->Play();
}

void HideFireEffect(engine::Image& effect) {
    engine::GameObject& object = effect.gameObject();
    // Undoes ShowFireEffect in reverse order; an object without an animation simply skips this
    // step.
    if (auto* animation = object.GetComponent<engine::SimpleAnimation>()) animation->Stop();
    effect.enabled = false;
    object.SetActive(false);
}

float StaminaFraction(const CharacterData& data, float stamina) {
    const CharacterConfigData& config = data.ConfigData();
    // With a base of 100, 20 per level and level 3 the maximum is 160, so 80 stamina gives 0.5.
    const float maximum =
        config.Stamina_Init() +
        config.Stamina_Init_LevelAdd() * static_cast<float>(data.StaminaLevel_Dynamic());
    return stamina / maximum;
}

float SprintFraction(const CharacterData& data, float sprint) {
    return sprint / data.ConfigData().SprintProgress_Init_Range()[1];
}

}  // namespace PanelWidgets
