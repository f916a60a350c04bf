#pragma once

#include <type_traits>

#include "core/EventConnection.h"
#include "core/EventKey.h"
#include "core/EventSystem.h"
#include "core/ManagerBase.h"

// The facade through which the whole game uses the bus. Each operation goes to the table of
// its payload signature, and the event must carry that payload, which the compiler checks
// (see EventKey): an int can never be raised on the float table by accident.
//     CallEvent<float>(EventType::DYNAMIC_SPEED, v);
//     AddEvent(EventType::DYNAMIC_COIN, MyAction<int>::Bind<&MainPanel::ChangedRemainCoin>(this));
// AddEvent hands back the subscription as an EventConnection, the handle that ends it; kept
// in a ScopedConnection, the subscription ends with its keeper.
class EventManager : public ManagerBase<EventManager> {
public:
    void Init() override {}
    void Update() override {}
    double NextChangeIn() const override { return engine::kNever; }
    void Clear() override {}

    template <class... Args>
    EventConnection AddEvent(EventKey<std::type_identity_t<Args>...> type,
                             const MyAction<Args...>& myAction) {
        return EventConnection(type.Type(), myAction);
    }
    template <class... Args>
    void RemoveEvent(EventKey<std::type_identity_t<Args>...> type,
                     const MyAction<Args...>& myAction) {
        EventSystem<Args...>::RemoveEvent(type.Type(), myAction);
    }
    template <class... Args>
    void CallEvent(EventKey<std::type_identity_t<Args>...> type,
                   std::type_identity_t<Args>... args) {
        EventSystem<Args...>::CallEvent(type.Type(), args...);
    }

private:
    friend class ManagerBase<EventManager>;
    EventManager() = default;
};
