#include "frontend/PanelTransitions.h"

#include <algorithm>

#include "engine/ShownPanels.h"
#include "frontend/SceneCollector.h"

namespace frontend {
namespace {

// Panels grow from this share of their size, and shrink to it.
constexpr float kSmallest = 0.92f;

// Quick at first, gentle at the end.
float EaseOut(double share) {
    const float t = static_cast<float>(std::clamp(share, 0.0, 1.0));
    return 1 - (1 - t) * (1 - t);
}

void View(DrawItem& item, const engine::Rect& panel, float shown) {
    item.opacity *= shown;
    item.scale *= kSmallest + (1 - kSmallest) * shown;
    item.scaleCentreX = panel.x + panel.w / 2;
    item.scaleCentreY = panel.y + panel.h / 2;
}

bool Inside(const engine::GameObject* object, const engine::GameObject& panel) {
    for (; object; object = object->Parent()) {
        if (object == &panel) return true;
    }
    return false;
}

}  // namespace

void PanelTransitions::SetReducedMotion(bool reduced) {
    m_reduced = reduced;
    if (reduced) m_running.clear();
}

void PanelTransitions::Notice(const std::vector<engine::GameObject*>& shown) {
    const auto wasShown = [this](const engine::GameObject* panel) {
        return std::any_of(m_shown.begin(), m_shown.end(),
                           [panel](const auto& old) { return old.Get() == panel; });
    };
    const auto forget = [this](const engine::GameObject* panel) {
        std::erase_if(m_running, [panel](const Transition& t) { return t.panel.Get() == panel; });
    };
    for (engine::GameObject* panel : shown) {
        if (wasShown(panel)) continue;
        forget(panel);
        m_running.push_back(Transition{panel->SelfRef(), true, 0});
    }
    for (const engine::Ref<engine::GameObject>& old : m_shown) {
        if (!old || std::find(shown.begin(), shown.end(), old.Get()) != shown.end()) continue;
        forget(old.Get());
        m_running.push_back(Transition{old, false, 0});
    }
    m_shown.clear();
    for (engine::GameObject* panel : shown) m_shown.push_back(panel->SelfRef());
}

void PanelTransitions::Apply(DrawList& list, double seconds) {
    engine::ShownPanels::List(m_now);
    Notice(m_now);
    // The first frame shows what the game starts with; only changes after it move.
    if (!m_started || m_reduced) m_running.clear();
    m_started = true;
    // A transition that starts now is seen a frame in already, so a panel is never drawn
    // wholly unseen while the player could press its buttons.
    for (Transition& transition : m_running) transition.elapsed += seconds;
    std::erase_if(m_running, [](const Transition& t) { return !t.panel || t.elapsed >= kSeconds; });
    if (m_running.empty()) return;
    ApplyOpening(list);
    AddClosing(list);
}

void PanelTransitions::ApplyOpening(DrawList& list) const {
    for (DrawItem& item : list.Items()) {
        // The innermost panel opening around the item decides.
        const Transition* around = nullptr;
        std::size_t depth = 0;
        for (const Transition& transition : m_running) {
            if (!transition.opening || !Inside(item.source, *transition.panel)) continue;
            std::size_t levels = 0;
            for (const auto* up = transition.panel->Parent(); up; up = up->Parent()) ++levels;
            if (!around || levels > depth) around = &transition, depth = levels;
        }
        if (!around) continue;
        View(item, SceneCollector::RectOf(*around->panel), EaseOut(around->elapsed / kSeconds));
    }
}

void PanelTransitions::AddClosing(DrawList& list) const {
    for (const Transition& transition : m_running) {
        if (transition.opening) continue;
        DrawList closing;
        SceneCollector::CollectAsShownInto(*transition.panel, closing);
        const engine::Rect rect = SceneCollector::RectOf(*transition.panel);
        const float shown = 1 - EaseOut(transition.elapsed / kSeconds);
        // Seen only: it is drawn, never hit.
        for (DrawItem item : closing.Items()) {
            View(item, rect, shown);
            list.Add(item);
        }
    }
}

}  // namespace frontend
