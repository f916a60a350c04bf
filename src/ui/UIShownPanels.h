#pragma once

#include <vector>

#include "engine/GameObject.h"

// The panels on screen for the front end, bottom to top: the shown panels of the stack, then
// the ad host's dialog over them when one is shown.
class UIShownPanels {
public:
    static void List(std::vector<engine::GameObject*>& panels);
    // Makes List the engine's answer for every front end.
    static void Install();
};
