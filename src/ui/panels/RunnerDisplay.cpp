/*
 * Drives the runner's gauges, car picture and fire effect for one screen, whose fields it holds by
 * reference. FindWidgets and TakePlayerData fill those fields, and after that the subscribed
 * events call the handlers that update them. Both must have run before an event arrives, since the
 * handlers dereference the widgets and the data without checking. Whether the fire burns is not
 * stored separately: the effect object's active flag is the state.
 */
#include "ui/panels/RunnerDisplay.h"

#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "core/GameError.h"
#include "engine/GameObject.h"
#include "engine/SimpleAnimation.h"
#include "services/ResourceSystem.h"
#include "services/SceneMgr.h"
#include "ui/Helper.h"

// Binds references without reading them, so the fields may still be empty here, but they must
// outlive this object.
RunnerDisplay::RunnerDisplay(SceneType screen, ::CharacterData*& data,
                             engine::Ref<engine::Slider>& stamina,
                             engine::Ref<engine::Slider>& sprint, engine::Ref<engine::Image>& car,
                             engine::Ref<engine::Image>& fireEffect)
    : m_screen(screen),
      m_data(data),
      m_stamina(stamina),
      m_sprint(sprint),
      m_car(car),
      m_fireEffect(fireEffect) {}

void RunnerDisplay::FindWidgets(engine::GameObject* screen, const char* carPath) {
    m_sprint = Helper::FindChild<engine::Slider>(screen, "BG/Empty-Slider/Slider-Sprint");
    m_stamina = Helper::FindChild<engine::Slider>(screen, "BG/Empty-Slider/Slider-Stamina");
    m_car = Helper::FindChild<engine::Image>(screen, carPath);
    m_fireEffect = Helper::FindChild<engine::Image>(screen, "BG/Image-FireEffect");
    // The handlers test this flag to see whether there is a fire to put out.
    m_fireEffect->gameObject().SetActive(false);
}

void RunnerDisplay::TakePlayerData() {
    const auto& player = CharacterManager::Instance()->CharacterPlayer;
    if (!player || !player->CharacterData) throw GameError("error!");
    // A plain pointer into data the player owns; it does not keep that data alive.
    m_data = player->CharacterData.get();
}

std::array<EventConnection, 4> RunnerDisplay::Subscriptions() {
    EventManager* events = EventManager::Instance();
    // Each handler is bound to this object's address, so the object must stay in place for as long
    // as the connections live.
    return {
        events->AddEvent(EventType::DYNAMIC_STAMINA,
                         MyAction<float>::Bind<&RunnerDisplay::ShowStamina>(this)),
        events->AddEvent(EventType::DYNAMIC_SPRINT_PROGRESS,
                         MyAction<float>::Bind<&RunnerDisplay::ShowSprint>(this)),
        events->AddEvent(EventType::DYNAMIC_SPEEDSTEP,
                         MyAction<SpeedStep>::Bind<&RunnerDisplay::HandleFireEffect>(this)),
        events->AddEvent(EventType::RUNNER_SHOWN,
                         MyAction<bool>::Bind<&RunnerDisplay::HandleRunnerShown>(this)),
    };
}

void RunnerDisplay::ShowStamina(float stamina) {
    const CharacterConfigData& config = m_data->ConfigData();
    const float maximum =
        config.Stamina_Init() +
        config.Stamina_Init_LevelAdd() * static_cast<float>(m_data->StaminaLevel_Dynamic());
    m_stamina->SetValue(stamina / maximum);
}

void RunnerDisplay::ShowSprint(float sprint) {
    // Element 1 is the range's upper end. With an end of 50, a sprint of 20 sets the gauge to 0.4;
    // the lower end is not subtracted.
    m_sprint->SetValue(sprint / m_data->ConfigData().SprintProgress_Init_Range()[1]);
}

void RunnerDisplay::ShowCar(int number) {
    const std::vector<CarData>& cars = CharacterManager::Instance()->CarDataList();
    const CarData& car = cars.at(static_cast<std::size_t>(number));
    m_car->sprite = ResourceSystem::LoadAsset<engine::Sprite>(car.SpritePath);
}

void RunnerDisplay::HandleFireEffect(SpeedStep status) {
    if (status != SpeedStep::FIRE) {
        // The check keeps repeated non-fire steps from stopping an effect that is already off.
        if (m_fireEffect->gameObject().ActiveSelf()) HideFireEffect();
        return;
    }
    const bool onItsScreen = SceneMgr::Instance()->SceneType == m_screen;
    const bool runScreen = m_screen == SceneType::RUN;
    // The comparison covers both screens: RUN needs a run in progress (true == true), MAIN needs
    // none (false == false). The main screen's display during a run gives true == false and stays
    // dark.
    if (onItsScreen && CharacterManager::Instance()->IsRunning() == runScreen) ShowFireEffect();
}

void RunnerDisplay::HandleRunnerShown(bool shown) {
    if (!shown && m_fireEffect->gameObject().ActiveSelf()) HideFireEffect();
}

void RunnerDisplay::ShowFireEffect() {
    engine::GameObject& object = m_fireEffect->gameObject();
    object.SetActive(true);
    m_fireEffect->enabled = true;
    if (auto* animation = object.GetComponent<engine::SimpleAnimation>()) animation->Play();
}

void RunnerDisplay::HideFireEffect() {
    engine::GameObject& object = m_fireEffect->gameObject();
    if (auto* animation = object.GetComponent<engine::SimpleAnimation>()) animation->Stop();
    m_fireEffect->enabled = false;
    object.SetActive(false);
}
