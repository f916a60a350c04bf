/*
 * Chooses a state from integer parameters and plays its frames on the object's picture. SetInteger
 * and AddState both end in ChooseState, which shows a newly chosen state's first frame at once.
 * Advance then moves the state's time on, and NextChangeIn reports the wait until the next
 * picture.
 */
#include "engine/Animator.h"

#include "engine/GameObject.h"

namespace engine {

void Animator::SetInteger(const std::string& name, int value) {
    m_parameters[name] = value;
    ChooseState();
}

int Animator::GetInteger(const std::string& name) const {
    auto it = m_parameters.find(name);
    return it == m_parameters.end() ? 0 : it->second;
}

void Animator::AddState(State state) {
    // try_emplace keeps a value that was set before the state was added.
    for (const auto& [parameter, value] : state.when) m_parameters.try_emplace(parameter, 0);
    m_states.push_back(std::move(state));
    ChooseState();
}

const Animator::State* Animator::CurrentState() const {
    return m_current >= 0 ? &m_states[static_cast<std::size_t>(m_current)] : nullptr;
}

std::string Animator::CurrentStateName() const {
    const State* state = CurrentState();
    return state ? state->name : std::string();
}

void Animator::ChooseState() {
    int chosen = -1;
    // The earliest match wins, and a state with no conditions always matches, so it hides those
    // after it.
    for (std::size_t i = 0; i < m_states.size() && chosen < 0; ++i) {
        bool matches = true;
        for (const auto& [parameter, value] : m_states[i].when) {
            matches = matches && GetInteger(parameter) == value;
        }
        if (matches) chosen = static_cast<int>(i);
    }
    // Setting a parameter without changing the state must not restart its animation.
    if (chosen == m_current) return;
    m_current = chosen;
    m_stateTime = 0;
    if (const State* state = CurrentState(); state && !state->sequence.frames.empty()) {
        ShowFrame(gameObject(), state->sequence.frames.front());
    }
}

void Animator::Advance(float deltaTime, float) {
    const State* state = CurrentState();
    if (!state || state->sequence.frames.empty()) return;
    std::size_t before = state->sequence.FrameAt(m_stateTime);
    m_stateTime += deltaTime;
    std::size_t after = state->sequence.FrameAt(m_stateTime);
    if (after != before) ShowFrame(gameObject(), state->sequence.frames[after]);
}

double Animator::NextChangeIn(float timeScale) const {
    const State* state = CurrentState();
    if (!state || !(timeScale > 0)) return kNever;
    // Turns animation time into real seconds: 0.5 left at scale 2 is 0.25.
    return state->sequence.ToNextFrame(m_stateTime) / timeScale;
}

}  // namespace engine
