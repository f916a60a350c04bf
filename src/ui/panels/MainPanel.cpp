#include "ui/panels/MainPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "services/SceneMgr.h"
#include "ui/Helper.h"
#include "ui/NumberFormat.h"
#include "ui/UIManager.h"

namespace {

void ShowPanel(UIPanelType type) {
    UIManager::Instance()->ShowUIPanel(type);
}

}  // namespace

void MainPanel::Show() {
    UIPanel::Show();
    SceneMgr::Instance()->SceneType = SceneType::MAIN;
    CharacterManager::Instance()->ShowCharacterPlayer();
}

void MainPanel::Hide() {
    UIPanel::Hide();
    if (auto& player = CharacterManager::Instance()->CharacterPlayer) player->SetActive(false);
    HideFireEffect();
}

void MainPanel::InitData() {
    GetUIComponents();
    AddEvents();
}

void MainPanel::GetUIComponents() {
    engine::GameObject* root = PanelTran.Get();
    btn_pause = Helper::FindChild<engine::Button>(root, kPauseButton);
    // The setting and auto buttons are in the template but do nothing in this game.
    btn_setting = Helper::FindChild<engine::Button>(root, "BG/Button-Setting");
    btn_setting->gameObject().SetActive(false);
    btn_upgrade = Helper::FindChild<engine::Button>(root, "BG/Button-Upgrade");
    btn_auto = Helper::FindChild<engine::Button>(root, "BG/Button-Auto");
    btn_auto->gameObject().SetActive(false);
    btn_car = Helper::FindChild<engine::Button>(root, "BG/Button-Car");
    btn_car->AddListener([] { ShowPanel(UIPanelType::CAR); });
    btn_run = Helper::FindChild<engine::Button>(root, "BG/Button-Run");
    m_runnerDisplay.FindWidgets(root, "BG/Empty-Character/Image-Car");
    btn_clickAddSpeed = Helper::FindChild<engine::Button>(root, kSpeedButton);
    text_remainCoin = Helper::FindChild<engine::Text>(root, "BG/Button-RemainCoin/Text-RemainCoin");
    btn_remainCoin = Helper::FindChild<engine::Button>(root, "BG/Button-RemainCoin");
    btn_remainCoin->AddListener([this] { ShowUItoAddCoin(); });
}

void MainPanel::AddEvents() {
    btn_pause->AddListener([] { ShowPanel(UIPanelType::PAUSE); });
    btn_upgrade->AddListener([] { ShowPanel(UIPanelType::UPGRADE); });
    btn_run->AddListener([this] { ShowChallegeUI(); });
    btn_clickAddSpeed->AddListener([] {
        if (auto& player = CharacterManager::Instance()->CharacterPlayer) player->ClickToAddSpeed();
    });

    EventManager* events = EventManager::Instance();
    for (EventConnection& connection : m_runnerDisplay.Subscriptions())
        Subscribe(std::move(connection));
    Subscribe(events->AddEvent(EventType::DYNAMIC_COIN,
                               MyAction<int>::Bind<&MainPanel::ChangedRemainCoin>(this)));
    m_runnerDisplay.TakePlayerData();
    Subscribe(
        events->AddEvent(EventType::SELECTCAR, MyAction<int>::Bind<&MainPanel::ChangeCar>(this)));
    // The saved car was announced while the progress loaded, before this panel listened;
    // show it now, or a player who owns the blue car would see the starting car until they
    // next pick one.
    ChangeCar(characterData->CurCarNumber());
}

void MainPanel::ShowUItoAddCoin() {
    // Confirming only asks for the advertisement; the message stays up until it is declined.
    EventManager::Instance()->CallEvent<std::string, MyAction<>, MyAction<>>(
        EventType::SHOWMESSAGE, "观看广告来\n获取1000金币",
        MyAction<>::From([] { CharacterManager::Instance()->AddCoin(1000); }),
        MyAction<>::From([] { ShowPanel(UIPanelType::MAIN); }));
}

void MainPanel::ShowChallegeUI() {
    CharacterManager* characters = CharacterManager::Instance();
    if (characters->CharacterPlayer) characters->CharacterPlayer->SetActive(false);
    // A stored level outside the tables offers the nearest row, the one the run will use.
    const auto row = static_cast<std::size_t>(
        std::clamp(characterData->CurRunLevel(), 0, ::RunConfigData::kRows - 1));
    const ::RunConfigData& runs = characters->RunConfigData();
    const int distance = runs.ChallegeDistances[row];
    const int reward = runs.ChallegeCoin[row];
    const std::string text = "是否接受" + NumberFormat::Int(distance) + "米挑战\n获取" +
                             NumberFormat::Int(reward) + "金币";
    EventManager::Instance()->CallEvent<std::string, MyAction<>, MyAction<>>(
        EventType::SHOWMESSAGE, text, MyAction<>::From([] { ShowPanel(UIPanelType::RUN); }),
        MyAction<>::From([] { ShowPanel(UIPanelType::MAIN); }));
}

void MainPanel::ChangeCar(int number) {
    m_runnerDisplay.ShowCar(number);
}

// The run screen has its own effect; this one belongs to free play on the main screen.
void MainPanel::HandleFireEffect(SpeedStep status) {
    m_runnerDisplay.HandleFireEffect(status);
}

void MainPanel::HideFireEffect() {
    m_runnerDisplay.HideFireEffect();
}

void MainPanel::ChangedStaminaProgress(float value) {
    m_runnerDisplay.ShowStamina(value);
}

void MainPanel::ChangedSprintProgress(float value) {
    m_runnerDisplay.ShowSprint(value);
}

void MainPanel::ChangedRemainCoin(int coin) {
    text_remainCoin->SetText(NumberFormat::Int(coin));
}
