/*
 * Runs the frame loop over the scene graph and holds the pointer through which the static facades
 * reach the running engine. A behaviour passes two flags in order: AwakeSubtree sets m_awoken,
 * RunStarts then sets m_started, and RunUpdates skips whatever is not started. Lifecycle calls,
 * message handlers and routines run through Guarded, so an exception ends that one call and the
 * phase goes on. Phases that call behaviours work from lists gathered beforehand, which relies on
 * destroyed objects staying in memory until they are flushed.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Android.h"
#include "engine/Behaviour.h"
#include "engine/ErrorGuard.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectFactory.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

}  // namespace

// A missing store is replaced here and SetPrefs ignores null, so Prefs() can dereference
// m_preferences unchecked. Keeping the former g_current in m_previous makes nested engines a
// stack: they must end in reverse order of creation.
Engine::Engine(EngineOptions options)
    : m_resources(std::move(options.assetRoots)),
      m_preferences(options.preferences ? std::move(options.preferences)
                                        : std::make_shared<MemoryPreferenceStore>()),
      m_previous(g_current) {
    m_scenes.SetLoadFrames(options.sceneLoadFrames);
    m_scenes.SetActivationFrames(options.sceneActivationFrames);
    m_resources.SetRequestFrames(options.resourceRequestFrames);
    m_resources.SetFixed(options.fixedAssets);
    wallClock = std::move(options.wallClock);
    g_current = this;
    ObjectFactory::RegisterEngineComponents();
}

// Routines go first, while the objects they may refer to still exist. g_current is put back last,
// so code that runs as objects are torn down still finds this engine through Current().
Engine::~Engine() {
    m_routines.clear();
    m_world.DestroyUnkept();
    for (const auto& root : m_world.Roots()) World::Destroy(root.get());
    m_world.FlushDestroyed();
    // An answer still on its way was meant for this game's objects: a game started after
    // this one must not receive it (a late "Reward" would pay a reward nobody asked it for).
    Android::Messages().TakeAll();
    g_current = m_previous;
}

// Throws instead of returning null, so code that may run without an engine asks Exists() first, as
// GameObject::SetActive does.
Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::Exists() {
    return g_current != nullptr;
}

PreferenceStore& Prefs() {
    return Engine::Current().Prefs();
}

void Engine::SetPrefs(std::shared_ptr<PreferenceStore> preferences) {
    if (preferences) m_preferences = std::move(preferences);
}

bool Engine::Boot(int firstScene) {
    return m_scenes.LoadNow(firstScene, LoadSceneMode::Single);
}

// With seconds 0.02 and timeScale 0.5, deltaTime is 0.01 while realTime still grows by 0.02. A
// timeScale of 0 does not skip any phase; updates simply see a deltaTime of 0. The frame count
// rises first because ResumeRoutines compares it with each routine's firstFrame.
void Engine::Step(float seconds) {
    ++frameCount;
    unscaledDeltaTime = seconds;
    deltaTime = seconds * timeScale;
    realTime += seconds;

    DeliverMessages();
    RunStarts();
    RunUpdates();
    AdvanceComponents();
    ResumeRoutines();
    m_scenes.Tick();
    m_world.FlushDestroyed();
}

double Engine::NextChangeIn() const {
    // Messages to deliver, routines to resume (they only wait for the next frame) and scenes
    // to switch change the game in the very next step.
    if (Android::Messages().Pending() > 0 || !m_routines.empty() || m_scenes.Busy()) return 0;
    double soonest = kNever;
    m_world.ForEach(
        [this, &soonest](GameObject& object) {
            for (const auto& component : object.Components()) {
                // The callback has no result with which to end the walk, so once 0 is found the
                // remaining objects just return here.
                if (soonest <= 0) return;
                // A behaviour not yet started has its Start (and first Update) to come.
                const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
                if (behaviour && !behaviour->m_started) {
                    soonest = 0;
                    return;
                }
                // The earliest answer wins: 0.4 and 0.125 give 0.125, and kNever remains if no
                // component expects a change.
                soonest = std::min(soonest, component->NextChangeIn(timeScale));
            }
        },
        true);
    return soonest;
}

// Gathers the pointers before any is called, so a callback can add objects or components without
// upsetting the walk. Behaviours added meanwhile wait for the next gathering, and listed ones may
// have been switched off or destroyed since, hence the StillActive checks in RunStarts and
// RunUpdates.
std::vector<Behaviour*> Engine::ActiveBehaviours() const {
    std::vector<Behaviour*> behaviours;
    m_world.ForEach(
        [&behaviours](GameObject& object) {
            for (const auto& component : object.Components()) {
                if (auto* behaviour = component->AsBehaviour()) {
                    behaviours.push_back(behaviour);
                }
            }
        },
        true);
    return behaviours;
}

namespace {

bool StillActive(const Behaviour& behaviour) {
    return behaviour.gameObject().ActiveInHierarchy();
}

// Names a behaviour's lifecycle call in a problem line ("GameManager: Update"), built only
// when the call failed.
auto Where(const Behaviour& behaviour, const char* call) {
    // Keeps a reference and a bare pointer, so the result must be used while the behaviour and the
    // text still exist; Guarded calls it within the same statement.
    return [&behaviour, call] { return behaviour.gameObject().Name() + call; };
}

}  // namespace

void Engine::DeliverMessages() {
    for (InboundMessage& message : Android::Messages().TakeAll()) {
        GameObject* target = m_world.Find(message.objectName);
        if (!target) {
            Log::Problem("message " + message.operation + " for unknown object \"" +
                         message.objectName + "\" dropped");
            continue;
        }
        bool delivered = false;
        for (const auto& component : target->Components()) {
            auto* behaviour = component->AsBehaviour();
            const Behaviour::MessageHandler* handler =
                behaviour ? behaviour->FindMessage(message.operation) : nullptr;
            if (!handler) continue;
            // Set before the call, so a handler that throws is reported once as a failure and not
            // again as a missing operation. The loop goes on, as several behaviours on one object
            // may handle the same operation.
            delivered = true;
            Guarded([&] { return message.objectName + "." + message.operation; },
                    [&] { (*handler)(message.text); });
        }
        if (!delivered) {
            Log::Problem("object \"" + message.objectName + "\" has no operation \"" +
                         message.operation + "\"; message dropped");
        }
    }
}

void Engine::AwakeSubtree(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    // Awake may create or activate objects; walk a snapshot of what exists now.
    std::vector<Ref<GameObject>> objects;
    std::function<void(GameObject&)> collect = [&](GameObject& node) {
        // An inactive branch is left out whole; SetActive brings it back here when it is switched
        // on.
        if (node.IsDestroyed() || !node.ActiveSelf()) return;
        objects.push_back(node.SelfRef());
        for (const auto& child : node.Children()) collect(*child);
    };
    collect(object);
    for (const Ref<GameObject>& ref : objects) {
        if (!ref || !ref->ActiveInHierarchy()) continue;
        // An Awake may destroy its own object (a second ad host does): stop at once then.
        for (std::size_t i = 0; ref && i < ref->Components().size(); ++i) {
            auto* behaviour = ref->Components()[i]->AsBehaviour();
            if (!behaviour || behaviour->m_awoken) continue;
            // Set before the call, so an Awake that leads back here for the same object does not
            // run twice.
            behaviour->m_awoken = true;
            Guarded([&] { return ref->Name() + ": Awake"; }, [&] { behaviour->Awake(); });
        }
    }
}

void Engine::RunStarts() {
    for (Behaviour* behaviour : ActiveBehaviours()) {
        if (behaviour->m_started || !behaviour->m_awoken || !StillActive(*behaviour)) continue;
        // Set before the call, so a Start that throws is not tried again and Update follows all
        // the same. A behaviour created during the updates of frame 5 gets its Start in frame 6.
        behaviour->m_started = true;
        Guarded(Where(*behaviour, ": Start"), [&] { behaviour->Start(); });
    }
}

void Engine::RunUpdates() {
    for (Behaviour* behaviour : ActiveBehaviours()) {
        if (!behaviour->m_started || !StillActive(*behaviour)) continue;
        Guarded(Where(*behaviour, ": Update"), [&] { behaviour->Update(); });
    }
}

void Engine::AdvanceComponents() {
    m_world.ForEach(
        [this](GameObject& object) {
            for (const auto& component : object.Components()) {
                component->Advance(deltaTime, unscaledDeltaTime);
            }
        },
        true);
}

// A routine started by an Update in frame 5 gets firstFrame 6, so the ResumeRoutines later in
// frame 5 passes over it.
void Engine::StartRoutine(Behaviour& owner, Routine routine) {
    m_routines.push_back(
        RunningRoutine{owner.gameObject().SelfRef(), &owner, std::move(routine), frameCount + 1});
}

void Engine::ResumeRoutines() {
    // Routines started while resuming begin next frame; index loop because the list grows.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningRoutine& running = m_routines[i];
        if (!running.owner || running.routine.Done()) continue;
        // A routine whose owner is inactive stays in the list and goes on once the owner is active
        // again; until then it also keeps NextChangeIn at 0.
        if (running.firstFrame > frameCount || !running.owner->ActiveInHierarchy()) continue;
        Guarded([&] { return running.owner->Name() + ": routine"; },
                [&] { running.routine.Resume(); });
    }
    // Removal waits until the loop is over, so the indices stay valid. Routines of destroyed
    // owners are dropped here without being resumed.
    std::erase_if(m_routines,
                  [](RunningRoutine& running) { return !running.owner || running.routine.Done(); });
}

// Unlike RunUpdates this checks neither m_started nor StillActive, so a handler must cope with
// being called before its Start.
void Engine::NotifyApplicationPause(bool paused) {
    for (Behaviour* behaviour : ActiveBehaviours()) {
        Guarded(Where(*behaviour, ": OnApplicationPause"),
                [&] { behaviour->OnApplicationPause(paused); });
    }
}

void Engine::NotifyApplicationQuit() {
    for (Behaviour* behaviour : ActiveBehaviours()) {
        Guarded(Where(*behaviour, ": OnApplicationQuit"), [&] { behaviour->OnApplicationQuit(); });
    }
}

}  // namespace engine
