#include "ads/AdDialogActions.h"

#include "ads/AdEmpty.h"
#include "engine/GameObject.h"

namespace {

// Looked up without the host's lazy getters, which wire the dialogs' buttons on first use.
constexpr const char* kDialogs[] = {AdEmpty::kRewardDialogPath, AdEmpty::kLoopDialogPath};

}  // namespace

std::optional<engine::Button*> AdDialogActions::BackButton() {
    if (!AdEmpty::Instance) return std::nullopt;
    engine::GameObject& host = AdEmpty::Instance->gameObject();
    for (const char* path : kDialogs) {
        engine::GameObject* dialog = host.FindChild(path);
        if (!dialog || !dialog->ActiveInHierarchy()) continue;
        engine::GameObject* no = dialog->FindChild(AdEmpty::kNoButton);
        return no ? no->GetComponent<engine::Button>() : nullptr;
    }
    return std::nullopt;
}
