/*
 * Plays the headless game step by step and records each broken rule as a line of text instead of
 * stopping. The acting methods change the game through its buttons, its message queue or the
 * engine, then hand over to Check, which moves collected problem lines into the failures and
 * examines the player, time scale and object count. Press and Answer share m_pendingAmount: a
 * press that causes an advertisement request stores the offered amount, and the next answer is
 * judged against it. The constructor has to bring the game up before the acting methods can be
 * used.
 */
#include "PlayedGame.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "ads/AdEmpty.h"
#include "engine/AndroidMethod.h"
#include "app/AppSetup.h"
#include "character/CharacterData.h"
#include "character/CharacterManager.h"
#include "character/RunConfigData.h"
#include "engine/Android.h"
#include "engine/Button.h"
#include "engine/ErrorGuard.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/ObjectPath.h"
#include "ui/UISystem.h"

namespace {

// Ending the application ends the play; Exit() presses the second one on purpose.
constexpr const char* kExitButtons[] = {"UICanvas/Panel-Start/BG/Button-ExitGame",
                                        "UICanvas/Panel-Main/Panel-Pause/BG/Button-Confirm"};
constexpr const char* kMessageText = "UICanvas/Panel-Message/BG/Text-Message";
constexpr const char* kRewardCall = SignatureOf(AndroidMethod::ADShowReward).name;

// Taps make coin effects, which the pool reuses; anything that grows past this keeps objects
// it should have let go of.
constexpr std::size_t kMoreObjectsAllowed = 200;

// Looked up afresh on each use and not owned by the caller; null while there is no player, which
// callers test first.
CharacterData* Data() {
    const auto& player = CharacterManager::Instance()->CharacterPlayer;
    return player ? player->CharacterData.get() : nullptr;
}

// The amount a reward offer names ("...获取1000金币"): its first number.
int OfferedAmount(const std::string& text) {
    // Text without a digit gives 0, which Press reports as a request without an offer.
    const auto digit = std::find_if(text.begin(), text.end(), [](char c) {
        // The cast matters: bytes of UTF-8 text can be negative as char, and isdigit is undefined
        // for those.
        return std::isdigit(static_cast<unsigned char>(c));
    });
    int amount = 0;
    // For "获取1000金币" the amount grows 1, 10, 100, 1000 and stops at the first byte after the
    // digits.
    for (auto it = digit; it != text.end() && std::isdigit(static_cast<unsigned char>(*it)); ++it) {
        amount = amount * 10 + (*it - '0');
    }
    return amount;
}

// A hidden label gives an empty string, so text left over from an earlier message is not taken for
// an offer.
std::string MessageShown() {
    engine::GameObject* label = frontend::FindByPath(engine::World::Current(), kMessageText);
    auto* text =
        label && label->ActiveInHierarchy() ? label->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
}

}  // namespace

PlayedGame::PlayedGame() {
    engine::Log::SetSink([](std::string_view) {});
    // Set before the game starts, so problems during the start are kept too. The sink holds this
    // object's address, hence the reset in the destructor.
    engine::Log::SetProblemSink([this](std::string_view line) { m_problems.emplace_back(line); });
    m_engine = app::StartGame({});
    if (!m_engine) {
        Fail("start", "the game did not start");
        return;
    }
    m_engine->Step(1.0f / 60);
    // The start screen, then the main screen: every object the game keeps is there by then.
    Press("UICanvas/Panel-Start/BG/Button-StartGame");
    for (int i = 0; i < 120; ++i) m_engine->Step(1.0f / 60);
    // The limit is still 0 during the press above, which turns the object check off until this
    // count is taken. With 500 objects here, 700 pass and 701 fail.
    m_objectLimit = engine::World::Current().ObjectCount() + kMoreObjectsAllowed;
    Check("start");
}

PlayedGame::~PlayedGame() {
    // The engine goes first, while the sinks and m_problems still exist to take whatever it logs
    // on its way down.
    m_engine.reset();
    engine::Log::SetSink(nullptr);
    engine::Log::SetProblemSink(nullptr);
}

std::int64_t PlayedGame::FramesPlayed() const {
    return m_engine ? m_engine->frameCount : 0;
}

// Walks the top panel depth first. An inactive object ends its whole branch, and without a top
// panel the list is empty.
std::vector<std::string> PlayedGame::Pressable() const {
    std::vector<std::string> paths;
    UIPanel* top = UISystem::IsInit() ? UISystem::GetTopUIPanel() : nullptr;
    if (!top || !top->PanelTran) return paths;
    std::function<void(engine::GameObject&)> collect = [&](engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        if (auto* button = object.GetComponent<engine::Button>(); button && button->interactable) {
            std::string path = object.Path();
            if (std::find(std::begin(kExitButtons), std::end(kExitButtons), path) ==
                std::end(kExitButtons)) {
                paths.push_back(std::move(path));
            }
        }
        for (const auto& child : object.Children()) collect(*child);
    };
    collect(*top->PanelTran);
    return paths;
}

// Counts over all recorded calls, so only the rise across a click tells that the click made a
// request.
std::size_t PlayedGame::RewardRequests() const {
    const auto& calls = engine::Android::Recorder()->Calls();
    return static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(), [](const auto& call) { return call.method == kRewardCall; }));
}

