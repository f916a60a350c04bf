#include "ui/Helper.h"

engine::GameObject* Helper::FindChild(engine::GameObject* parent, std::string_view path) {
    // The engine reads an empty path as the parent itself; a panel never means that.
    if (!parent || path.empty()) throw GameError("FindChild() error!");
    engine::GameObject* child = parent->FindChild(path);
    if (!child) throw GameError("FindChild() error!");
    return child;
}
