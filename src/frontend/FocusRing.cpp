#include "frontend/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "frontend/SceneCollector.h"
#include "frontend/Viewport.h"

namespace frontend {
namespace {

float CentreX(const engine::Rect& rect) {
    return rect.x + rect.w / 2;
}
float CentreY(const engine::Rect& rect) {
    return rect.y + rect.h / 2;
}

bool Uncovered(const DrawList& list, const FocusRing::Target& target) {
    const Hit hit = list.At(CentreX(target.rect), CentreY(target.rect));
    return target.button ? hit.button == target.button : hit.control == target.control;
}

// Rows: a button whose centre lies within the first one's height is on its row.
void SortInReadingOrder(std::vector<FocusRing::Target>& targets) {
    std::stable_sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) {
        return CentreY(a.rect) < CentreY(b.rect);
    });
    for (std::size_t first = 0; first < targets.size();) {
        const engine::Rect& head = targets[first].rect;
        std::size_t end = first + 1;
        while (end < targets.size() && CentreY(targets[end].rect) < head.y + head.h) ++end;
        std::stable_sort(targets.begin() + static_cast<std::ptrdiff_t>(first),
                         targets.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const auto& a, const auto& b) { return a.rect.x < b.rect.x; });
        first = end;
    }
}

// How far `to` lies from `from` going that way: along the way, plus twice as much sideways (a
// button straight ahead beats a nearer one off to the side); negative when it is not that way
// (behind, or more than twice as far to the side as ahead: Left never jumps down a screen).
float DistanceTowards(engine::InputAction action, const engine::Rect& from,
                      const engine::Rect& to) {
    const float dx = CentreX(to) - CentreX(from), dy = CentreY(to) - CentreY(from);
    float along = 0, across = 0;
    switch (action) {
        case engine::InputAction::Up: along = -dy, across = dx; break;
        case engine::InputAction::Down: along = dy, across = dx; break;
        case engine::InputAction::Left: along = -dx, across = dy; break;
        case engine::InputAction::Right: along = dx, across = dy; break;
        default: return -1;
    }
    if (along <= 0 || std::abs(across) > 2 * along) return -1;
    return along + 2 * std::abs(across);
}

// Ring sides around `rect`, `out` logical pixels outside it and `thickness` wide, kept on the
// screen: a button along its edge gets its ring along the edge.
void AddFrame(DrawList& list, const engine::Rect& rect, float out, float thickness,
              engine::Color color, const engine::GameObject* source) {
    const float left = std::max(0.0f, rect.x - out), top = std::max(0.0f, rect.y - out);
    const float right = std::min(kLogicalWidth, rect.x + rect.w + out);
    const float bottom = std::min(kLogicalHeight, rect.y + rect.h + out);
    const float width = right - left, height = bottom - top;
    const engine::Rect sides[] = {
        {left, top, width, thickness},
        {left, bottom - thickness, width, thickness},
        {left, top + thickness, thickness, height - 2 * thickness},
        {right - thickness, top + thickness, thickness, height - 2 * thickness},
    };
    for (const engine::Rect& side : sides) {
        DrawItem item;
        item.kind = DrawItem::Kind::Fill;
        item.rect = side;
        item.color = color;
        item.source = source;
        list.Add(item);
    }
}

}  // namespace

std::optional<FocusRing::Target> FocusRing::TargetOf(const HitRegion& region) {
    Target target;
    if (region.control) {
        target.control = region.control;
        target.rect = region.rect;
    } else if (region.button && region.button->interactable) {
        target.button = region.button;
        // The button's own rect: a picture inside it may be smaller.
        target.rect = SceneCollector::RectOf(region.button->gameObject());
    } else {
        return std::nullopt;
    }
    return target;
}

std::vector<FocusRing::Target> FocusRing::Candidates(const DrawList& list) {
    std::vector<Target> controls, buttons;
    for (const HitRegion& region : list.Hits()) {
        const std::optional<Target> target = TargetOf(region);
        if (!target) continue;
        std::vector<Target>& kind = target->control ? controls : buttons;
        if (std::find(kind.begin(), kind.end(), *target) != kind.end()) continue;
        if (Uncovered(list, *target)) kind.push_back(*target);
    }
    SortInReadingOrder(buttons);
    controls.insert(controls.end(), buttons.begin(), buttons.end());
    return controls;
}

void FocusRing::Clear() {
    m_button.Reset();
    m_control = nullptr;
}

const FocusRing::Target* FocusRing::Focused(const DrawList& list) {
    if (!m_button && !m_control) return nullptr;
    // Asked every frame the ring shows: only the focused target is looked for, not every
    // candidate found and put in order.
    Target wanted;
    wanted.button = m_button.Get();
    wanted.control = m_control;
    for (const HitRegion& region : list.Hits()) {
        const std::optional<Target> target = TargetOf(region);
        if (!target || !(*target == wanted) || !Uncovered(list, *target)) continue;
        m_current = *target;
        return &m_current;
    }
    Clear();
    return nullptr;
}

void FocusRing::Move(engine::InputAction action, const DrawList& list) {
    const std::vector<Target> targets = Candidates(list);
    if (targets.empty()) return Clear();
    const Target* focused = Focused(list);
    const auto at = focused ? std::find(targets.begin(), targets.end(), *focused) : targets.end();
    std::size_t next = 0;
    if (action == engine::InputAction::Next || action == engine::InputAction::Previous) {
        const std::size_t count = targets.size();
        if (at == targets.end()) {
            next = action == engine::InputAction::Next ? 0 : count - 1;
        } else {
            const auto index = static_cast<std::size_t>(at - targets.begin());
            next = action == engine::InputAction::Next ? (index + 1) % count
                                                       : (index + count - 1) % count;
        }
    } else if (at != targets.end()) {
        // Nothing that way: the focus stays.
        float best = std::numeric_limits<float>::max();
        next = static_cast<std::size_t>(at - targets.begin());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const float distance = DistanceTowards(action, at->rect, targets[i].rect);
            if (distance >= 0 && distance < best) best = distance, next = i;
        }
    }
    const Target& chosen = targets[next];
    Clear();
    if (chosen.button) m_button = engine::MakeRef(*chosen.button);
    m_control = chosen.control;
}

void FocusRing::AddRingTo(DrawList& list) {
    const Target* focused = Focused(list);
    if (!focused) return;
    const engine::GameObject* source = focused->button ? &focused->button->gameObject() : nullptr;
    // Dark outside and bright inside, so the ring shows on a light panel and on a dark one.
    AddFrame(list, focused->rect, 10, 5, engine::Color{30, 30, 30, 255}, source);
    AddFrame(list, focused->rect, 6, 5, engine::Color{255, 196, 0, 255}, source);
}

}  // namespace frontend
