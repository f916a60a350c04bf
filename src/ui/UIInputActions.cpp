#include "ui/UIInputActions.h"

#include <optional>
#include <vector>

#include "ads/AdDialogActions.h"
#include "engine/GameObject.h"
#include "ui/UISystem.h"

namespace {

// Each panel's buttons for the actions, below the panel's own object; null: the panel has
// none, and the panels under it are asked.
struct PanelButtons {
    UIPanelType panel;
    const char* back;
    const char* primary;
};
constexpr PanelButtons kPanelButtons[] = {
    {UIPanelType::MESSAGE, "BG/Button-Cancel", nullptr},
    {UIPanelType::UPGRADE, "BG/Button-Close", nullptr},
    {UIPanelType::CAR, "BG/Button-Close", nullptr},
    {UIPanelType::PAUSE, "BG/Button-Cancel", nullptr},
    {UIPanelType::MAIN, "BG/Button-Pause", "BG/Empty-Character/Button-ClickAddSpeed"},
    {UIPanelType::RUN, nullptr, "BG/Button-ClickToSpeedUp"},
};

const char* ButtonPathOf(UIPanelType panel, engine::InputAction action) {
    for (const PanelButtons& buttons : kPanelButtons) {
        if (buttons.panel != panel) continue;
        return action == engine::InputAction::Back ? buttons.back : buttons.primary;
    }
    return nullptr;
}

}  // namespace

engine::Button* UIInputActions::Resolve(engine::InputAction action) {
    if (action == engine::InputAction::Back) {
        if (std::optional<engine::Button*> no = AdDialogActions::BackButton()) return *no;
    }
    const std::vector<UIPanelType> stack = UISystem::StackTypes();
    for (auto type = stack.rbegin(); type != stack.rend(); ++type) {
        const char* path = ButtonPathOf(*type, action);
        const UIPanel* panel = UISystem::PanelOf(*type);
        if (!path || !panel || !panel->PanelTran || !panel->PanelTran->ActiveInHierarchy()) {
            continue;
        }
        // The topmost panel with a button for the action decides, even when that button is
        // not there to be pressed.
        engine::GameObject* object = panel->PanelTran->FindChild(path);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    return nullptr;
}

void UIInputActions::Install() {
    engine::InputActions::SetResolver(&UIInputActions::Resolve);
}
