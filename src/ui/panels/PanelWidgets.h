#pragma once

#include "character/CharacterData.h"
#include "engine/Image.h"

// What the main and run screens show alike: the car, the fire effect and the two gauges.
namespace PanelWidgets {

// Puts the picture of car `number` on the image. A number outside the car list fails with
// the list's out-of-range error, a missing picture with "error!"; the picture then stays.
void ShowCar(engine::Image& image, int number);
// Activates the effect's object, enables its picture and plays its animation.
void ShowFireEffect(engine::Image& effect);
// Stops the animation, disables the picture and deactivates the object.
void HideFireEffect(engine::Image& effect);
// Stamina as a fraction of the current level's maximum, computed afresh at every call so an
// upgrade rescales the gauge.
float StaminaFraction(const CharacterData& data, float stamina);
// The sprint gauge as a fraction of its full end.
float SprintFraction(const CharacterData& data, float sprint);

}  // namespace PanelWidgets
