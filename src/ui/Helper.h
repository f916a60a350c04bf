#pragma once

#include <string_view>

#include "core/GameError.h"
#include "engine/GameObject.h"

// Child lookup for the panels: every widget is found once, by slash-separated path.
class Helper {
public:
    // Fails with "FindChild() error!" for an absent parent or an empty or absent path.
    static engine::GameObject* FindChild(engine::GameObject* parent, std::string_view path);

    // The component of kind T at the path; also fails when the object has no such component.
    template <class T>
    static engine::Ref<T> FindChild(engine::GameObject* parent, std::string_view path) {
        engine::GameObject* child = FindChild(parent, path);
        T* component = child->GetComponent<T>();
        if (!component) throw GameError("FindChild() error!");
        return engine::MakeRef(*component);
    }
};
