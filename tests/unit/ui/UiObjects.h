#pragma once

#include <stdexcept>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/ObjectPath.h"

// The running game's objects by path, for tests that press the real game's buttons.
namespace ui_test {

// The object at "UICanvas/Panel-Main/..." in the current world; a test that names one the game
// does not have fails there, naming it.
inline engine::GameObject& ObjectAt(const std::string& path) {
    engine::GameObject* object = frontend::FindByPath(engine::World::Current(), path);
    if (!object) throw std::runtime_error("no object at " + path);
    return *object;
}

// Presses the button at `path` as a player's click does.
inline void Click(const std::string& path) {
    ObjectAt(path).GetComponent<engine::Button>()->Click();
}

}  // namespace ui_test
