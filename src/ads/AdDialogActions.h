#pragma once

#include <optional>

#include "engine/Button.h"
#include "engine/GameObject.h"

// The ad host's own dialogs lie over the game's panels: while one is shown, Back answers it
// No, before anything under it.
class AdDialogActions {
public:
    // The No button of the shown dialog (the reward dialog first): nothing when no dialog is
    // shown; null when the shown one has no such button, so Back presses nothing.
    static std::optional<engine::Button*> BackButton();
    // The shown dialog's object (the reward dialog first), or null.
    static engine::GameObject* ShownDialog();
};
