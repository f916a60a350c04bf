#include "ui/UIInputActions.h"

#include <optional>
#include <vector>

#include "ads/AdDialogActions.h"
#include "engine/GameObject.h"
#include "ui/UISystem.h"

engine::Button* UIInputActions::Resolve(engine::InputAction action) {
    // Moving the focus is the front end's; only these two name a button of the game's.
    if (action != engine::InputAction::Back && action != engine::InputAction::Primary &&
        action != engine::InputAction::Speed) {
        return nullptr;
    }
    if (action == engine::InputAction::Back) {
        if (std::optional<engine::Button*> no = AdDialogActions::BackButton()) return *no;
    }
    const std::vector<UIPanelType> stack = UISystem::StackTypes();
    for (auto type = stack.rbegin(); type != stack.rend(); ++type) {
        const UIPanel* panel = UISystem::PanelOf(*type);
        if (!panel || !panel->PanelTran || !panel->PanelTran->ActiveInHierarchy()) continue;
        // Each panel says which of its buttons the actions press; one without a button for
        // this action leaves it to the panels under it.
        const UIPanel::ActionButtons& buttons = panel->Buttons();
        const char* path = action == engine::InputAction::Back ? buttons.back : buttons.primary;
        if (!path) continue;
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
