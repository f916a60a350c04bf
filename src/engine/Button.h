#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

namespace engine {

// A clickable widget. Input (mouse, touch, keys, the headless driver) calls Click(); the
// listeners run in the order they were added, over the list as it was when the click began.
class Button final : public Component {
public:
    using Listener = std::function<void()>;

    void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    std::size_t ListenerCount() const { return m_listeners.size(); }
    void Click() {
        const std::vector<Listener> snapshot = m_listeners;
        for (const Listener& listener : snapshot) listener();
    }

    bool interactable = true;
    // Set by the platform while a pointer holds the button down, for the pressed look.
    bool pressed = false;

private:
    std::vector<Listener> m_listeners;
};

}  // namespace engine
