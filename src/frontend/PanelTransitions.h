#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "frontend/DrawList.h"

namespace frontend {

// A panel that opens fades in and grows to its size, one that closes fades out and shrinks,
// for a moment (kSeconds): how the player sees it, nothing more. The game has shown or hidden
// the panel already, its buttons are where they belong from the first frame on, and nothing
// in the game waits for the view. Which objects are panels the game says
// (engine::ShownPanels). With reduced motion asked for, panels simply appear and go.
class PanelTransitions {
public:
    static constexpr double kSeconds = 0.15;

    void SetReducedMotion(bool reduced);
    bool ReducedMotion() const { return m_reduced; }
    // Once a frame, with the real seconds since the last: the shown panels' items in `list`
    // are drawn as their transitions have them, and the panels just closed are added fading.
    void Apply(DrawList& list, double seconds);
    bool Running() const { return !m_running.empty(); }

private:
    struct Transition {
        engine::Ref<engine::GameObject> panel;
        bool opening = true;
        double elapsed = 0;
    };

    void Notice(const std::vector<engine::GameObject*>& shown);
    void ApplyOpening(DrawList& list) const;
    void AddClosing(DrawList& list) const;

    bool m_reduced = false;
    bool m_started = false;
    std::vector<engine::GameObject*> m_now;
    std::vector<engine::Ref<engine::GameObject>> m_shown;
    std::vector<Transition> m_running;
};

}  // namespace frontend
