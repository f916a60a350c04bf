#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FrameSequence.h"

namespace engine {

// Integer parameters choose a state; a state plays a frame sequence on the object's picture.
// The first state whose conditions all hold is the current one.
class Animator final : public Component {
public:
    struct State {
        std::string name;
        std::map<std::string, int> when;  // parameter -> value that selects this state
        FrameSequence sequence;
    };

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return m_parameters.count(name) != 0; }
    void DeclareParameter(const std::string& name, int value) { m_parameters[name] = value; }

    void AddState(State state);
    const State* CurrentState() const;
    std::string CurrentStateName() const;

    void Advance(float deltaTime, float unscaledDeltaTime) override;
    double NextChangeIn(float timeScale) const override;

private:
    void ChooseState();

    std::map<std::string, int> m_parameters;
    std::vector<State> m_states;
    int m_current = -1;
    float m_stateTime = 0;
};

}  // namespace engine
