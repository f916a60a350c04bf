#include "CharacterTestSupport.h"

#include <algorithm>
#include <ostream>
#include <type_traits>

#include "ads/AdEmpty.h"
#include "engine/Android.h"
#include "engine/Canvas.h"
#include "engine/PreferenceStore.h"
#include "ui/UIPanelWithFields.h"
#include "ui/UISystem.h"

namespace character_test {

// Each call makes its own preference store, so engines built from separate calls share no saved
// progress.
engine::EngineOptions TestEngineOptions() {
    engine::EngineOptions options;
    options.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR};
    options.preferences = std::make_shared<engine::MemoryPreferenceStore>();
    return options;
}

namespace {

// Every event is subscribed to by its constant, so each is checked against its payload.
template <class T, EventType type>
std::shared_ptr<void> ListenTo(std::vector<Raised>& log) {
    // Holding the subscription as shared_ptr<void> hides the payload type but keeps the right
    // deleter, so int, float and enum listeners fit in one vector. The handler refers to the log
    // itself, which must outlive the subscription.
    return std::make_shared<ScopedEvent<T>>(EventKey<T>(type), MyAction<T>::From([&log](T value) {
                                                double number = 0;
                                                if constexpr (std::is_enum_v<T>) {
                                                    // An enum is logged as its number: RunResult::NONE
                                                    // appears as 0, which the run tests compare against.
                                                    number = static_cast<int>(value);
                                                } else {
                                                    number = static_cast<double>(value);
                                                }
                                                log.push_back({type, number, {}, {}, {}});
                                            }));
}

// One payload type covers the whole list of constants, so an event with a different payload needs
// a separate call.
template <class T, EventType... types>
void ListenToAll(std::vector<std::shared_ptr<void>>& subscriptions, std::vector<Raised>& log) {
    (subscriptions.push_back(ListenTo<T, types>(log)), ...);
}

}  // namespace

// The handlers hold this object or its vector by reference, which is why the class cannot be
// copied.
EventLog::EventLog() {
    ListenToAll<int, EventType::UPGRADE_SPEEDLEVEL, EventType::UPGRADE_STAMINALEVEL,
                EventType::UPGRADE_RECOVERLEVEL, EventType::UPGRADE_SPRINTLEVEL,
                EventType::DYNAMIC_COIN, EventType::SELECTCAR>(m_subscriptions, m_raised);
    ListenToAll<float, EventType::DYNAMIC_SPEED, EventType::DYNAMIC_STAMINA,
                EventType::DYNAMIC_SPRINT_PROGRESS, EventType::RUN_TIMECOUNT,
                EventType::RUN_DISTANCE>(m_subscriptions, m_raised);
    ListenToAll<SpeedStep, EventType::DYNAMIC_SPEEDSTEP>(m_subscriptions, m_raised);
    ListenToAll<RunResult, EventType::RUN_RESULT>(m_subscriptions, m_raised);
    // Not RUN_ABANDON: the tests raise it themselves, and count the runs that listen to it.
    m_subscriptions.push_back(std::make_shared<ScopedEvent<>>(
        EventKey<>(EventType::MAIN_CLICK_SPEED), MyAction<>::From([this] {
            m_raised.push_back({EventType::MAIN_CLICK_SPEED, 0, {}, {}, {}});
        })));
    using Message = ScopedEvent<std::string, MyAction<>, MyAction<>>;
    m_subscriptions.push_back(std::make_shared<Message>(
        EventKey<std::string, MyAction<>, MyAction<>>(EventType::SHOWMESSAGE),
        MyAction<std::string, MyAction<>, MyAction<>>::From(
            [this](std::string text, MyAction<> confirm, MyAction<> cancel) {
                // The callbacks are kept with the text so that a test can compare them or press a
                // button later by calling one.
                m_raised.push_back({EventType::SHOWMESSAGE, 0, std::move(text), std::move(confirm),
                                    std::move(cancel)});
            })));
}

// Members go in reverse order of declaration: the subscriptions end first, while the vector they
// write to still exists.
EventLog::~EventLog() = default;

