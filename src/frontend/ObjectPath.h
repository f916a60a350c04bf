#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace frontend {

// The object at "Root/child/grandchild": the first segment names a root of the world (the
// UI root is "UICanvas", the ad host's root its own name), the rest is a path below it.
inline engine::GameObject* FindByPath(const engine::World& world, std::string_view path) {
    const std::size_t slash = path.find('/');
    engine::GameObject* root = world.FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->FindChild(path.substr(slash + 1));
}

}  // namespace frontend
