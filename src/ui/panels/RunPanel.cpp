/*
 * Runs the challenge screen: InitData finds the widgets and subscribes the handlers, Show starts a
 * run, and events then drive the labels, gauges and fire. The gauges, car and fire are left to
 * m_runnerDisplay, which writes into this panel's own fields through references. InitData has to
 * come before Show, because Show reads the player data that it fetches.
 */
#include "ui/panels/RunPanel.h"

#include <utility>

#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "services/SceneMgr.h"
#include "ui/Helper.h"
#include "ui/NumberFormat.h"

void RunPanel::Show() {
    UIPanel::Show();
    // Set before the run starts, because the runner display lights the fire only while the scene
    // type matches its own screen.
    SceneMgr::Instance()->SceneType = SceneType::RUN;
    CharacterManager* characters = CharacterManager::Instance();
    // The runner rides the current car in a challenge too.
    m_runnerDisplay.ShowCar(m_characterData->CurCarNumber());
    characters->ShowCharacterPlayer();
    characters->StartRun();
}

// The character stays on: the result message and then the main screen decide about it.
void RunPanel::Hide() {
    UIPanel::Hide();
    HideFireEffect();
}

void RunPanel::InitData() {
    // The widgets come first, since AddEvents dereferences the two buttons found here.
    GetComponents();
    AddEvents();
}

void RunPanel::GetComponents() {
    engine::GameObject* root = PanelTran.Get();
    m_runnerDisplay.FindWidgets(root, "BG/Image-Car");
    btn_abandon = Helper::FindChild<engine::Button>(root, "BG/Button-Abandon");
    text_distance = Helper::FindChild<engine::Text>(root, "BG/Text-Challenge/Text-Distance");
    text_timer = Helper::FindChild<engine::Text>(root, "BG/Image-Timer/Text-Timer");
    btn_clickToSpeedUp = Helper::FindChild<engine::Button>(root, kSpeedButton);
    // Fills m_characterData through the display's reference; Show later takes the car number from
    // it.
    m_runnerDisplay.TakePlayerData();
}

void RunPanel::AddEvents() {
    btn_abandon->AddListener([this] { Abandon(); });
    btn_clickToSpeedUp->AddListener([this] { CharacterSpeedUp(); });

    EventManager* events = EventManager::Instance();
    // The display only creates these four connections; each is moved into the panel, which keeps
    // it.
    for (EventConnection& connection : m_runnerDisplay.Subscriptions())
        Subscribe(std::move(connection));
    Subscribe(events->AddEvent(EventType::RUN_TIMECOUNT,
                               MyAction<float>::Bind<&RunPanel::ChangedTimeCount>(this)));
    Subscribe(events->AddEvent(EventType::RUN_DISTANCE,
                               MyAction<float>::Bind<&RunPanel::ChangedDistance>(this)));
}

void RunPanel::CharacterSpeedUp() {
    // Without a runner the tap is ignored.
    if (auto& player = CharacterManager::Instance()->CharacterPlayer) player->ClickToAddSpeed();
}

void RunPanel::Abandon() {
    // Only announces the wish to give up; ending the run and changing the screen are left to
    // whoever listens.
    EventManager::Instance()->CallEvent<>(EventType::RUN_ABANDON);
}

// The mirror of the main screen: this effect belongs to a run in progress.
void RunPanel::HandleFireEffect(SpeedStep status) {
    m_runnerDisplay.HandleFireEffect(status);
}

void RunPanel::HideFireEffect() {
    m_runnerDisplay.HideFireEffect();
}

void RunPanel::ChangedTimeCount(float seconds) {
    text_timer->SetText(NumberFormat::Truncated(seconds));
}

void RunPanel::ChangedDistance(float distance) {
    text_distance->SetText(NumberFormat::Truncated(distance));
}
