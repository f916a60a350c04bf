#include "app/SimState.h"

#include <cmath>
#include <string>

#include "ads/AdEmpty.h"
#include "app/FloatText.h"
#include "character/CharacterManager.h"
#include "core/GameManager.h"
#include "engine/Android.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "services/AudioManager.h"
#include "services/PoolSystem.h"
#include "services/SceneMgr.h"
#include "ui/UISystem.h"

namespace app {

using nlohmann::json;

json FloatJson(float value) {
    const std::string text = ShortestFloat(value);
    if (text.empty()) return static_cast<double>(value);
    return std::stod(text);
}

namespace {

json CharacterState() {
    GameManager* game = GameManager::Existing();
    if (!game || !game->m_characterMgr || !game->m_characterMgr->CharacterPlayer) return nullptr;
    const Character& character = *game->m_characterMgr->CharacterPlayer;
    if (!character.CharacterData) return nullptr;
    const CharacterData& data = *character.CharacterData;
    return {
        {"alive", character.IsAlive()},
        {"active", character.CharacterTran && character.CharacterTran->ActiveSelf()},
        {"isFire", character.IsFire},
        {"speedStep", SpeedStepName(data.SpeedStep_Dynamic())},
        {"speed", FloatJson(data.Speed_Dynamic())},
        {"stamina", FloatJson(data.Stamina_Dynamic())},
        {"sprint", FloatJson(data.SprintProgress_Dynamic())},
        {"coins", data.Coin_Dynamic()},
        {"levels",
         {{"speed", data.SpeedLevel_Dynamic()},
          {"stamina", data.StaminaLevel_Dynamic()},
          {"recover", data.RecoverLevel_Dyanmic()},
          {"sprint", data.SprintLevel_Dynamic()}}},
        {"car", data.CurCarNumber()},
        {"ownedCars", data.HaveCarList()},
        {"runLevel", data.CurRunLevel()},
    };
}

json RunState() {
    GameManager* game = GameManager::Existing();
    if (!game || !game->m_characterMgr || !game->m_characterMgr->CurRunObject) return nullptr;
    const RunObject& run = *game->m_characterMgr->CurRunObject;
    return {
        {"level", run.CurChallegeLevel},
        {"timer", FloatJson(run.CurChallegeTimer())},
        {"distance", FloatJson(run.CurChallegeDistance())},
        {"running", run.IsRunning},
        {"result", RunResultName(run.CurRunResult())},
    };
}

// Every label, slider and image a player can see, by its path from the root.
void AddWidgets(json& state) {
    json texts = json::object();
    json sliders = json::object();
    json images = json::object();
    engine::World::Current().ForEach(
        [&](engine::GameObject& object) {
            if (auto* text = object.GetComponent<engine::Text>())
                texts[object.Path()] = text->text();
            if (auto* slider = object.GetComponent<engine::Slider>()) {
                sliders[object.Path()] = FloatJson(slider->value());
            }
            if (auto* image = object.GetComponent<engine::Image>(); image && image->enabled) {
                images[object.Path()] = image->sprite ? json(image->sprite->Path()) : json(nullptr);
            }
        },
        true);
    state["texts"] = std::move(texts);
    state["sliders"] = std::move(sliders);
    state["images"] = std::move(images);
}

json AudioState() {
    GameManager* game = GameManager::Existing();
    if (!game || !game->m_audioMgr) return nullptr;
    const AudioManager& audio = *game->m_audioMgr;
    return {
        {"background", AudioClipTypeName(audio.CurBackgroundClipType)},
        {"normal1", AudioClipTypeName(audio.CurNormalClipType1)},
        {"normal2", AudioClipTypeName(audio.CurNormalClipType2)},
        {"shots", audio.AudioSourceShot ? audio.AudioSourceShot->ShotCount() : 0},
        // Whether each is heard: what the sources are told, which every front end follows.
        {"music", audio.AudioSourceBackground && !audio.AudioSourceBackground->mute},
        {"soundEffects", audio.AudioSourceShot && !audio.AudioSourceShot->mute &&
                             audio.AudioSourceNormal1 && !audio.AudioSourceNormal1->mute &&
                             audio.AudioSourceNormal2 && !audio.AudioSourceNormal2->mute},
    };
}

json AndroidCalls() {
    json calls = json::array();
    if (engine::RecordingJavaBridge* recorder = engine::Android::Recorder()) {
        for (const engine::JavaCall& call : recorder->Calls()) {
            calls.push_back({{"method", call.method}, {"args", call.args}});
        }
    }
    return calls;
}

// How saving stands: what the desktop says in its lines and the page in its banner.
json SavingState() {
    const engine::SaveStatus status = engine::Prefs().Status();
    return {{"readOnly", status.readOnly}, {"failing", status.failing}, {"reason", status.reason}};
}

const char* PlatformName(AdEmpty::platformName platform) {
    switch (platform) {
        case AdEmpty::platformName::VIVO: return "VIVO";
        case AdEmpty::platformName::MI: return "MI";
        case AdEmpty::platformName::OPPO: return "OPPO";
    }
    return "?";
}

}  // namespace

json BuildState(const engine::Button* focused) {
    GameManager* game = GameManager::Existing();
    json state;
    state["frame"] = engine::Time::FrameCount();
    state["timeScale"] = FloatJson(engine::Time::TimeScale());
    state["paused"] = game ? json(game->IsPause()) : json(nullptr);
    // Seconds until the game can change by itself (a device's loop sleeps that long on a still
    // screen); null: nothing changes until the player or a message does something.
    const double nextChange = engine::Engine::Current().NextChangeIn();
    state["nextChange"] =
        std::isinf(nextChange) ? json(nullptr) : FloatJson(static_cast<float>(nextChange));
    // Which of the game manager's seven fields are filled, in the order Init fills them.
    json managers = json::array();
    if (game) {
        const std::pair<const char*, const void*> fields[] = {
            {"event", game->m_eventMgr},   {"audio", game->m_audioMgr},
            {"effect", game->m_effectMgr}, {"character", game->m_characterMgr},
            {"ui", game->m_uiMgr},         {"scene", game->m_sceneMgr},
            {"pool", game->m_poolMgr}};
        for (const auto& [name, manager] : fields) {
            if (manager) managers.push_back(name);
        }
    }
    state["managers"] = std::move(managers);
    state["sceneType"] =
        game && game->m_sceneMgr ? json(SceneTypeName(game->m_sceneMgr->SceneType)) : json(nullptr);
    state["activeScene"] = engine::SceneManager::ActiveSceneIndex();
    json panels = json::array();
    if (UISystem::IsInit()) {
        for (UIPanelType type : UISystem::StackTypes()) panels.push_back(UIPanelTypeName(type));
    }
    state["panels"] = std::move(panels);
    state["focus"] = focused ? json(focused->gameObject().Path()) : json(nullptr);
    state["character"] = CharacterState();
    state["run"] = RunState();
    AddWidgets(state);
    state["audio"] = AudioState();
    state["android"] = AndroidCalls();
    state["platform"] = AdEmpty::Instance
                            ? json(PlatformName(AdEmpty::Instance->CurrentPlateform()))
                            : json(nullptr);
    state["pendingReward"] = AdEmpty::Instance && static_cast<bool>(AdEmpty::Instance->onReward);
    state["saving"] = SavingState();
    state["objects"] = engine::World::Current().ObjectCount();
    state["pool"] = {{"active", PoolSystem::ActiveCount()},
                     {"inactive", PoolSystem::InactiveCount()}};
    return state;
}

}  // namespace app
