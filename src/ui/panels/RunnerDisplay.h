#pragma once

#include <array>

#include "character/CharacterData.h"
#include "core/EventConnection.h"
#include "core/SpeedStep.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "services/SceneType.h"

// What the main and the run screen show alike of the runner: the stamina and sprint gauges,
// the car it rides and the fire effect of its boost. It finds those widgets for its screen,
// into the screen's own fields (the panels keep their names), and works on those very fields.
class RunnerDisplay {
public:
    // `screen` is the screen this display belongs to (MAIN or RUN).
    RunnerDisplay(SceneType screen, ::CharacterData*& data, engine::Ref<engine::Slider>& stamina,
                  engine::Ref<engine::Slider>& sprint, engine::Ref<engine::Image>& car,
                  engine::Ref<engine::Image>& fireEffect);
    RunnerDisplay(const RunnerDisplay&) = delete;
    RunnerDisplay& operator=(const RunnerDisplay&) = delete;

    // Finds the gauges and the fire effect, which both screens hold at the same paths, and the
    // car at `carPath`, below the screen's object; the fire starts out.
    void FindWidgets(engine::GameObject* screen, const char* carPath);
    // Takes the player's data for the gauges. The character manager makes the runner before
    // the UI is set up; without one this fails with "error!".
    void TakePlayerData();
    // Subscribes what keeps these widgets current: both gauges, the fire at each step and the
    // fire going out with the runner. The screen holds the subscriptions, so they end with it.
    std::array<EventConnection, 4> Subscriptions();
    // Stamina as a fraction of the current level's maximum, computed afresh at every call so
    // an upgrade rescales the gauge.
    void ShowStamina(float stamina);
    // The sprint gauge as a fraction of its full end.
    void ShowSprint(float sprint);
    // Puts the picture of car `number` on the car image. A number outside the car list fails
    // with the list's out-of-range error, a missing picture with "error!"; the picture stays.
    void ShowCar(int number);
    // The fire burns exactly while the runner is in its boost and can be seen: at the FIRE step,
    // on its own screen only (the run screen's during a run, the main screen's outside one).
    // Any other step puts it out, so an idle runner never stands in flames.
    void HandleFireEffect(SpeedStep status);
    // A panel that hides the runner hides its fire too: flames around an empty car would say
    // the boost goes on unseen. Showing the runner again sets it idle, so nothing relights.
    void HandleRunnerShown(bool shown);
    // Stops the animation, disables the picture and deactivates the effect's object.
    void HideFireEffect();

private:
    void ShowFireEffect();

    SceneType m_screen;
    ::CharacterData*& m_data;
    engine::Ref<engine::Slider>& m_stamina;
    engine::Ref<engine::Slider>& m_sprint;
    engine::Ref<engine::Image>& m_car;
    engine::Ref<engine::Image>& m_fireEffect;
};