void PlayedGame::Press(const std::string& path) {
    engine::GameObject* object = frontend::FindByPath(engine::World::Current(), path);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) return Fail("press " + path, "no button there");
    // Read before the click, since the click may close or change the message that names the
    // amount.
    const std::string offer = MessageShown();
    const std::size_t requestsBefore = RewardRequests();
    // As the input does: a failure is one problem line, and the game goes on.
    engine::Guarded([&] { return "press " + path; }, [&] { button->Click(); });
    if (RewardRequests() > requestsBefore) {
        // A new request replaces the pending reward with the one it offered.
        m_pendingAmount = OfferedAmount(offer);
        if (m_pendingAmount <= 0) Fail("press " + path, "a reward was asked for without an offer");
    }
    Check("press " + path);
}

void PlayedGame::Answer(const std::string& text) {
    CharacterData* data = Data();
    if (!data) return Fail("answer", "no player");
    const int before = data->Coin_Dynamic();
    // Decided before the message is delivered, because delivery can use up the callback. "reward"
    // or "Reward " does not pay.
    const bool pays = text == "Reward" && m_pendingAmount > 0 && AdEmpty::Instance->onReward;
    // With 500 coins and 1000 pending, "Reward" must lead to 1500 and any other text must leave
    // 500.
    const int expected = pays ? CharacterData::AddSaturated(before, m_pendingAmount) : before;
    engine::Android::Messages().Post({"AdEmpty", "ReceiveRewardFromAndroid", text});
    m_engine->Step(0);
    const std::string after = "answer \"" + text + "\"";
    if (data->Coin_Dynamic() != expected) {
        Fail(after, "coins went from " + std::to_string(before) + " to " +
                        std::to_string(data->Coin_Dynamic()) + ", not " + std::to_string(expected));
    }
    // A second "Reward" is then expected to pay nothing.
    if (pays) m_pendingAmount = 0;
    // Catches both directions: a callback that outlives its payment, and one lost to an answer
    // that did not pay.
    if (static_cast<bool>(AdEmpty::Instance->onReward) != (m_pendingAmount > 0)) {
        Fail(after, "the pending reward is not what was asked for");
    }
    // Stricter than Check, which also accepts a scale of 0.
    if (engine::Time::TimeScale() != 1) Fail(after, "an answer leaves the game stopped");
    Check(after);
}

void PlayedGame::Send(const std::string& operation, const std::string& text) {
    engine::Android::Messages().Post({"AdEmpty", operation, text});
    m_engine->Step(0);
    Check("message " + operation);
}

void PlayedGame::Frame(float seconds) {
    m_engine->Step(seconds);
    Check("frame " + std::to_string(seconds));
}

void PlayedGame::Background(bool background) {
    m_engine->NotifyApplicationPause(background);
    Check(background ? "background" : "foreground");
}

void PlayedGame::Exit() {
    UISystem::ShowUIPanel(UIPanelType::MAIN);
    Press("UICanvas/Panel-Main/BG/Button-Pause");
    // Press finds buttons by path and not through Pressable, so the excluded exit button can still
    // be clicked here.
    Press(kExitButtons[1]);
    CharacterData* data = Data();
    if (!data) return;
    const engine::PreferenceStore& store = m_engine->Prefs();
    // A missing key reads as -1, which no valid progress value equals, so it counts as a failure.
    if (store.GetInt("Coin_Dynamic", -1) != data->Coin_Dynamic() ||
        store.GetInt("CurRunLevel", -1) != data->CurRunLevel() ||
        store.GetInt("CurCarNumber", -1) != data->CurCarNumber()) {
        Fail("exit", "the store does not hold the progress");
    }
}

void PlayedGame::Check(const std::string& after) {
    // Done before the early return below, so problem lines are reported under the step that caused
    // them even without a player.
    for (const std::string& problem : m_problems) Fail(after, "problem line: " + problem);
    m_problems.clear();
    CharacterData* data = Data();
    if (!data) return Fail(after, "no player");
    if (data->Coin_Dynamic() < 0) Fail(after, "coins below 0");
    if (data->CurRunLevel() < 0 || data->CurRunLevel() >= RunConfigData::kRows) {
        Fail(after, "run level " + std::to_string(data->CurRunLevel()));
    }
    const int car = data->CurCarNumber();
    // The range is tested first, so neither the ownership query nor the car list below sees a bad
    // index.
    if (car < 0 || car >= CharacterData::kCarCount || !data->IsHaveCar(car)) {
        Fail(after, "car " + std::to_string(car) + " is not an owned car");
    } else {
        // The levels hold the current car's bonus; without it they are never below 1.
        const CarData& ridden = CharacterManager::Instance()->CarDataList()[car];
        // A speed level of 5 on a car with a bonus of 4 leaves 1 and passes; a level of 4 leaves 0
        // and fails.
        const int bases[] = {data->SpeedLevel_Dynamic() - ridden.SpeedLvel,
                             data->StaminaLevel_Dynamic() - ridden.StaminaLvel,
                             data->RecoverLevel_Dyanmic() - ridden.RecoverLevel,
                             data->SprintLevel_Dynamic() - ridden.SprintLevel};
        for (int base : bases) {
            if (base < 1) Fail(after, "a level below its start: " + std::to_string(base));
        }
    }
    const float scale = engine::Time::TimeScale();
    if (scale != 0 && scale != 1) Fail(after, "time scale " + std::to_string(scale));
    const std::size_t objects = engine::World::Current().ObjectCount();
    m_mostObjects = std::max(m_mostObjects, objects);
    if (m_objectLimit && objects > m_objectLimit) {
        Fail(after, std::to_string(objects) + " live objects");
    }
}

// Lines are not removed again, so later reads of Failures() still include earlier ones.
void PlayedGame::Fail(const std::string& after, const std::string& what) {
    // The first few say what went wrong; a broken game would repeat them every step.
    if (m_failures.size() < 20) m_failures.push_back("after " + after + ": " + what);
}