std::vector<EventType> EventLog::Types() const {
    std::vector<EventType> types;
    for (const Raised& raised : m_raised) types.push_back(raised.type);
    return types;
}

// An event without a number still yields one 0 per raise, so Count, which takes the size of this
// result, is right for those too.
std::vector<double> EventLog::Values(EventType type) const {
    std::vector<double> values;
    for (const Raised& raised : m_raised) {
        if (raised.type == type) values.push_back(raised.value);
    }
    return values;
}

std::vector<std::string> EventLog::Texts(EventType type) const {
    std::vector<std::string> texts;
    for (const Raised& raised : m_raised) {
        if (raised.type == type) texts.push_back(raised.text);
    }
    return texts;
}

HandBuiltCharacter::HandBuiltCharacter(std::shared_ptr<CharacterConfigData> configData)
    : config(std::move(configData)) {
    object = engine::GameObject::Create("Character");
    animator = &object->AddComponent<engine::Animator>();
    animator->DeclareParameter("Move", 0);
    auto adapter = std::make_unique<CharacterAnimator>(engine::MakeRef(*animator));
    auto controller = std::make_unique<CharacterController>(object);
    // The member is passed here because the parameter was already moved from; the test and the
    // character data then refer to the same config.
    auto data = std::make_unique<CharacterData>(config);
    character = std::make_unique<Character>(object, std::move(data), std::move(adapter),
                                            std::move(controller));
}

std::string Name(EventType type) {
    return EventTypeName(type);
}

namespace {

// Gives the panel stack real panels to show and hide, with empty hooks in place of screen content.
class StandInPanel : public UIPanelWithFields {
public:
    using UIPanelWithFields::UIPanelWithFields;
    void InitData() override {}
    void ClearData() override {}
};

}  // namespace

void BuildStandInScreens() {
    engine::Ref<engine::GameObject> root = engine::GameObject::Create("UICanvas");
    engine::Canvas& canvas = root->AddComponent<engine::Canvas>();
    UISystem::PathMap paths;
    UISystem::PanelMap panels;
    const struct {
        UIPanelType type;
        UIPaneLLayerType layer;
        const char* path;
    } screens[] = {{UIPanelType::MAIN, UIPaneLLayerType::BOTTOM, "Panel-Main"},
                   {UIPanelType::RUN, UIPaneLLayerType::BOTTOM, "Panel-Run"},
                   {UIPanelType::MESSAGE, UIPaneLLayerType::TOP, "Panel-Message"}};
    for (const auto& screen : screens) {
        // The object's name and the registered path come from the same string, so the two cannot
        // drift apart.
        engine::GameObject::Create(screen.path)->SetParent(root.Get(), false);
        paths.emplace_back(screen.type, screen.path);
        panels.emplace_back(screen.type, std::make_unique<StandInPanel>(screen.type, screen.layer));
    }
    UISystem::Init(std::move(paths), std::move(panels), engine::MakeRef(canvas));
}

void BuildAdHost() {
    engine::Android::SetBridge(nullptr);  // a fresh recording bridge
    engine::GameObject::Create("AdEmpty")->AddComponent<AdEmpty>();
}

std::vector<std::string> AndroidCalls() {
    std::vector<std::string> methods;
    for (const auto& call : engine::Android::Recorder()->Calls()) methods.push_back(call.method);
    return methods;
}

std::size_t AndroidCallCount(const std::string& method) {
    // Kept in a local because AndroidCalls returns a new vector each time, and both iterators must
    // come from the same one.
    const auto calls = AndroidCalls();
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), method));
}

}  // namespace character_test

// Readable failures: events and steps by name.
void PrintTo(EventType type, std::ostream* os) {
    *os << EventTypeName(type);
}
// GoogleTest finds these overloads through the argument's namespace, so they stand outside
// character_test, beside the enums.
void PrintTo(SpeedStep step, std::ostream* os) {
    *os << SpeedStepName(step);
}
void PrintTo(RunResult result, std::ostream* os) {
    *os << RunResultName(result);
}
