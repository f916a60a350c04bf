#pragma once

#include <memory>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/CharacterConfigData.h"
#include "core/EventSystem.h"
#include "core/EventType.h"
#include "core/MyAction.h"
#include "core/RunResult.h"
#include "core/SpeedStep.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "ui/UIPanel.h"

namespace character_test {

// The ten keys of the saved progress.
inline constexpr const char* kProgressKeys[] = {
    "Coin_Dynamic",        "SpeedLevel_Dynamic", "StaminaLevel_Dynamic", "RecoverLevel_Dynamic",
    "SprintLevel_Dynamic", "CurRunLevel",        "CurCarNumber",         "HavaCarNumber0",
    "HavaCarNumber1",      "HavaCarNumber2"};

// An engine over the game's own assets, with an empty in-memory progress store.
engine::EngineOptions TestEngineOptions();

// One event as it went over the bus. Numbers are kept exactly (a float payload widens to
// double without loss); the message request keeps its text.
struct Raised {
    EventType type;
    double value = 0;
    std::string text;
    MyAction<> confirm;  // the message request's two callbacks
    MyAction<> cancel;
};

// Listens to every event of the character's signatures for as long as it lives.
class EventLog {
public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    const std::vector<Raised>& All() const { return m_raised; }
    std::vector<EventType> Types() const;
    // The payloads of every raise of one event, in order.
    std::vector<double> Values(EventType type) const;
    std::vector<std::string> Texts(EventType type) const;
    std::size_t Count(EventType type) const { return Values(type).size(); }
    void Clear() { m_raised.clear(); }

private:
    std::vector<Raised> m_raised;
    std::vector<std::shared_ptr<void>> m_subscriptions;
};

// A player character put together by hand, as the manager does, around an object that
// carries an animator with the parameter "Move".
struct HandBuiltCharacter {
    explicit HandBuiltCharacter(
        std::shared_ptr<CharacterConfigData> config = std::make_shared<CharacterConfigData>());

    std::shared_ptr<CharacterConfigData> config;
    engine::Ref<engine::GameObject> object;
    engine::Animator* animator = nullptr;
    std::unique_ptr<Character> character;

    CharacterData& Data() { return *character->CharacterData; }
};

std::string Name(EventType type);

// A stand-in UI: the run, main and message screens as bare panels under a canvas, so the
// panel stack (and with it the manager's "is the run screen on top?") is real while no
// screen does any work of its own.
void BuildStandInScreens();

// The ad host as scene 0 holds it (an object named "AdEmpty" with the component), recording
// its calls to the Android side.
void BuildAdHost();
// The Android calls made so far, by method name.
std::vector<std::string> AndroidCalls();
std::size_t AndroidCallCount(const std::string& method);

}  // namespace character_test

// Readable failures: events, steps and results by name.
void PrintTo(EventType type, std::ostream* os);
void PrintTo(SpeedStep step, std::ostream* os);
void PrintTo(RunResult result, std::ostream* os);
