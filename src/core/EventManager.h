#pragma once

#include <type_traits>

#include "core/EventSystem.h"
#include "core/ManagerBase.h"

// The facade through which the whole game uses the bus. Each operation goes to the table of
// its payload signature; raising names the signature explicitly, so an int payload can
// never reach the float table by accident:  CallEvent<float>(EventType::DYNAMIC_SPEED, v).
class EventManager : public ManagerBase<EventManager> {
public:
    void Init() override {}
    void Update() override {}
    void Clear() override {}

    template <class... Args>
    void AddEvent(EventType type, const MyAction<Args...>& myAction) {
        EventSystem<Args...>::AddEvent(type, myAction);
    }
    template <class... Args>
    void RemoveEvent(EventType type, const MyAction<Args...>& myAction) {
        EventSystem<Args...>::RemoveEvent(type, myAction);
    }
    template <class... Args>
    void CallEvent(EventType type, std::type_identity_t<Args>... args) {
        EventSystem<Args...>::CallEvent(type, args...);
    }

private:
    friend class ManagerBase<EventManager>;
    EventManager() = default;
};
