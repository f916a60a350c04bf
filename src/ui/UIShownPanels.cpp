/*
 * Builds the list of panel objects on screen from the UI stack and hands that lister to the
 * engine.
 */
#include "ui/UIShownPanels.h"

#include "ads/AdDialogActions.h"
#include "engine/ShownPanels.h"
#include "ui/UISystem.h"

void UIShownPanels::List(std::vector<engine::GameObject*>& panels) {
    for (UIPanelType type : UISystem::StackTypes()) {
        const UIPanel* panel = UISystem::PanelOf(type);
        // Being on the stack is not enough: Panel-Upgrade, for one, lies below Panel-Main and is
        // inactive whenever that is.
        if (panel && panel->PanelTran && panel->PanelTran->ActiveInHierarchy())
            panels.push_back(panel->PanelTran.Get());
    }
    if (engine::GameObject* dialog = AdDialogActions::ShownDialog()) panels.push_back(dialog);
}

void UIShownPanels::Install() {
    engine::ShownPanels::SetLister(
        [](std::vector<engine::GameObject*>& panels) { UIShownPanels::List(panels); });
}
