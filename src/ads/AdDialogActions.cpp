/*
 * Searches the ad host's children afresh on each call, first for the shown dialog, then for its
 * refusing button.
 */
#include "ads/AdDialogActions.h"

#include "ads/AdEmpty.h"
#include "engine/GameObject.h"

namespace {

// Looked up without the host's lazy getters, which wire the dialogs' buttons on first use.
constexpr const char* kDialogs[] = {AdEmpty::kRewardDialogPath, AdEmpty::kLoopDialogPath};

}  // namespace

engine::GameObject* AdDialogActions::ShownDialog() {
    if (!AdEmpty::Instance) return nullptr;
    engine::GameObject& host = AdEmpty::Instance->gameObject();
    for (const char* path : kDialogs) {
        engine::GameObject* dialog = host.FindChild(path);
        // A missing dialog is passed over like a hidden one, so the loop dialog still gets its
        // turn.
        if (dialog && dialog->ActiveInHierarchy()) return dialog;
    }
    return nullptr;
}

std::optional<engine::Button*> AdDialogActions::BackButton() {
    engine::GameObject* dialog = ShownDialog();
    if (!dialog) return std::nullopt;
    engine::GameObject* no = dialog->FindChild(AdEmpty::kNoButton);
    // Null here still fills the optional, unlike nullopt above, so test the optional before the
    // pointer.
    return no ? no->GetComponent<engine::Button>() : nullptr;
}
