#pragma once

#include <utility>

#include "core/EventKey.h"
#include "core/EventSystem.h"
#include "core/EventType.h"
#include "core/MyAction.h"

// Keeps one subscription for as long as it lives: for receivers that do not live for the
// whole run (a run object), so the bus never calls into a destroyed receiver. The event is
// checked against its payload as EventManager's are; made through make_unique, the key is
// spelled out: make_unique<ScopedEvent<int>>(EventKey<int>(EventType::DYNAMIC_COIN), ...).
template <class... Args>
class ScopedEvent {
public:
    ScopedEvent(EventKey<Args...> key, MyAction<Args...> action)
        : m_type(key.Type()), m_action(std::move(action)) {
        EventSystem<Args...>::AddEvent(m_type, m_action);
    }
    ~ScopedEvent() {
        if (EventSystem<Args...>::HasKey(m_type))
            EventSystem<Args...>::RemoveEvent(m_type, m_action);
    }
    ScopedEvent(const ScopedEvent&) = delete;
    ScopedEvent& operator=(const ScopedEvent&) = delete;

private:
    EventType m_type;
    MyAction<Args...> m_action;
};
